#pragma once
// Where a page's header, body and page number lie, in millimetres from the paper's top.
// The layout, the margin checks, the preview's hit tests and page drawing all take their
// places from BodyOfPage, so that what is checked is what is laid out and drawn.
#include <vector>

namespace Quizmint {

// A page's body starts this far below its header and ends this far above the page number.
inline constexpr double kGapBelowHeader = 6;
inline constexpr double kGapAboveBottomMargin = 7;
// The least height of body a page keeps for its questions: room for the first line of a
// question and its number.
inline constexpr double kMinimumBody = 10.0;
// The page number ("1 of 2") is drawn from the bottom margin down; the bottom margin keeps
// at least this much of the paper for it.
inline constexpr double kPageNumberRoom = 5.0;

// A header as laid out: its height and the heights (from its top, rising) at which it may be
// cut between lines.
struct HeaderExtent {
    double height = 0;
    std::vector<double> cuts;
};

struct PageBody {
    double headerTop = 0;
    // How much of the header is printed: all of it, or its lines down to the cut.
    double headerShown = 0;
    bool headerCut = false;
    double top = 0;
    double bottom = 0;
    // Where the page number's text begins.
    double numberTop = 0;
};

// The page under that header: the header is printed whole when the page holds it and at
// least kMinimumBody of body; a taller one is cut between two lines, at the lowest cut that
// leaves that body (through its first line only when not even that line fits).
PageBody BodyOfPage(double pageHeight, double topMargin, double bottomMargin, const HeaderExtent& header);

// The cover sheet: only its header, which may reach down to the bottom margin.
PageBody CoverSheetOfPage(double pageHeight, double topMargin, double bottomMargin, const HeaderExtent& header);

} // namespace Quizmint
