/*
 * Implements Decimal on the BID decimal128 library. Each value is the library's 16-byte encoding
 * held in w. bid() copies it into a BID_UINT128 for each library call, and dec() wraps the result,
 * with the call's status flags discarded. Input text is parsed by hand into a canonical
 * "digitsEexponent" form before the library reads it. Output is rebuilt from the library's own
 * text through parts(). NaN sign and payload are read and written directly in the encoding's bits.
 * exp, ln, log10 and power go to decimal_functions.
 */
#include "quizmint/quizmintcore/decimal.h"

#include "quizmint/quizmintcore/decimal_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

namespace qm {

namespace {

// Ties go away from zero. This mode is passed to every library call that rounds to precision; the
// integral roundings and remainder's quotient name their own direction.
constexpr _IDEC_round halfUp = BID_ROUNDING_TIES_AWAY;

// Status flags are collected per call and ignored: nothing traps.
struct Flags {
    _IDEC_flags bits = 0;
    // Overloading unary & lets each call pass &f as the library's flags pointer, and the flags
    // always start at zero.
    _IDEC_flags* operator&() { return &bits; }
};

BID_UINT128 bid(const Decimal& d)
{
    BID_UINT128 v;
    d.toBytes(&v);
    return v;
}

Decimal dec(const BID_UINT128& v)
{
    return Decimal::fromBytes(&v);
}

// The encoding of a NaN: sign, the NaN bits (0x7C quiet, 0x7E signaling) in the top
// byte of the high word, and the payload in the low 110 bits.
constexpr std::uint64_t signBit = 0x8000000000000000ull;
constexpr std::uint64_t nanBits = 0x7C00000000000000ull;
constexpr std::uint64_t signalingBits = 0x7E00000000000000ull;
constexpr std::uint64_t payloadHighMask = 0x00003FFFFFFFFFFFull;
// 33 digits, because a canonical payload must stay below 10^33. fromString turns a longer payload
// into a plain NaN.
constexpr int maxPayloadDigits = Decimal::digits - 1;

unsigned __int128 payloadLimit()
{
    // 10^33 by repeated multiplication; it is below 2^110, so it fits in the payload's bits and in
    // the 128-bit integer.
    unsigned __int128 limit = 1;
    for (int i = 0; i < maxPayloadDigits; ++i)
        limit *= 10;
    return limit;
}

// The payload digits of a NaN ("" for none; a payload beyond 33 digits is not
// canonical and counts as none).
std::string nanPayload(const Decimal& d)
{
    std::uint64_t w[2];
    d.toBytes(w);
    // The payload joins the masked part of the high word with the whole low word, 110 bits in all.
    unsigned __int128 payload = (static_cast<unsigned __int128>(w[1] & payloadHighMask) << 64) | w[0];
    if (payload == 0 || payload >= payloadLimit())
        return "";
    std::string digits;
    while (payload) {
        // Digits are produced least significant first and inserted at the front: 407 gives "7",
        // "07", then "407".
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(payload % 10)));
        payload /= 10;
    }
    return digits;
}

Decimal makeNaN(bool negative, bool signaling, std::string_view payloadDigits)
{
    unsigned __int128 payload = 0;
    // The caller passes digits only, at most 33 of them after leading zeros are dropped, so the
    // value stays below 10^33.
    for (char c : payloadDigits)
        payload = payload * 10 + static_cast<unsigned>(c - '0');
    std::uint64_t w[2];
    w[0] = static_cast<std::uint64_t>(payload);
    w[1] = (negative ? signBit : 0) | (signaling ? signalingBits : nanBits) |
           (static_cast<std::uint64_t>(payload >> 64) & payloadHighMask);
    return Decimal::fromBytes(w);
}

// Sign, coefficient digits and exponent of a finite value, read from the library's
// own text form "+150E-2".
struct Parts {
    bool negative = false;
    bool finite = true;
    bool nan = false;
    bool signaling = false;
    std::string payload; // of a NaN: its digits, or empty
    std::string coefficient;
    int exponent = 0;
};

