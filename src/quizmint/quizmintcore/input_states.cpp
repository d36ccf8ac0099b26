/*
 * Holds the values of a question's inputs as they move between the controls, the Lua environment
 * and a saved test. Each state points at the component it was made for. declareVariable,
 * writeToLua and readFromLua move its value to and from the Lua variable; updateControl and
 * readControl move it to and from an attached control; saveXml and loadXml move it to and from an
 * XML element named for its kind. Group states forward these calls to their children in order, and
 * radio and check groups choose which children's values reach Lua. Loading matches saved elements
 * to states by position and clamps numbers read from the file into range.
 */
#include "quizmint/quizmintcore/input_states.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/input_components.h"
#include "quizmint/quizmintcore/input_state_control.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "platform/hex_digits.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "util/c_locale_number.h"
#include "util/xml_writer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace qm {

namespace {

// The chunk name passed with every statement that writes an input's value into Lua.
const char* const kSaveChunk = "<savestate>";

// Trims only the six ASCII blank characters from both ends, so other Unicode spaces stay. An
// all-blank text becomes empty.
wxString trimAscii(const wxString& text)
{
    std::size_t begin = 0, end = text.length();
    auto blank = [](wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// A number in plain C notation (sign, digits, point, exponent), finite: the only text a
// number input runs as Lua source.
bool isPlainNumber(const wxString& text)
{
    // Examples: "1.5e-3" and ".5" pass. "." has no digits and "1e" no exponent digits, and "0x10"
    // stops at the x, so each fails. "inf" and "nan" fail on their letters, and a value too large
    // to be finite, such as "1e999", fails at the last step.
    const std::string s = text.ToStdString();
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    double value = 0;
    return i == s.size() && qmutil::parse_double(s, value) && std::isfinite(value);
}

// Text of an element; none for an empty text, so that a saved state reads back and
// saves again as the same bytes.
void writeText(XmlWriter& writer, const wxString& text)
{
    if (!text.empty())
        writer.WriteText(text);
}

// Groups and static text carry no restrictions, so the cast leaves them out.
void checkRestrictions(const InputComponentInterface* component, Environment& scope)
{
    if (auto* input = dynamic_cast<const InputComponent*>(component))
        input->checkRestrictions(scope);
}

} // namespace

// Skips leading whitespace and one sign, then reads digits up to the first other character. Values
// past LONG_MAX stay at LONG_MAX (negated for a minus sign). whole tells whether digits were found
// and nothing followed them. Examples: "  12abc" gives 12 with whole false; "-7" gives -7 with
// whole true; "" or "x" give 0 with whole false.
long leadingInteger(const wxString& text, bool* whole)
{
    const std::string s = text.ToStdString();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long value = 0;
    std::size_t digits = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
        value = value > (LONG_MAX - 9) / 10 ? LONG_MAX : value * 10 + (s[i] - '0');
    if (whole != nullptr)
        *whole = digits > 0 && i == s.size();
    if (digits == 0)
        return 0;
    return negative ? -value : value;
}

// --- base ---

void InputState::updateControl()
{
    // Without an attached control these three calls do nothing, so a state can be used before it
    // is bound or after it is detached.
    if (control != nullptr)
        control->update(*this);
}

void InputState::readControl()
{
    if (control != nullptr)
        control->read(*this);
}

void InputState::showRefusal(bool refused) const
{
    if (control != nullptr)
        control->showRefusal(refused);
}

// A single state matches only its own component; group states also search their children.
InputState* InputState::findState(const InputComponentInterface* element)
{
    return element == component ? this : nullptr;
}

// A non-element node fails too, so the saved structure must line up element for element.
void InputState::checkName(const wxXmlNode& node, const char* name)
{
    if (node.GetType() != wxXML_ELEMENT_NODE || node.GetName() != name)
        throw LoadError("Invalid element name.");
}

// The var attribute must match the component's variable, so a saved state for a different variable
// is refused.
void InputState::checkVariable(const wxXmlNode& node, const char* name, const wxString& var)
{
    checkName(node, name);
    if (node.GetAttribute("var", wxString()) != var)
        throw LoadError("Wrong variable name.");
}

// --- static text ---

void NullState::saveXml(XmlWriter& writer) const
{
    // An element with no content: it holds the static text's place so that positional loading
    // stays aligned.
    writer.OpenElement("nullstate");
}

void NullState::loadXml(const wxXmlNode& node)
{
    checkName(node, "nullstate");
}

// --- hidden ---

HiddenInputState::HiddenInputState(const HiddenInputComponent* input) : InputState(input), input(input) {}

// val runs as Lua source, so the hidden value can be any Lua expression.
void HiddenInputState::writeToLua(Environment& scope)
{
    scope.run(input->getVar() + " = " + input->getVal(), kSaveChunk);
}

void HiddenInputState::declareVariable(Environment& scope)
{
    scope.declare(input->getVar());
}

void HiddenInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("hiddenstate");
    writer.AddAttribute("var", input->getVar());
    writeText(writer, input->getVal());
}

void HiddenInputState::loadXml(const wxXmlNode& node)
{
    // Nothing is taken from the file: the saved value must equal the definition's, and the state
    // only checks it.
    checkVariable(node, "hiddenstate", input->getVar());
    if (nodeText(node) != input->getVal())
        throw LoadError("Wrong hidden variable value.");
}

// --- text and number ---

TextInputState::TextInputState(const TextInputComponent* input) : InputState(input), input(input) {}

// Keeps spaces and ASCII letters and digits. Every other unit above 0x20 becomes \U+ and four hex
// digits, and units at or below 0x20 other than space are dropped. The result sits inside a Lua
// [[...]] string, so a "]]" pair closes that string, adds a quoted piece holding the same two
// escapes and opens a new one. Example: "x-1" becomes "x\U+002D1".
wxString TextInputState::escapeText(const wxString& text)
{
    wxString out;
    // Work on UTF-16 units so that characters outside the basic plane become two escapes.
    std::u16string utf16;
    for (wxUniChar c : text) {
        const unsigned long code = c.GetValue();
        // A character above the basic plane is split into a surrogate pair: U+1F600 gives D83D and
        // DE00, each escaped on its own.
        if (code >= 0x10000) {
            const unsigned long v = code - 0x10000;
            utf16.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            utf16.push_back(static_cast<char16_t>(code));
        }
    }
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t c = utf16[i];
        if (c == ' ' || (c < 128 && std::isalnum(static_cast<unsigned char>(c)))) {
            out += wxUniChar(c);
        } else if (c == ']' && i + 1 < utf16.size() && utf16[i + 1] == ']') {
            out += "]]..'\\\\U+005D\\\\U+005D'..[[";
            ++i;
        } else if (c > 0x20) {
            out += wxString::Format("\\U+%04X", static_cast<unsigned>(c));
        }
    }
    return out;
}

