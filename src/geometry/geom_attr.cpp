#include "geometry/geom_attr.h"
#include "geometry/geom_plane.h"
#include "platform/hex_digits.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <wx/gdicmn.h>

namespace {

// Length of the longest prefix of s that is a decimal number: sign, digits, point,
// digits, exponent (the exponent only when it has digits).
std::size_t number_prefix(const std::string& s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t k = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        if (j > k)
            i = j;
    }
    return i;
}

double leading_number(const std::string& s, bool& whole)
{
    const std::size_t n = number_prefix(s);
    whole = n > 0 && n == s.size();
    if (n == 0)
        return 0;
    // from_chars takes no leading '+'.
    const std::size_t from = s[0] == '+' ? 1 : 0;
    double v = 0;
    const auto res = std::from_chars(s.data() + from, s.data() + n, v);
    if (res.ec == std::errc::result_out_of_range)
        v = s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return v;
}

} // namespace

double geom_attr_string::to_number(bool* whole) const
{
    const std::string s = utf8_string();
    bool w = false;
    double v;
    if (!s.empty() && s[0] == 'd') {
        v = leading_number(s.substr(1), w);
        if (w)
            v *= geom_degrees_to_radians;
    } else {
        v = leading_number(s, w);
    }
    if (whole)
        *whole = w;
    return v;
}

int geom_leading_int(const wxString& text)
{
    const std::string s = text.utf8_string();
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i++] - '0');
        if (v > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -v : v);
}

namespace {

// Value of the leading hexadecimal digits of a two-character pair (0 when none).
int hex_pair(const wxString& pair)
{
    int v = 0;
    for (wxUniChar c : pair) {
        // Upper-case letters only, as stored figures write their colours.
        const int d = platform::hex_digit_value(c.GetValue());
        if (d < 0 || (c >= 'a' && c <= 'f'))
            break;
        v = v * 16 + d;
    }
    return v;
}

wxColourDatabase& colour_names()
{
    // The toolkit's standard names, looked up without regard to case. A table of our
    // own: the toolkit's global one exists only once the GUI is up.
    static wxColourDatabase database;
    return database;
}

} // namespace

wxColour geom_named_colour(const wxString& name)
{
    return colour_names().Find(name);
}

wxColour geom_parse_colour(wxString& value, unsigned char alpha, const wxColour& fallback)
{
    value.MakeUpper();
    if (value == "NULL")
        return wxNullColour;
    wxColour c = colour_names().Find(value);
    if (!c.IsOk() && value.length() == 7 && value[0] == '#') {
        c = wxColour(hex_pair(value.Mid(1, 2)), hex_pair(value.Mid(3, 2)), hex_pair(value.Mid(5, 2)), alpha);
        // Kept under its text for the rest of the run: a later colour or fill with the
        // same text, in any figure, finds it with this alpha.
        colour_names().AddColour(value, c);
    }
    return c.IsOk() ? c : fallback;
}
