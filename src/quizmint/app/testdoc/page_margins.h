#pragma once
// The rule a test's margins keep, whether typed into the page setup or read from a saved
// test: none below 0, top and bottom leave the test body (from BodyTop to BodyBottom) at
// least 10 mm, and the cover-sheet top stays on the page.
namespace Quizmint {

// A new test's margins, in millimetres.
inline constexpr double kDefaultMargin = 25.4;
// The least height of test body the top and bottom margins leave.
inline constexpr double kMinimumBody = 10.0;

// A page's body starts this far below its header and ends this far above the bottom
// margin, in millimetres.
inline constexpr double kGapBelowHeader = 6;
inline constexpr double kGapAboveBottomMargin = 7;
inline double BodyTop(double topMargin, double headerHeight)
{
    return topMargin + headerHeight + kGapBelowHeader;
}
inline double BodyBottom(double pageHeight, double bottomMargin)
{
    return pageHeight - bottomMargin - kGapAboveBottomMargin;
}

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
