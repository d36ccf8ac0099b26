#include "util/xml_writer.h"

#include "util/c_locale_number.h"
#include "util/xml_reader.h"

#include <wx/stream.h>

XmlWriter::XmlWriter(const wxString& root)
{
    m_current = new wxXmlNode(wxXML_ELEMENT_NODE, root);
    m_document.SetRoot(m_current);
    m_descend = true;
}

XmlWriter::XmlWriter() = default;

XmlWriter::~XmlWriter() = default;

namespace {

// Collects what is written in a vector that grows geometrically: the toolkit's XML
// writer writes piece by piece, and a memory stream that grows by each piece copies
// the whole text on every write where realloc cannot grow in place.
class ByteVectorOutputStream : public wxOutputStream {
public:
    explicit ByteVectorOutputStream(std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        const auto* first = static_cast<const unsigned char*>(buffer);
        m_bytes.insert(m_bytes.end(), first, first + size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_bytes.size()); }

private:
    std::vector<unsigned char>& m_bytes;
};

} // namespace

bool XmlWriter::Save(wxOutputStream& stream)
{
    std::vector<unsigned char> bytes;
    if (!SaveToBytes(bytes))
        return false;
    if (bytes.empty())
        return true;
    stream.Write(bytes.data(), bytes.size());
    return stream.LastWrite() == bytes.size();
}

bool XmlWriter::SaveToBytes(std::vector<unsigned char>& bytes)
{
    bytes.clear();
    ByteVectorOutputStream out(bytes);
    if (!m_document.Save(out, 1)) {
        bytes.clear();
        return false;
    }
    return true;
}

void XmlWriter::OpenElement(const wxString& name)
{
    if (m_current == nullptr) {
        m_current = new wxXmlNode(wxXML_ELEMENT_NODE, name);
        m_document.SetRoot(m_current); // deletes a previous root and its tree
        return;
    }
    if (m_descend) {
        // Behind any text or elements the parent already has: content stays in call order.
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
        m_current->AddChild(node);
        m_current = node;
        m_descend = false;
        return;
    }
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    node->SetParent(m_current->GetParent());
    node->SetNext(m_current->GetNext());
    m_current->SetNext(node);
    m_current = node;
}

void XmlWriter::BeginChildren()
{
    m_descend = true;
}

void XmlWriter::EndChildren()
{
    if (m_descend) {
        m_descend = false;
        return;
    }
    if (m_current == nullptr)
        return;
    wxXmlNode* parent = m_current->GetParent();
    // The document node above the root is no element: leaving the root's level leaves
    // no current element.
    if (parent != nullptr && parent->GetType() != wxXML_ELEMENT_NODE)
        parent = nullptr;
    m_current = parent;
}

void XmlWriter::AppendCopy(const wxXmlNode& node)
{
    // The toolkit's own copy walks the list of children for every child it appends.
    Place(qmutil::copy_xml_tree(node).DetachRoot());
}

void XmlWriter::Append(qmutil::XmlTree tree)
{
    if (tree.IsOk())
        Place(tree.DetachRoot());
}

void XmlWriter::Place(wxXmlNode* copy)
{
    if (m_current == nullptr) {
        m_document.SetRoot(copy);
    } else if (m_descend) {
        // Behind the parent's other content, as OpenElement puts a child.
        m_current->AddChild(copy);
        m_descend = false;
    } else {
        copy->SetParent(m_current->GetParent());
        copy->SetNext(m_current->GetNext());
        m_current->SetNext(copy);
    }
    m_current = copy;
}

void XmlWriter::AddAttribute(const wxString& name, const wxString& value)
{
    if (m_current != nullptr)
        m_current->AddAttribute(name, value);
}

void XmlWriter::AddAttributeCStr(const wxString& name, const wchar_t* value)
{
    AddAttribute(name, value != nullptr ? wxString(value) : wxString());
}

void XmlWriter::AddBoolAttribute(const wxString& name, bool value)
{
    AddAttribute(name, BoolToText(value));
}

void XmlWriter::AddIntAttribute(const wxString& name, int value)
{
    AddAttribute(name, LongToText(value));
}

void XmlWriter::AddDoubleAttribute(const wxString& name, double value)
{
    AddAttribute(name, DoubleToText(value));
}

void XmlWriter::WriteText(const wxString& text)
{
    // Appended, so that text written after an element's children stands after them.
    if (m_current != nullptr)
        m_current->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
}

void XmlWriter::WriteTextCStr(const wchar_t* text)
{
    WriteText(text != nullptr ? wxString(text) : wxString());
}

void XmlWriter::WriteBool(bool value)
{
    WriteText(BoolToText(value));
}

void XmlWriter::WriteLong(long value)
{
    WriteText(LongToText(value));
}

void XmlWriter::WriteDouble(double value)
{
    WriteText(DoubleToText(value));
}

wxString XmlWriter::LongToText(long value)
{
    return wxString::Format("%ld", value);
}

wxString XmlWriter::BoolToText(bool value)
{
    return value ? wxString("true") : wxString("false");
}

wxString XmlWriter::DoubleToText(double value)
{
    return qmutil::format_fixed_wx(value, 6);
}
