#pragma once
// The transcendental functions and the power of decimals, correctly rounded to 34
// digits half up (the decimal library's own are not): exact results stay exact, an
// inexact result is rounded once from a value known to enough digits.
#include "quizmint/quizmintcore/decimal.h"

namespace qm::decimal_functions {

Decimal exp(const Decimal& x);
Decimal ln(const Decimal& x);
Decimal log10(const Decimal& x);
// x to the power y with the rules of the General Decimal Arithmetic: integer powers
// keep the ideal exponent (1.0^2 = 1.00), 0^0 and negative bases to non-integer or
// infinite powers are NaN, NaN operands are passed on with their sign and payload.
Decimal power(const Decimal& x, const Decimal& y);

} // namespace qm::decimal_functions
