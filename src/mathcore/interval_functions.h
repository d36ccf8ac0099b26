#pragma once
// Interval versions of the expression parser's named functions. Each encloses the values
// of the real function over the argument; domain errors give the undefined interval, the
// whole line or a NaN bound.
#include "mathcore/interval.h"

interval interval_abs(interval a);
interval interval_acos(interval a);
interval interval_acosh(interval a);
interval interval_acot(interval a);
interval interval_acoth(interval a);
interval interval_acsc(interval a);
interval interval_acsch(interval a);
interval interval_asec(interval a);
interval interval_asech(interval a);
interval interval_asin(interval a);
interval interval_asinh(interval a);
interval interval_atan(interval a);
interval interval_atanh(interval a);
interval interval_ceil(interval a);
interval interval_cos(interval a);
interval interval_cosh(interval a);
interval interval_cot(interval a);
interval interval_coth(interval a);
interval interval_csc(interval a);
interval interval_csch(interval a);
interval interval_exp(interval a);
interval interval_floor(interval a);
interval interval_ln(interval a);
interval interval_log(interval a);
interval interval_sin(interval a);
interval interval_sinh(interval a);
interval interval_sec(interval a);
interval interval_sech(interval a);
interval interval_sqrt(interval a);
interval interval_tan(interval a);
interval interval_tanh(interval a);
