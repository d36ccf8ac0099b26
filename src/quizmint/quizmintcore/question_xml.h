#pragma once
// The one place where the question engine parses XML of a database or a saved test
// (included item files, saved layouts), and where it copies elements.
#include <memory>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

namespace qm {

// Largest XML file the engine parses.
constexpr std::size_t maxQuestionXmlBytes = 16u * 1024u * 1024u;

// The document of a whole stream (UTF-8), or null when it is too long or does not
// parse. Parse errors are not logged.
std::unique_ptr<wxXmlDocument> parseQuestionXml(wxInputStream& stream);
std::unique_ptr<wxXmlDocument> parseQuestionXml(const wxString& text);
// All text and CDATA content directly below node, concatenated.
wxString nodeText(const wxXmlNode& node);
// The element written as text by the toolkit's writer (indentation step 1).
wxString elementToText(const wxXmlNode& element);

} // namespace qm
