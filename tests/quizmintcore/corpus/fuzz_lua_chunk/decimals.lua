local a = dec.todecimal('1.50') + 0.25
local b = dec.rescale(a / 3, 4)
print(dec.tostring(dec.max(a, b, '2.0')) .. dec.tostring(dec.trim(b)))
print(dec.tostring(dec.rand('0.01', '0.99', true) % 1))