// Turns each \U+ followed by four hex digits back into that unit. Any other backslash, or a \U+
// with fewer than four hex digits, is copied as it stands.
wxString TextInputState::unescapeText(const wxString& text)
{
    wxString out;
    const std::size_t n = text.length();
    for (std::size_t i = 0; i < n; ++i) {
        // Needs seven characters from i onward: the backslash, "U+" and four digits.
        if (text[i] == '\\' && i + 6 < n + 0 && text[i + 1] == 'U' && text[i + 2] == '+') {
            bool hex = true;
            unsigned value = 0;
            for (std::size_t k = 3; k < 7; ++k) {
                const int d = platform::hex_digit_value(text[i + k].GetValue());
                if (d < 0) {
                    hex = false;
                    break;
                }
                value = value * 16 + unsigned(d);
            }
            if (hex) {
                out += wxUniChar(value);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void TextInputState::writeToLua(Environment& scope)
{
    try {
        // Text is trimmed, escaped and set as a long-bracket string, which is why readFromLua
        // unescapes it.
        if (input->isText()) {
            scope.run(input->getVar() + " = [[" + escapeText(trimAscii(text)) + "]]", kSaveChunk);
        } else {
            wxString t = text;
            // Lua has no unary plus, so one leading "+" is taken off: "+5" runs as "5".
            if (t.StartsWith("+"))
                t.Remove(0, 1);
            // Nothing typed yet (a fresh state, say the first row of a radio group before the
            // first generation): the variable keeps the value the question gives it. A field
            // never hands over an empty number: reading it refuses one.
            if (t.empty())
                return;
            // The text runs as Lua source: only a plain number may (a saved test is outside
            // input).
            if (!isPlainNumber(t))
                throw RestrictionError("'" + input->getName() + "' must be a number.");
            scope.run(input->getVar() + " = " + t, kSaveChunk);
        }
        // The mark is cleared once the value is in and set again if a restriction refuses it; the
        // rethrow passes the refusal on to the caller.
        showRefusal(false);
        checkRestrictions(input, scope);
    } catch (const RestrictionError&) {
        showRefusal(true);
        throw;
    }
}

void TextInputState::readFromLua(Environment& scope)
{
    // The Lua variable holds the escaped text that writeToLua set, so it is unescaped on the way
    // back.
    text = unescapeText(scope.getString(input->getVar()));
}

void TextInputState::declareVariable(Environment& scope)
{
    scope.declare(input->getVar());
}

void TextInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("textstate");
    writer.AddAttribute("var", input->getVar());
    writeText(writer, text);
}

void TextInputState::loadXml(const wxXmlNode& node)
{
    checkVariable(node, "textstate", input->getVar());
    text = nodeText(node);
}

// --- expression ---

ExpressionInputState::ExpressionInputState(const ExpressionInputComponent* input) : InputState(input), input(input) {}

void ExpressionInputState::writeToLua(Environment& scope)
{
    wxString b = trimAscii(text);
    // Nothing typed yet (a fresh state in a group or a radio group's first row): the
    // variable keeps the value the question gives it, as for an empty number.
    if (b.empty())
        return;
    // Spacing the brackets keeps a typed "]]" from closing the [[...]] literal below: "a[[1]]"
    // becomes "a [ [1] ] ".
    b.Replace("[", " [");
    b.Replace("]", "] ");
    const wxString& var = input->getVar();
    // Clearing the variable first makes the nil test below see this parse's result, not a value
    // left from an earlier run.
    scope.run(var + " = nil", kSaveChunk);
    scope.run(var + " = parse([[" + b + "]])", kSaveChunk);
    // Cleared before the checks so that only a refusal from this run leaves the mark.
    showRefusal(false);
    try {
        if (scope.isNil(var))
            throw RestrictionError("'" + input->getName() + "' must be a valid expression.");
        checkRestrictions(input, scope);
    } catch (const RestrictionError&) {
        showRefusal(true);
        throw;
    }
}

void ExpressionInputState::readFromLua(Environment& scope)
{
    // The text becomes whatever stringform prints for the variable, so a parsed expression comes
    // back in its printed form rather than as typed.
    text = scope.run("print(stringform(" + input->getVar() + "))", "<loadstate>");
}

void ExpressionInputState::declareVariable(Environment& scope)
{
    scope.declare(input->getVar());
}

void ExpressionInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("exprstate");
    writer.AddAttribute("var", input->getVar());
    writeText(writer, text);
}

void ExpressionInputState::loadXml(const wxXmlNode& node)
{
    checkVariable(node, "exprstate", input->getVar());
    text = nodeText(node);
}

// --- drop-downs ---

DropDownInputState::DropDownInputState(const DropDownInputComponent* input) : InputState(input), input(input) {}

// Lua tables count from 1, so selection 0 writes the first list entry; with no list, nothing is
// written.
void DropDownInputState::writeToLua(Environment& scope)
{
    if (input->getList() != nullptr)
        scope.set(input->getVar(), *input->getList(), selection + 1);
}

// Typesets the items here if no state has done so yet, and reports their error before declaring.
void ExprDropDownInputState::declareVariable(Environment& scope)
{
    if (const auto* items = dynamic_cast<const DropDownExprComponent*>(input))
        items->noteItemError();
    DropDownInputState::declareVariable(scope);
}

void DropDownInputState::readFromLua(Environment& scope)
{
    // The 1-based position from indexOf is turned back into the 0-based selection that writeToLua
    // uses.
    if (input->getList() != nullptr)
        selection = scope.indexOf(input->getVar(), *input->getList()) - 1;
}

void DropDownInputState::declareVariable(Environment& scope)
{
    if (input->getList() != nullptr)
        scope.declare(input->getVar());
}

void DropDownInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("dropdownstate");
    writer.AddAttribute("var", input->getVar());
    writer.WriteLong(selection);
}

void DropDownInputState::loadXml(const wxXmlNode& node)
{
    checkVariable(node, "dropdownstate", input->getVar());
    long value = leadingInteger(nodeText(node));
    // A saved test is outside input: keep the selection within the list.
    long last = INT_MAX;
    if (input->getList() != nullptr) {
        wxArrayString items;
        input->getList()->toStrings(items);
        last = static_cast<long>(items.size()) - 1;
    }
    // The selection is clamped to [-1, last item]: an empty list allows only -1, and with no list
    // only the lower bound applies. Example: a list of three items and a saved 7 give 2; a saved
    // -5 gives -1.
    selection = static_cast<int>(std::clamp<long>(value, -1, std::max<long>(last, -1)));
}

// --- currency ---

CurrencyInputState::CurrencyInputState(const CurrencyInputComponent* input) : InputState(input), input(input)
{
    // Every new currency state starts as dollars.
    applyPreset(record, 0);
}

// Indices 0 to 2 pick dollar, euro and pound; any other index logs a warning and leaves the record
// as it was. Each preset puts the symbol before the amount with no space, and the sign before.
void CurrencyInputState::applyPreset(CurrencyRecord& record, int index)
{
    static const struct {
        wxString symbol, name, cent;
    } presets[] = {{"$", "dollar", "cent"},
                   {wxString(wxUniChar(0x20AC)), "euro", "cent"},
                   {wxString(wxUniChar(0xA3)), "pound", "penny"}};
    if (index < 0 || index > 2) {
        wxLogWarning("%s", wxString::Format("Invalid currency: %d", index));
        return;
    }
    record.symbol = presets[index].symbol;
    record.currencyName = presets[index].name;
    record.centName = presets[index].cent;
    record.before = true;
    record.space = false;
    record.sign = true;
}

// The symbol is written as a Lua list of UTF-16 unit numbers, so it needs no string escaping: "$"
// gives symbol={36,}. The two names go through luaStringLiteral.
wxString CurrencyInputState::statement(const wxString& var, const CurrencyRecord& record)
{
    wxString units;
    for (wxUniChar c : record.symbol) {
        const unsigned long code = c.GetValue();
        if (code >= 0x10000) {
            const unsigned long v = code - 0x10000;
            units += wxString::Format("%lu,%lu,", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            units += wxString::Format("%lu,", code);
        }
    }
    auto b = [](bool v) { return v ? "true" : "false"; };
    return wxString::Format("%s = newCurrency{symbol={%s}, before=%s, space=%s, sign=%s,name=%s, centName=%s}", var,
                            units, b(record.before), b(record.space), b(record.sign),
                            luaStringLiteral(record.currencyName), luaStringLiteral(record.centName));
}

void CurrencyInputState::writeToLua(Environment& scope)
{
    scope.run(statement(input->getVar(), record), kSaveChunk);
}

// Declaring always runs the dollar preset, whatever record holds; writeToLua later puts the
// state's own record in.
void CurrencyInputState::declareVariable(Environment& scope)
{
    CurrencyRecord dollars;
    applyPreset(dollars, 0);
    scope.run(statement(input->getVar(), dollars), kSaveChunk);
}

void CurrencyInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("currencystate");
    writer.AddAttribute("var", input->getVar());
    // Five children follow, and loadXml reads them back by name.
    writer.BeginChildren();
    writer.OpenElement("selection");
    writer.WriteLong(selection);
    writer.OpenElement("symbol");
    writeText(writer, record.symbol);
    writer.OpenElement("space");
    writer.WriteBool(record.space);
    writer.OpenElement("position");
    writer.WriteText(record.before ? "before" : "after");
    writer.OpenElement("sign");
    writer.WriteText(record.sign ? "before" : "after");
    writer.EndChildren();
}

void CurrencyInputState::loadXml(const wxXmlNode& node)
{
    checkVariable(node, "currencystate", input->getVar());
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        const wxString text = nodeText(*child);
        // Children are read by name in any order. Unknown ones are ignored, and missing ones leave
        // their field as it is. The selection is clamped to the three presets, and only the exact
        // text "true" or "before" sets a flag.
        if (name == "selection")
            selection = static_cast<int>(std::clamp<long>(leadingInteger(text), 0, 2));
        else if (name == "symbol")
            record.symbol = text.Left(8); // a currency sign is a character or two
        else if (name == "space")
            record.space = text == "true";
        else if (name == "position")
            record.before = text == "before";
        else if (name == "sign")
            record.sign = text == "before";
    }
}