Parts parts(const Decimal& d)
{
    char buffer[96];
    Flags f;
    BID_UINT128 v = bid(d);
    bid128_to_string(buffer, v, &f);
    Parts p;
    const char* s = buffer;
    // Every kind of value in the library's text starts with its sign, so negative is set the same
    // way for NaNs, infinities and numbers.
    if (*s == '+' || *s == '-') {
        p.negative = *s == '-';
        ++s;
    }
    // A NaN's text is not parsed: whether it signals and its payload are read from the encoding.
    if (bid128_isNaN(v)) {
        p.finite = false;
        p.nan = true;
        p.signaling = d.isSignaling();
        p.payload = nanPayload(d);
        return p;
    }
    if (std::strcmp(s, "Inf") == 0) {
        p.finite = false;
        return p;
    }
    const char* e = std::strchr(s, 'E');
    // "+150E-2" gives coefficient "150" and exponent -2. A coefficient made only of zeros
    // collapses to "0".
    p.coefficient.assign(s, e ? static_cast<std::size_t>(e - s) : std::strlen(s));
    std::size_t nz = p.coefficient.find_first_not_of('0');
    p.coefficient = nz == std::string::npos ? "0" : p.coefficient.substr(nz);
    p.exponent = e ? std::atoi(e + 1) : 0;
    return p;
}

// A NaN made quiet, keeping its sign and payload (operations never return a
// signaling NaN).
Decimal quietNaN(const Decimal& d)
{
    return d.quiet();
}

Decimal fromParts(bool negative, const std::string& coefficient, int exponent)
{
    // The library parses this text with half-up rounding, so a coefficient longer than 34 digits
    // is rounded there.
    std::string text = (negative ? "-" : "") + coefficient + "E" + std::to_string(exponent);
    Flags f;
    return dec(bid128_from_string(text.data(), halfUp, &f));
}

