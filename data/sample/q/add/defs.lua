-- Column addition of two whole numbers; unchecked inputs are false.
function before()
  if not a then a = randint(120, 899) end
  if not b then b = randint(120, 899) end
  sum = a + b
  marks = 1
end
