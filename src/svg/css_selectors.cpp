/*
 * Matches the selector subset against CSS::Node trees and scores each match. A simple selector
 * scores 1 plus 100 for each ID qualifier and 10 for each attribute or class qualifier, and a bare
 * "*" scores 0. A descendant selector adds the subject's score to that of the nearest matching
 * ancestor. SimpleSelector parses its text into a tag and owned qualifiers, which copies clone one
 * by one.
 */
#include "svg/css_selectors.h"

#include "svg/value_parsers.h"

namespace CSS {

std::unique_ptr<SelectorBase> IDSelector::Clone() const
{
    return std::make_unique<IDSelector>(*this);
}

int IDSelector::Match(const Node* node) const
{
    if (!node)
        return -1;
    return node->GetAttribute("id") == id_ ? 100 : -1;
}

std::unique_ptr<SelectorBase> AttributeSelector::Clone() const
{
    return std::make_unique<AttributeSelector>(*this);
}

int AttributeSelector::Match(const Node* node) const
{
    if (!node)
        return -1;
    const std::string text = node->GetAttribute(name_);
    if (value_.empty())
        return text.empty() ? -1 : 10;
    return text.find(value_) != std::string::npos ? 10 : -1;
}

SimpleSelector::SimpleSelector(const std::string& text)
{
    std::vector<std::string> parts;
    // For "rect.a#b" the parts are "rect", "a" and "b". The walk below reads the delimiter before
    // each part, so it relies on the parts coming in text order with one delimiter character
    // between them.
    split_string(text, "#[.", false, parts);
    if (parts.size() < 2) {
        tag_ = text;
    } else {
        tag_ = parts[0];
        // Each qualifier's kind is the delimiter that precedes it; walk the text to find them.
        std::string::size_type pos = parts[0].size();
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // In "rect.a#b", pos starts at 4 (the '.') and then moves past "a" and its delimiter
            // to 6 (the '#').
            const char kind = text[pos];
            const std::string& part = parts[i];
            pos += 1 + part.size();
            if (kind == '#') {
                qualifiers_.push_back(std::make_unique<IDSelector>(part));
            } else if (kind == '.') {
                qualifiers_.push_back(std::make_unique<AttributeSelector>("class", part));
            } else {
                // ']' is not a delimiter, so "r=5]" keeps it and loses it here: "circle[r=5]"
                // gives the name "r" and the value "5".
                const std::string rest = part.empty() ? std::string() : part.substr(0, part.size() - 1);
                const auto eq = rest.find('=');
                if (eq != std::string::npos)
                    qualifiers_.push_back(std::make_unique<AttributeSelector>(rest.substr(0, eq), rest.substr(eq + 1)));
                else
                    qualifiers_.push_back(std::make_unique<AttributeSelector>(rest, std::string()));
            }
        }
    }
    // Qualifiers alone, as in ".a", get the tag "*" and so match any element name.
    if (tag_.empty())
        tag_.assign(1, '*');
}

SimpleSelector::SimpleSelector(const SimpleSelector& other) : tag_(other.tag_)
{
    for (const auto& q : other.qualifiers_)
        qualifiers_.push_back(q->Clone());
}

SimpleSelector& SimpleSelector::operator=(const SimpleSelector& other)
{
    if (this != &other) {
        // Clones through the copy constructor first, so a clone that throws leaves this selector
        // unchanged.
        SimpleSelector copy(other);
        *this = std::move(copy);
    }
    return *this;
}

int SimpleSelector::Match(const Node* node) const
{
    // A bare "*" matches even a null node with 0. This lets a lone selector, which is wrapped with
    // a "*" ancestor, match at the root.
    if (tag_ == "*" && qualifiers_.empty())
        return 0;
    if (!node)
        return -1;
    if (tag_ != "*" && node->GetTagName() != tag_)
        return -1;
    int result = 1;
    for (const auto& q : qualifiers_) {
        const int m = q->Match(node);
        if (m < 0)
            return -1;
        result += m;
    }
    return result;
}

std::unique_ptr<Combinator> DescendantSelector::Clone() const
{
    return std::make_unique<DescendantSelector>(*this);
}

int DescendantSelector::Match(const Node* node) const
{
    if (!node)
        return -1;
    const int a = subject_.Match(node);
    if (a < 0)
        return -1;
    const Node* ancestor = node->GetParent();
    // The root has no parent, so only an ancestor selector that accepts null (a bare "*") lets it
    // match.
    if (!ancestor) {
        const int b = ancestor_.Match(nullptr);
        return b < 0 ? -1 : a + b;
    }
    for (; ancestor; ancestor = ancestor->GetParent()) {
        const int b = ancestor_.Match(ancestor);
        // The nearest matching ancestor decides: "g rect.a" scores 1 + (1 + 10) = 12.
        if (b >= 0)
            return a + b;
    }
    return -1;
}

} // namespace CSS
