print(pcall(string.find, string.rep("a", 2e5), string.rep("a?", 2e5)))
print(pcall(string.find, string.rep("a", 3000), ".-.-.-.-.-.-b"))
print(pcall(string.gsub, string.rep("a", 3000), "(.*)(.*)(.*)b", "%3%2%1"))
print(pcall(string.find, string.rep("(", 1e4), "%b()%b()"))
for w in string.gmatch(string.rep("ab", 100), "a-b") do print(w) break end
