/*
 * Converts between what the page setup dialog shows and what the test and print data hold: paper
 * ids to and from names and millimetre sizes, margins to and from text, and the lines that explain
 * margins changed or headers cut. The paper lookups go through wxWidgets' global paper database,
 * and they fall back to A4 when the database is absent or has no match. Margins are written with
 * std::to_chars, which always uses a point. They are read back with either a point or the locale's
 * separator. Each explaining function returns one line per affected item, trimmed, or an empty
 * string when nothing is affected.
 */
#include "quizmint/ui/printing/page_setup_values.h"

#include "mathcore/number_text.h"
#include "quizmint/app/testdoc/test_document.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

namespace Quizmint {

namespace {

wxString paper_name(int paperId)
{
    // Without a paper database the name is empty, and MakePaperChoice then adds no third entry.
    return wxThePrintPaperDatabase != nullptr ? wxThePrintPaperDatabase->ConvertIdToName(wxPaperSize(paperId))
                                              : wxString();
}

} // namespace

PaperChoice MakePaperChoice(int paperId)
{
    PaperChoice choice;
    choice.names = {paper_name(wxPAPER_A4), paper_name(wxPAPER_LETTER)};
    if (paperId == wxPAPER_LETTER) {
        choice.selected = 1;
    } else if (paperId != wxPAPER_A4) {
        const wxString name = paper_name(paperId);
        if (!name.empty()) {
            choice.names.push_back(name);
            choice.selected = 2;
        }
    }
    return choice;
}

int PaperIdOfName(const wxString& name)
{
    if (wxThePrintPaperDatabase == nullptr || name.empty())
        return wxPAPER_A4;
    const wxPaperSize id = wxThePrintPaperDatabase->ConvertNameToId(name);
    // An unknown name gives wxPAPER_NONE, which also falls back to A4.
    return id == wxPAPER_NONE ? int(wxPAPER_A4) : int(id);
}

int PaperIdOfSize(double widthMm, double heightMm)
{
    // Landscape sizes are turned upright, so 297 x 210 matches A4 just as 210 x 297 does.
    if (widthMm > heightMm)
        std::swap(widthMm, heightMm);
    // Letter and A4 are checked before the database, so these ids win over any database entry of
    // nearly the same size.
    if (std::fabs(widthMm - 215.9) < 1.5 && std::fabs(heightMm - 279.4) < 1.5)
        return wxPAPER_LETTER;
    if (std::fabs(widthMm - 210) < 1.5 && std::fabs(heightMm - 297) < 1.5)
        return wxPAPER_A4;
    if (wxThePrintPaperDatabase != nullptr) {
        for (size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i) {
            const wxPrintPaperType* type = wxThePrintPaperDatabase->Item(i);
            const wxSize size = type->GetSize(); // tenths of a millimetre
            // The database's 2100 x 2970 compares as 210 x 297 mm; the first entry within 1.5 mm
            // on both sides is taken.
            if (std::fabs(size.x / 10.0 - widthMm) < 1.5 && std::fabs(size.y / 10.0 - heightMm) < 1.5)
                return type->GetId();
        }
    }
    return wxPAPER_A4;
}

namespace {

wxString format_chars(double millimetres, std::optional<int> significant)
{
    std::array<char, 64> buffer{};
    // std::to_chars ignores the locale; with a precision it uses general format (12.345 at 3
    // digits gives 12.3), and without one it gives the shortest text that reads back the same
    // double.
    const auto [end, ec] = significant ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), millimetres,
                                                       std::chars_format::general, *significant)
                                       : std::to_chars(buffer.data(), buffer.data() + buffer.size(), millimetres);
    // If the text does not fit in the buffer, "0" is shown.
    if (ec != std::errc())
        return "0";
    return wxString::FromAscii(std::string(buffer.data(), end).c_str());
}

} // namespace

wxString FormatMargin(double millimetres)
{
    return format_chars(millimetres, 3);
}

wxString FormatMarginExactly(double millimetres)
{
    return format_chars(millimetres, std::nullopt);
}

namespace {

// What happened to the margin: brought to a bound ("set to"), or left as it was ("kept").
wxString kept_line(const wxString& name, double typed, double kept, bool bounded, const wxString& reason)
{
    // A typed value that is not finite, such as the NaN ReadMargin gives for text it refuses, is
    // named as "what was typed" rather than printed as a number.
    const wxString instead = std::isfinite(typed) ? FormatMarginExactly(typed) : wxString("what was typed");
    return bounded ? wxString::Format("%s: set to %s mm instead of %s: %s.\n", name, FormatMarginExactly(kept), instead,
                                      reason)
                   : wxString::Format("%s: %s mm kept instead of %s: %s.\n", name, FormatMarginExactly(kept), instead,
                                      reason);
}

} // namespace

