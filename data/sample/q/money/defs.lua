-- Cost of several items at a price with cents: exact decimal arithmetic.
local items = { "pencils", "rulers", "notebooks", "erasers", "folders" }

function before()
  if not item then item = items[randint(1, #items)] end
  if not money then money = newCurrency{ symbol = { 36 }, name = "dollar", centName = "cent" } end
  price = dec.rand("0.55", "4.95", true)
  qty = randint(3, 9)
  total = price * qty
  marks = 2
end
