/*
 * Builds the component tree of a question's "defsgui" and turns it into input states. load passes
 * each top-level child to createInputComponent, which maps the element name or input type to a
 * component class, wraps a bare top-level input in a check group of its own, and hands out control
 * identifiers from one counter that load starts at 1. createStates asks every component for a
 * fresh state, with groups collecting their children's states under their own. bindStates walks
 * the same tree so that each state finds its control by its component's identifier. Expression
 * drop-downs keep their TeX results on the component, so every state made from it draws the same
 * results.
 */
#include "quizmint/quizmintcore/input_components.h"

#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"

#include "quizmint/quizmintcore/budgeted_tex.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "util/xml_reader.h"

#include <wx/xml/xml.h>

namespace qm {

// The state is found by its component pointer, so this works at any depth under root; if no state
// under root belongs to this component, nothing is bound.
void InputComponentInterface::bindState(InputStates& root, const ControlLookup& lookup) const
{
    if (InputState* state = root.findState(this))
        state->attachControl(lookup(controlId));
}

// The name is worked out before pre gets its default, so it falls back to var and not to "var:".
// Examples: pre "Radius:" gives name "Radius"; pre "Width" gives "Width"; with no pre, no post and
// var "r", name is "r" and pre becomes "r:". An explicit name attribute skips all of this.
InputComponent::InputComponent(const wxXmlNode& element)
    : pre(element.GetAttribute("pre", wxString())),
      post(element.GetAttribute("post", wxString())),
      var(element.GetAttribute("var", wxString())),
      name(element.GetAttribute("name", wxString()))
{
    if (name.empty()) {
        if (pre.empty())
            name = var;
        else if (pre.EndsWith(":"))
            name = pre.Left(pre.length() - 1);
        else
            name = pre;
    }
    if (pre.empty() && post.empty())
        pre = var + ":";
    // Every direct "restrict" child element becomes a restriction, in document order; other
    // children are ignored here.
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "restrict")
            restrictions.emplace_back(*child);
}

// An exception from one restriction's check leaves the restrictions after it unchecked.
void InputComponent::checkRestrictions(Environment& scope) const
{
    for (const InputRestriction& restriction : restrictions)
        restriction.check(scope, name);
}

void RestrictionPopupComponent::setPopupData(const wxString& theArticle, const wxString& theNoun)
{
    article = theArticle;
    noun = theNoun;
}

// Takes the next identifier and advances the shared counter. Any type other than "text" counts as
// a number; the factory builds this class only for "text" and "number".
TextInputComponent::TextInputComponent(const wxXmlNode& element, int& nextControlId)
    : RestrictionPopupComponent(element)
{
    controlId = nextControlId++;
    text = element.GetAttribute("type", wxString()) == "text";
    if (text)
        setPopupData("some", "text");
    else
        setPopupData("a", "number");
}

std::unique_ptr<InputState> TextInputComponent::createState() const
{
    return std::make_unique<TextInputState>(this);
}

ExpressionInputComponent::ExpressionInputComponent(const wxXmlNode& element, int& nextControlId)
    : RestrictionPopupComponent(element)
{
    controlId = nextControlId++;
    setPopupData("an", "expression");
}

std::unique_ptr<InputState> ExpressionInputComponent::createState() const
{
    return std::make_unique<ExpressionInputState>(this);
}

// A hidden input takes no control identifier, so its controlId stays 0. Its val is kept as
// written, to be run as Lua source by its state.
HiddenInputComponent::HiddenInputComponent(const wxXmlNode& element)
    : InputComponent(element), val(element.GetAttribute("val", wxString()))
{
}

std::unique_ptr<InputState> HiddenInputComponent::createState() const
{
    return std::make_unique<HiddenInputState>(this);
}

// The list and the optional display list are evaluated once, when the definition is read. A
// missing or empty displaylist attribute leaves the display list null, and the items then come
// from list.
DropDownInputComponent::DropDownInputComponent(const wxXmlNode& element, Environment& environment, int& nextControlId,
                                               bool express)
    : InputComponent(element), express(express)
{
    list = environment.evalTable(element.GetAttribute("list", wxString()));
    const wxString display = element.GetAttribute("displaylist", wxString());
    if (!display.empty())
        displayList = environment.evalTable(display);
    controlId = nextControlId++;
}

