/*
 * Turns the wizard's school, subject and title into RTF header documents. EscapeRtfText makes each
 * title safe to place in RTF text. BuildWizardHeaders writes the non-empty titles as centred bold
 * paragraphs after a shared, still-open prefix, then closes that text with "}" to form the
 * headers. In exam style the front header also gets ten empty paragraphs and the inner body of the
 * instructions document, and the test header keeps the titles; otherwise the test header is the
 * bare prefix. DefaultInstructionsRtf is a complete document meant to be passed in as those
 * instructions.
 */
#include "quizmint/ui/dialogs/wizard_headers.h"

namespace Quizmint {

namespace {

const char* const kCrLf = "\r\n";
// Opens the document group and leaves it open, so every header built from it must end with "}".
const char* const kTitlePrefix =
    "{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\pard\\qc\\b\\f0";

} // namespace

wxString EscapeRtfText(const wxString& text)
{
    wxString out;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        const unsigned long code = c.GetValue();
        if (c == '\\' || c == '{' || c == '}') {
            out << '\\' << c;
        } else if (c == '\n') {
            out << "\\line ";
        } else if (c == '\r' || c == '\t') {
            // A carriage return is dropped because the newline already gives \line, so a CRLF pair
            // yields one break rather than two.
            out << (c == '\t' ? "\\tab " : "");
        } else if (code < 0x20) {
            // other control characters are dropped
        } else if (code < 0x80) {
            out << c;
        } else if (code <= 0xFFFF) {
            // \uN takes a signed 16-bit number; '?' is the fallback of readers without Unicode.
            out << "\\u" << static_cast<long>(static_cast<short>(code)) << '?';
        } else {
            const unsigned long v = code - 0x10000;
            out << "\\u" << static_cast<long>(static_cast<short>(0xD800 + (v >> 10))) << '?';
            out << "\\u" << static_cast<long>(static_cast<short>(0xDC00 + (v & 0x3FF))) << '?';
        }
    }
    return out;
}

WizardHeaders BuildWizardHeaders(const WizardTitles& titles, bool examStyle, const wxString& instructionsRtf)
{
    wxString test = kTitlePrefix;
    const struct {
        const wxString& text;
        const char* size;
    } lines[] = {{titles.school, "\\fs28"}, {titles.subject, "\\fs32"}, {titles.title, "\\fs36"}};
    for (const auto& line : lines)
        if (!line.text.empty())
            // The blank ends the control word: "9A" after \fs28 is text, not part of the size.
            test << line.size << ' ' << EscapeRtfText(line.text) << "\\par" << kCrLf;

    WizardHeaders headers;
    // The answer header always carries the titles, whatever the style.
    headers.answer = test + "}";
    headers.front = test;
    if (examStyle) {
        for (int i = 0; i < 10; ++i)
            headers.front << "\\par" << kCrLf;
        wxString body = instructionsRtf;
        // Strips the instruction document's opening and its final closing brace so its content
        // runs inside the front header's group. If there is no "}", the body is kept whole.
        body.Replace("{\\rtf1", wxString());
        const int last = body.Find('}', true);
        if (last != wxNOT_FOUND)
            body.Truncate(static_cast<size_t>(last));
        headers.front << body << kCrLf;
        headers.test = test + "}";
    } else {
        headers.test = wxString(kTitlePrefix) + "}";
    }
    headers.front << "}";
    return headers;
}

wxString DefaultInstructionsRtf()
{
    return "{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 "
           "Symbol;}}\r\n"
           "\\pard\\qc\\b\\i\\f0\\fs20 INSTRUCTIONS\\par\r\n"
           "\\b0\\i0\\par\r\n"
           "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent495{\\pntxtb\\'B7}}\\fi-495\\li990\\par\r\n"
           "}\r\n";
}

} // namespace Quizmint