wxString ExplainKeptMargins(const Margins& typed, const KeptMargins& kept)
{
    wxString lines;
    if (!kept.topReason.empty())
        lines += kept_line("All pages top", typed.top, kept.margins.top, kept.topBounded, kept.topReason);
    if (!kept.bottomReason.empty())
        lines += kept_line("All pages bottom", typed.bottom, kept.margins.bottom, kept.bottomBounded,
                           kept.bottomReason);
    if (!kept.coverTopReason.empty())
        lines += kept_line("Cover sheet top", typed.coverTop, kept.margins.coverTop, kept.coverTopBounded,
                           kept.coverTopReason);
    // Trim drops the final newline, so the text ends on its last line.
    lines.Trim();
    return lines;
}

std::vector<PrintedHeader> PrintedHeaders(const TestDocument& test)
{
    std::vector<PrintedHeader> headers;
    // The cover sheet and a different first page share the front header's extent, and the cover
    // sheet takes precedence. With neither, no front header is listed.
    const HeaderExtent front{test.frontHeaderHeight, test.frontHeaderCuts};
    if (test.coverSheet)
        headers.push_back({"Cover sheet header", front, true});
    else if (test.firstPageDifferent)
        headers.push_back({"First page header", front, false});
    headers.push_back({"Test pages header", {test.testHeaderHeight, test.testHeaderCuts}, false});
    headers.push_back({"Answer sheet header", {test.answerHeaderHeight, test.answerHeaderCuts}, false});
    return headers;
}

wxString ExplainCutHeaders(const std::vector<PrintedHeader>& headers, const Margins& margins, double pageHeight,
                           const Margins& before, double pageHeightBefore)
{
    // The page rule the test lays out and prints by: the cover sheet's header may reach
    // down to the bottom margin, the others leave a body under them.
    const auto shown = [](const PrintedHeader& header, const Margins& m, double height) {
        const PageBody page = header.coverSheet ? CoverSheetOfPage(height, m.top, m.bottom, header.extent)
                                                : BodyOfPage(height, m.top, m.bottom, header.extent);
        // A cut header with a negative headerShown counts as 0 mm shown, and a header that is not
        // cut shows its whole height.
        return page.headerCut ? std::max(0.0, page.headerShown) : header.extent.height;
    };
    wxString lines;
    for (const PrintedHeader& header : headers) {
        // Headers of no height are never reported.
        if (header.extent.height <= 0)
            continue;
        const double now = shown(header, margins, pageHeight);
        // A header is reported only when it now shows less than all of itself and less than it
        // showed under the earlier margins and paper. The 1e-6 allows for rounding. Example: a 40
        // mm header cut to 30 mm before and to 25 mm now is reported, but one cut to 25 mm both
        // times is not.
        if (now >= header.extent.height - 1e-6 || now >= shown(header, before, pageHeightBefore) - 1e-6)
            continue;
        lines += wxString::Format("%s: cut to its top %s mm of %s mm: the page leaves no more room for it between "
                                  "these margins.\n",
                                  header.name, FormatMargin(now), FormatMargin(header.extent.height));
    }
    lines.Trim();
    return lines;
}

wxUniChar LocaleDecimalSeparator()
{
    // A separator is taken from the C library's current locale only when it is not a point; with a
    // point, the locale the environment names decides.
    if (const lconv* numeric = std::localeconv();
        numeric != nullptr && numeric->decimal_point != nullptr && std::strcmp(numeric->decimal_point, ".") != 0)
        return wxString::FromUTF8(numeric->decimal_point)[0];
    try {
        // std::locale("") throws std::runtime_error when the environment names a locale the
        // library does not have.
        return wxUniChar(std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point());
    } catch (const std::runtime_error&) {
        return '.'; // the environment names no locale the library has
    }
}

double ReadMargin(const wxString& text, wxUniChar decimalSeparator)
{
    std::string digits;
    bool point = false;
    bool anyDigit = false;
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    // A sign counts only as the first character, and only the first point or separator becomes
    // '.'. Any other character gives NaN, including a second separator or a blank inside the text.
    // So with ',' the text "12,5" reads as 12.5, while "1.2.3" and "12 mm" read as NaN.
    for (size_t i = 0; i < trimmed.length(); ++i) {
        const wxUniChar c = trimmed[i];
        if (c >= '0' && c <= '9') {
            digits += char(c.GetValue());
            anyDigit = true;
        } else if ((c == '-' || c == '+') && i == 0) {
            digits += char(c.GetValue());
        } else if ((c == '.' || c == decimalSeparator) && !point) {
            digits += '.';
            point = true;
        } else {
            return std::nan("");
        }
    }
    double value = 0;
    // A text without a digit, such as "-" or ".", is refused. The value also counts only when
    // read_c_double reports reading every character that was built.
    if (!anyDigit || read_c_double(digits, value) != digits.size())
        return std::nan("");
    return value;
}

} // namespace Quizmint
