/*
 * Moves values between a question's input states and the toolkit controls of an input panel.
 * InputStateBinder maps a level (negative for the question, otherwise a part index) to a window,
 * and hands the definition a lookup that finds a control by identifier below that window and wraps
 * it in one cached BoundControl per window. A BoundControl picks a free update or read function by
 * the state's kind: update shows the state's value in the control, while read checks the entry and
 * stores it, or colours the control and throws RestrictionError. Radio and check groups pass the
 * call on to their child states.
 */
#include "quizmint/panels/input_state_binder.h"

#include "quizmint/panels/expr_box.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/input_components.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "util/c_locale_number.h"

#include <cmath>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace qm {

namespace {

// Background of a control whose entry was refused; wxNullColour gives the control back its own
// colour.
const wxColour kErrorColour(255, 128, 128);

wxString trimWhitespace(const wxString& text)
{
    wxString out = text;
    out.Trim(true).Trim(false);
    return out;
}

void resetColour(wxWindow* window)
{
    if (window != nullptr)
        window->SetBackgroundColour(wxNullColour);
}

// Colours the control before throwing, so the user sees which field the message is about; the next
// read of that control resets the colour before checking again.
[[noreturn]] void failWithColour(wxWindow* window, const wxString& message)
{
    if (window != nullptr)
        window->SetBackgroundColour(kErrorColour);
    throw RestrictionError(message);
}

wxItemContainerImmutable* choiceControl(wxWindow* window)
{
    return dynamic_cast<wxItemContainerImmutable*>(window);
}

// An index outside the items, such as 5 with three items or any negative one, clears the selection
// instead of selecting something.
void selectItem(wxWindow* window, int selection)
{
    if (auto* items = choiceControl(window)) {
        if (selection >= 0 && static_cast<unsigned>(selection) < items->GetCount())
            items->SetSelection(selection);
        else
            items->SetSelection(wxNOT_FOUND);
    }
}

// A command event as the toolkit sends it for a click, marked (extra long 1) as coming
// from a state so that the group's handler moves no focus.
void sendSyntheticClick(wxWindow* window, wxEventType type, int value)
{
    wxCommandEvent event(type, window->GetId());
    event.SetInt(value);
    event.SetEventObject(window);
    event.SetExtraLong(1);
    // Handled at once through the window's own handler chain, so the group's handler reacts as it
    // would to a click before the update goes on.
    window->GetEventHandler()->ProcessEvent(event);
}

// The radio buttons of a radio group's panel, in window order.
std::vector<wxRadioButton*> radioButtons(wxWindow* first)
{
    std::vector<wxRadioButton*> buttons;
    if (first == nullptr || first->GetParent() == nullptr)
        return buttons;
    // Every radio button among the siblings of the first control, in child order; button i belongs
    // to child state i of the group.
    for (wxWindow* child : first->GetParent()->GetChildren())
        if (auto* button = dynamic_cast<wxRadioButton*>(child))
            buttons.push_back(button);
    return buttons;
}

void updateText(TextInputState& state, wxWindow* control)
{
    if (auto* field = dynamic_cast<wxTextCtrl*>(control)) {
        resetColour(field);
        field->ChangeValue(state.getText());
    }
}

void readText(TextInputState& state, wxWindow* control)
{
    auto* field = dynamic_cast<wxTextCtrl*>(control);
    if (field == nullptr)
        return;
    // Clears an earlier error colour first, so a corrected entry loses it.
    resetColour(field);
    const wxString value = field->GetValue();
    const TextInputComponent& input = state.getInput();
    if (input.isText()) {
        // Text inputs store the trimmed text, and an entry of blanks only is refused.
        const wxString trimmed = trimWhitespace(value);
        if (trimmed.empty())
            failWithColour(field, "'" + input.getName() + "' must not be empty.");
        state.setText(trimmed);
    } else {
        double number = 0;
        // A finite number in C notation: "inf" or "nan" would reach Lua as a variable name.
        if (!qmutil::parse_double(value.StartsWith("+") ? value.Mid(1) : value, number) || !std::isfinite(number) ||
            value.Contains(" ") || value.empty())
            failWithColour(field, "'" + input.getName() + "' must be a number.");
        // The entry is stored as typed, not as the parsed number: "+2.5" passes (the "+" is
        // dropped only for parsing) and is kept as "+2.5", while " 2" is refused for its space.
        state.setText(value);
    }
}

void updateExpression(ExpressionInputState& state, wxWindow* control)
{
    if (auto* box = dynamic_cast<ExprBox*>(control)) {
        resetColour(box);
        box->setValue(state.getText());
    }
}

void readExpression(ExpressionInputState& state, wxWindow* control)
{
    auto* box = dynamic_cast<ExprBox*>(control);
    if (box == nullptr)
        return;
    resetColour(box);
    // Trimmed like a text input, and a blank entry is refused.
    const wxString value = trimWhitespace(box->getValue());
    if (value.empty())
        failWithColour(box, "'" + state.getInput().getName() + "' must not be empty.");
    state.setText(value);
}

void updateDropDown(DropDownInputState& state, wxWindow* control)
{
    // A drop-down whose input has no list is skipped, here and in readDropDown.
    if (state.getInput().getList() != nullptr)
        selectItem(control, state.getSelection());
}

void readDropDown(DropDownInputState& state, wxWindow* control)
{
    auto* items = choiceControl(control);
    if (state.getInput().getList() == nullptr || items == nullptr)
        return;
    const int chosen = items->GetSelection();
    if (chosen == wxNOT_FOUND)
        throw RestrictionError("'" + state.getInput().getName() + "' must be selected.");
    state.setSelection(chosen);
}

void readExprDropDown(ExprDropDownInputState& state, wxWindow* control)
{
    auto* items = choiceControl(control);
    if (state.getInput().getList() == nullptr || items == nullptr)
        return;
    // Unlike readDropDown, an empty selection is not refused: wxNOT_FOUND is handed to
    // setSelection as it is.
    state.setSelection(items->GetSelection());
}

void updateCurrency(CurrencyInputState& state, wxWindow* control)
{
    selectItem(control, state.getSelection());
}

void readCurrency(CurrencyInputState& state, wxWindow* control)
{
    auto* items = choiceControl(control);
    if (items == nullptr)
        return;
    const int chosen = items->GetSelection();
    if (chosen == wxNOT_FOUND)
        throw RestrictionError("'" + state.getInput().getName() + "' must be selected.");
    // The chosen index goes to choosePreset; no selection is refused first.
    state.choosePreset(chosen);
}

void updateRadioGroup(RadioGroupInputState& state, wxWindow* control)
{
    if (control == nullptr)
        return;
    const auto& children = state.getChildren();
    const std::vector<wxRadioButton*> buttons = radioButtons(control);
    // Button i and child i go together up to the shorter of the two lists. The selected button
    // also gets a synthetic click so the group reacts as to a user's choice; every other button is
    // cleared.
    for (std::size_t i = 0; i < children.size() && i < buttons.size(); ++i) {
        if (static_cast<int>(i) == state.getSelection()) {
            buttons[i]->SetValue(true);
            sendSyntheticClick(buttons[i], wxEVT_RADIOBUTTON, 1);
            children[i]->updateControl();
        } else {
            buttons[i]->SetValue(false);
        }
    }
    // Every child is then shown, whether its button is selected or not.
    for (const auto& child : children)
        child->updateControl();
}

void readRadioGroup(RadioGroupInputState& state, wxWindow* control)
{
    if (control == nullptr)
        return;
    const auto& children = state.getChildren();
    const std::vector<wxRadioButton*> buttons = radioButtons(control);
    // The first checked button gives the selection and only that child is read, so entries in the
    // other children's controls raise no error; with no button checked the stored selection stays
    // as it was.
    for (std::size_t i = 0; i < children.size() && i < buttons.size(); ++i) {
        if (buttons[i]->GetValue()) {
            state.setSelection(static_cast<int>(i));
            children[i]->readControl();
            return;
        }
    }
}

void updateCheckGroup(CheckGroupInputState& state, wxWindow* control)
{
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(state.isChecked());
        // The event carries 1 or 0 as a real click would, so the group's handler acts on the new
        // checked state.
        sendSyntheticClick(box, wxEVT_CHECKBOX, state.isChecked() ? 1 : 0);
    }
    for (const auto& child : state.getChildren())
        child->updateControl();
}

