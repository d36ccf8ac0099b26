#include "quizmint/ui/printing/page_setup_values.h"

#include "mathcore/number_text.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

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

wxString FormatMargin(double millimetres)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), millimetres,
                                         std::chars_format::general, 3);
    if (ec != std::errc())
        return "0";
    return wxString::FromAscii(std::string(buffer.data(), end).c_str());
}

double ReadMargin(const wxString& text)
{
    double value = 0;
    read_c_double(text.utf8_string(), value);
    return value;
}

} // namespace Quizmint
