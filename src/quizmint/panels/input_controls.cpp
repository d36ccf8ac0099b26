// Builds the controls of the input elements and wires the behaviour of check and radio
// groups and of express drop-downs.
#include "quizmint/panels/input_controls.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/input_components.h"
#include "quizmint/panels/expr_box.h"
#include "quizmint/panels/expr_combo_box.h"
#include "quizmint/panels/input_panel.h"
#include "quizmint/panels/input_state_binder.h"
#include "quizmint/panels/restriction_window.h"

#include <algorithm>
#include <vector>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace qm {

namespace {

wxPanel* newFramePanel(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
}

wxStaticText* newLabel(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
}

// Hidden components take no space, so only the others count when choosing between one row and a
// boxed column.
int shownChildren(const InputGroup& group)
{
    int count = 0;
    for (const auto& child : group.getChildren())
        if (dynamic_cast<const HiddenInputComponent*>(child.get()) == nullptr)
            ++count;
    return count;
}

// A frame with the pre label, the control made by makeControl and the post label.
template <typename MakeControl>
wxWindow* labelledControl(const InputComponent& input, wxWindow* parent, int postProportion, MakeControl makeControl)
{
    wxPanel* panel = newFramePanel(parent);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(newLabel(panel, input.getPre()), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    makeControl(panel, sizer);
    // postProportion lets the post label take spare width; textControl passes 1 for inputs that
    // are not plain text, so the field stays narrower.
    sizer->Add(newLabel(panel, input.getPost()), postProportion, wxALIGN_CENTER_VERTICAL, 0);
    panel->SetSizer(sizer);
    // The frame takes its best size before it is returned, so the enclosing sizer sees its real
    // size.
    layOutAtBestSize(*panel);
    return panel;
}

wxArrayString dropDownChoices(const DropDownInputComponent& input)
{
    wxArrayString choices;
    // A display list wins over the list; with neither, the drop-down has no choices.
    if (input.getDisplayList() != nullptr)
        input.getDisplayList()->toStrings(choices);
    else if (input.getList() != nullptr)
        input.getList()->toStrings(choices);
    return choices;
}

// The restriction popup shows while field has the focus. Its content is made when first
// asked for (it needs the toolkit's fonts) and shared by every popup shown for the field.
void connectPopupEvents(const RestrictionPopupComponent& input, wxWindow* field)
{
    // The handler copies share one slot through this outer pointer, so content made on the first
    // focus serves every later focus of the field.
    auto content = std::make_shared<std::shared_ptr<const RestrictionWindowData>>();
    field->Bind(wxEVT_SET_FOCUS, [&input, content](wxFocusEvent& event) {
        event.Skip();
        if (!*content) {
            std::vector<wxString> texts;
            for (const InputRestriction& restriction : input.getRestrictions())
                texts.push_back(restriction.getDescription());
            *content = std::make_shared<RestrictionWindowData>(input.getPopupArticle(), input.getPopupNoun(), texts);
        }
        // The popup is placed at the window that got the focus, the event's object.
        if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
            RestrictionWindow::show(window, *content);
    });
    field->Bind(wxEVT_KILL_FOCUS, [](wxFocusEvent& event) {
        event.Skip();
        RestrictionWindow::close();
    });
    field->Bind(wxEVT_DESTROY, [field](wxWindowDestroyEvent& event) {
        event.Skip();
        // Only the field's own destruction closes the popup, so a popup still shown for it is not
        // left behind.
        if (event.GetEventObject() == field)
            RestrictionWindow::close();
    });
}

wxWindow* textControl(const TextInputComponent& input, wxWindow* parent)
{
    return labelledControl(input, parent, input.isText() ? 0 : 1, [&](wxWindow* panel, wxSizer* sizer) {
        auto* field = new wxTextCtrl(panel, input.getControlId(), wxEmptyString, wxDefaultPosition, wxSize(30, 20), 0,
                                     wxDefaultValidator, "text");
        // The 30 by 20 size with wxFIXED_MINSIZE is the field's minimum; proportion 1 and wxEXPAND
        // let it grow with the frame.
        sizer->Add(field, 1, wxFIXED_MINSIZE | wxEXPAND | wxRIGHT, 4);
        connectPopupEvents(input, field);
    });
}

// The panel a control's identifier is unique in: the question-level panel or a part page.
wxWindow* definitionPanelOf(wxWindow* window)
{
    while (window != nullptr && window->GetParent() != nullptr) {
        wxWindow* parent = window->GetParent();
        // The walk stops one level below the InputPanel or book control: for a field in a group
        // frame on a part page, it returns the page.
        if (dynamic_cast<InputPanel*>(parent) != nullptr || dynamic_cast<wxBookCtrlBase*>(parent) != nullptr)
            return window;
        window = parent;
    }
    // Without such an ancestor the topmost window reached is returned.
    return window;
}

ExprBox* exprBoxOf(wxWindow* window)
{
    if (window == nullptr)
        return nullptr;
    if (auto* box = dynamic_cast<ExprBox*>(window))
        return box;
    // A box's text control and preview have the box as parent, so a click on either finds the box.
    return dynamic_cast<ExprBox*>(window->GetParent());
}

// A click inside an expression input opens the box clicked for editing and closes
// another open box; clicks that stay with the focused control go on as usual.
void onExpressionLeftDown(wxMouseEvent& event)
{
    auto* clicked = dynamic_cast<wxWindow*>(event.GetEventObject());
    wxWindow* focus = wxWindow::FindFocus();
    // The click goes on as usual when it lands on the focused window, on a sibling of it, or on
    // the focused window's parent, such as the box being edited.
    if (clicked == nullptr || (focus != nullptr && (focus == clicked || focus->GetParent() == clicked->GetParent() ||
                                                    focus->GetParent() == clicked))) {
        event.Skip();
        return;
    }
    // The box being edited is closed before another opens, so two editors are not left open at
    // once.
    if (focus != nullptr)
        if (auto* open = dynamic_cast<ExprBox*>(focus->GetParent()))
            open->endEdit();
    if (ExprBox* box = exprBoxOf(clicked)) {
        box->beginEdit();
        return;
    }
    // Clicks on windows that belong to no box, such as the labels, are passed on.
    event.Skip();
}

// Tab and Shift-Tab close an open box and move on to the input numbered one after or
// one before it, in the same panel.
void onExpressionNavigation(wxNavigationKeyEvent& event, int controlId)
{
    // The event may not name the focused window; the toolkit is then asked for it.
    wxWindow* focus = event.GetCurrentFocus() != nullptr ? event.GetCurrentFocus() : wxWindow::FindFocus();
    if (focus == nullptr || focus->GetParent() == nullptr)
        return;
    auto* open = dynamic_cast<ExprBox*>(focus->GetParent());
    if (open == nullptr || !open->isEditing()) {
        // No box open here: the focus moves on as usual rather than getting stuck.
        event.Skip();
        return;
    }
    open->endEdit();
    // Neighbours are found by control identifier, Tab adding one and Shift-Tab subtracting one:
    // from input 7, Tab goes to 8. The search stays in the definition panel, where the identifiers
    // are unique.
    wxWindow* next = findControl(definitionPanelOf(open), controlId + (event.GetDirection() ? 1 : -1));
    // With no neighbour, or a disabled one, the box is closed and the event is consumed without
    // moving the focus.
    if (next == nullptr || !next->IsEnabled())
        return;
    // A neighbouring box opens its editor rather than focusing its preview.
    if (auto* box = dynamic_cast<ExprBox*>(next))
        box->beginEdit();
    else
        next->SetFocus();
}

void bindExpressionEvents(wxWindow* window, int controlId)
{
    window->Bind(wxEVT_LEFT_DOWN, &onExpressionLeftDown);
    window->Bind(wxEVT_NAVIGATION_KEY,
                 [controlId](wxNavigationKeyEvent& event) { onExpressionNavigation(event, controlId); });
    // Mouse events do not travel up to parents, so each descendant (the box, its preview and text
    // control, the labels) gets the handlers.
    for (wxWindow* child : window->GetChildren())
        bindExpressionEvents(child, controlId);
}

wxWindow* expressionControl(const ExpressionInputComponent& input, wxWindow* parent)
{
    wxWindow* frame = labelledControl(input, parent, 0, [&](wxWindow* panel, wxSizer* sizer) {
        auto* box = new ExprBox(panel, input.getControlId());
        sizer->Add(box, 1, wxEXPAND | wxRIGHT, 4);
        connectPopupEvents(input, box->textCtrl);
    });
    // Binding happens after the frame is built, so the box's children already exist and are
    // reached.
    bindExpressionEvents(frame, input.getControlId());
    return frame;
}

wxWindow* exprComboControl(const DropDownExprComponent& input, wxWindow* parent)
{
    return labelledControl(input, parent, 0, [&](wxWindow* panel, wxSizer* sizer) {
        // The items are typeset before their results, heights and widths are read below.
        input.typesetItems();
        std::vector<const TexResult*> results;
        for (const auto& result : input.getItemResults())
            results.push_back(result.get());
        // The tallest item's height becomes the combo box's height; with no items it is 0.
        double tallest = 0;
        for (double height : input.getItemHeights())
            tallest = std::max(tallest, height);
        // The combo box receives only pointers; the results stay owned by the input element.
        auto* combo = new exprComboBox(panel, input.getControlId(), wxEmptyString, wxDefaultPosition,
                                       wxSize(-1, static_cast<int>(tallest)), dropDownChoices(input), results,
                                       input.getItemHeights(), input.getItemWidths(), wxCB_READONLY, wxDefaultValidator,
                                       "comboBox");
        sizer->Add(combo, 1, wxEXPAND | wxRIGHT, 4);
    });
}

wxWindow* comboControl(const InputComponent& input, wxWindow* parent, const wxArrayString& choices,
                       wxWindow* pressOnChoice)
{
    return labelledControl(input, parent, 0, [&](wxWindow* panel, wxSizer* sizer) {
        auto* combo = new wxComboBox(panel, input.getControlId(), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     choices, wxCB_READONLY, wxDefaultValidator, "comboBox");
        sizer->Add(combo, 1, wxEXPAND | wxRIGHT, 4);
        // Only an express drop-down passes a button, so other drop-downs do nothing on a choice.
        if (pressOnChoice != nullptr) {
            // Choosing an item generates again, as if the teacher had pressed the button.
            const int id = input.getControlId();
            combo->Bind(
                wxEVT_COMBOBOX,
                [pressOnChoice](wxCommandEvent&) {
                    // The choice sends a button event to the button's own handler, which runs
                    // whatever the button is bound to.
                    wxCommandEvent click(wxEVT_BUTTON, pressOnChoice->GetId());
                    click.SetEventObject(pressOnChoice);
                    pressOnChoice->GetEventHandler()->ProcessEvent(click);
                },
                id);
        }
    });
}

wxWindow* staticGroupControl(const InputGroup& group, wxWindow* parent)
{
    wxPanel* panel = newFramePanel(parent);
    wxBoxSizer* outer = nullptr;
    // Fewer than two shown children, or a horizontal group, go in one row; otherwise the children
    // are stacked in a static box.
    if (shownChildren(group) < 2 || group.isHorizontal())
        outer = new wxBoxSizer(wxHORIZONTAL);
    else
        outer = new wxStaticBoxSizer(wxVERTICAL, panel, wxEmptyString);
    for (const auto& child : group.getChildren()) {
        // Children of a plain group get no generate button, so an express drop-down inside one
        // does not generate again on a choice.
        if (wxWindow* w = createInputControl(*child, panel, nullptr)) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(w, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
            outer->Add(row, 0, wxEXPAND, 0);
        }
    }
    panel->SetSizer(outer);
    layOutAtBestSize(*panel);
    return panel;
}

// A click on the box enables or disables the group's inputs; a click by the teacher (not
// a state setting the box) also moves the focus to the first input.
void onCheck(wxCommandEvent& event, wxWindow* panel, wxCheckBox* box)
{
    // For a check box event the integer holds the new checked state.
    const bool checked = event.GetInt() != 0;
    wxWindow* first = nullptr;
    for (wxWindow* child : panel->GetChildren()) {
        if (child == box)
            continue;
        child->Enable(checked);
        // The boxed layout's static box is also a child of the panel; it is enabled with the rest
        // but never chosen for the focus.
        if (first == nullptr && dynamic_cast<wxStaticBox*>(child) == nullptr)
            first = child;
    }
    // A nonzero extra long marks a state setting the box, which changes enabling without moving
    // the focus.
    if (checked && event.GetExtraLong() == 0 && first != nullptr)
        first->SetFocus();
}

wxWindow* checkGroupControl(const CheckInputGroup& group, wxWindow* parent, wxWindow* generateButton)
{
    wxPanel* panel = newFramePanel(parent);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* box = new wxCheckBox(panel, group.getControlId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "check");
    sizer->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    box->Bind(
        wxEVT_CHECKBOX, [panel, box](wxCommandEvent& event) { onCheck(event, panel, box); }, group.getControlId());
    // The same rule as for plain groups: one child or a horizontal group shares the check box's
    // row; otherwise the children go in a static box beside it.
    const bool shared = shownChildren(group) < 2 || group.isHorizontal();
    wxSizer* inner = sizer;
    if (!shared) {
        inner = new wxStaticBoxSizer(wxVERTICAL, panel, wxEmptyString);
        sizer->Add(inner, 1, wxLEFT, 4);
    }
    for (const auto& child : group.getChildren()) {
        if (wxWindow* w = createInputControl(*child, panel, generateButton)) {
            // The inputs start disabled, matching the check box, which starts unchecked.
            w->Disable();
            inner->Add(w, shared ? 1 : 0, wxEXPAND | wxALL, 4);
        }
    }
    panel->SetSizer(sizer);
    layOutAtBestSize(*panel);
    return panel;
}

// The selected row's input is enabled (and focused when the teacher chose it); the other
// buttons are cleared and their inputs disabled.
void onRadio(wxCommandEvent& event, wxWindow* panel)
{
    wxObject* selected = event.GetEventObject();
    wxWindow* previous = nullptr;
    // Each row's input is created before its button, so the window just before a button in the
    // child list is that row's input. Choosing the second of two rows (children w1, b1, w2, b2)
    // clears b1, disables w1 and enables w2.
    for (wxWindow* child : panel->GetChildren()) {
        if (auto* button = dynamic_cast<wxRadioButton*>(child)) {
            const bool chosen = button == selected;
            if (!chosen)
                button->SetValue(false);
            if (previous != nullptr) {
                previous->Enable(chosen);
                if (chosen && event.GetExtraLong() == 0)
                    previous->SetFocus();
            }
        }
        previous = child;
    }
}

wxWindow* radioGroupControl(const RadioInputGroup& group, wxWindow* parent)
{
    wxPanel* panel = newFramePanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    bool first = true;
    for (const auto& child : group.getChildren()) {
        wxWindow* w = createInputControl(*child, panel, nullptr);
        if (w == nullptr)
            continue;
        // Every row's input starts disabled; only the first row's is enabled below, together with
        // its selected button.
        w->Disable();
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(4, 1);
        // The buttons of one group form one native group in the group's own panel: GTK
        // cannot clear a lone radio button.
        auto* button = new wxRadioButton(panel, group.getControlId(), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                         first ? wxRB_GROUP : 0, wxDefaultValidator, "radioButton");
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 10);
        row->Add(4, 1);
        row->Add(w, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        if (first) {
            w->Enable();
            button->SetValue(true);
        } else {
            button->SetValue(false);
        }
        button->Bind(wxEVT_RADIOBUTTON, [panel](wxCommandEvent& event) { onRadio(event, panel); });
        sizer->Add(row, 0, wxEXPAND, 0);
        first = false;
    }
    panel->SetSizer(sizer);
    layOutAtBestSize(*panel);
    return panel;
}

} // namespace

wxWindow* createInputControl(InputComponentInterface& element, wxWindow* parent, wxWindow* generateButton)
{
    // A hidden element gets no control; every caller skips a null window.
    if (dynamic_cast<HiddenInputComponent*>(&element) != nullptr)
        return nullptr;
    // The first type that matches decides the control, so an element that is a CheckInputGroup or
    // RadioInputGroup gets that control even if it is also an InputGroup.
    if (auto* text = dynamic_cast<StaticTextComponent*>(&element))
        return newLabel(parent, text->getText());
    if (auto* input = dynamic_cast<TextInputComponent*>(&element))
        return textControl(*input, parent);
    if (auto* input = dynamic_cast<ExpressionInputComponent*>(&element))
        return expressionControl(*input, parent);
    if (auto* input = dynamic_cast<DropDownExprComponent*>(&element))
        return exprComboControl(*input, parent);
    if (auto* input = dynamic_cast<DropDownInputComponent*>(&element))
        return comboControl(*input, parent, dropDownChoices(*input), input->isExpress() ? generateButton : nullptr);
    if (auto* input = dynamic_cast<CurrencyInputComponent*>(&element)) {
        // A currency input always offers these three fixed choices.
        wxArrayString choices;
        choices.Add("dollars");
        choices.Add("euros");
        choices.Add("pounds");
        return comboControl(*input, parent, choices, nullptr);
    }
    if (auto* group = dynamic_cast<CheckInputGroup*>(&element))
        return checkGroupControl(*group, parent, generateButton);
    if (auto* group = dynamic_cast<RadioInputGroup*>(&element))
        return radioGroupControl(*group, parent);
    if (auto* group = dynamic_cast<InputGroup*>(&element))
        return staticGroupControl(*group, parent);
    return nullptr;
}

void layOutAtBestSize(wxWindow& panel)
{
    // The window first takes its best size, then places its children within it.
    panel.SetSize(panel.GetBestSize());
    panel.Layout();
}

wxWindow* createDefinitionPanel(const InputDefinition& definition, wxWindow* parent, wxWindow* generateButton)
{
    wxPanel* panel = newFramePanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (const auto& element : definition.getComponents())
        if (wxWindow* w = createInputControl(*element, panel, generateButton))
            sizer->Add(w, 0, wxEXPAND | wxALL, 4);
    panel->SetSizer(sizer);
    layOutAtBestSize(*panel);
    return panel;
}

} // namespace qm
