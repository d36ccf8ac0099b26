#pragma once
// The CSS cascade: rules made of a selector and declarations, and the computation of a
// node's style from its inline "style" attribute and the matching rules.
#include "svg/css_selectors.h"
#include "svg/paint_style.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CSS {

class Style {
public:
    Style(const std::string& selector_text, const std::string& declaration_text);
    Style(const Style& other);
    Style& operator=(const Style& other);
    Style(Style&&) = default;
    Style& operator=(Style&&) = default;
    virtual ~Style() = default;

    // Specificity of the match, or -1.
    int Match(const Node* node) const;
    const std::map<int, std::string>& GetDeclarations() const { return declarations_; }

private:
    std::map<int, std::string> declarations_;
    std::vector<std::unique_ptr<Combinator>> selectors_;
};

class Stylesheet {
public:
    virtual ~Stylesheet() = default;

    // Appends the rules of a style-sheet text ("selector { declarations }" ...).
    bool Parse(const std::string& text);
    // The winning value text per property id for `node`; with `use_inline` the node's
    // "style" attribute takes part with specificity 1000. The node's presentation
    // attributes take part below every rule.
    ComputedStyle ComputeStyle(const Node* node, bool use_inline) const;

    const std::vector<Style>& GetRules() const { return rules_; }

private:
    std::vector<Style> rules_;
};

} // namespace CSS
