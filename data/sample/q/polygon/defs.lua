-- Diagonals of a regular polygon.
local names = { [4] = "quadrilateral", [5] = "pentagon", [6] = "hexagon", [7] = "heptagon", [8] = "octagon",
  [9] = "nonagon", [10] = "decagon", [11] = "hendecagon", [12] = "dodecagon" }

function before()
  if not sides then sides = randint(5, 9) end
  shape = names[sides] or (sides .. "-gon")
  diagonals = sides * (sides - 3) / 2
  showfooter = true
  marks = 2
end