bool ieq(std::string_view a, const char* b)
{
    // Only a is case-folded, so b must be given in lower case.
    if (a.size() != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

Decimal::Decimal()
{
    BID_UINT128 v = bid128_from_int32(0);
    std::memcpy(w, &v, byteSize);
}

void Decimal::toBytes(void* out) const
{
    std::memcpy(out, w, byteSize);
}

Decimal Decimal::fromBytes(const void* in)
{
    Decimal d;
    std::memcpy(d.w, in, byteSize);
    return d;
}

Decimal Decimal::fromInt(int value)
{
    return dec(bid128_from_int32(value));
}

Decimal Decimal::nan()
{
    Flags f;
    // The library's parser takes a non-const char pointer.
    return dec(bid128_from_string(const_cast<char*>("NaN"), halfUp, &f));
}

Decimal Decimal::infinity(bool negative)
{
    Flags f;
    return dec(bid128_from_string(const_cast<char*>(negative ? "-Inf" : "Inf"), halfUp, &f));
}

Decimal Decimal::fromString(std::string_view text)
{
    std::string_view s = text;
    bool negative = false;
    // The sign is taken first so that it applies to infinities and NaNs too: "-NaN12" stays
    // negative.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (ieq(s, "inf") || ieq(s, "infinity"))
        return infinity(negative);
    const bool signaling = s.size() >= 4 && ieq(s.substr(0, 4), "snan");
    if (signaling || (s.size() >= 3 && ieq(s.substr(0, 3), "nan"))) {
        // The payload is whatever follows the prefix: "sNaN012" gives "012", and leading zeros are
        // then dropped to leave 12.
        std::string_view payload = s.substr(signaling ? 4 : 3);
        if (!allDigits(payload))
            return nan();
        // For an all-zero payload find_first_not_of gives npos. min clamps it to the size, so
        // "NaN000" has no payload.
        payload.remove_prefix(std::min(payload.find_first_not_of('0'), payload.size()));
        if (payload.size() > static_cast<std::size_t>(maxPayloadDigits))
            return nan(); // a diagnostic too long for the format
        return makeNaN(negative, signaling, payload);
    }
    // decimal-part [exponent-part]
    std::size_t i = 0;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++fracDigits;
        }
    }
    // Empty text, "." or "E5" have no digits and give NaN; ".5" and "5." are accepted.
    if (intDigits + fracDigits == 0)
        return nan();
    const std::string_view mantissa = s.substr(0, i);
    long long exponent = 0;
    // Anything after the mantissa that is not a complete exponent, such as a trailing blank, gives
    // NaN.
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E')
            return nan();
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        if (i == s.size() || !allDigits(s.substr(i)))
            return nan();
        for (; i < s.size(); ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            // The cap keeps the long long from overflowing on a long exponent string, yet still
            // lies far outside the representable range.
            if (exponent > 100000000)
                exponent = 100000000; // far beyond any representable value
        }
        if (expNegative)
            exponent = -exponent;
    }
    // Hand the library a canonical text: digits without the point, exponent adjusted,
    // leading zeros dropped (its parser has no business with huge texts).
    std::string digitsText;
    digitsText.reserve(intDigits + fracDigits);
    for (char c : mantissa)
        if (c != '.')
            digitsText.push_back(c);
    // "1.50E+3" gives the digits "150" and the exponent 3 - 2 = 1.
    exponent -= static_cast<long long>(fracDigits);
    std::size_t nz = digitsText.find_first_not_of('0');
    if (nz == std::string::npos) {
        // zero: the exponent is clamped to the representable range
        if (exponent < minExponent)
            exponent = minExponent;
        if (exponent > maxExponent)
            exponent = maxExponent;
        return fromParts(negative, "0", static_cast<int>(exponent));
    }
    digitsText.erase(0, nz);
    // With 45 significant digits the exponent grows by 5 and 40 digits are kept. A dropped
    // non-zero digit turns a final 0 into 1, so the shortened text is exact or a tie only when the
    // full text was.
    if (digitsText.size() > 40) {
        // Keep enough digits to round correctly; a sticky digit stands for the rest.
        const bool restNonZero = digitsText.find_first_not_of('0', 40) != std::string::npos;
        exponent += static_cast<long long>(digitsText.size() - 40);
        digitsText.resize(40);
        if (restNonZero && digitsText.back() == '0')
            digitsText.back() = '1';
    }
    if (exponent > 100000000)
        exponent = 100000000;
    if (exponent < -100000000)
        exponent = -100000000;
    std::string canonical = (negative ? "-" : "") + digitsText + "E" + std::to_string(exponent);
    Flags f;
    return dec(bid128_from_string(canonical.data(), halfUp, &f));
}

Decimal Decimal::fromDouble(double value, int precision)
{
    if (std::isnan(value))
        return nan();
    if (std::isinf(value))
        return infinity(value < 0);
    std::ostringstream out;
    // The classic locale makes the decimal separator '.' whatever the global locale is.
    // fromDouble(0.5, 2) writes "0.50".
    out.imbue(std::locale::classic());
    if (precision < 0)
        out << std::setprecision(-precision) << value;
    else
        out << std::fixed << std::setprecision(precision) << value;
    return fromString(out.str());
}

