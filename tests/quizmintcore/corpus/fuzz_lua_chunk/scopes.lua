_TOP.x = randint(1, 6)
local t = setmetatable({}, {__index = function(_, k) return _TOP[k] end})
print(t.x + 1)
logdebug(string.format('%d', t.x))
