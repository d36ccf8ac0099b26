// The control side of the input states: showing a state's value in the control bound to
// it and reading it back with the checks a teacher's entry needs. Works on the plain
// toolkit controls an input panel is made of (text fields, expression boxes, combo boxes,
// check boxes and radio buttons); a state without a control keeps its stored value.
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/input_components.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/panels/expr_box.h"
#include "util/c_locale_number.h"

#include <cmath>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace qm {

namespace {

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
    window->GetEventHandler()->ProcessEvent(event);
}

// The radio buttons of a radio group's panel, in window order.
std::vector<wxRadioButton*> radioButtons(wxWindow* first)
{
    std::vector<wxRadioButton*> buttons;
    if (first == nullptr || first->GetParent() == nullptr)
        return buttons;
    for (wxWindow* child : first->GetParent()->GetChildren())
        if (auto* button = dynamic_cast<wxRadioButton*>(child))
            buttons.push_back(button);
    return buttons;
}

} // namespace

void showRefusal(wxWindow* control, bool refused)
{
    if (control != nullptr)
        control->SetBackgroundColour(refused ? kErrorColour : wxNullColour);
}

void TextInputState::updateControl()
{
    if (auto* field = dynamic_cast<wxTextCtrl*>(control)) {
        resetColour(field);
        field->ChangeValue(text);
    }
}

void TextInputState::readControl()
{
    auto* field = dynamic_cast<wxTextCtrl*>(control);
    if (field == nullptr)
        return;
    resetColour(field);
    const wxString value = field->GetValue();
    if (input->isText()) {
        const wxString trimmed = trimWhitespace(value);
        if (trimmed.empty())
            failWithColour(field, "'" + input->getName() + "' must not be empty.");
        text = trimmed;
    } else {
        double number = 0;
        // A finite number in C notation: "inf" or "nan" would reach Lua as a variable name.
        if (!qmutil::parse_double(value.StartsWith("+") ? value.Mid(1) : value, number) || !std::isfinite(number) ||
            value.Contains(" ") || value.empty())
            failWithColour(field, "'" + input->getName() + "' must be a number.");
        text = value;
    }
}

void ExpressionInputState::updateControl()
{
    if (auto* box = dynamic_cast<ExprBox*>(control)) {
        resetColour(box);
        box->setValue(text);
    }
}

void ExpressionInputState::readControl()
{
    auto* box = dynamic_cast<ExprBox*>(control);
    if (box == nullptr)
        return;
    resetColour(box);
    const wxString value = trimWhitespace(box->getValue());
    if (value.empty())
        failWithColour(box, "'" + input->getName() + "' must not be empty.");
    text = value;
}

void DropDownInputState::updateControl()
{
    if (input->getList() != nullptr)
        selectItem(control, selection);
}

void DropDownInputState::readControl()
{
    auto* items = choiceControl(control);
    if (input->getList() == nullptr || items == nullptr)
        return;
    const int chosen = items->GetSelection();
    if (chosen == wxNOT_FOUND)
        throw RestrictionError("'" + input->getName() + "' must be selected.");
    selection = chosen;
}

void ExprDropDownInputState::readControl()
{
    auto* items = choiceControl(control);
    if (input->getList() == nullptr || items == nullptr)
        return;
    selection = items->GetSelection();
}

void CurrencyInputState::updateControl()
{
    selectItem(control, selection);
}

void CurrencyInputState::readControl()
{
    auto* items = choiceControl(control);
    if (items == nullptr)
        return;
    const int chosen = items->GetSelection();
    if (chosen == wxNOT_FOUND)
        throw RestrictionError("'" + input->getName() + "' must be selected.");
    selection = chosen;
    applyPreset(record, chosen);
}

void RadioGroupInputState::updateControl()
{
    if (control == nullptr)
        return;
    const std::vector<wxRadioButton*> buttons = radioButtons(control);
    for (std::size_t i = 0; i < children.size() && i < buttons.size(); ++i) {
        if (static_cast<int>(i) == selection) {
            buttons[i]->SetValue(true);
            sendSyntheticClick(buttons[i], wxEVT_RADIOBUTTON, 1);
            children[i]->updateControl();
        } else {
            buttons[i]->SetValue(false);
        }
    }
    for (const auto& child : children)
        child->updateControl();
}

void RadioGroupInputState::readControl()
{
    if (control == nullptr)
        return;
    const std::vector<wxRadioButton*> buttons = radioButtons(control);
    for (std::size_t i = 0; i < children.size() && i < buttons.size(); ++i) {
        if (buttons[i]->GetValue()) {
            selection = static_cast<int>(i);
            children[i]->readControl();
            return;
        }
    }
}

void CheckGroupInputState::updateControl()
{
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(checked);
        sendSyntheticClick(box, wxEVT_CHECKBOX, checked ? 1 : 0);
    }
    for (const auto& child : children)
        child->updateControl();
}

void CheckGroupInputState::readControl()
{
    auto* box = dynamic_cast<wxCheckBox*>(control);
    if (box == nullptr)
        return;
    checked = box->GetValue();
    if (checked)
        for (const auto& child : children)
            child->readControl();
}

} // namespace qm
