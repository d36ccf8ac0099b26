/*
 * Checks margins typed into the page setup or read from a saved test. SafeMargins clamps the top
 * and the bottom margin one at a time. It then tests the pair together against the body that
 * BodyOfPage leaves, and returns to the fallback pair when that body is too small or a value is
 * not a number. The cover-sheet top is checked on its own against the page height. Each margin
 * that is not taken as wanted gets a message to show the user, and a flag telling whether it was
 * clamped rather than returned to the fallback.
 */
#include "quizmint/app/testdoc/page_margins.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace Quizmint {

namespace {

// The shortest text that reads back as the value, with a decimal point.
wxString millimetres(double value)
{
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // double, so 25.4 gives "25.4 mm". If the conversion fails, the text is empty and only " mm"
    // is returned.
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return wxString::FromAscii(std::string(text.data(), error == std::errc() ? end : text.data()).c_str()) + " mm";
}

} // namespace

KeptMargins SafeMargins(const Margins& wanted, const Margins& fallback, double pageHeight, const HeaderExtent& header)
{
    KeptMargins kept;
    Margins& result = kept.margins;
    const wxString belowZero = "a margin cannot be below 0";
    // For a NaN margin, max returns 0.0 and the comparison below it is false, so NaN passes this
    // step. The finiteness test further down catches it.
    result.top = std::max(0.0, wanted.top);
    if (wanted.top < 0) {
        kept.topReason = belowZero;
        kept.topBounded = true;
    }
    result.bottom = std::max(kPageNumberRoom, wanted.bottom);
    if (wanted.bottom < kPageNumberRoom) {
        kept.bottomReason = "the page number needs " + millimetres(kPageNumberRoom) + " below the bottom margin line";
        kept.bottomBounded = true;
    }

    wxString pairReason;
    // The test reads the values as typed, because the clamping above can already have turned a NaN
    // into a number.
    if (!std::isfinite(wanted.top) || !std::isfinite(wanted.bottom)) {
        pairReason = "a margin typed is not a number, so the previous top and bottom stay";
    } else {
        const PageBody page = BodyOfPage(pageHeight, result.top, result.bottom, header);
        // The negated comparison also rejects a NaN body. The 1e-9 tolerance accepts a body that
        // equals kMinimumBody but is a rounding error short of it.
        if (!(page.bottom - page.top >= kMinimumBody - 1e-9))
            pairReason = "top and bottom must leave at least " + millimetres(kMinimumBody) +
                         " of the page for the questions, so the previous top and bottom stay";
    }
    if (!pairReason.empty()) {
        result.top = fallback.top;
        result.bottom = fallback.bottom;
        // A reason is given only for a margin whose fallback value differs from what was typed.
        // The bounded flags are cleared because the fallback is not the nearest allowed value.
        kept.topReason = result.top != wanted.top ? pairReason : wxString();
        kept.bottomReason = result.bottom != wanted.bottom ? pairReason : wxString();
        kept.topBounded = kept.bottomBounded = false;
    }

    // The highest cover top still leaves kMinimumBody below it, and it is never less than 0 on a
    // page shorter than that.
    const double highestCoverTop = std::max(0.0, pageHeight - kMinimumBody);
    if (!std::isfinite(wanted.coverTop)) {
        result.coverTop = fallback.coverTop;
        kept.coverTopReason = "that is not a number, so the previous value stays";
    } else if (wanted.coverTop < 0) {
        result.coverTop = 0;
        kept.coverTopReason = belowZero;
        kept.coverTopBounded = true;
    } else if (wanted.coverTop > highestCoverTop) {
        result.coverTop = highestCoverTop;
        kept.coverTopReason = "the cover sheet top must lie on the page, at most " + millimetres(highestCoverTop);
        kept.coverTopBounded = true;
    } else {
        result.coverTop = wanted.coverTop;
    }
    return kept;
}

} // namespace Quizmint
