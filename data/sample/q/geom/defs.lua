-- The diameter of a circle through three labelled points, from its radius.
function before()
  if not r then r = randint(3, 9) end
  -- Where the three points sit on the circle, in degrees.
  a = randint(10, 60)
  b = a + randint(100, 140)
  c = b + randint(80, 110)
  marks = 1
end

-- A point of the circle of the figure (20 mm radius) at an angle in degrees.
function onCircle(degrees)
  local t = math.rad(degrees)
  return string.format("x=\"%.3f\" y=\"%.3f\"", 20 * math.cos(t), 20 * math.sin(t))
end
