/*
 * Keeps one process-wide list of restriction kinds read from a <restrictions> root, compiling each
 * kind's cond, error and text into a Lua check function and a Lua describe function.
 * InputRestriction looks up a kind by its ref id in that list, so loadRestrictions must run before
 * any input restriction that has a ref is built. It then copies the kind's check function number
 * and builds argument expressions from the input element. A check calls that function with the
 * input's name, its variable and those expressions, and anything the function prints becomes the
 * RestrictionError.
 */
#include "quizmint/quizmintcore/restrictions.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"
#include "quizmint/quizmintcore/question_xml.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

namespace qm {

namespace {

std::vector<std::unique_ptr<RestrictionDef>>& definitions()
{
    // A function-local static, so the list exists on first use whatever order statics are
    // initialised in.
    static std::vector<std::unique_ptr<RestrictionDef>> list;
    return list;
}

} // namespace

// Every early return only logs a warning and leaves both function numbers at -2, so the kind still
// exists but checks nothing and describes nothing.
RestrictionDef::RestrictionDef(const wxXmlNode& element) : id(element.GetAttribute("id", wxString()))
{
    if (id.empty()) {
        wxLogWarning("%s", "<restrict> element lacks an id attribute");
        return;
    }
    wxString error, cond, text;
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == "arg") {
            // Names are trimmed because they become Lua parameter names and are also looked up as
            // attributes of each input's <restrict>.
            const wxString arg = nodeText(*child).Strip(wxString::both);
            if (arg.empty()) {
                wxLogWarning("%s", "<arg> element is empty");
                return;
            }
            arguments.push_back(arg);
        } else if (name == "error") {
            // A repeated <error>, <cond> or <text> replaces the earlier one.
            error = nodeText(*child);
        } else if (name == "cond") {
            cond = nodeText(*child);
        } else if (name == "text") {
            text = nodeText(*child);
        } else {
            wxLogWarning("%s", wxString::Format("<restrict> element has unknown sub-element <%s>", name));
            return;
        }
    }
    if (error.empty() || cond.empty() || text.empty()) {
        wxLogWarning("%s", "<restrict> element lacks <error>, <cond> or <text> sub-element");
        return;
    }
    // Both functions are compiled once here; users of the kind refer to them only by number.
    checkFunction = luaEngine.compileExpression(checkSource(arguments, cond, error), "<restrict>");
    describeFunction = luaEngine.compileExpression(describeSource(arguments, text), "<restrict>");
}

RestrictionDef::~RestrictionDef()
{
    if (checkFunction != -2)
        luaEngine.unref(checkFunction);
    if (describeFunction != -2)
        luaEngine.unref(describeFunction);
}

wxString RestrictionDef::checkSource(const std::vector<wxString>& arguments, const wxString& cond,
                                     const wxString& error)
{
    // For arguments {min}, cond "value >= min" and error "'too small'" this gives "function (name,
    // value, min)\n  if not (value >= min) then\n    print('too small')\n  end\nend"; failure is
    // signalled only by printing.
    wxString source = "function (name, value";
    for (const wxString& arg : arguments)
        source += ", " + arg;
    source += ")\n  if not (" + cond + ") then\n    print(" + error + ")\n  end\nend";
    return source;
}

wxString RestrictionDef::describeSource(const std::vector<wxString>& arguments, const wxString& text)
{
    // There is no name parameter here: the first entry of argumentList is the input's variable,
    // and it lands in value.
    wxString source = "function (value";
    for (const wxString& arg : arguments)
        source += ", " + arg;
    source += ")\n  print(" + text + ")\nend";
    return source;
}

wxString RestrictionDef::argumentList(const wxXmlNode& restrictElement) const
{
    // The variable is the parent's var attribute, so a <restrict> must sit directly inside its
    // input element.
    const wxXmlNode* input = restrictElement.GetParent();
    if (input == nullptr || input->GetType() != wxXML_ELEMENT_NODE)
        throw LoadError("<restrict> element has no parent");
    const wxString var = input->GetAttribute("var", wxString());
    if (var.empty())
        throw LoadError("Cannot find variable for restriction");
    // With var "x" and one argument min given as min="n+1", the list is "x, (n+1)"; each attribute
    // expression is wrapped in parentheses.
    wxString list = var;
    for (const wxString& arg : arguments) {
        const wxString value = restrictElement.GetAttribute(arg, wxString());
        // An empty attribute counts the same as a missing one.
        if (value.empty())
            throw LoadError("Restriction '%s' requires argument '%s'", id, arg);
        list += ", (" + value + ")";
    }
    return list;
}

