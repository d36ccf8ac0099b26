-- Lua library of the sample database. Question code runs in scopes: a question's defs
-- files in its definition scope, before() in the variation's scope, part() in each
-- part's scope. Globals read and written by question code go to the current scope, so
-- the library never owns names such as before, part, marks or difficulty itself.
local function nothing() end

setmetatable(_G, {
  -- A question without before() or part() of its own gets one that does nothing.
  __index = function(_, k)
    local v = _TOP[k]
    if v == nil and (k == "before" or k == "part") then return nothing end
    return v
  end,
  __newindex = function(_, k, v) _TOP[k] = v end,
})

qm = {}

-- ---------------------------------------------------------------- text helpers

-- Text inputs arrive with every character other than a space, letter or digit written
-- as \U+XXXX (four hexadecimal digits).
function qm.unescape(s)
  return (string.gsub(s, "\\U%+(%x%x%x%x)", function(hex)
    local code = tonumber(hex, 16)
    if code < 128 then return string.char(code) end
    return "\\U+" .. hex
  end))
end

-- The number of characters of a text input's value: \U+XXXX counts as the one it stands for,
-- and a character beyond U+FFFF, which arrives as two of them (a surrogate pair), as one.
function qm.textlength(s)
  local _, escapes = string.gsub(s, "\\U%+%x%x%x%x", "")
  local _, surrogatePairs = string.gsub(s, "\\U%+[dD][89abAB]%x%x\\U%+[dD][c-fC-F]%x%x", "")
  return #s - 6 * escapes - surrogatePairs
end

-- TeX's special characters that the text font draws as they are typed.
local texSpecials = { ["&"] = "\\&", ["%"] = "\\%", ["$"] = "\\$", ["#"] = "\\#" }
-- Characters that TeX reads otherwise or the text font draws otherwise (curly quotes,
-- accents, dashes, inverted marks): set as the character itself, in the current font.
local asTyped = {}
for c in string.gmatch("{}\\^_~\"'`<>|", ".") do asTyped[c] = true end

