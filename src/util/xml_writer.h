#pragma once
// Builds an XML document element by element with a cursor, so that writers of
// structured data never handle nodes themselves. Numbers are always written in the
// C locale ("1.500000"), whatever the user's locale.
#include "util/xml_reader.h"

#include <vector>
#include <wx/string.h>
#include <wx/xml/xml.h>

class wxOutputStream;

class XmlWriter {
public:
    // The element `root` becomes the document's root and the current element; the next
    // OpenElement creates its first child.
    explicit XmlWriter(const wxString& root);
    // Empty document: the first OpenElement creates the root.
    XmlWriter();
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    // Saves the document with an indent step of 1; the toolkit's success flag. The text
    // is built in memory first and reaches stream in one write, so saving stays linear in
    // the document's size whatever stream grows by.
    bool Save(wxOutputStream& stream);
    // The saved text as bytes (UTF-8); false (bytes empty) when the toolkit fails.
    bool SaveToBytes(std::vector<unsigned char>& bytes);

    // Without a current element: starts a new root (the old tree is discarded).
    // After BeginChildren: a child of the current element, behind what it already holds.
    // Otherwise: a sibling right behind the current element. The new element becomes
    // current. Elements and text come out in call order.
    void OpenElement(const wxString& name);
    void BeginChildren();
    // Places a deep copy of node where OpenElement would place a new element; the copy
    // becomes current (its own children are complete already).
    void AppendCopy(const wxXmlNode& node);
    // The same with a tree given up to the writer, placed without a copy.
    void Append(qmutil::XmlTree tree);
    // Back to the parent of the current element (or, right after BeginChildren, stays).
    void EndChildren();

    // Attributes on the current element, in call order. They do nothing when there is
    // no current element.
    void AddAttribute(const wxString& name, const wxString& value);
    void AddAttributeCStr(const wxString& name, const wchar_t* value);
    void AddBoolAttribute(const wxString& name, bool value);
    void AddIntAttribute(const wxString& name, int value);
    void AddDoubleAttribute(const wxString& name, double value);

    // Text children of the current element, behind its other children (nothing when
    // there is no current element).
    void WriteText(const wxString& text);
    void WriteTextCStr(const wchar_t* text);
    void WriteBool(bool value);
    void WriteLong(long value);
    void WriteDouble(double value);

    static wxString LongToText(long value);
    static wxString BoolToText(bool value);
    // "%lf": fixed notation with six decimals, C locale.
    static wxString DoubleToText(double value);

    wxXmlDocument& GetDocument() { return m_document; }
    wxXmlNode* GetCurrentElement() const { return m_current; }

private:
    // Places a tree that no parent holds as AppendCopy says; the document owns it.
    void Place(wxXmlNode* node);

    wxXmlDocument m_document;
    wxXmlNode* m_current = nullptr;
    bool m_descend = false;
};