std::string Decimal::toString() const
{
    const Parts p = parts(*this);
    std::string out = p.negative ? "-" : "";
    if (!p.finite) {
        out += p.nan ? (p.signaling ? "sNaN" : "NaN") + p.payload : "Infinity";
        return out;
    }
    const std::string& c = p.coefficient;
    const long long len = static_cast<long long>(c.size());
    const long long e = p.exponent;
    // The adjusted exponent is that of the leading digit. Coefficient "150" with exponent -2 has
    // adjusted exponent 0 and prints as 1.50. "1" with exponent 3 goes to the scientific branch as
    // 1E+3, and "15" with exponent -9 gives 1.5E-8.
    const long long adjusted = e + len - 1;
    if (e <= 0 && adjusted >= -6) {
        if (e == 0) {
            out += c;
        } else if (len > -e) {
            out += c.substr(0, static_cast<std::size_t>(len + e));
            out += '.';
            out += c.substr(static_cast<std::size_t>(len + e));
        } else {
            // "5" with exponent -3: len 1 is not above 3, so the output is "0." plus two zeros
            // plus "5", that is 0.005.
            out += "0.";
            out.append(static_cast<std::size_t>(-e - len), '0');
            out += c;
        }
        return out;
    }
    out += c[0];
    if (len > 1) {
        out += '.';
        out += c.substr(1);
    }
    out += 'E';
    out += adjusted >= 0 ? '+' : '-';
    out += std::to_string(adjusted >= 0 ? adjusted : -adjusted);
    return out;
}

bool Decimal::isNaN() const
{
    return bid128_isNaN(bid(*this));
}

bool Decimal::isSignaling() const
{
    std::uint64_t words[2];
    toBytes(words);
    // Both bits of the signaling pattern must be set; a quiet NaN lacks part of them.
    return (words[1] & signalingBits) == signalingBits;
}

Decimal Decimal::quiet() const
{
    if (!isSignaling())
        return *this;
    std::uint64_t words[2];
    toBytes(words);
    // Only the bits by which the signaling pattern differs from the quiet one are cleared, so the
    // sign and payload stay.
    words[1] &= ~(signalingBits & ~nanBits);
    return fromBytes(words);
}

bool Decimal::isFinite() const
{
    return bid128_isFinite(bid(*this));
}

bool Decimal::isInfinite() const
{
    return bid128_isInf(bid(*this));
}

bool Decimal::isZero() const
{
    return bid128_isZero(bid(*this));
}

bool Decimal::isNegative() const
{
    return bid128_isSigned(bid(*this));
}

int Decimal::exponent() const
{
    // Special values return 0 before the library is asked.
    if (!isFinite())
        return 0;
    Flags f;
    return bid128_quantexp(bid(*this), &f);
}

Decimal Decimal::operator+(const Decimal& b) const
{
    Flags f;
    return dec(bid128_add(bid(*this), bid(b), halfUp, &f));
}

Decimal Decimal::operator-(const Decimal& b) const
{
    Flags f;
    return dec(bid128_sub(bid(*this), bid(b), halfUp, &f));
}

Decimal Decimal::operator*(const Decimal& b) const
{
    Flags f;
    return dec(bid128_mul(bid(*this), bid(b), halfUp, &f));
}

Decimal Decimal::operator/(const Decimal& b) const
{
    Flags f;
    return dec(bid128_div(bid(*this), bid(b), halfUp, &f));
}

Decimal Decimal::remainder(const Decimal& b) const
{
    Flags f;
    if (isFinite() && b.isFinite() && !b.isZero()) {
        // The integer quotient must fit in 34 digits. Rounding the quotient toward
        // zero keeps it on the same side of 10^34.
        BID_UINT128 q = bid128_div(bid(*this), bid(b), BID_ROUNDING_TO_ZERO, &f);
        // The quotient truncated toward zero is compared with 10^34; at or above it, the result is
        // NaN instead of fmod's.
        BID_UINT128 limit = bid(fromString("1E+34"));
        if (bid128_quiet_greater_equal(bid128_abs(q), limit, &f))
            return nan();
    }
    return dec(bid128_fmod(bid(*this), bid(b), &f));
}

Decimal Decimal::power(const Decimal& b) const
{
    return decimal_functions::power(*this, b);
}

Decimal Decimal::operator-() const
{
    // A NaN keeps its sign under negation and is only made quiet. Zero of either sign becomes +0.
    if (isNaN())
        return quietNaN(*this);
    if (isZero())
        return dec(bid128_abs(bid(*this)));
    return dec(bid128_negate(bid(*this)));
}

Decimal Decimal::abs() const
{
    if (isNaN())
        return quietNaN(*this);
    return dec(bid128_abs(bid(*this)));
}