// --- groups ---

GroupInputState::GroupInputState(const InputComponentInterface* component,
                                 std::vector<std::unique_ptr<InputState>> children)
    : InputState(component), children(std::move(children))
{
}

// The copy clones every child, so it owns states of its own rather than sharing them.
GroupInputState::GroupInputState(const GroupInputState& other) : InputState(other)
{
    for (const auto& child : other.children)
        children.push_back(child->clone());
}

// The search is depth first, the group before its children, and the first match wins.
InputState* GroupInputState::findState(const InputComponentInterface* element)
{
    // A group state made with no component never matches itself, so a null element is looked for
    // only among the children.
    if (element == component && component != nullptr)
        return this;
    for (const auto& child : children)
        if (InputState* found = child->findState(element))
            return found;
    return nullptr;
}

void GroupInputState::readFromLua(Environment& scope)
{
    for (const auto& child : children)
        child->readFromLua(scope);
}

void GroupInputState::writeToLua(Environment& scope)
{
    for (const auto& child : children)
        child->writeToLua(scope);
}

void GroupInputState::declareVariable(Environment& scope)
{
    for (const auto& child : children)
        child->declareVariable(scope);
}

void GroupInputState::updateControl()
{
    for (const auto& child : children)
        child->updateControl();
}

void GroupInputState::readControl()
{
    for (const auto& child : children)
        child->readControl();
}

