#pragma once
// A tree of XML kept as compact bytes rather than nodes: a node of the toolkit's tree with
// its attributes takes about a kilobyte, the same element packed some tens of bytes. For
// trees kept long and read rarely (a saved test's elements, written back as they were
// read); unpacking gives the same tree again.
#include "util/xml_reader.h"

#include <memory>
#include <string>

class wxXmlNode;

namespace qmutil {

class PackedXml {
public:
    // Holds no tree.
    PackedXml() = default;
    // The tree under `root` (types, names, contents, attributes in order, line numbers),
    // packed in one pass without recursion.
    explicit PackedXml(const wxXmlNode& root);

    bool empty() const { return !m_bytes; }
    // The same for every copy of one packed tree, and null when empty: tells one tree kept
    // twice from two trees alike.
    const void* Identity() const { return m_bytes.get(); }
    // The tree again, node for node; a failed tree (IsOk false) when empty.
    XmlTree Unpack() const;

private:
    // Shared: copies of a packed tree are cheap, and nobody changes it.
    std::shared_ptr<const std::string> m_bytes;
};

} // namespace qmutil
