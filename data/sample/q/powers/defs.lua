-- Powers of small whole numbers, no two parts alike; the parts come out easiest first.
function before()
  if not level then level = randint(1, 3) end
  used = {}
end

function part()
  local b, e
  for attempt = 1, 20 do
    b = base or randint(2, 2 + level)
    e = n or randint(level, level + 3)
    if not used[b .. "^" .. e] then break end
  end
  used[b .. "^" .. e] = true
  base, n = b, e
  value = base ^ n
  difficulty = value
  marks = 1
end