void readCheckGroup(CheckGroupInputState& state, wxWindow* control)
{
    auto* box = dynamic_cast<wxCheckBox*>(control);
    if (box == nullptr)
        return;
    state.setChecked(box->GetValue());
    // Children are read only while the box is checked; an unchecked group keeps their stored
    // values.
    if (state.isChecked())
        for (const auto& child : state.getChildren())
            child->readControl();
}

// A control of an input panel bound to states: each call acts on the state's own kind.
class BoundControl : public InputStateControl {
public:
    explicit BoundControl(wxWindow* window) : window(window) {}

    void update(InputState& state) override
    {
        // Casts are tried in this order and the first match wins; a state of none of these kinds
        // is left alone.
        if (auto* text = dynamic_cast<TextInputState*>(&state))
            updateText(*text, window);
        else if (auto* expression = dynamic_cast<ExpressionInputState*>(&state))
            updateExpression(*expression, window);
        else if (auto* dropDown = dynamic_cast<DropDownInputState*>(&state))
            updateDropDown(*dropDown, window);
        else if (auto* currency = dynamic_cast<CurrencyInputState*>(&state))
            updateCurrency(*currency, window);
        else if (auto* radio = dynamic_cast<RadioGroupInputState*>(&state))
            updateRadioGroup(*radio, window);
        else if (auto* check = dynamic_cast<CheckGroupInputState*>(&state))
            updateCheckGroup(*check, window);
    }

