/*
 * Computes ln|Γ(x)| and the sign of Γ(x) in three ranges. Below -34 it uses reflection from the
 * positive argument. Below 13 it shifts the argument into [2, 3) and applies a rational
 * approximation. Above that it uses the Stirling series. Poles set errno to EDOM and give
 * +infinity, and polynomials are evaluated by Horner's rule for double and float.
 */
#include "mathcore/log_gamma.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

template <class T>
T horner(T x, const T* c, int n)
{
    // c[0] is the highest coefficient, and n + 1 entries are read.
    T r = c[0];
    for (int i = 1; i <= n; ++i)
        r = r * x + c[i];
    return r;
}

template <class T>
T horner_monic(T x, const T* c, int n)
{
    // The leading coefficient 1 is implied, and n entries are read.
    T r = 1;
    for (int i = 0; i < n; ++i)
        r = r * x + c[i];
    return r;
}

// Stirling series (A) and the rational approximation between 2 and 3 (B / C).
const double stirling_a[5] = {
    8.11614167470508450300E-4,  -5.95061904284301438324E-4, 7.93650340457716943945E-4,
    -2.77777777730099687205E-3, 8.33333333333331927722E-2,
};
const double rational_b[6] = {
    -1.37825152569120859100E3, -3.88016315134637840924E4, -3.31612992738871184744E5,
    -1.16237097492762307383E6, -1.72173700820839662146E6, -8.53555664245765465627E5,
};
const double rational_c[6] = {
    -3.51815701436523470549E2, -1.70642106651881159223E4, -2.20528590553854454839E5,
    -1.13933444367982507207E6, -2.53252307177582951285E6, -2.01889141433532773231E6,
};
constexpr double log_pi = 1.1447298858494002;
constexpr double log_sqrt_2pi = 0.9189385332046728;
constexpr double max_log_gamma_argument = 2.556348e305;

double pole()
{
    errno = EDOM;
    return std::numeric_limits<double>::infinity();
}

} // namespace

double poly_eval(double x, const double* coefficients, int n)
{
    return horner(x, coefficients, n);
}
float poly_eval(float x, const float* coefficients, int n)
{
    return horner(x, coefficients, n);
}
double poly_eval_monic(double x, const double* coefficients, int n)
{
    return horner_monic(x, coefficients, n);
}
float poly_eval_monic(float x, const float* coefficients, int n)
{
    return horner_monic(x, coefficients, n);
}

double log_gamma_signed(double x, int& sign)
{
    sign = 1;
    if (std::isnan(x))
        return x;
    if (std::isinf(x))
        return std::numeric_limits<double>::infinity();

    // Reflection Γ(x)Γ(1-x) = π / sin(πx), with w = ln Γ(-x).
    if (x < -34.0) {
        double q = -x;
        int inner_sign = 1;
        double w = log_gamma_signed(q, inner_sign);
        double p = std::floor(q);
        if (p == q)
            return pole();
        // p is below 2^53 here (larger doubles are integers), so the parity is exact.
        sign = std::fmod(p, 2.0) == 0 ? -1 : 1;
        double z = q - p;
        // z becomes the distance to the nearest integer, keeping the sine argument within [0,
        // π/2].
        if (z > 0.5)
            z = (p + 1) - q;
        z = q * std::sin(std::numbers::pi * z);
        if (z == 0.0)
            return pole();
        return log_pi - std::log(z) - w;
    }

    if (x < 13.0) {
        double z = 1.0;
        double p = 0.0;
        double u = x;
        // The loops move u into [2, 3) and collect the factors in z. x = 5.5 gives z = 4.5·3.5·2.5
        // = 39.375 and u = 2.5.
        while (u >= 3.0) {
            p -= 1.0;
            u = x + p;
            z *= u;
        }
        while (u < 2.0) {
            // Reaching zero or a negative integer is a pole.
            if (u == 0.0)
                return pole();
            z /= u;
            p += 1.0;
            u = x + p;
        }
        if (z < 0.0) {
            sign = -1;
            z = -z;
        }
        // Γ(2) = 1, so z alone is the answer.
        if (u == 2.0)
            return std::log(z);
        p -= 2.0;
        double v = x + p;
        return std::log(z) + v * poly_eval(v, rational_b, 5) / poly_eval_monic(v, rational_c, 6);
    }

    if (x > max_log_gamma_argument) {
        errno = ERANGE;
        return sign * std::numeric_limits<double>::infinity();
    }

    // These are the leading Stirling terms. Above 1e8 the correction is dropped; from 1000 three
    // terms are written out; below that the stirling_a polynomial in 1/x² is used.
    double q = (x - 0.5) * std::log(x) - x + log_sqrt_2pi;
    if (x > 1.0e8)
        return q;
    double p = 1.0 / (x * x);
    if (x >= 1000.0)
        return q + ((7.936507936507937e-4 * p - 2.777777777777778e-3) * p + 0.08333333333333333) / x;
    return q + poly_eval(p, stirling_a, 4) / x;
}

double log_gamma(double x)
{
    int sign = 1;
    return log_gamma_signed(x, sign);
}