DropDownInputComponent::~DropDownInputComponent() = default;

std::unique_ptr<InputState> DropDownInputComponent::createState() const
{
    return std::make_unique<DropDownInputState>(this);
}

DropDownExprComponent::DropDownExprComponent(const wxXmlNode& element, Environment& environment, int& nextControlId)
    : DropDownInputComponent(element, environment, nextControlId, false)
{
}

DropDownExprComponent::~DropDownExprComponent() = default;

// Typesetting happens before the state exists, so the first variation that makes a state pays for
// the TeX and later ones find the results already made.
std::unique_ptr<InputState> DropDownExprComponent::createState() const
{
    typesetItems();
    return std::make_unique<ExprDropDownInputState>(this);
}

void DropDownExprComponent::typesetItems() const
{
    // Items cut by the short clock of a step that had a runaway are the step's loss: a
    // later step typesets them again.
    const bool again = typeset && cutInStep != 0 && cutInStep != luaEngine.currentStep();
    // Example: items cut in step 4 and asked for again in step 4 return here; asked for in step 5,
    // they run again, but only for the slots still empty.
    if (typeset && !again)
        return;
    // Under the budget in force (a generation's), or under one of its own (a panel's).
    const LuaBudgetScope budget;
    // A budget spent before the items' turn runs none of them: they are typeset when the
    // next state or control is made, not shown as their plain text for good.
    if (luaEngine.budgetSpent())
        return;
    // Set before the loop, so a later call in the same step returns early even if this run is cut
    // short; cutInStep is set again below only when this run is shortened.
    typeset = true;
    cutInStep = 0;
    wxArrayString items;
    if (getDisplayList() != nullptr)
        getDisplayList()->toStrings(items);
    else if (getList() != nullptr)
        getList()->toStrings(items);
    // Results made before stay where they are: controls made from them draw them.
    itemResults.resize(items.size());
    // New slots get the plain-text size of 150 by 20 pixels until their TeX runs; resize leaves
    // earlier sizes alone. Example: with three items and one already made, that one keeps its
    // result and size, and only the two null slots are typeset below.
    itemHeights.resize(items.size(), 20);
    itemWidths.resize(items.size(), 150);
    // Only empty slots are typeset, so an item whose TeX failed before (and was left null) is
    // tried again on each run.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (itemResults[i] == nullptr)
            typesetItem(items[i], i);
    // A budget shortened during this run marks the step, so a call from a later step comes back in
    // and fills the slots that were cut.
    const LuaBudget* spending = luaEngine.budgetInForce();
    if (spending != nullptr && spending->shortened)
        cutInStep = luaEngine.currentStep();
}

// itemError keeps the first error for the component's whole life, so every call after an error
// reports it again.
void DropDownExprComponent::noteItemError() const
{
    typesetItems();
    if (!itemError.empty())
        luaEngine.reportRecoveredError(itemError);
}

