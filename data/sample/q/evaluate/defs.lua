-- Substituting into a polynomial given as an expression.
local templates = { "a*x^2+b*x+c", "a*x^2-b", "a*(x+b)^2", "(x+a)*(x-b)" }

local function filled(text)
  return (string.gsub(text, "[abc]", function(letter)
    if letter == "a" then return tostring(randint(2, 5)) end
    if letter == "b" then return tostring(randint(1, 9)) end
    return tostring(randint(1, 12))
  end))
end

function before()
  if not f then f = parse(filled(templates[randint(1, #templates)])) end
  if not xvalue then xvalue = ({ -2, -1, 2, 3, 4 })[randint(1, 5)] end
  result = f:eval{ x = xvalue }
  marks = 2
end