// A radio group's control shows and reads its buttons and the rows' controls; a check
// group's shows its box, and its rows are shown whether or not it has a box.
void RadioGroupInputState::updateControl()
{
    // Only the group's own control is updated, bypassing GroupInputState's walk over the rows.
    InputState::updateControl();
}

void RadioGroupInputState::readControl()
{
    InputState::readControl();
}

void CheckGroupInputState::updateControl()
{
    // With a control of its own, the group hands the whole update to it; without one, each row
    // updates its own control.
    if (control != nullptr)
        control->update(*this);
    else
        GroupInputState::updateControl();
}

void CheckGroupInputState::readControl()
{
    // Reading goes only through the group's own control, never through the rows directly; without
    // a control, nothing is read.
    InputState::readControl();
}

void GroupInputState::saveXml(XmlWriter& writer) const
{
    saveChildren(writer);
}

void GroupInputState::saveChildren(XmlWriter& writer) const
{
    // An empty group writes no children block at all.
    if (children.empty())
        return;
    writer.BeginChildren();
    for (const auto& child : children)
        child->saveXml(writer);
    writer.EndChildren();
}

void GroupInputState::loadXml(const wxXmlNode& node)
{
    loadChildren(node);
}

void GroupInputState::loadChildren(const wxXmlNode& node)
{
    // Saved elements are matched to child states by position, and text nodes are skipped. Fewer
    // saved elements leave the last states untouched; more saved elements throw.
    std::size_t next = 0;
    for (const wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (next >= children.size())
            throw LoadError("More states saved than exist in question.");
        children[next++]->loadXml(*child);
    }
}

