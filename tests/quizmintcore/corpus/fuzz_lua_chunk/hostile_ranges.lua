print(pcall(unpack, {}, -2^31, 2^31 - 1))
print(pcall(table.insert, {}, -2^31 + 2, 1))
print(pcall(table.remove, {}, 2^53))
print(pcall(string.rep, "", 2^31 - 1))
print(pcall(string.rep, "x", 2^31))
local t = {} for i = 0, 30 do t[2^i] = i end
print(pcall(table.sort, t), pcall(table.insert, t, 1, 0), pcall(table.remove, t, 1))
local function f() coroutine.wrap(f)() end print(pcall(f))
