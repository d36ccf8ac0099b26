/*
 * Sets the size bounds used for every question XML that is read, and parses a stream or a text
 * under those bounds. nodeText joins the character data found directly under one element.
 */
#include "quizmint/quizmintcore/question_xml.h"

namespace qm {

qmutil::XmlLimits questionXmlLimits()
{
    qmutil::XmlLimits limits;
    limits.maxDepth = 64;
    limits.maxNodes = 200'000;
    // 32 << 20 bytes is 32 MiB, used both for the whole input and for text content.
    limits.maxTextBytes = std::size_t(32) << 20;
    limits.maxInputBytes = std::size_t(32) << 20;
    return limits;
}

qmutil::XmlTree parseQuestionXml(wxInputStream& stream)
{
    return qmutil::read_xml(stream, questionXmlLimits());
}

qmutil::XmlTree parseQuestionXml(const wxString& text)
{
    // The reader takes bytes and a length, so the text is converted to UTF-8 first; the local
    // buffer stays alive until read_xml returns.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return qmutil::read_xml(utf8.data(), utf8.length(), questionXmlLimits());
}

wxString nodeText(const wxXmlNode& node)
{
    wxString text;
    // Only direct children count, so text inside nested elements is skipped.
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            text += child->GetContent();
    return text;
}

} // namespace qm
