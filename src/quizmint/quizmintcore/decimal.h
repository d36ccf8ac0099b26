#pragma once
// An exact decimal number: IEEE 754 decimal128 (34 significant digits, exponents
// -6176 to 6111), every operation rounding half away from zero ("half up"). Results
// follow the General Decimal Arithmetic where the underlying library differs from it.
// Arithmetic faults never throw: they give infinities or NaN.
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class Decimal {
public:
    static constexpr int digits = 34;
    static constexpr int minExponent = -6176; // smallest exponent of a coefficient
    static constexpr int maxExponent = 6111;  // largest exponent of a coefficient

    Decimal(); // +0

    // A numeric string of the General Decimal Arithmetic ("1.50", "-.5E+3", "Inf",
    // "NaN", "-NaN12"); anything else, leading or trailing blanks included, gives NaN.
    // A NaN keeps its sign and payload (up to 33 digits).
    static Decimal fromString(std::string_view text);
    static Decimal fromInt(int value);
    // A double written as text first: precision p < 0 uses -p significant digits
    // (like %.*g), p >= 0 uses p digits after the point (like %.*f). Infinities and
    // NaN map to their decimal counterparts.
    static Decimal fromDouble(double value, int precision);
    static Decimal nan();
    static Decimal infinity(bool negative = false);

    // The to-scientific-string of the General Decimal Arithmetic: 0.30, 1E+3,
    // -Infinity, NaN, -sNaN7.
    std::string toString() const;

    bool isNaN() const;
    bool isSignaling() const;
    // A signaling NaN made quiet (sign and payload kept); any other value unchanged.
    Decimal quiet() const;
    bool isFinite() const;
    bool isInfinite() const;
    bool isZero() const;
    bool isNegative() const; // the sign bit, so -0 counts
    // The exponent of a finite value (1.50 -> -2); special values give 0 and
    // hasPositiveExponent treats them as positive.
    int exponent() const;

    Decimal operator+(const Decimal& b) const;
    Decimal operator-(const Decimal& b) const;
    Decimal operator*(const Decimal& b) const;
    Decimal operator/(const Decimal& b) const;
    // Truncating remainder (sign of the dividend); NaN when the integer quotient would
    // need more than 34 digits.
    Decimal remainder(const Decimal& b) const;
    Decimal power(const Decimal& b) const; // 0^0 is NaN
    Decimal operator-() const;             // -0 is +0
    Decimal abs() const;
    Decimal exp() const;
    Decimal ln() const;
    Decimal log10() const;
    Decimal sqrt() const;
    Decimal ceil() const;
    Decimal floor() const;
    Decimal round() const; // halves away from zero
    // The fraction's trailing zeros removed (1.500 -> 1.5, 100 stays 100, 0.00 -> 0).
    Decimal trim() const;
    // Rounded half up to exactly `places` digits after the point; NaN when that needs
    // more than 34 digits or the exponent -places is outside -6176 to 6144.
    Decimal rescale(int places) const;
    Decimal scaleB(int n) const; // times 10^n
    // The lesser / greater; a quiet NaN loses against a number; of equal values the
    // one that orders first / last in the total order (min(2, 2.0) is 2.0).
    static Decimal min(const Decimal& a, const Decimal& b);
    static Decimal max(const Decimal& a, const Decimal& b);

    // Numeric comparisons; any NaN makes them false.
    bool equals(const Decimal& b) const;
    bool less(const Decimal& b) const;
    bool lessEqual(const Decimal& b) const;

    // The 16 bytes of the value, for storage in memory of any alignment.
    void toBytes(void* out) const;
    static Decimal fromBytes(const void* in);
    static constexpr std::size_t byteSize = 16;

private:
    std::uint64_t w[2];
};

} // namespace qm