    void read(InputState& state) override
    {
        // The expression drop-down case stands ahead of the plain drop-down one, since the first
        // matching cast wins; update has no case of its own for it.
        if (auto* text = dynamic_cast<TextInputState*>(&state))
            readText(*text, window);
        else if (auto* expression = dynamic_cast<ExpressionInputState*>(&state))
            readExpression(*expression, window);
        else if (auto* exprDropDown = dynamic_cast<ExprDropDownInputState*>(&state))
            readExprDropDown(*exprDropDown, window);
        else if (auto* dropDown = dynamic_cast<DropDownInputState*>(&state))
            readDropDown(*dropDown, window);
        else if (auto* currency = dynamic_cast<CurrencyInputState*>(&state))
            readCurrency(*currency, window);
        else if (auto* radio = dynamic_cast<RadioGroupInputState*>(&state))
            readRadioGroup(*radio, window);
        else if (auto* check = dynamic_cast<CheckGroupInputState*>(&state))
            readCheckGroup(*check, window);
    }

    // The error colour of a refused value, or the control's own colour.
    void showRefusal(bool refused) override
    {
        if (window != nullptr)
            window->SetBackgroundColour(refused ? kErrorColour : wxNullColour);
    }

private:
    // The control window this object acts on; the binder's map owns one BoundControl per window.
    wxWindow* window;
};

} // namespace

wxWindow* findControl(wxWindow* window, int id)
{
    if (window == nullptr)
        return nullptr;
    if (window->GetId() == id)
        return window;
    // Children are searched in child order, each branch fully before the next, so the first match
    // wins over a later one with the same identifier.
    for (wxWindow* child : window->GetChildren())
        if (wxWindow* found = findControl(child, id))
            return found;
    return nullptr;
}

InputStateBinder::InputStateBinder() = default;
InputStateBinder::~InputStateBinder() = default;

void InputStateBinder::setWindows(wxWindow* question, std::vector<wxWindow*> pages)
{
    // Only the windows are replaced; controls made for earlier windows stay in the map.
    questionWindow = question;
    partPages = std::move(pages);
}

bool InputStateBinder::showsControls() const
{
    // False for a static question, which build hands a null window and no pages.
    return questionWindow != nullptr || !partPages.empty();
}

std::size_t InputStateBinder::partPageCount() const
{
    return partPages.size();
}

void InputStateBinder::bind(const QuestionDefinition& definition, InputStates& states, int level)
{
    // Level -1 gives the question window; level 1 with three pages gives the second page; level 3
    // gives null, and states bound against null find no controls.
    wxWindow* window = level < 0                                            ? questionWindow
                       : static_cast<std::size_t>(level) < partPages.size() ? partPages[level]
                                                                            : nullptr;
    bindTo(definition, states, level >= 0, window);
}

void InputStateBinder::bindTo(const QuestionDefinition& definition, InputStates& states, bool isPart, wxWindow* window)
{
    // bindStates calls this lookup per control identifier; an identifier with no window below
    // gives null.
    definition.bindStates(&states, isPart,
                          [this, window](int controlId) { return controlFor(findControl(window, controlId)); });
}

InputStateControl* InputStateBinder::controlFor(wxWindow* window)
{
    if (window == nullptr)
        return nullptr;
    // operator[] adds an empty entry on first sight of a window; it is filled once and the same
    // control is returned for that window afterwards.
    std::unique_ptr<InputStateControl>& control = controls[window];
    if (!control)
        control = std::make_unique<BoundControl>(window);
    return control.get();
}

} // namespace qm
