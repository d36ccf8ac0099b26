/*
 * Provides tolerant double comparisons built on one absolute tolerance, rounding helpers, and int
 * gcd, lcm and fraction recovery. Every approx_ predicate reduces to approx_equal.
 */
#include "mathcore/numeric.h"

#include <climits>
#include <cmath>

bool approx_equal(double a, double b)
{
    return std::fabs(a - b) < approx_tolerance;
}
bool approx_greater_equal(double a, double b)
{
    return a > b || approx_equal(a, b);
}
bool approx_greater(double a, double b)
{
    return a > b && !approx_equal(a, b);
}
bool approx_less_equal(double a, double b)
{
    return a < b || approx_equal(a, b);
}
bool approx_less(double a, double b)
{
    return a < b && !approx_equal(a, b);
}
bool approx_integer(double x)
{
    // Counts as an integer when within the tolerance of the nearest one: 2.9999999999 counts.
    return approx_equal(x, round_nearest(x));
}
bool approx_zero(double x)
{
    return approx_equal(x, 0.0);
}
bool approx_one(double x)
{
    return approx_equal(x, 1.0);
}

double round_nearest(double x)
{
    return std::nearbyint(x);
}

double tolerant_floor(double x)
{
    double up = std::ceil(x);
    // Within the tolerance below an integer, the integer wins: 2.9999999995 floors to 3.
    return approx_equal(x, up) ? up : std::floor(x);
}

double tolerant_ceil(double x)
{
    double down = std::floor(x);
    return approx_equal(x, down) ? down : std::ceil(x);
}

double round_sigfigs(double x, int n)
{
    if (approx_zero(x))
        return x;
    // Infinity would never come down to 10.
    if (!std::isfinite(x))
        return x;
    int shifts = 0;
    // Only values above 10 are scaled down. 1234.5 with n = 3 becomes 1.2345 after three shifts; n
    // drops to 2, 123.45 rounds to 123, and the result is 1.23·1000 = 1230.
    while (x > 10) {
        x /= 10;
        ++shifts;
    }
    double r = x;
    if (n > 0) {
        if (std::fabs(x) >= 1)
            --n;
        if (n < 0)
            n = 0;
        if (n > 14)
            n = 14;
        double p = std::pow(10.0, n);
        double whole = 0;
        double frac = std::modf(x * p, &whole);
        if (frac >= 0.5)
            whole += 1;
        r = whole / p;
    }
    for (int i = 0; i < shifts; ++i)
        r *= 10;
    return r;
}

int gcd(int a, int b)
{
    // Wide arithmetic: INT_MIN % -1 traps on int.
    long long x = a;
    long long y = b;
    // gcd(a, 0) returns a unchanged, sign included.
    if (y == 0)
        return a;
    for (;;) {
        x %= y;
        if (x == 0)
            return static_cast<int>(y);
        y %= x;
        if (y == 0)
            return static_cast<int>(x);
    }
}

int lcm(int a, int b)
{
    long long g = gcd(a, b);
    // Zero only when both arguments are 0.
    if (g == 0)
        return 0;
    long long abs_a = a < 0 ? -static_cast<long long>(a) : a;
    long long abs_b = b < 0 ? -static_cast<long long>(b) : b;
    return static_cast<int>((abs_a / g) * abs_b);
}

bool decimal_to_fraction(double x, int& numerator, int& denominator)
{
    // The smallest d wins: 0.75 fails for d = 1, 2 and 3 and gives 3/4 at d = 4.
    for (int d = 1; d <= 10000; ++d) {
        double dx = d * x;
        double r = round_nearest(dx);
        if (std::fabs(dx - r) < approx_tolerance) {
            // Rejects numerators beyond int range before the cast.
            if (!(std::fabs(r) <= static_cast<double>(INT_MAX)))
                return false;
            int num = static_cast<int>(r);
            // Divide by the magnitude so the denominator stays positive (-1/2, not 1/-2).
            int g = gcd(num, d);
            if (g < 0)
                g = -g;
            numerator = num / g;
            denominator = d / g;
            return true;
        }
    }
    return false;
}