-- Plain text as TeX: typed characters (\U+XXXX) print as typed, other characters are kept.
function qm.textToTex(s)
  local out = {}
  local i = 1
  while i <= #s do
    local hex = string.match(s, "^\\U%+(%x%x%x%x)", i)
    if hex then
      local code = tonumber(hex, 16)
      local c = code < 128 and string.char(code)
      if c and (code < 32 or code == 127) then
        -- control characters print nothing
      elseif c and texSpecials[c] then
        out[#out + 1] = texSpecials[c]
      elseif c and not asTyped[c] then
        out[#out + 1] = c
        -- "--" would join into a dash
        if c == "-" and string.match(s, "^\\U%+002[Dd]", i + 7) then out[#out + 1] = "{}" end
      else
        out[#out + 1] = "\\U+" .. string.upper(hex)
      end
      i = i + 7 -- past all seven characters of \U+XXXX
    else
      out[#out + 1] = string.sub(s, i, i)
      i = i + 1
    end
  end
  return table.concat(out)
end

-- A number in plain decimal notation, at most `digits` decimals, no trailing zeros.
function qm.plain(x, digits)
  if x ~= x then return "nan" end
  if x == math.floor(x) and math.abs(x) < 1e15 then return string.format("%d", x) end
  local s = string.format("%." .. (digits or 6) .. "f", x)
  s = string.gsub(s, "0+$", "")
  s = string.gsub(s, "%.$", "")
  if s == "-0" then s = "0" end
  return s
end

local function numberToTex(x)
  if x == math.floor(x) and math.abs(x) < 1e15 then return string.format("%d", x) end
  local s = string.format("%.10g", x)
  local mantissa, exponent = string.match(s, "^(.-)e([-+]%d+)$")
  if mantissa then
    return mantissa .. "\\times10^{" .. tonumber(exponent) .. "}"
  end
  return s
end

local function decimalToTex(d)
  local s = dec.tostring(d)
  local mantissa, exponent = string.match(s, "^(.-)[Ee]([-+]?%d+)$")
  if mantissa then
    return mantissa .. "\\times10^{" .. tonumber(exponent) .. "}"
  end
  return s
end

-- ---------------------------------------------------------------- expressions

local Expr = {}
Expr.__index = Expr
qm.Expr = Expr

local function node(t) return setmetatable(t, Expr) end

local functions = { sin = math.sin, cos = math.cos, tan = math.tan, sqrt = math.sqrt,
  ln = math.log, log = math.log10, exp = math.exp, abs = math.abs }

local function tokenize(s)
  local tokens, i = {}, 1
  while i <= #s do
    local c = string.sub(s, i, i)
    if string.match(c, "%s") then
      i = i + 1
    elseif string.match(c, "[%d%.]") then
      local num = string.match(s, "^%d*%.?%d+", i) or string.match(s, "^%d+%.?", i)
      if not num or not tonumber(num) then return nil end
      tokens[#tokens + 1] = { kind = "num", value = tonumber(num) }
      i = i + #num
    elseif string.match(c, "%a") then
      local name = string.match(s, "^%a+", i)
      if functions[name] then
        tokens[#tokens + 1] = { kind = "name", value = name }
      else
        -- single-letter variables: xy is x times y
        for k = 1, #name do tokens[#tokens + 1] = { kind = "name", value = string.sub(name, k, k) } end
      end
      i = i + #name
    elseif string.match(c, "[%+%-%*/%^%(%)%[%]]") then
      if c == "[" then c = "(" elseif c == "]" then c = ")" end
      tokens[#tokens + 1] = { kind = c }
      i = i + 1
    else
      return nil
    end
  end
  return tokens
end

-- Recursive descent: sum := product {(+|-) product}; product := unary {(*|/|juxtaposed)
-- unary}; unary := -unary | power; power := atom [^ unary]; atom := number | name |
-- function atom | ( sum ).
local function parser(tokens)
  local pos = 1
  local function peek() return tokens[pos] end
  local function take() pos = pos + 1; return tokens[pos - 1] end
  local sum
  local function atom()
    local t = take()
    if not t then return nil end
    if t.kind == "num" then return node{ op = "num", value = t.value } end
    if t.kind == "name" then
      if functions[t.value] then
        local arg = atom()
        if not arg then return nil end
        return node{ op = "call", name = t.value, arg }
      end
      return node{ op = "var", name = t.value }
    end
    if t.kind == "(" then
      local e = sum()
      local close = take()
      if not e or not close or close.kind ~= ")" then return nil end
      return node{ op = "group", e }
    end
    return nil
  end
  local unary
  local function power()
    local base = atom()
    if not base then return nil end
    if peek() and peek().kind == "^" then
      take()
      local exponent = unary()
      if not exponent then return nil end
      return node{ op = "^", base, exponent }
    end
    return base
  end
  unary = function()
    if peek() and peek().kind == "-" then
      take()
      local e = unary()
      return e and node{ op = "neg", e }
    end
    return power()
  end
  local function product()
    local left = unary()
    while left and peek() do
      local k = peek().kind
      if k == "*" or k == "/" then
        take()
        local right = unary()
        if not right then return nil end
        left = node{ op = k, left, right }
      elseif k == "num" or k == "name" or k == "(" then
        local right = power()
        if not right then return nil end
        left = node{ op = "*", left, right, implicit = true }
      else
        break
      end
    end
    return left
  end
  sum = function()
    local left = product()
    while left and peek() and (peek().kind == "+" or peek().kind == "-") do
      local k = take().kind
      local right = product()
      if not right then return nil end
      left = node{ op = k, left, right }
    end
    return left
  end
  local e = sum()
  if pos <= #tokens then return nil end
  return e
end

-- An expression object from text, or nil when the text is not an expression.
function parse(s)
  if type(s) ~= "string" then return nil end
  local tokens = tokenize(qm.unescape(s))
  if not tokens or #tokens == 0 then return nil end
  return parser(tokens)
end

function Expr:eval(values)
  local op = self.op
  if op == "num" then return self.value end
  if op == "var" then return (values or {})[self.name] or 0 end
  if op == "group" then return self[1]:eval(values) end
  if op == "neg" then return -self[1]:eval(values) end
  if op == "call" then return functions[self.name](self[1]:eval(values)) end
  local a, b = self[1]:eval(values), self[2]:eval(values)
  if op == "+" then return a + b elseif op == "-" then return a - b
  elseif op == "*" then return a * b elseif op == "/" then return a / b end
  return a ^ b
end

local precedence = { ["+"] = 1, ["-"] = 1, ["*"] = 2, ["/"] = 2, neg = 3, ["^"] = 4,
  num = 5, var = 5, call = 5, group = 5 }

function Expr:str()
  local op = self.op
  if op == "num" then return qm.plain(self.value, 10) end
  if op == "var" then return self.name end
  if op == "group" then return "(" .. self[1]:str() .. ")" end
  if op == "neg" then return "-" .. self[1]:str() end
  if op == "call" then
    local inner = self[1]:str()
    if self[1].op ~= "group" then inner = "(" .. inner .. ")" end
    return self.name .. inner
  end
  return self[1]:str() .. op .. self[2]:str()
end

function Expr:tex()
  local op = self.op
  if op == "num" then return numberToTex(self.value) end
  if op == "var" then return self.name end
  if op == "group" then
    if self[1].op == "/" then return self[1]:tex() end
    return "\\left(" .. self[1]:tex() .. "\\right)"
  end
  if op == "neg" then return "-" .. self[1]:tex() end
  if op == "call" then
    local inner = self[1]
    if inner.op == "group" then inner = inner[1] end
    if self.name == "sqrt" then return "\\sqrt{" .. inner:tex() .. "}" end
    if self.name == "abs" then return "\\left|" .. inner:tex() .. "\\right|" end
    return "\\" .. self.name .. "\\left(" .. inner:tex() .. "\\right)"
  end
  if op == "/" then
    local a, b = self[1], self[2]
    if a.op == "group" then a = a[1] end
    if b.op == "group" then b = b[1] end
    return "{" .. a:tex() .. "\\over " .. b:tex() .. "}"
  end
  if op == "^" then
    return "{" .. self[1]:tex() .. "}^{" .. self[2]:tex() .. "}"
  end
  if op == "*" then
    local b = self[2]
    local juxtapose = b.op == "var" or b.op == "group" or b.op == "call" or
      (b.op == "^" and (b[1].op == "var" or b[1].op == "group"))
    return self[1]:tex() .. (juxtapose and " " or "\\cdot ") .. b:tex()
  end
  return self[1]:tex() .. op .. self[2]:tex()
end

function qm.isexpr(v) return getmetatable(v) == Expr end

-- ---------------------------------------------------------------- currencies

local Currency = {}
Currency.__index = Currency
qm.Currency = Currency

local symbolTex = { [36] = "\\$", [163] = "{\\it\\$}", [8364] = "\\U+20AC" }

-- A currency: symbol is a list of UTF-16 code units ({36} for "$").
function newCurrency(t)
  local c = setmetatable({}, Currency)
  c.symbol = t.symbol or { 36 }
  c.before = t.before ~= false
  c.space = t.space == true
  c.sign = t.sign ~= false
  c.name = t.name or "dollar"
  c.centName = t.centName or "cent"
  return c
end

function Currency:symbolTex()
  local out = {}
  for _, unit in ipairs(self.symbol) do
    out[#out + 1] = symbolTex[unit] or (unit < 128 and qm.textToTex(string.char(unit))) or
      string.format("\\U+%04X", unit)
  end
  return table.concat(out)
end

-- An amount (number or decimal) with two decimals and the symbol, as TeX.
function Currency:format(amount)
  local text
  if dec.isdecimal(amount) then
    text = dec.tostring(dec.rescale(amount, 2))
  else
    text = string.format("%.2f", amount)
  end
  local negative = string.sub(text, 1, 1) == "-"
  if negative then text = string.sub(text, 2) end
  local gap = self.space and "\\," or ""
  local body = self.before and (self:symbolTex() .. gap .. text) or (text .. gap .. self:symbolTex())
  if negative then body = (self.sign and "-" or "") .. body end
  return body
end

-- The plural of the currency's name ("dollars", "pennies").
function Currency:plural(word)
  word = word or self.name
  if word == "penny" then return "pence" end
  return word .. "s"
end

function qm.iscurrency(v) return getmetatable(v) == Currency end

-- ---------------------------------------------------------------- value to text

-- Any value as TeX text.
function texform(v)
  if v == nil or v == false then return "" end
  if v == true then return "true" end
  local t = type(v)
  if t == "number" then return numberToTex(v) end
  if dec.isdecimal(v) then return decimalToTex(v) end
  if t == "string" then return qm.textToTex(v) end
  if qm.isexpr(v) then return v:tex() end
  if qm.iscurrency(v) then return v:symbolTex() end
  return tostring(v)
end

-- Any value as plain text: numbers in plain decimal notation (for pictures), strings
-- unchanged, expressions as text that parses back to the same expression.
function stringform(v)
  if v == nil or v == false then return "" end
  local t = type(v)
  if t == "number" then return qm.plain(v, 6) end
  if dec.isdecimal(v) then return dec.tostring(v) end
  if t == "string" then return v end
  if qm.isexpr(v) then return v:str() end
  if qm.iscurrency(v) then return v.name end
  return tostring(v)
end

-- ---------------------------------------------------------------- small helpers

-- A random whole number from lo to hi other than 0.
function qm.nonzero(lo, hi)
  local n = 0
  while n == 0 do n = randint(lo, hi) end
  return n
end

-- "+ 3" or "- 3" for a term after the first.
function qm.signed(n)
  if n < 0 then return "- " .. texform(-n) end
  return "+ " .. texform(n)
end

function qm.gcd(a, b)
  a, b = math.abs(a), math.abs(b)
  while b ~= 0 do a, b = b, a % b end
  return a
end
