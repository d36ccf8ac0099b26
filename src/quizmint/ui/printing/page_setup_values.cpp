#include "quizmint/ui/printing/page_setup_values.h"

#include "mathcore/number_text.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace Quizmint {

namespace {

wxString paper_name(int paperId)
{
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
    return id == wxPAPER_NONE ? int(wxPAPER_A4) : int(id);
}

int PaperIdOfSize(double widthMm, double heightMm)
{
    if (widthMm > heightMm)
        std::swap(widthMm, heightMm);
    if (std::fabs(widthMm - 215.9) < 1.5 && std::fabs(heightMm - 279.4) < 1.5)
        return wxPAPER_LETTER;
    if (std::fabs(widthMm - 210) < 1.5 && std::fabs(heightMm - 297) < 1.5)
        return wxPAPER_A4;
    if (wxThePrintPaperDatabase != nullptr) {
        for (size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i) {
            const wxPrintPaperType* type = wxThePrintPaperDatabase->Item(i);
            const wxSize size = type->GetSize(); // tenths of a millimetre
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
    const auto [end, ec] = significant ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), millimetres,
                                                       std::chars_format::general, *significant)
                                       : std::to_chars(buffer.data(), buffer.data() + buffer.size(), millimetres);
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

wxString kept_line(const wxString& name, double typed, double kept, const wxString& reason)
{
    return wxString::Format("%s: %s mm kept instead of %s: %s.\n", name, FormatMarginExactly(kept),
                            std::isfinite(typed) ? FormatMarginExactly(typed) : wxString("what was typed"), reason);
}

} // namespace

wxString ExplainKeptMargins(const Margins& typed, const Margins& kept, double pageHeight)
{
    const bool topDiffers = typed.top != kept.top;
    const bool bottomDiffers = typed.bottom != kept.bottom;
    // A pair refused as a whole keeps the previous values; a negative one alone becomes 0.
    const bool pairRefused = kept.top != std::max(0.0, typed.top) || kept.bottom != std::max(0.0, typed.bottom);
    const bool pairNotNumbers = !std::isfinite(typed.top) || !std::isfinite(typed.bottom);
    wxString pairReason = "a margin cannot be below 0";
    if (pairNotNumbers)
        pairReason = "a margin typed is not a number, so the previous top and bottom stay";
    else if (pairRefused)
        pairReason = wxString::Format("top and bottom must leave at least %s mm of the page for the questions, so the "
                                      "previous top and bottom stay",
                                      FormatMargin(kMinimumBody));
    wxString lines;
    if (topDiffers)
        lines += kept_line("All pages top", typed.top, kept.top, pairReason);
    if (bottomDiffers)
        lines += kept_line("All pages bottom", typed.bottom, kept.bottom, pairReason);
    if (typed.coverTop != kept.coverTop) {
        wxString reason = wxString::Format("the cover sheet top must lie on the page, at most %s mm",
                                           FormatMargin(std::max(0.0, pageHeight - kMinimumBody)));
        if (!std::isfinite(typed.coverTop))
            reason = "that is not a number, so the previous value stays";
        else if (typed.coverTop < 0)
            reason = "a margin cannot be below 0";
        lines += kept_line("Cover sheet top", typed.coverTop, kept.coverTop, reason);
    }
    lines.Trim();
    return lines;
}

double ReadMargin(const wxString& text)
{
    double value = 0;
    read_c_double(text.utf8_string(), value);
    return value;
}

} // namespace Quizmint
