#pragma once
// The rule a test's margins keep, whether typed into the page setup or read from a saved
// test: none below 0, the bottom one leaves the page number on the paper, top and bottom
// leave a body (BodyOfPage) of at least kMinimumBody, and the cover-sheet top stays on the
// page.
#include "quizmint/app/testdoc/page_body.h"

#include <wx/string.h>

namespace Quizmint {

// A new test's margins, in millimetres.
inline constexpr double kDefaultMargin = 25.4;

struct Margins {
    double top = kDefaultMargin;
    double bottom = kDefaultMargin;
    double coverTop = kDefaultMargin;

    bool operator==(const Margins&) const = default;
};

// The margins taken, and for each one taken other than wanted why (empty when it is taken
// as wanted), and whether it was brought to the nearest value the rule allows (set to 0,
// to the page number's room, onto the page) rather than left at the fallback's.
struct KeptMargins {
    Margins margins;
    wxString topReason;
    wxString bottomReason;
    wxString coverTopReason;
    bool topBounded = false;
    bool bottomBounded = false;
    bool coverTopBounded = false;
};

// The wanted margins made safe for a page of that height under that header: negative ones
// become 0 and a bottom one below kPageNumberRoom becomes that; a top and bottom pair that
// leaves too small a body, or that is no number, is not taken and the fallback pair stays;
// a cover-sheet top that is no number gives the fallback's, one beyond the page is brought
// onto it.
KeptMargins SafeMargins(const Margins& wanted, const Margins& fallback, double pageHeight, const HeaderExtent& header);

} // namespace Quizmint
