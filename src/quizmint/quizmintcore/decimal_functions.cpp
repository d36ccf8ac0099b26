#include "quizmint/quizmintcore/decimal_functions.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include <gmp.h>
#include <mpfr.h>

namespace qm::decimal_functions {

namespace {

// Results beyond these decimal orders of magnitude overflow to infinity or round to
// zero; the margins cover the error of the quick estimate that finds them.
constexpr double overflowOrder = 6146;
constexpr double underflowOrder = -6178;
// Integer powers whose exact coefficient has at most this many digits are computed
// exactly; larger ones go through the bracketing below.
constexpr double exactPowerDigits = 100000;

struct Mpfr {
    mpfr_t v;
    explicit Mpfr(mpfr_prec_t precision) { mpfr_init2(v, precision); }
    ~Mpfr() { mpfr_clear(v); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
};

struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    std::string text() const
    {
        std::string s(mpz_sizeinbase(v, 10) + 2, '\0');
        mpz_get_str(s.data(), 10, v);
        s.resize(std::char_traits<char>::length(s.c_str()));
        return s;
    }
};

// A finite decimal as sign, coefficient digits (no leading zeros; "0" for zero) and
// exponent, read from its scientific text.
struct Unpacked {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

Unpacked unpack(const Decimal& d)
{
    const std::string text = d.toString();
    Unpacked u;
    std::size_t i = 0;
    if (text[i] == '-') {
        u.negative = true;
        ++i;
    }
    long long fraction = 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        u.digits.push_back(text[i]);
        fraction += afterPoint;
    }
    if (i < text.size())
        u.exponent = std::stoll(text.substr(i + 1));
    u.exponent -= fraction;
    const std::size_t nz = u.digits.find_first_not_of('0');
    u.digits = nz == std::string::npos ? "0" : u.digits.substr(nz);
    return u;
}

bool same(const Decimal& a, const Decimal& b)
{
    return a.toString() == b.toString();
}

Decimal signedZero(bool negative)
{
    return Decimal::fromString(negative ? "-0" : "0");
}

Decimal underflowed(bool negative)
{
    return Decimal::fromString(negative ? "-0E-6176" : "0E-6176");
}

Decimal withSign(const std::string& coefficient, long long exponent, bool negative)
{
    return Decimal::fromString((negative ? "-" : "") + coefficient + "E" + std::to_string(exponent));
}

// The decimal nearest (half up) to a binary value, read from enough of its digits,
// which are rounded in the direction given, so the text stays on that side of it.
Decimal fromBinary(const mpfr_t value, mpfr_rnd_t direction, std::size_t digits, bool negate)
{
    if (mpfr_inf_p(value))
        return Decimal::infinity((mpfr_sgn(value) < 0) != negate);
    if (mpfr_zero_p(value))
        return signedZero(negate);
    mpfr_exp_t exponent = 0;
    char* text = mpfr_get_str(nullptr, &exponent, 10, digits, value, direction);
    std::string s(text);
    mpfr_free_str(text);
    bool negative = negate;
    if (s[0] == '-') {
        negative = !negative;
        s.erase(0, 1);
    }
    return withSign(s, static_cast<long long>(exponent) - static_cast<long long>(s.size()), negative);
}

// Rounds a value known only as a bracket [lo, hi] of binary numbers: the bracket is
// narrowed by working at a higher precision until both ends round to the same decimal
// (rounding is monotonic, so that is the value's rounding). A bracket that never
// settles holds a tie exactly halfway between two decimals, which rounds away from
// zero.
template <class Bracket>
Decimal roundOnce(Bracket bracket, bool negate = false)
{
    for (mpfr_prec_t precision = 192;; precision *= 2) {
        Mpfr lo(precision), hi(precision);
        bracket(precision, lo.v, hi.v);
        const std::size_t digits = static_cast<std::size_t>(static_cast<double>(precision) * 0.30103) + 3;
        const Decimal a = fromBinary(lo.v, MPFR_RNDD, digits, negate);
        const Decimal b = fromBinary(hi.v, MPFR_RNDU, digits, negate);
        if (same(a, b))
            return a;
        if (precision >= 3072)
            return b.abs().less(a.abs()) ? a : b;
    }
}

void readDecimal(mpfr_t out, const Decimal& d, mpfr_rnd_t direction)
{
    mpfr_set_str(out, d.toString().c_str(), 10, direction);
}

// Decimal order of magnitude of y * log10(x) for x > 0, roughly.
double orderOfPower(const Decimal& x, const Decimal& y)
{
    Mpfr a(64), b(64);
    readDecimal(a.v, x, MPFR_RNDN);
    readDecimal(b.v, y, MPFR_RNDN);
    mpfr_log10(a.v, a.v, MPFR_RNDN);
    mpfr_mul(a.v, a.v, b.v, MPFR_RNDN);
    return mpfr_get_d(a.v, MPFR_RNDN);
}

bool isInteger(const Decimal& y)
{
    return y.isFinite() && y.floor().equals(y);
}

bool isOddInteger(const Decimal& y)
{
    const Unpacked u = unpack(y);
    if (u.exponent > 0)
        return false;
    const long long last = static_cast<long long>(u.digits.size()) - 1 + u.exponent;
    if (last < 0)
        return false;
    return (u.digits[static_cast<std::size_t>(last)] - '0') % 2 == 1;
}

// The integer value of an integral y when it fits comfortably in a long long.
std::optional<long long> smallInteger(const Decimal& y)
{
    const Unpacked u = unpack(y);
    std::string digits = u.digits;
    if (u.exponent >= 0) {
        if (digits.size() + static_cast<std::size_t>(u.exponent) > 17)
            return std::nullopt;
        digits.append(static_cast<std::size_t>(u.exponent), '0');
    } else {
        const std::size_t drop = static_cast<std::size_t>(-u.exponent);
        digits = drop >= digits.size() ? "0" : digits.substr(0, digits.size() - drop);
        if (digits.size() > 17)
            return std::nullopt;
    }
    const long long n = std::stoll(digits);
    return u.negative ? -n : n;
}

// Decimal NaN rules: a signaling NaN wins (made quiet), then the first quiet NaN;
// sign and payload are kept.
Decimal propagateNaN(const Decimal& x, const Decimal& y)
{
    if (x.isSignaling())
        return x.quiet();
    if (y.isSignaling())
        return y.quiet();
    return x.isNaN() ? x : y;
}

// x^n for finite x > 0 that is not 1 and an integer n != 0, computed exactly with
// big integers and rounded once; nothing when the exact value would be too long.
std::optional<Decimal> exactIntegerPower(const Decimal& x, long long n, bool negative)
{
    Unpacked u = unpack(x);
    const long long idealExponent = u.exponent * n;
    long long zeros = 0;
    while (u.digits.size() > 1 && u.digits.back() == '0') {
        u.digits.pop_back();
        ++zeros;
    }
    const long long magnitude = n < 0 ? -n : n;
    const double coefficientDigits = static_cast<double>(magnitude) * static_cast<double>(u.digits.size());
    if (u.digits != "1" && coefficientDigits > exactPowerDigits)
        return std::nullopt;
    // x = c * 10^k with c not divisible by 10
    const long long k = u.exponent + zeros;
    Mpz c, q;
    mpz_set_str(c.v, u.digits.c_str(), 10);
    mpz_pow_ui(q.v, c.v, static_cast<unsigned long>(u.digits == "1" ? 0 : magnitude));
    if (n > 0) {
        std::string coefficient = q.text();
        long long exponent = k * n;
        if (coefficient.size() <= static_cast<std::size_t>(Decimal::digits)) {
            // as close to the ideal exponent as the digits allow
            const long long pad = std::min(exponent - idealExponent, static_cast<long long>(Decimal::digits) -
                                                                         static_cast<long long>(coefficient.size()));
            if (pad > 0) {
                coefficient.append(static_cast<std::size_t>(pad), '0');
                exponent -= pad;
            }
        }
        return withSign(coefficient, exponent, negative);
    }
    // 1 / (c^m * 10^(k m)) with m = -n: exact when c^m has no prime factors but 2 and 5
    const unsigned long twos = mpz_sgn(q.v) ? mpz_scan1(q.v, 0) : 0;
    Mpz rest;
    mpz_tdiv_q_2exp(rest.v, q.v, twos);
    unsigned long fives = 0;
    while (mpz_divisible_ui_p(rest.v, 5)) {
        mpz_divexact_ui(rest.v, rest.v, 5);
        ++fives;
    }
    if (mpz_cmp_ui(rest.v, 1) == 0) {
        const unsigned long m = std::max(twos, fives);
        Mpz coefficient, factor;
        mpz_ui_pow_ui(coefficient.v, 2, m - twos);
        mpz_ui_pow_ui(factor.v, 5, m - fives);
        mpz_mul(coefficient.v, coefficient.v, factor.v);
        return withSign(coefficient.text(), -static_cast<long long>(m) - k * magnitude, negative);
    }
    // inexact: enough quotient digits, and a final 1 standing for a non-zero rest
    const long long places = static_cast<long long>(mpz_sizeinbase(q.v, 10)) + 40;
    Mpz numerator, quotient, remainder;
    mpz_ui_pow_ui(numerator.v, 10, static_cast<unsigned long>(places));
    mpz_tdiv_qr(quotient.v, remainder.v, numerator.v, q.v);
    std::string digits = quotient.text();
    long long exponent = -places - k * magnitude;
    if (mpz_sgn(remainder.v) != 0) {
        digits.push_back('1');
        --exponent;
    }
    return withSign(digits, exponent, negative);
}

} // namespace

Decimal exp(const Decimal& x)
{
    if (x.isNaN())
        return x.quiet();
    if (x.isInfinite())
        return x.isNegative() ? Decimal::fromInt(0) : x;
    if (x.isZero())
        return Decimal::fromInt(1);
    {
        Mpfr order(64);
        readDecimal(order.v, x, MPFR_RNDN);
        const double magnitude = mpfr_get_d(order.v, MPFR_RNDN) * 0.43429448190325182765; // log10(e)
        if (magnitude > overflowOrder)
            return Decimal::infinity();
        if (magnitude < underflowOrder)
            return underflowed(false);
    }
    return roundOnce([&](mpfr_prec_t precision, mpfr_t lo, mpfr_t hi) {
        Mpfr a(precision), b(precision);
        readDecimal(a.v, x, MPFR_RNDD);
        readDecimal(b.v, x, MPFR_RNDU);
        mpfr_exp(lo, a.v, MPFR_RNDD);
        mpfr_exp(hi, b.v, MPFR_RNDU);
    });
}

namespace {

// ln and log10 share their special values; F is the binary function.
template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
Decimal logarithm(const Decimal& x)
{
    if (x.isNaN())
        return x.quiet();
    if (x.isZero())
        return Decimal::infinity(true);
    if (x.isNegative())
        return Decimal::nan();
    if (x.isInfinite())
        return x;
    return roundOnce([&](mpfr_prec_t precision, mpfr_t lo, mpfr_t hi) {
        Mpfr a(precision), b(precision);
        readDecimal(a.v, x, MPFR_RNDD);
        readDecimal(b.v, x, MPFR_RNDU);
        F(lo, a.v, MPFR_RNDD);
        F(hi, b.v, MPFR_RNDU);
    });
}

} // namespace

Decimal ln(const Decimal& x)
{
    if (x.isFinite() && x.equals(Decimal::fromInt(1)))
        return Decimal::fromInt(0);
    return logarithm<mpfr_log>(x);
}

Decimal log10(const Decimal& x)
{
    if (x.isFinite() && !x.isZero() && !x.isNegative()) {
        const Unpacked u = unpack(x);
        if (u.digits.find_first_not_of('0', 1) == std::string::npos && u.digits[0] == '1')
            return Decimal::fromString(std::to_string(u.exponent + static_cast<long long>(u.digits.size()) - 1));
    }
    return logarithm<mpfr_log10>(x);
}

Decimal power(const Decimal& x, const Decimal& y)
{
    if (x.isNaN() || y.isNaN())
        return propagateNaN(x, y);
    if (y.isZero())
        return x.isZero() ? Decimal::nan() : Decimal::fromInt(1);
    const bool yInteger = isInteger(y);
    bool negative = false;
    if (x.isNegative()) {
        if (yInteger)
            negative = isOddInteger(y);
        else if (!x.isZero())
            return Decimal::nan(); // a negative base to a non-integer or infinite power
    }
    const Decimal base = x.abs();
    const bool yPositive = !y.isNegative();
    if (base.isZero())
        return yPositive ? signedZero(negative) : Decimal::infinity(negative);
    if (base.isInfinite())
        return yPositive ? Decimal::infinity(negative) : signedZero(negative);
    if (base.equals(Decimal::fromInt(1))) {
        // 1 to any power is 1, with as many places as an integer power gives (at most
        // the full 34 digits), and all 34 digits for any other power
        long long exponent = 1 - Decimal::digits;
        if (yInteger) {
            const long long times = !yPositive                                  ? 0
                                    : y.less(Decimal::fromInt(Decimal::digits)) ? *smallInteger(y)
                                                                                : Decimal::digits;
            exponent = std::max(static_cast<long long>(base.exponent()) * times, exponent);
        }
        return withSign("1" + std::string(static_cast<std::size_t>(-exponent), '0'), exponent, negative);
    }
    if (y.isInfinite()) {
        const bool baseBelowOne = base.less(Decimal::fromInt(1));
        return yPositive == baseBelowOne ? signedZero(false) : Decimal::infinity(false);
    }
    const double order = orderOfPower(base, y);
    if (order > overflowOrder)
        return Decimal::infinity(negative);
    if (order < underflowOrder)
        return underflowed(negative);
    if (yInteger) {
        if (const std::optional<long long> n = smallInteger(y)) {
            if (const std::optional<Decimal> exact = exactIntegerPower(base, *n, negative))
                return *exact;
        }
    }
    return roundOnce(
        [&](mpfr_prec_t precision, mpfr_t lo, mpfr_t hi) {
            // x^y is monotonic in each argument: its extremes over the bracket of x
            // and the bracket of y are at the corners
            Mpfr xs[2] = {Mpfr(precision), Mpfr(precision)};
            Mpfr ys[2] = {Mpfr(precision), Mpfr(precision)};
            readDecimal(xs[0].v, base, MPFR_RNDD);
            readDecimal(xs[1].v, base, MPFR_RNDU);
            readDecimal(ys[0].v, y, MPFR_RNDD);
            readDecimal(ys[1].v, y, MPFR_RNDU);
            Mpfr t(precision);
            bool first = true;
            for (const Mpfr& a : xs) {
                for (const Mpfr& b : ys) {
                    mpfr_pow(t.v, a.v, b.v, MPFR_RNDD);
                    if (first || mpfr_less_p(t.v, lo))
                        mpfr_set(lo, t.v, MPFR_RNDD);
                    mpfr_pow(t.v, a.v, b.v, MPFR_RNDU);
                    if (first || mpfr_greater_p(t.v, hi))
                        mpfr_set(hi, t.v, MPFR_RNDU);
                    first = false;
                }
            }
        },
        negative);
}

} // namespace qm::decimal_functions
