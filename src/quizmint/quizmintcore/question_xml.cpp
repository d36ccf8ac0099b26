#include "quizmint/quizmintcore/question_xml.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

namespace qm {

std::unique_ptr<wxXmlDocument> parseQuestionXml(wxInputStream& stream)
{
    std::string bytes;
    char buffer[8192];
    while (stream.CanRead()) {
        stream.Read(buffer, sizeof buffer);
        const std::size_t got = stream.LastRead();
        if (got == 0)
            break;
        if (bytes.size() + got > maxQuestionXmlBytes)
            return nullptr;
        bytes.append(buffer, got);
    }
    wxMemoryInputStream memory(bytes.data(), bytes.size());
    auto document = std::make_unique<wxXmlDocument>();
    wxLogNull quiet;
    if (!document->Load(memory, "UTF-8") || document->GetRoot() == nullptr)
        return nullptr;
    return document;
}

std::unique_ptr<wxXmlDocument> parseQuestionXml(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream memory(utf8.data(), utf8.length());
    return parseQuestionXml(memory);
}

wxString nodeText(const wxXmlNode& node)
{
    wxString text;
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            text += child->GetContent();
    return text;
}

wxString elementToText(const wxXmlNode& element)
{
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(element));
    wxStringOutputStream out;
    document.Save(out, 1);
    return out.GetString();
}

} // namespace qm
