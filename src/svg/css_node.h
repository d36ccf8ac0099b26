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
};

} // namespace CSS
