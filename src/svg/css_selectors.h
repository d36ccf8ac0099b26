#pragma once
// Selectors of the CSS subset: an element name or "*", qualified by "#id", ".class",
// "[attr]" or "[attr=value]", and one descendant combinator. Match results are a
// specificity (0 or more) or -1 for no match.
#include "svg/css_node.h"

#include <memory>
#include <string>
#include <vector>

namespace CSS {

class SelectorBase {
public:
    virtual ~SelectorBase() = default;
    virtual std::unique_ptr<SelectorBase> Clone() const = 0;
    virtual int Match(const Node* node) const = 0;
};

class IDSelector : public SelectorBase {
public:
    explicit IDSelector(std::string id) : id_(std::move(id)) {}
    std::unique_ptr<SelectorBase> Clone() const override;
    int Match(const Node* node) const override;

private:
    std::string id_;
};

// Also the class qualifier (name "class"). Both tests are substring tests; an empty
// value tests that the attribute is present and not empty.
class AttributeSelector : public SelectorBase {
public:
    AttributeSelector(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    std::unique_ptr<SelectorBase> Clone() const override;
    int Match(const Node* node) const override;

private:
    std::string name_;
    std::string value_;
};

class SimpleSelector {
public:
    explicit SimpleSelector(const std::string& text = "*");
    SimpleSelector(const SimpleSelector& other);
    SimpleSelector& operator=(const SimpleSelector& other);
    SimpleSelector(SimpleSelector&&) = default;
    SimpleSelector& operator=(SimpleSelector&&) = default;
    ~SimpleSelector() = default;

    int Match(const Node* node) const;
    const std::string& GetTag() const { return tag_; }
    std::size_t QualifierCount() const { return qualifiers_.size(); }

private:
    std::string tag_;
    std::vector<std::unique_ptr<SelectorBase>> qualifiers_;
};

class Combinator {
public:
    virtual ~Combinator() = default;
    virtual std::unique_ptr<Combinator> Clone() const = 0;
    virtual int Match(const Node* node) const = 0;
};

class DescendantSelector : public Combinator {
public:
    DescendantSelector(SimpleSelector ancestor, SimpleSelector subject)
        : ancestor_(std::move(ancestor)), subject_(std::move(subject))
    {
    }
    std::unique_ptr<Combinator> Clone() const override;
    int Match(const Node* node) const override;

private:
    SimpleSelector ancestor_;
    SimpleSelector subject_;
};

} // namespace CSS
