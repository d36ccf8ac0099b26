// Fuzz entry point for the bounded XML reader: read, walk every node, free.
#include "util/xml_reader.h"

#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/init.h>
#include <wx/xml/xml.h>

// Called once per input; a refused tree is only checked for its message, an accepted one is walked
// node by node.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the toolkit is set up on the first input only and stays set up for all later
    // ones.
    static wxInitializer initializer;
    const qmutil::XmlTree tree = qmutil::read_xml(data, size);
    if (!tree.IsOk())
        return tree.GetError().empty() ? 1 : 0; // a refusal always says why
    std::size_t total = 0;
    // An explicit stack instead of recursion, so trees as deep as the reader accepts are visited
    // without deepening the call stack.
    std::vector<const wxXmlNode*> pending{tree.GetRoot()};
    while (!pending.empty()) {
        const wxXmlNode* node = pending.back();
        pending.pop_back();
        total += node->GetName().length() + node->GetContent().length();
        for (const wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
            total += a->GetValue().length();
        for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
            pending.push_back(child);
    }
    // Putting total into the answer keeps every read of names, contents and attribute values in
    // the program.
    return total == std::size_t(-1) ? 1 : 0;
}