void GroupInputState::detachControl()
{
    // Clears the controls through the whole subtree, so no state keeps a pointer to a control
    // after detaching.
    control = nullptr;
    for (const auto& child : children)
        child->detachControl();
}

bool GroupInputState::isEditable() const
{
    // True when any child is editable; an empty group is not.
    return std::any_of(children.begin(), children.end(), [](const auto& child) { return child->isEditable(); });
}

void StaticGroupInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("groupstate");
    saveChildren(writer);
}

void StaticGroupInputState::loadXml(const wxXmlNode& node)
{
    checkName(node, "groupstate");
    loadChildren(node);
}

// Only the selected row writes to Lua; the other rows write nothing.
void RadioGroupInputState::writeToLua(Environment& scope)
{
    // A selection read from a saved test that names no child writes nothing.
    if (selection >= 0 && static_cast<std::size_t>(selection) < children.size())
        children[selection]->writeToLua(scope);
}

void RadioGroupInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("radiogroupstate");
    writer.AddIntAttribute("selection", selection);
    saveChildren(writer);
}

void RadioGroupInputState::loadXml(const wxXmlNode& node)
{
    checkName(node, "radiogroupstate");
    const long value = leadingInteger(node.GetAttribute("selection", "0"));
    // Clamped to an existing row: with three rows, a saved 9 gives 2 and a saved -1 gives 0. A
    // missing attribute reads as 0.
    selection = children.empty() ? 0 : static_cast<int>(std::clamp<long>(value, 0, long(children.size()) - 1));
    loadChildren(node);
}

void CheckGroupInputState::writeToLua(Environment& scope)
{
    // An unchecked group writes none of its rows.
    if (checked)
        GroupInputState::writeToLua(scope);
}

void CheckGroupInputState::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("checkgroupstate");
    writer.AddBoolAttribute("checked", checked);
    saveChildren(writer);
}

void CheckGroupInputState::loadXml(const wxXmlNode& node)
{
    checkName(node, "checkgroupstate");
    // Only the exact text "true" checks the group; a missing attribute leaves it unchecked.
    checked = node.GetAttribute("checked", "false") == "true";
    loadChildren(node);
}

void InputStates::saveXml(XmlWriter& writer) const
{
    writer.OpenElement("inputstates");
    writer.AddIntAttribute("part", part);
    saveChildren(writer);
}

void InputStates::loadXml(const wxXmlNode& node)
{
    checkName(node, "inputstates");
    // part is clamped into int range before the cast; -1 stands for the question level.
    part = static_cast<int>(std::clamp<long>(leadingInteger(node.GetAttribute("part", "0")), INT_MIN, INT_MAX));
    loadChildren(node);
}

} // namespace qm
