#pragma once
// The view of a styled tree that the CSS cascade needs.
#include <string>
#include <vector>

namespace CSS {

class Node {
public:
    virtual ~Node() = default;
    virtual std::vector<const Node*> GetChildren() const = 0;
    // Null for the root.
    virtual const Node* GetParent() const = 0;
    virtual std::string GetTagName() const = 0;
    // The empty text means the attribute is absent or empty.
    virtual std::string GetAttribute(const std::string& name) const = 0;
    // Declarations ("name:value;" ...) the node's markup gives outside its "style"
    // attribute: they yield to the inline style and to every rule. The first one of a
    // property counts.
    virtual std::string GetPresentationStyle() const { return {}; }
};

} // namespace CSS