void clearRestrictions()
{
    definitions().clear();
}

void loadRestrictions(const wxXmlNode* root)
{
    // The old kinds are dropped first, so a null or misnamed root leaves the list empty.
    clearRestrictions();
    if (root == nullptr)
        return;
    if (root->GetName() != "restrictions") {
        wxLogWarning("%s", "Global restriction root element is not named <restrictions>");
        return;
    }
    for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // A kind is kept even when its constructor warned, so a ref to it resolves but has no
        // functions.
        if (child->GetName() == "restrict")
            definitions().push_back(std::make_unique<RestrictionDef>(*child));
        else
            wxLogWarning("%s", "Global restriction element is not named <restrict>");
    }
}

const std::vector<std::unique_ptr<RestrictionDef>>& restrictionDefinitions()
{
    return definitions();
}

InputRestriction::InputRestriction(const wxXmlNode& element)
{
    const wxString ref = element.GetAttribute("ref", wxString());
    const wxString text = element.GetAttribute("text", wxString());
    // Without a ref the restriction is text only: checkFunction stays -2, so check accepts every
    // value, and the description is the text followed by the nested outline.
    if (ref.empty()) {
        if (text.empty())
            throw LoadError("<restrict> element has no 'ref' or 'text' attribute");
        description = text + nestedText(element, 0);
        return;
    }
    const RestrictionDef* kind = nullptr;
    // Linear search by id; when ids repeat, the kind loaded first wins.
    for (const auto& def : definitions())
        if (def->getId() == ref) {
            kind = def.get();
            break;
        }
    if (kind == nullptr)
        throw LoadError("Could not find restriction '%s'", ref);
    argumentExpressions = kind->argumentList(element);
    checkFunction = kind->getCheckFunction();
    // An explicit text overrides the kind; otherwise the describe function runs in a fresh
    // Environment with the variable as value, and its output becomes the description.
    if (!text.empty()) {
        description = text;
    } else if (kind->getDescribeFunction() != -2) {
        Environment scope;
        description = scope.callFunction(kind->getDescribeFunction(), argumentExpressions);
    }
}

wxString InputRestriction::nestedText(const wxXmlNode& element, int depth)
{
    // Nesting is bounded by the parsed document's own depth.
    wxString result;
    // Each nested child adds "\n", depth tabs, "-" and its text, then its own children one tab
    // deeper. For depth 0 and a child text "a\nb" the result is "\n-a\n\tb".
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext()) {
        // Any child not named restrict throws, whatever its node type.
        if (child->GetName() != "restrict")
            throw LoadError("Unknown element <" + child->GetName() + ">");
        wxString t = child->GetAttribute("text", wxString());
        if (t.empty())
            throw LoadError("Nested <restrict> element lacks 'text' attribute");
        t.Replace("\n", "\n" + wxString(depth + 1, '\t'));
        result += "\n" + wxString(depth, '\t') + "-" + t + nestedText(*child, depth + 1);
    }
    return result;
}

void InputRestriction::check(Environment& scope, const wxString& name) const
{
    // Text-only restrictions, and kinds built without functions, accept every value.
    if (checkFunction == -2)
        return;
    // The name goes in as a Lua string literal ahead of the variable and argument expressions,
    // matching the check's (name, value, ...) parameters.
    const wxString arguments = luaStringLiteral(name) + ", " + argumentExpressions;
    // A check that raises a Lua error prints nothing: the error goes to the log as a
    // warning and the value passes.
    const wxString output = scope.callFunction(checkFunction, arguments);
    // Printed output means the condition failed; it is converted from Lua's message form into the
    // error text.
    if (!output.empty())
        throw RestrictionError(fromLuaMessage(output));
}

} // namespace qm
