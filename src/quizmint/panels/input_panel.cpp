// Builds the input panel of a dynamic question, its part pages and their two commands.
#include "quizmint/panels/input_panel.h"

#include "quizmint/panels/input_controls.h"
#include "quizmint/panels/input_state_binder.h"
#include "quizmint/panels/restriction_window.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "util/xml_writer.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace qm {

namespace {

// Identifiers of the apply buttons (every part page's button shares it) and of the part-count
// combo box, used to filter the bound handlers.
constexpr int kApplyToAllPartsId = 5102;
constexpr int kPartCountId = 5111;

} // namespace

InputPanel::InputPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      binder(std::make_unique<InputStateBinder>())
{
    // The popup points at a control that may have moved.
    Bind(wxEVT_SIZE, [](wxSizeEvent& event) {
        RestrictionWindow::close();
        // Skipped so the panel's default size handling, which lays out its sizer, still runs.
        event.Skip();
    });
}

// Also when the parent window deletes the panel first.
InputPanel::~InputPanel()
{
    // Clears the question's pointer to binder, which this panel owns and destroys right after;
    // without it the question would keep a dangling binder.
    release();
}

bool InputPanel::ProcessEvent(wxEvent& event)
{
    // Sets the propagation level to zero: the panel's own handlers still run, but a command event
    // coming up from a child control is not passed on to the parent windows.
    event.StopPropagation();
    return wxPanel::ProcessEvent(event);
}

void InputPanel::build(DynamicQuestion& owner, wxWindow* generate)
{
    // Set even when there is no definition, so release still detaches the question.
    question = &owner;
    const QuestionDefinition* definition = owner.getDefinition();
    if (definition == nullptr)
        return;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (definition->isStatic) {
        questionWindow = new wxStaticText(this, wxID_ANY, "This question cannot be changed.");
        sizer->Add(questionWindow, 1, wxEXPAND | wxALL, 5);
    } else if (owner.getPartCount() == 0) {
        questionWindow = createDefinitionPanel(definition->questionInputs, this, generate);
        sizer->Add(questionWindow, 0, wxEXPAND);
    } else {
        // One choice per allowed count: minParts 2 and maxParts 4 give "2", "3" and "4", so a
        // chosen index plus minParts is the count, as onPartCountChosen computes it.
        wxArrayString choices;
        for (int n = definition->minParts; n <= definition->maxParts; ++n)
            choices.Add(wxString::Format("%i", n));
        questionWindow = createDefinitionPanel(definition->questionInputs, this, generate);
        sizer->Add(questionWindow, 0, wxEXPAND);
        partsNotebook = new wxNotebook(this, wxID_ANY);
        // Raises the part count to at least the number of stored part states, so each stored part
        // gets a page; the combo box shows the raised count.
        owner.setPartCount(std::max(owner.getPartCount(), static_cast<int>(owner.getPartStates().size())));
        auto* count = new wxComboBox(this, kPartCountId, wxString::Format("%i", owner.getPartCount()),
                                     wxDefaultPosition, wxDefaultSize, choices, wxCB_READONLY);
        count->Bind(wxEVT_COMBOBOX, &InputPanel::onPartCountChosen, this, kPartCountId);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, "Number of parts: "), 0, wxALIGN_CENTER_VERTICAL);
        row->Add(count, 0, wxALIGN_CENTER_VERTICAL);
        sizer->Add(row, 0);
        for (int j = 0; j < owner.getPartCount(); ++j)
            addPartPage(j);
        if (partsNotebook->GetPageCount() > 0)
            partsNotebook->SetSelection(0);
        sizer->Add(partsNotebook, 1, wxEXPAND);
    }
    // Layout comes before the binder learns the windows, and the binder is attached before
    // updateControls, so that call finds it in place.
    SetSizer(sizer);
    Layout();
    binder->setWindows(definition->isStatic ? nullptr : questionWindow, partPages());
    owner.setControlBinder(binder.get());
    owner.updateControls();
}

void InputPanel::release()
{
    if (question != nullptr)
        question->setControlBinder(nullptr);
    question = nullptr;
}

