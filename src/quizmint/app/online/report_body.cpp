/*
 * Builds the feedback and problem-report XML texts and converts a finished body into the bytes
 * that are sent. Free texts go through EncodeReportText as base64, the email is XML-escaped, and
 * the version comes from ReportVersionText.
 */
#include "quizmint/app/online/report_body.h"

#include "util/text_helpers.h"
#include "util/version_number.h"

namespace {

wxString tag(const wxDateTime& date)
{
    // The tag is the base64 of the ten-character year-month-day text, not the date itself.
    return base64_encode_string(date.Format("%Y-%m-%d"));
}

} // namespace

wxString ReportVersionText()
{
    return wxString(kProgramVersionText) + wxString::Format(" [Build %s]", wxString(kProgramBuildNumber));
}

wxString EncodeReportText(const wxString& text)
{
    // One character above 255 switches the whole text to UTF-8. For example, a text with "é" (233)
    // keeps the character-code form, while one with "€" (8364) is sent as UTF-8.
    for (wxUniChar c : text) {
        if (c.GetValue() > 255) {
            const wxScopedCharBuffer utf8 = text.utf8_str();
            return base64_encode_bytes(reinterpret_cast<const unsigned char*>(utf8.data()),
                                       static_cast<unsigned>(utf8.length()));
        }
    }
    return base64_encode_string(text);
}

wxString FeedbackBody(const FeedbackFields& fields)
{
    // The version, database and related fields are inserted without escaping or encoding.
    wxString body = "<?xml version=\"1.0\"?>\n";
    body += "<feedback>\n";
    body += "  <tag>" + tag(fields.date) + "</tag>\n";
    body += "  <email>" + xml_escape(fields.email) + "</email>\n";
    body += "  <version>" + ReportVersionText() + "</version>\n";
    body += "  <session>" + EncodeReportText(fields.statistics) + "</session>\n";
    body += "  <text>" + EncodeReportText(fields.message) + "</text>\n";
    body += "</feedback>\n";
    return body;
}

wxString BugReportBody(const BugReportFields& fields)
{
    wxString body = "<?xml version=\"1.0\"?>\n";
    body += "<bugreport>\n";
    body += "  <tag>" + tag(fields.date) + "</tag>\n";
    body += "  <version>" + ReportVersionText() + "</version>\n";
    body += "  <database>" + fields.databaseId + " [v" + fields.databaseVersion + "]</database>\n";
    // The OS line is placed before the description inside one encoded text, so the server gets
    // both in a single field.
    body += "  <description>" + EncodeReportText("OS: " + fields.osDescription + "\n" + fields.description) +
            "</description>\n";
    body += "  <email>" + xml_escape(fields.email) + "</email>\n";
    body += "  <related>" + fields.related + "</related>\n";
    // The attached test is the base64 of its raw bytes, not of text, so the text encoding does not
    // apply to it.
    body += "  <test>" + base64_encode_bytes(fields.test) + "</test>\n";
    body += "</bugreport>\n";
    return body;
}

std::string report_wire_bytes(const wxString& body)
{
    const wxScopedCharBuffer utf8 = body.utf8_str();
    std::string wire;
    // One extra byte per 16 is a guess for the added carriage returns; more line feeds simply make
    // the string grow.
    wire.reserve(utf8.length() + utf8.length() / 16);
    for (std::size_t i = 0; i < utf8.length(); ++i) {
        // For example, "a\nb" becomes "a\r\nb".
        if (utf8.data()[i] == '\n')
            wire += '\r';
        wire += utf8.data()[i];
    }
    return wire;
}