// Runs the item followed by two labels: "end" at the close of its line and "bottom" after the
// paragraph. Their positions, taken as millimetres, give the size in 96-per-inch pixels. An end at
// 10 mm gives a width of 37.8; a bottom at 5 mm gives a height of 18.9 + 9 = 27.9. A missing label
// keeps the default 150 or 20.
void DropDownExprComponent::typesetItem(const wxString& item, std::size_t index) const
{
    constexpr double pixelsPerMm = 96 / 25.4;
    double width = 150, height = 20;
    std::unique_ptr<TexResult> result;
    try {
        // The question's budget bounds its items' TeX; once it is spent, the items are
        // shown as their plain text.
        if (std::optional<TexResult> made = runBudgetedTex(item + "\\special{end}\\par\\special{bottom}", 0.0)) {
            // An empty optional skips this block: the item keeps no result and the default size,
            // as it does after a stop.
            result = std::make_unique<TexResult>(std::move(*made));
            // TeX that went on after an error shows the item other than the code meant.
            if (!result->recovered_error().empty() && itemError.empty())
                itemError = "TeX recovered from an error in an expression drop-down's item: " +
                            wxString::From8BitData(result->recovered_error().data(), result->recovered_error().size());
            // Labels are computed at scale 1.0 before their positions are read; only the first
            // position of each label is used.
            result->compute_labels(1.0);
            const auto& ends = result->label_positions("end");
            const auto& bottoms = result->label_positions("bottom");
            if (!ends.empty())
                width = ends.front().first * pixelsPerMm;
            if (!bottoms.empty())
                height = bottoms.front().second * pixelsPerMm + 9;
        }
    } catch (const texwx::TexException& e) {
        // The item is shown as its plain text. A run its question's budget stopped fails
        // the question with that limit; any other stop is TeX's own, told as an error.
        if (!luaEngine.budgetSpent() && itemError.empty()) {
            // The stop text is taken as 8-bit data, one character per byte, like the
            // recovered-error text above.
            const std::string stop = texStopText(e);
            itemError = "TeX stopped in an expression drop-down's item: " +
                        wxString::From8BitData(stop.data(), stop.size());
        }
        // Whichever step threw, the item ends with no result and the plain-text size.
        result.reset();
        width = 150;
        height = 20;
    }
    // Stored by index, so the three vectors stay aligned with the item list.
    itemResults[index] = std::move(result);
    itemHeights[index] = height;
    itemWidths[index] = width;
}

CurrencyInputComponent::CurrencyInputComponent(const wxXmlNode& element, int& nextControlId) : InputComponent(element)
{
    controlId = nextControlId++;
}

std::unique_ptr<InputState> CurrencyInputComponent::createState() const
{
    return std::make_unique<CurrencyInputState>(this);
}

// Static text holds only its stripped text; it takes no control identifier and binds to nothing.
StaticTextComponent::StaticTextComponent(const wxXmlNode& element) : text(nodeText(element).Strip(wxString::both)) {}

std::unique_ptr<InputState> StaticTextComponent::createState() const
{
    return std::make_unique<NullState>(this);
}

// Children are built here, before a derived check or radio group takes its own identifier, so rows
// are numbered before their group. Only the exact direction "horizontal" lays the group out
// across. Each child node, element or not, goes through createInputComponent as inside a group, so
// a non-element child ends in the invalid-element LoadError.
InputGroup::InputGroup(const wxXmlNode& element, Environment& environment, int& nextControlId)
    : horizontal(element.GetAttribute("direction", wxString()) == "horizontal")
{
    for (const wxXmlNode* child = element.GetChildren(); child != nullptr; child = child->GetNext())
        children.push_back(createInputComponent(*child, environment, nextControlId, true));
    // Checked after the loop, so an invalid child is reported before the group's emptiness.
    if (children.empty())
        throw LoadError("empty groups are not allowed");
}

// Binds the group's own state first, then each child's subtree in order, all with the same lookup.
void InputGroup::bindState(InputStates& root, const ControlLookup& lookup) const
{
    InputComponentInterface::bindState(root, lookup);
    for (const auto& child : children)
        child->bindState(root, lookup);
}

namespace {

// Components whose createState gives null are left out, so a group state can have fewer children
// than its component.
std::vector<std::unique_ptr<InputState>>
childStates(const std::vector<std::unique_ptr<InputComponentInterface>>& children)
{
    std::vector<std::unique_ptr<InputState>> states;
    for (const auto& child : children)
        if (auto state = child->createState())
            states.push_back(std::move(state));
    return states;
}

} // namespace

std::unique_ptr<InputState> StaticInputGroup::createState() const
{
    return std::make_unique<StaticGroupInputState>(this, childStates(children));
}

// The base constructor has already numbered the children. Example: a radio group of two inputs
// reached with counter 3 gives the inputs 3 and 4 and the group 5.
CheckInputGroup::CheckInputGroup(const wxXmlNode& element, Environment& environment, int& nextControlId)
    : InputGroup(element, environment, nextControlId)
{
    controlId = nextControlId++;
}

