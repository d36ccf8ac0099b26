/*
 * Parses and compares three-part version numbers. The text constructor splits on dots, reads each
 * part with leading_int and builds the Describe text, using leading_digits for a clamped part.
 * Comparisons use only the three ints, ordering by major, then minor, then patch.
 */
#include "util/version_number.h"

#include <climits>
#include <wx/arrstr.h>
#include <wx/tokenzr.h>

const wchar_t* const kProgramVersionText = L"2.0.12";
const wchar_t* const kProgramBuildNumber = L"10731";

namespace {

// Value of the leading (optionally signed) digits of a part, like atoi but clamped.
int leading_int(const wxString& part)
{
    size_t i = 0;
    const size_t n = part.length();
    while (i < n && (part[i] == ' ' || part[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (part[i] == '+' || part[i] == '-')) {
        negative = part[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < n; ++i) {
        wxUniChar c = part[i];
        if (c < '0' || c > '9')
            break;
        // Digits stop accumulating once the value passes INT_MAX + 1, so the long long never
        // overflows and a longer run still clamps; INT_MAX + 1 is reachable so that "-2147483648"
        // negates to exactly INT_MIN.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (c.GetValue() - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The leading (optionally signed) digits of a part as written, without leading zeros and
// cut after `most` digits; for a part whose value is beyond the int range.
wxString leading_digits(const wxString& part, std::size_t most)
{
    size_t i = 0;
    const size_t n = part.length();
    while (i < n && (part[i] == ' ' || part[i] == '\t'))
        ++i;
    wxString sign;
    if (i < n && (part[i] == '+' || part[i] == '-'))
        sign = part[i++] == '-' ? "-" : "";
    // Zeros are skipped only while another digit follows, so "007" gives "7" and "000" keeps a
    // single "0".
    while (i + 1 < n && part[i] == '0' && part[i + 1] >= '0' && part[i + 1] <= '9')
        ++i;
    wxString digits;
    for (; i < n && part[i] >= '0' && part[i] <= '9'; ++i) {
        // The "..." is added only when a digit beyond `most` exists.
        if (digits.length() == most) {
            digits += "...";
            break;
        }
        digits += part[i];
    }
    return sign + digits;
}

} // namespace

VersionNumber::VersionNumber(const wxString& text)
{
    // Empty tokens are kept, so "1..3" reads as 1.0.3 rather than moving 3 into the minor part.
    wxArrayString parts = wxStringTokenize(text, ".", wxTOKEN_RET_EMPTY_ALL);
    while (parts.size() < 3)
        parts.push_back("0");
    m_major = leading_int(parts[0]);
    m_minor = leading_int(parts[1]);
    m_patch = leading_int(parts[2]);
    const int values[3] = {m_major, m_minor, m_patch};
    for (int i = 0; i < 3; ++i) {
        // A part at exactly INT_MAX or INT_MIN is shown from its written digits, which for an
        // in-range value such as 2147483647 give the same text.
        const bool clamped = values[i] == INT_MAX || values[i] == INT_MIN;
        m_read += (i > 0 ? "." : "") + (clamped ? leading_digits(parts[i], 20) : wxString::Format("%i", values[i]));
    }
}

VersionNumber::VersionNumber(int major, int minor, int patch)
    : m_major(major), m_minor(minor), m_patch(patch), m_read(ToString())
{
}

bool VersionNumber::operator>(const VersionNumber& other) const
{
    if (m_major != other.m_major)
        return m_major > other.m_major;
    if (m_minor != other.m_minor)
        return m_minor > other.m_minor;
    return m_patch > other.m_patch;
}

bool VersionNumber::operator<(const VersionNumber& other) const
{
    // Defined through operator> with the operands swapped, so both orderings come from one
    // comparison.
    return other > *this;
}

bool VersionNumber::operator>=(const VersionNumber& other) const
{
    return *this == other || *this > other;
}

bool VersionNumber::operator==(const VersionNumber& other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_patch == other.m_patch;
}

wxString VersionNumber::ToString() const
{
    return wxString::Format("%i.%i.%i", m_major, m_minor, m_patch);
}

VersionNumber ProgramVersion()
{
    return VersionNumber(kProgramVersionText);
}
