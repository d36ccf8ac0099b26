#pragma once
// The rule a test's margins keep, whether typed into the page setup or read from a saved
// test: none below 0, top and bottom leave the test body (between top + header + 6 and
// height - bottom - 7) at least 10 mm, and the cover-sheet top stays on the page.
namespace Quizmint {

// A new test's margins, in millimetres.
inline constexpr double kDefaultMargin = 25.4;
// The least height of test body the top and bottom margins leave.
inline constexpr double kMinimumBody = 10.0;

struct Margins {
    double top = kDefaultMargin;
    double bottom = kDefaultMargin;
    double coverTop = kDefaultMargin;
};

// The wanted margins made safe for a page of that height under a header of that height:
// negative ones become 0; a top and bottom pair that leaves too small a body, or that is
// no number, is not taken and the fallback pair stays; a cover-sheet top that is no
// number gives the fallback's, one beyond the page is brought onto it.
Margins SafeMargins(const Margins& wanted, const Margins& fallback, double pageHeight, double headerHeight);

} // namespace Quizmint
