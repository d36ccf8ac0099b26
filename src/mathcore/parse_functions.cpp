/*
 * Supplies the scalar functions that the expression scanner looks up by name. A table pairs each
 * name with a double function and, for every name but "det" and "inv", an interval counterpart.
 * find_parse_function scans that table linearly for an exact match. Thin wrappers turn overloaded
 * <cmath> functions into plain function pointers the table can hold. parse_power and
 * parse_factorial cover what std::pow and the gamma function leave out: real odd roots of negative
 * bases, and the sign of Gamma left of -1. longest_parse_function_name lets a caller bound how
 * many letters it tries as a name.
 */
#include "mathcore/parse_functions.h"

#include "mathcore/interval_functions.h"
#include "mathcore/log_gamma.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

// The result is always in [0, 1), because floor rounds toward minus infinity;
// fractional_part(-0.25) is 0.75.
double fractional_part(double v)
{
    return v - std::floor(v);
}

// Each std_ wrapper is a single addressable double(double) function, so it can be stored as a
// parse_function, which an overloaded std:: name cannot be directly.
double std_acos(double x)
{
    return std::acos(x);
}
double std_asin(double x)
{
    return std::asin(x);
}
double std_atan(double x)
{
    return std::atan(x);
}
double std_ceil(double x)
{
    return std::ceil(x);
}
double std_cos(double x)
{
    return std::cos(x);
}
double std_cosh(double x)
{
    return std::cosh(x);
}
double std_exp(double x)
{
    return std::exp(x);
}
double std_floor(double x)
{
    return std::floor(x);
}
double std_log(double x)
{
    return std::log(x);
}
double std_sin(double x)
{
    return std::sin(x);
}
double std_sinh(double x)
{
    return std::sinh(x);
}
double std_sqrt(double x)
{
    return std::sqrt(x);
}
double std_tan(double x)
{
    return std::tan(x);
}
double std_tanh(double x)
{
    return std::tanh(x);
}

// Names are compared whole and are distinct, so the order of rows does not affect lookup. The
// scanner tries prefixes shortest first and then one letter more, which is how "sinh" and "sqrt"
// are reached from "sin" and "sqr". "log" is base 10 and "ln" is natural. "det" and "inv" pass
// values through unchanged and have no interval function.
const parse_function_entry table[] = {
    {"abs", parse_abs, interval_abs},       {"acos", std_acos, interval_acos},
    {"acosh", parse_acosh, interval_acosh}, {"acot", parse_acot, interval_acot},
    {"acoth", parse_acoth, interval_acoth}, {"acsc", parse_acsc, interval_acsc},
    {"acsch", parse_acsch, interval_acsch}, {"asec", parse_asec, interval_asec},
    {"asech", parse_asech, interval_asech}, {"asin", std_asin, interval_asin},
    {"asinh", parse_asinh, interval_asinh}, {"atan", std_atan, interval_atan},
    {"atanh", parse_atanh, interval_atanh}, {"ceil", std_ceil, interval_ceil},
    {"cos", std_cos, interval_cos},         {"cosh", std_cosh, interval_cosh},
    {"cot", parse_cot, interval_cot},       {"coth", parse_coth, interval_coth},
    {"csc", parse_csc, interval_csc},       {"csch", parse_csch, interval_csch},
    {"exp", std_exp, interval_exp},         {"floor", std_floor, interval_floor},
    {"ln", std_log, interval_ln},           {"log", parse_log10, interval_log},
    {"sin", std_sin, interval_sin},         {"sinh", std_sinh, interval_sinh},
    {"sec", parse_sec, interval_sec},       {"sech", parse_sech, interval_sech},
    {"sqr", std_sqrt, interval_sqrt},       {"sqrt", std_sqrt, interval_sqrt},
    {"tan", std_tan, interval_tan},         {"tanh", std_tanh, interval_tanh},
    {"det", parse_identity, nullptr},       {"inv", parse_identity, nullptr},
};
} // namespace

