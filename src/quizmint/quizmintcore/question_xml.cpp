#include "quizmint/quizmintcore/question_xml.h"

#include "util/xml_reader.h"

#include <wx/mstream.h>
#include <wx/sstream.h>

namespace qm {

std::unique_ptr<wxXmlDocument> parseQuestionXml(wxInputStream& stream)
{
    // Read by the bounded reader; the document only holds the finished tree, whose depth
    // the reader has limited.
    qmutil::XmlLimits limits;
    limits.maxInputBytes = maxQuestionXmlBytes;
    qmutil::XmlTree tree = qmutil::read_xml(stream, limits);
    if (!tree.IsOk())
        return nullptr;
    auto document = std::make_unique<wxXmlDocument>();
    document->SetRoot(tree.DetachRoot());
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
