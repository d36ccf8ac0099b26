/*
 * Lays out a vertical column of two framed QuestionDisplay controls, the question part in
 * DisplayMode::Question above the solution part in DisplayMode::Solution, each stretching equally
 * with the panel. SetQuestion hands the same question to both displays, then re-lays out the panel
 * before repainting them.
 */
#include "quizmint/ui/dialogs/custom_question_panel.h"

#include "quizmint/ui/question_display.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace Quizmint {

namespace {

// Keeps each display at least 400 by 200 pixels, even when it has no picture to show.
const wxSize kDisplayMinSize(400, 200);

} // namespace

CustomQuestionPanel::CustomQuestionPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto add_box = [this, column](const wxString& label, DisplayMode mode) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, label);
        auto* display = new QuestionDisplay(box->GetStaticBox(), mode);
        display->SetMinSize(kDisplayMinSize);
        box->Add(display, 1, wxEXPAND | wxALL, kBorder);
        column->Add(box, 1, wxEXPAND | wxALL, kBorder);
        return display;
    };
    m_question = add_box("Question", DisplayMode::Question);
    m_solution = add_box("Answer", DisplayMode::Solution);
    SetSizer(column);
}

void CustomQuestionPanel::SetQuestion(Question* question)
{
    m_question->SetQuestion(question);
    m_solution->SetQuestion(question);
    // Layout comes before the repaints, so that the displays are redrawn at the sizes the sizer
    // settles on.
    Layout();
    m_question->Refresh();
    m_solution->Refresh();
}

} // namespace Quizmint
