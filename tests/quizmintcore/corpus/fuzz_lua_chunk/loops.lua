local co = coroutine.wrap(function() for i = 1, 10 do coroutine.yield(i) end end)
local n = 0
while true do n = n + co() if n > 30 then break end end
print(n)
local s = string.rep('ab', 100):gsub('a', 'c')
print(#s)
