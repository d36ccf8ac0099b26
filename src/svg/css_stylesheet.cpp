#include "svg/css_stylesheet.h"

#include "svg/style_property.h"
#include "svg/value_parsers.h"

#include <utility>

namespace CSS {

namespace {

constexpr int kInlineSpecificity = 1000;
// Below every rule, whose specificity is never negative.
constexpr int kPresentationSpecificity = -1;

// Adds the declarations of a "style"-like text that are not yet in `working`: the first
// declaration of a property in the text wins.
void add_declarations(const std::string& text, int specificity, std::map<int, std::pair<int, std::string>>& working)
{
    std::vector<std::string> declarations;
    split_string(text, ";", true, declarations);
    for (const auto& declaration : declarations) {
        std::vector<std::string> halves;
        split_string(declaration, ":", true, halves);
        if (halves.size() != 2)
            continue;
        const int id = style_property_id(trim_whitespace(halves[0]));
        working.emplace(id, std::make_pair(specificity, trim_whitespace(halves[1])));
    }
}

} // namespace

Style::Style(const std::string& selector_text, const std::string& declaration_text)
{
    if (!selector_text.empty()) {
        std::vector<std::string> parts;
        split_string(selector_text, " ", true, parts);
        if (parts.size() == 1)
            selectors_.push_back(std::make_unique<DescendantSelector>(SimpleSelector("*"), SimpleSelector(parts[0])));
        else if (parts.size() == 2)
            selectors_.push_back(
                std::make_unique<DescendantSelector>(SimpleSelector(parts[0]), SimpleSelector(parts[1])));
        // Longer chains are not supported: such a rule is kept without selectors and
        // never matches (see Match).
    }
    std::vector<std::string> declarations;
    split_string(declaration_text, ";", true, declarations);
    for (const auto& declaration : declarations) {
        std::vector<std::string> halves;
        split_string(declaration, ":", false, halves);
        if (halves.size() != 2)
            continue;
        const int id = style_property_id(trim_whitespace(halves[0]));
        declarations_.emplace(id, trim_whitespace(halves[1]));
    }
}

Style::Style(const Style& other) : declarations_(other.declarations_)
{
    for (const auto& selector : other.selectors_)
        selectors_.push_back(selector->Clone());
}

Style& Style::operator=(const Style& other)
{
    if (this != &other) {
        Style copy(other);
        *this = std::move(copy);
    }
    return *this;
}

int Style::Match(const Node* node) const
{
    // A rule whose selector text could not be read (empty, or a chain of more than two
    // simple selectors) applies nowhere instead of everywhere.
    if (!node || selectors_.empty())
        return -1;
    int sum = 0;
    for (const auto& selector : selectors_) {
        const int m = selector->Match(node);
        if (m < 0)
            return -1;
        sum += m;
    }
    return sum;
}

bool Stylesheet::Parse(const std::string& text)
{
    std::vector<std::string> parts;
    split_string(text, "{}", true, parts);
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        rules_.emplace_back(trim_whitespace(parts[i]), trim_whitespace(parts[i + 1]));
    return true;
}

ComputedStyle Stylesheet::ComputeStyle(const Node* node, bool use_inline) const
{
    ComputedStyle result;
    if (!node)
        return result;
    std::map<int, std::pair<int, std::string>> working;
    if (use_inline)
        add_declarations(node->GetAttribute("style"), kInlineSpecificity, working);
    add_declarations(node->GetPresentationStyle(), kPresentationSpecificity, working);
    for (const auto& rule : rules_) {
        const int s = rule.Match(node);
        if (s < 0)
            continue;
        for (const auto& [id, value] : rule.GetDeclarations()) {
            auto it = working.find(id);
            if (it == working.end())
                working.emplace(id, std::make_pair(s, value));
            else if (s >= it->second.first)
                it->second = std::make_pair(s, value);
        }
    }
    for (auto& [id, entry] : working)
        result.emplace(id, std::move(entry.second));
    return result;
}

} // namespace CSS