void InputPanel::addPartPage(int index)
{
    const QuestionDefinition* definition = question->getDefinition();
    // Part pages get no generate button.
    wxWindow* page = createDefinitionPanel(definition->partInputs, partsNotebook, nullptr);
    auto* apply = new wxButton(page, kApplyToAllPartsId, "Apply to all parts");
    apply->Bind(wxEVT_BUTTON, &InputPanel::onApplyToAllParts, this, kApplyToAllPartsId);
    // Inserted first, so the button sits above the part's controls; its parent is page, which
    // onApplyToAllParts uses to find the part.
    page->GetSizer()->Insert(0, apply, 0, wxALIGN_RIGHT | wxALL, 4);
    layOutAtBestSize(*page);
    // Index 0 is labelled "Part a" and 2 "Part c"; false leaves the selected page as it is.
    partsNotebook->AddPage(page, wxString::Format("Part %c", static_cast<char>('a' + index)), false);
}

std::vector<wxWindow*> InputPanel::partPages() const
{
    std::vector<wxWindow*> pages;
    if (partsNotebook != nullptr)
        for (std::size_t i = 0; i < partsNotebook->GetPageCount(); ++i)
            pages.push_back(partsNotebook->GetPage(i));
    return pages;
}

void InputPanel::onPartCountChosen(wxCommandEvent& event)
{
    if (question == nullptr || question->getDefinition() == nullptr || partsNotebook == nullptr)
        return;
    // Shrinking deletes from the last page down: old 4 and count 2 delete pages 3 then 2; growing
    // from 2 to 4 adds pages 2 and 3.
    const int old = static_cast<int>(partsNotebook->GetPageCount());
    const int count = event.GetSelection() + question->getDefinition()->minParts;
    question->setPartCount(count);
    // Frozen so the notebook is not redrawn after each single deletion or addition.
    Freeze();
    for (int i = old - 1; i >= count; --i)
        partsNotebook->DeletePage(i);
    for (int i = old; i < count; ++i)
        addPartPage(i);
    Thaw();
    // States of deleted pages must not keep pointers to their controls.
    binder->setWindows(questionWindow, partPages());
    question->setControlBinder(binder.get());
}

void InputPanel::onApplyToAllParts(wxCommandEvent& event)
{
    auto* button = dynamic_cast<wxButton*>(event.GetEventObject());
    if (button == nullptr)
        return;
    // Asked before anything is read; Cancel leaves every page as it is.
    if (wxMessageBox("Do you want to apply changes to all parts?", "Please Confirm", wxOK | wxCANCEL, this) != wxOK)
        return;
    if (question == nullptr || partsNotebook == nullptr)
        return;
    const QuestionDefinition* definition = question->getDefinition();
    const int pages = static_cast<int>(partsNotebook->GetPageCount());
    // The button's parent is its page, so the page index is the source part; a page with no stored
    // part state is refused.
    int source = partsNotebook->FindPage(button->GetParent());
    if (source < 0 || source >= static_cast<int>(question->getPartStates().size()))
        return;
    // Fresh states for the source part, bound to that page's controls and filled from them; a
    // refused value shows the message and nothing is copied.
    std::unique_ptr<InputStates> values = definition->createStates(true, source);
    binder->bindTo(*definition, *values, true, partsNotebook->GetPage(source));
    try {
        values->readControl();
    } catch (const RestrictionError&) {
        wxMessageBox("Some fields contain invalid values.", "Message", wxOK | wxCENTRE);
        return;
    }
    // The source values go through XML: each other page's fresh states load it, take back their
    // own part index with setPart, then show the values in that page's controls. A page whose
    // states refuse the XML is skipped and the rest still get it.
    XmlWriter writer;
    values->saveXml(writer);
    const wxXmlNode* saved = writer.GetDocument().GetRoot();
    if (saved == nullptr)
        return;
    for (int j = 0; j < pages; ++j) {
        if (j == source)
            continue;
        std::unique_ptr<InputStates> target = definition->createStates(true, j);
        binder->bindTo(*definition, *target, true, partsNotebook->GetPage(j));
        try {
            target->loadXml(*saved);
        } catch (const LoadError&) {
            continue;
        }
        target->setPart(j);
        target->updateControl();
    }
}

} // namespace qm
