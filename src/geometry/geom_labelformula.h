#pragma once
// A label formula: an expression such as 2*length(3)+radius(5) whose property
// references name objects of the figure by id. Compiling rewrites every reference into
// a variable letter of the expression parser (a to y without e, so at most 24
// references); evaluating sets the letters from the current measurements.
#include "mathcore/parse.h"

#include <string>
#include <vector>
#include <wx/string.h>

class geom_figure;

struct geom_labelformula_ref {
    int id = 0;
    char letter = 'a';
    int property = 0;
    geom_figure* figure = nullptr;
};

class geom_labelformula {
public:
    static constexpr int max_references = 24;

    geom_labelformula() = default;
    geom_labelformula(geom_figure* figure, const wxString& text);

    void set_figure(geom_figure* figure) { figure_ = figure; }
    bool compile(const wxString& text);
    bool is_compiled() const { return compiled_; }
    // 0 when not compiled.
    double evaluate();
    double property_value(const geom_labelformula_ref& ref) const;
    const std::vector<geom_labelformula_ref>& references() const { return refs_; }
    // The text handed to the parser after rewriting.
    const std::string& rewritten() const { return rewritten_; }

private:
    geom_figure* figure_ = nullptr;
    bool compiled_ = false;
    parse parser_;
    char next_letter_ = 'a';
    std::vector<geom_labelformula_ref> refs_;
    std::string rewritten_;
};

// The property names, by index of geom_property.
extern const char* const geom_property_names[13];