double parse_power(double x, double y)
{
    // Zero to a negative power is NaN here rather than the infinity std::pow returns.
    if (x == 0 && y < 0)
        return std::numeric_limits<double>::quiet_NaN();
    // Non-negative bases and integer exponents go straight to std::pow, which keeps the sign for
    // odd integers: (-2)^3 = -8.
    if (x >= 0 || y == std::trunc(y))
        return std::pow(x, y);
    // Negative base, fractional exponent (NaN bases and exponents end here too).
    double e = 0.5 / y + 0.5;
    // e is whole exactly when 1/y is an odd integer, and then the real root is the negated root of
    // -x. For y = 1/3, e = 1.5 + 0.5 = 2, so (-8)^(1/3) = -(8^(1/3)) = -2. For y = -1/3, e = -1,
    // giving -0.5.
    if (fractional_part(e) < 1e-13)
        return -std::pow(-x, y);
    // Searches the odd denominators q = 1, 3, ..., 201 for one that makes y*q whole. cos(y*q*pi)
    // is then +1 for an even numerator and -1 for an odd one, which gives the sign of the real
    // root. For y = 2/3, q = 3 gives numerator 2, so the result is 8^(2/3) * cos(2pi) = 4.
    for (int k = 0; k <= 100; ++k) {
        double odd = 2.0 * k + 1;
        double h = y * odd;
        if (fractional_part(h) < 1e-13)
            return std::pow(-x, y) * std::cos(y * odd * std::numbers::pi);
    }
    // No odd denominator up to 201 fits. For y = 0.5, every y*q ends in .5, so the result is NaN.
    return std::numeric_limits<double>::quiet_NaN();
}

double parse_factorial(double x)
{
    // exp makes v non-negative, so the sign of Gamma(x + 1) for x <= -1 has to be set below. For
    // -1 < x < 0 the argument is in (0, 1), where Gamma is positive.
    double v = std::exp(log_gamma(x + 1));
    if (x <= -1) {
        double f = std::floor(x);
        if (f == x)
            return std::numeric_limits<double>::infinity(); // a pole
        // Gamma(x + 1) is negative when floor(x) is even. For x = -1.5, floor is -2 and fmod gives
        // -0, which compares equal to 0, so v is negated; Gamma(-0.5) is indeed negative. For x =
        // -2.5, floor is -3 and v stays positive.
        if (std::fmod(f, 2.0) == 0)
            v = -v;
    }
    return v;
}

double parse_abs(double x)
{
    return std::fabs(x);
}
// The library's inverse hyperbolic functions: the textbook logarithm forms lose everything
// to cancellation or overflow far from zero (asinh(-1e9) would be -infinity).
double parse_acosh(double x)
{
    return std::acosh(x);
}
double parse_asinh(double x)
{
    return std::asinh(x);
}
double parse_atanh(double x)
{
    return std::atanh(x);
}
double parse_acot(double x)
{
    return 1.5707963267948966 - std::atan(x);
}
double parse_acoth(double x)
{
    // For |x| < 1, 1/x falls outside atanh's domain (-1, 1), so the result is NaN.
    return parse_atanh(1 / x);
}
double parse_acsc(double x)
{
    return std::asin(1 / x);
}
double parse_acsch(double x)
{
    return parse_asinh(1 / x);
}
double parse_asec(double x)
{
    return std::acos(1 / x);
}
double parse_asech(double x)
{
    return parse_acosh(1 / x);
}
double parse_cot(double x)
{
    return 1 / std::tan(x);
}

double parse_coth(double x)
{
    // (e^x + e^-x) / (e^x - e^-x) is infinity / infinity beyond |x| ~ 710; it is 1 to
    // double precision long before.
    if (x > 20)
        return 1;
    if (x < -20)
        return -1;
    double a = std::exp(x);
    double b = std::exp(-x);
    return (a + b) / (a - b);
}

double parse_csc(double x)
{
    return 1 / std::sin(x);
}
double parse_csch(double x)
{
    return 1 / std::sinh(x);
}
double parse_sec(double x)
{
    return 1 / std::cos(x);
}
double parse_sech(double x)
{
    return 1 / std::cosh(x);
}
double parse_log10(double x)
{
    return std::log10(x);
}
double parse_identity(double x)
{
    return x;
}

// The stored name's full length must equal length, so "si" never matches "sin". Since memcmp reads
// only length bytes, name need not be NUL-terminated.
const parse_function_entry* find_parse_function(const char* name, int length)
{
    for (const auto& entry : table)
        if (static_cast<int>(std::strlen(entry.name)) == length && std::memcmp(entry.name, name, length) == 0)
            return &entry;
    return nullptr;
}

int longest_parse_function_name()
{
    // The lambda runs only once, on the first call. With the table above it yields 5, the length
    // of names such as "acosh" and "floor".
    static const int longest = [] {
        std::size_t most = 0;
        for (const auto& entry : table)
            most = std::max(most, std::strlen(entry.name));
        return static_cast<int>(most);
    }();
    return longest;
}
