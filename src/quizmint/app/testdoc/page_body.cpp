/*
 * Places a page's header, body and page number from the paper height and the margins, and cuts a
 * header that would leave less than the minimum body. BodyOfPage measures the header's room from
 * the top margin down to the body's bottom, less the minimum body and the gap below the header.
 * CoverSheetOfPage keeps those positions but lets the header reach down to the page number.
 */
#include "quizmint/app/testdoc/page_body.h"

#include <algorithm>

namespace Quizmint {

namespace {

// The part of the header printed within `room`: all of it when it fits, else down to the
// lowest cut within the room.
double shown_within(const HeaderExtent& header, double room, bool& cut)
{
    constexpr double kTolerance = 1e-6;
    // A tolerance of a millionth of a millimetre keeps a header that fits exactly from counting as
    // cut.
    cut = header.height > room + kTolerance;
    if (!cut)
        return header.height;
    room = std::max(room, 0.0);
    // The deepest cut within the room wins; with none, the header is shown down to the room
    // itself. For example, cuts at 20, 45 and 70 with a room of 50 show 45, and a room of 10 shows
    // 10.
    double shown = -1;
    for (double at : header.cuts)
        if (at > 0 && at <= room + kTolerance)
            shown = std::max(shown, at);
    return shown >= 0 ? shown : room;
}

} // namespace

PageBody BodyOfPage(double pageHeight, double topMargin, double bottomMargin, const HeaderExtent& header)
{
    PageBody page;
    page.headerTop = topMargin;
    page.numberTop = pageHeight - bottomMargin;
    page.bottom = page.numberTop - kGapAboveBottomMargin;
    // For example, a 297 mm page with 15 mm margins puts the number at 282 and the bottom at 275,
    // leaving a room of 275 - 10 - 6 - 15 = 244.
    const double room = page.bottom - kMinimumBody - kGapBelowHeader - topMargin;
    page.headerShown = shown_within(header, room, page.headerCut);
    page.top = topMargin + page.headerShown + kGapBelowHeader;
    return page;
}

PageBody CoverSheetOfPage(double pageHeight, double topMargin, double bottomMargin, const HeaderExtent& header)
{
    PageBody page = BodyOfPage(pageHeight, topMargin, bottomMargin, header);
    page.headerShown = shown_within(header, page.numberTop - topMargin, page.headerCut);
    page.top = topMargin + page.headerShown + kGapBelowHeader;
    return page;
}

} // namespace Quizmint
