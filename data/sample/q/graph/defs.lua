-- Reading a gradient from the graph of a straight line.
function before()
  if not m then m = randint(1, 3) end
  if not c then c = randint(-3, 3) end
  marks = 2
end
