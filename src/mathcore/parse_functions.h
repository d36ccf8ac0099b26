#pragma once
// The real functions behind the expression parser's function names, and its own power
// and factorial.

class interval;

using parse_function = double (*)(double);
using parse_interval_function = interval (*)(interval);

// x^y; a negative base is allowed with exponents whose denominator is odd (up to 201):
// (-8)^(1/3) = -2, (-8)^(2/3) = 4, (-8)^0.5 = NaN; 0^y with y < 0 is NaN.
double parse_power(double x, double y);
// Gamma(x + 1) for every x that is not a negative integer; +infinity at those.
double parse_factorial(double x);

double parse_abs(double x);
double parse_acosh(double x);
double parse_acot(double x);
double parse_acoth(double x);
double parse_acsc(double x);
double parse_acsch(double x);
double parse_asec(double x);
double parse_asech(double x);
double parse_asinh(double x);
double parse_atanh(double x);
double parse_cot(double x);
double parse_coth(double x);
double parse_csc(double x);
double parse_csch(double x);
double parse_sec(double x);
double parse_sech(double x);
double parse_log10(double x);
double parse_identity(double x);

// One row of the function table.
struct parse_function_entry {
    const char* name;
    parse_function function;
    parse_interval_function interval_function; // none for "det" and "inv"
};

// A lookup by exact name (nothing when unknown).
const parse_function_entry* find_parse_function(const char* name, int length);
// The length of the longest name in the table: no longer prefix can be a name.
int longest_parse_function_name();
