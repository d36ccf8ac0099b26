#pragma once
// Restrictions on the values of a question's inputs: the database's named kinds from
// "restrict.xml", each compiled into a check and a describe function, and the
// restrictions one input carries (a reference to a kind with argument expressions, or
// a descriptive text only).
#include <memory>
#include <vector>
#include <wx/string.h>

class wxXmlNode;

namespace qm {

class Environment;

class RestrictionDef {
public:
    explicit RestrictionDef(const wxXmlNode& element);
    virtual ~RestrictionDef();
    RestrictionDef(const RestrictionDef&) = delete;
    RestrictionDef& operator=(const RestrictionDef&) = delete;

    const wxString& getId() const { return id; }
    const std::vector<wxString>& getArguments() const { return arguments; }
    int getCheckFunction() const { return checkFunction; }
    int getDescribeFunction() const { return describeFunction; }
    // The input's variable followed by ", (expression)" per argument. Throws LoadError.
    wxString argumentList(const wxXmlNode& restrictElement) const;

    // Lua source of the two functions of a kind.
    static wxString checkSource(const std::vector<wxString>& arguments, const wxString& cond, const wxString& error);
    static wxString describeSource(const std::vector<wxString>& arguments, const wxString& text);

private:
    wxString id;
    std::vector<wxString> arguments;
    int checkFunction = -2;
    int describeFunction = -2;
};

// Replaces the database's kinds by those of the root of restrict.xml (null: none).
void loadRestrictions(const wxXmlNode* root);
void clearRestrictions();
const std::vector<std::unique_ptr<RestrictionDef>>& restrictionDefinitions();

class InputRestriction {
public:
    // From a "restrict" element below an input element. Throws LoadError.
    explicit InputRestriction(const wxXmlNode& element);
    virtual ~InputRestriction() = default;

    const wxString& getDescription() const { return description; }
    const wxString& getArguments() const { return argumentExpressions; }
    // Throws RestrictionError with what the check printed.
    void check(Environment& scope, const wxString& name) const;
    static wxString nestedText(const wxXmlNode& element, int depth);

private:
    wxString argumentExpressions;
    wxString description;
    int checkFunction = -2;
};

} // namespace qm
