/*
 * Checks the signed log-gamma against exact values, against the system lgamma_r on each range of
 * x, and at poles, overflow, infinities and NaN. It also checks the two Horner polynomial helpers,
 * in double and float. log_gamma_signed returns log|Gamma(x)| and reports the sign of Gamma(x)
 * through its out-argument.
 */
#include "mathcore/log_gamma.h"
#include "special_values.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

namespace {

using mathtest::inf;

TEST(LogGamma, KnownValuesAndSigns)
{
    struct Case {
        double x;
        double value;
        int sign;
    };
    // log Gamma(1/2), since Gamma(1/2) = sqrt(pi).
    const double ln_sqrt_pi = 0.5723649429247001;
    const Case cases[] = {
        {1, 0, 1},
        {2, 0, 1},
        {3, std::log(2.0), 1},
        {0.5, ln_sqrt_pi, 1},
        {10, std::log(362880.0), 1},
        {-0.5, std::log(2 * std::sqrt(3.141592653589793)), -1},      // Gamma(-1/2) = -2 sqrt(pi)
        {-2.5, std::log(8 * std::sqrt(3.141592653589793) / 15), -1}, // Gamma(-5/2) = -8 sqrt(pi)/15
        {-1.5, std::log(4 * std::sqrt(3.141592653589793) / 3), 1},   // Gamma(-3/2) = 4 sqrt(pi)/3
        {171.5, 709.1431630309282, 1},
        {-40.5, -111.02964715732848, -1}, // reflection branch, Gamma negative between -41 and -40
        {-35.25, -91.53814173084805, 1},  // positive between -36 and -35
    };
    for (const auto& c : cases) {
        int sign = 0;
        double v = log_gamma_signed(c.x, sign);
        EXPECT_NEAR(v, c.value, 1e-13 * std::fmax(1.0, std::fabs(c.value))) << c.x;
        EXPECT_EQ(sign, c.sign) << c.x;
        // The unsigned form must return exactly the same magnitude as the signed form.
        EXPECT_EQ(log_gamma(c.x), v);
    }
}

TEST(LogGamma, AgreesWithTheSystemLibraryOnEveryBranch)
{
    // x < -34 (reflection), -34 .. 13 (recurrence into [2, 3]), 13 .. 1000 (series),
    // 1000 .. 1e8 (short series), above 1e8 (Stirling only).
    for (double x : {-1000.3, -60.75, -34.5, -20.2, -7.9, -0.001, 0.001,  0.3, 1.7, 2.5,  2.9999,
                     3.0001,  7.3,    12.99, 13.0,  50.5, 999.9,  1000.0, 5e4, 2e8, 1e300}) {
        int sign = 0;
        int libc_sign = 0;
        // lgamma_r is the reentrant POSIX form that returns the sign through a pointer, so signs
        // can be compared directly.
        double expected = lgamma_r(x, &libc_sign);
        double v = log_gamma_signed(x, sign);
        EXPECT_NEAR(v, expected, 2e-13 * std::fmax(1.0, std::fabs(expected))) << x;
        EXPECT_EQ(sign, libc_sign) << x;
    }
}

TEST(LogGamma, PolesOverflowAndSpecialValues)
{
    // Zero and the negative integers are poles: the result is +inf and errno becomes EDOM, even
    // for -1e20.
    for (double pole : {0.0, -1.0, -2.0, -33.0, -34.0, -35.0, -1e20}) {
        errno = 0;
        EXPECT_EQ(log_gamma(pole), inf) << pole;
        EXPECT_EQ(errno, EDOM) << pole;
    }
    errno = 0;
    int sign = 0;
    // A finite but huge argument overflows to +inf with errno ERANGE and sign 1.
    EXPECT_EQ(log_gamma_signed(3e305, sign), inf);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(log_gamma(inf), inf);
    EXPECT_EQ(log_gamma(-inf), inf);
    EXPECT_TRUE(std::isnan(log_gamma(std::nan(""))));
}

TEST(Polynomials, HornerWithAndWithoutLeadingOne)
{
    const double c[] = {2, -3, 0, 5}; // 2x^3 - 3x^2 + 5
    // Coefficients run from the highest power and the count is the degree: at x = 2, 2*8 - 3*4 +
    // 0*2 + 5 = 9.
    EXPECT_EQ(poly_eval(2.0, c, 3), 9);
    // The monic form takes a leading 1 that is not stored, so the count 4 reads the same array as
    // x^4 + 2x^3 - 3x^2 + 0x + 5.
    EXPECT_EQ(poly_eval_monic(2.0, c, 4), 16 + 2 * 8 - 3 * 4 + 0 + 5); // x^4 + 2x^3 - 3x^2 + 5
    const float cf[] = {1.5f, -1.0f};
    EXPECT_EQ(poly_eval(2.0f, cf, 1), 2.0f);
    EXPECT_EQ(poly_eval_monic(2.0f, cf, 2), 4.0f + 3.0f - 1.0f);
}

} // namespace