std::unique_ptr<InputState> CheckInputGroup::createState() const
{
    return std::make_unique<CheckGroupInputState>(this, childStates(children));
}

RadioInputGroup::RadioInputGroup(const wxXmlNode& element, Environment& environment, int& nextControlId)
    : InputGroup(element, environment, nextControlId)
{
    controlId = nextControlId++;
}

std::unique_ptr<InputState> RadioInputGroup::createState() const
{
    return std::make_unique<RadioGroupInputState>(this, childStates(children));
}

// Group and static text elements are accepted at any depth. A bare input at the top level is
// wrapped, and inside a group only "input" elements of a known type are accepted. Example: a
// top-level <input type="number"> read with counter 1 becomes a check group holding a
// TextInputComponent with identifier 1, and the group takes 2.
std::unique_ptr<InputComponentInterface> createInputComponent(const wxXmlNode& element, Environment& environment,
                                                              int& nextControlId, bool insideGroup)
{
    // A non-element node gets an empty name, so it matches nothing here and, once inside a group,
    // ends in the invalid-element error.
    const wxString& name = element.GetType() == wxXML_ELEMENT_NODE ? element.GetName() : wxString();
    if (element.GetType() == wxXML_ELEMENT_NODE) {
        if (name == "group")
            return std::make_unique<StaticInputGroup>(element, environment, nextControlId);
        if (name == "checkgroup")
            return std::make_unique<CheckInputGroup>(element, environment, nextControlId);
        if (name == "radiogroup")
            return std::make_unique<RadioInputGroup>(element, environment, nextControlId);
        if (name == "text")
            return std::make_unique<StaticTextComponent>(element);
    }
    if (!insideGroup) {
        // A top-level input sits in an implicit check group of its own.
        wxXmlNode wrapper(wxXML_ELEMENT_NODE, wxString());
        wrapper.AddChild(qmutil::copy_xml_tree(element).DetachRoot());
        return std::make_unique<CheckInputGroup>(wrapper, environment, nextControlId);
    }
    if (name != "input")
        throw LoadError("<defsgui> contains invalid element <%s>", name);
    // Types are matched exactly; "dropdown" and "expressdropdown" differ only in the express flag.
    const wxString type = element.GetAttribute("type", wxString());
    if (type == "hidden")
        return std::make_unique<HiddenInputComponent>(element);
    if (type == "dropdown")
        return std::make_unique<DropDownInputComponent>(element, environment, nextControlId, false);
    if (type == "expressdropdown")
        return std::make_unique<DropDownInputComponent>(element, environment, nextControlId, true);
    if (type == "exprdropdown")
        return std::make_unique<DropDownExprComponent>(element, environment, nextControlId);
    if (type == "currency")
        return std::make_unique<CurrencyInputComponent>(element, nextControlId);
    if (type == "text" || type == "number")
        return std::make_unique<TextInputComponent>(element, nextControlId);
    if (type == "expression")
        return std::make_unique<ExpressionInputComponent>(element, nextControlId);
    throw LoadError("<defsgui> contains invalid input type <%s>", type);
}

void InputDefinition::load(const wxXmlNode& defsgui, Environment& environment)
{
    // Identifiers start at 1, so 0 can mean no control.
    int counter = 1;
    for (const wxXmlNode* child = defsgui.GetChildren(); child != nullptr; child = child->GetNext())
        components.push_back(createInputComponent(*child, environment, counter, false));
}

// Each call builds a whole new set of states from the same components, so states made for
// different variations share no values; only the typesetting of expression drop-downs is shared.
std::unique_ptr<InputStates> InputDefinition::createStates(int part) const
{
    std::vector<std::unique_ptr<InputState>> states;
    for (const auto& component : components)
        if (auto state = component->createState())
            states.push_back(std::move(state));
    return std::make_unique<InputStates>(part, std::move(states));
}

// Each component binds its own subtree; hidden inputs and static text bind nothing.
void InputDefinition::bindStates(InputStates& root, const ControlLookup& lookup) const
{
    for (const auto& component : components)
        component->bindState(root, lookup);
}

} // namespace qm
