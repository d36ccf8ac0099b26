#include "quizmint/quizmintcore/saved_report.h"

#include "quizmint/quizmintcore/question_xml.h"
#include "util/xml_writer.h"

#include <wx/xml/xml.h>

namespace qm {

namespace {

// What XML 1.0 can hold: tabs and line feeds among the control characters (a carriage
// return would come back as a line feed), no surrogates, no U+FFFE or U+FFFF.
bool holdable(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    if (code < 0x20)
        return code == '\t' || code == '\n';
    return !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

// The text as it is saved: cut to the bound, line ends as line feeds, anything else XML
// cannot hold as U+FFFD.
wxString savable(const wxString& text)
{
    wxString out;
    wxString lines = text;
    lines.Replace("\r\n", "\n");
    lines.Replace("\r", "\n");
    for (const wxUniChar c : lines) {
        if (out.length() == maxSavedReportLength)
            break;
        out += holdable(c) ? c : wxUniChar(0xFFFD);
    }
    return out;
}

void writeElement(XmlWriter& writer, const char* name, const wxString& text)
{
    writer.OpenElement(name);
    writer.WriteText(savable(text));
}

} // namespace

bool isSavedReportElement(const wxString& name)
{
    return name == savedFailureElement || name == savedCodeErrorElement;
}

void writeSavedReport(XmlWriter& writer, const SavedReport& report)
{
    if (!report.failure.empty())
        writeElement(writer, savedFailureElement, report.failure);
    if (!report.codeError.empty())
        writeElement(writer, savedCodeErrorElement, report.codeError);
}

std::optional<SavedReport> readSavedReport(const wxXmlNode* failure, const wxXmlNode* codeError)
{
    SavedReport report;
    if (failure != nullptr)
        report.failure = nodeText(*failure);
    if (codeError != nullptr)
        report.codeError = nodeText(*codeError);
    if (report.failure.length() > maxSavedReportLength || report.codeError.length() > maxSavedReportLength)
        return std::nullopt;
    if (report.empty())
        return std::nullopt;
    return report;
}

} // namespace qm
