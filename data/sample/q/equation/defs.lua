-- A linear equation a x + b = c with a whole-number solution.
function before()
  if chosen then
    if lo > hi then usererror("'From' must not be greater than 'To'.") end
    x = randint(lo, hi)
  else
    x = qm.nonzero(-9, 9)
  end
  a = randint(2, 9)
  b = qm.nonzero(-15, 15)
  c = a * x + b
  marks = 2
end