Decimal Decimal::exp() const
{
    return decimal_functions::exp(*this);
}

Decimal Decimal::ln() const
{
    return decimal_functions::ln(*this);
}

Decimal Decimal::log10() const
{
    return decimal_functions::log10(*this);
}

Decimal Decimal::sqrt() const
{
    Flags f;
    return dec(bid128_sqrt(bid(*this), halfUp, &f));
}

Decimal Decimal::ceil() const
{
    Flags f;
    return dec(bid128_round_integral_positive(bid(*this), &f));
}

Decimal Decimal::floor() const
{
    Flags f;
    return dec(bid128_round_integral_negative(bid(*this), &f));
}

Decimal Decimal::round() const
{
    Flags f;
    return dec(bid128_round_integral_nearest_away(bid(*this), &f));
}

Decimal Decimal::trim() const
{
    Parts p = parts(*this);
    if (!p.finite)
        return p.nan ? quietNaN(*this) : *this;
    // Every zero becomes 0 with exponent 0 and its sign kept: 0.00 becomes 0.
    if (p.coefficient == "0")
        return fromParts(p.negative, "0", 0);
    std::string c = p.coefficient;
    int e = p.exponent;
    // Below the units only the fraction's zeros go; a positive exponent loses all.
    while (e != 0 && c.size() > 1 && c.back() == '0') {
        c.pop_back();
        ++e;
    }
    return fromParts(p.negative, c, e);
}

Decimal Decimal::rescale(int places) const
{
    // rescale(2) targets exponent -2, so 1.005 becomes 1.01.
    const long long target = -static_cast<long long>(places);
    if (isNaN())
        return quietNaN(*this);
    // maxExponent + digits - 1 is 6144, the largest exponent of a leading digit.
    if (target < minExponent || target > maxExponent + digits - 1 || !isFinite())
        return nan();
    if (target > maxExponent) {
        // Beyond the largest exponent a coefficient can have: the result is a multiple
        // of 10^target, stored with its coefficient padded down to that exponent.
        const Decimal multiple = scaleB(static_cast<int>(-target)).round();
        if (multiple.isZero())
            return fromParts(isNegative(), "0", maxExponent);
        const Parts m = parts(multiple);
        // The coefficient's length plus target minus one is the result's adjusted exponent, which
        // may not exceed 6144.
        if (static_cast<long long>(m.coefficient.size()) + target - 1 > maxExponent + digits - 1)
            return nan(); // more digits than the format holds
        return fromParts(m.negative, m.coefficient, static_cast<int>(target));
    }
    // The quantum 1E-places tells quantize which exponent to round to.
    Decimal quantum = fromParts(false, "1", static_cast<int>(target));
    Flags f;
    return dec(bid128_quantize(bid(*this), bid(quantum), halfUp, &f));
}

Decimal Decimal::scaleB(int n) const
{
    Flags f;
    return dec(bid128_scalbn(bid(*this), n, halfUp, &f));
}

Decimal Decimal::min(const Decimal& a, const Decimal& b)
{
    Flags f;
    if (a.equals(b))
        return bid128_totalOrder(bid(a), bid(b)) ? a : b;
    return dec(bid128_minnum(bid(a), bid(b), &f));
}

Decimal Decimal::max(const Decimal& a, const Decimal& b)
{
    Flags f;
    if (a.equals(b))
        return bid128_totalOrder(bid(a), bid(b)) ? b : a;
    return dec(bid128_maxnum(bid(a), bid(b), &f));
}

bool Decimal::equals(const Decimal& b) const
{
    Flags f;
    return bid128_quiet_equal(bid(*this), bid(b), &f);
}

bool Decimal::less(const Decimal& b) const
{
    Flags f;
    return bid128_quiet_less(bid(*this), bid(b), &f);
}

bool Decimal::lessEqual(const Decimal& b) const
{
    Flags f;
    return bid128_quiet_less_equal(bid(*this), bid(b), &f);
}

} // namespace qm
