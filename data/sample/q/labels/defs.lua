-- Pythagoras with a Pythagorean triple; the side labels of the drawing are typeset TeX.
local triples = { { 3, 4, 5 }, { 5, 12, 13 }, { 6, 8, 10 }, { 8, 15, 17 }, { 9, 12, 15 } }

function before()
  local t = triples[randint(1, #triples)]
  p, q, hyp = t[1], t[2], t[3]
  -- The labels, typeset once: a data URI of the DVI and where its end landed.
  labelp, labelpEnd = invoketex("$" .. p .. "$\\special{end}")
  labelq = invoketex("$" .. q .. "$")
  labelWidth = labelpEnd["end"] and labelpEnd["end"][1].x or 3
  marks = 2
end
