/*
 * Edits the test's three header RTFs in a notebook of rich-text controls, with a choice that sets
 * how the front header is used. Build fills the controls from the test and posts a choice event.
 * Because it is posted, OnStyleChoice removes or relabels the front page only after construction,
 * once events are processed. m_shownStyle records which layout the notebook currently shows. OnOK
 * copies the texts and the style flags back into the test, marks it modified and renders the
 * headers again.
 */
#include "quizmint/ui/header_edit_dialog.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Quizmint {

namespace {

// The id that binds the style choice's events to OnStyleChoice.
constexpr int kStyleChoiceId = 1;

const char* const kExplanation =
    "Here you may edit the headings shown on the test paper and answer sheet. You may paste from a word processor "
    "but please note that some formatting may be lost. You can try paste as a picture (4th button from the left), "
    "but then you will be unable to edit the content pasted.";

// Requires the application state to exist.
TestDocument& current_test()
{
    return GetAppState()->GetTest();
}

const char* front_label(int style)
{
    return style == HeaderEditDialog::FirstPageDifferent ? "First page header" : "Cover sheet";
}

} // namespace

// Delegates to the constructor that takes a test, passing the application's current test.
HeaderEditDialog::HeaderEditDialog(wxWindow* parent) : HeaderEditDialog(parent, current_test()) {}

HeaderEditDialog::HeaderEditDialog(wxWindow* parent, TestDocument& test)
    : wxDialog(parent, wxID_ANY, "Test Headers", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog"),
      m_test(test)
{
    Build();
}

HeaderEditDialog::~HeaderEditDialog()
{
    // The front control may be out of the notebook; it is a window of the notebook all
    // the same, destroyed with it.
}

void HeaderEditDialog::Build()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    m_front = new RTFCtrl(m_notebook, true);
    m_testPaper = new RTFCtrl(m_notebook, true);
    m_answerSheet = new RTFCtrl(m_notebook, true);
    // The front control always starts at page 0 with the label "Cover sheet", and the test paper
    // is the selected page.
    m_notebook->AddPage(m_front, "Cover sheet", false);
    m_notebook->AddPage(m_testPaper, "Test paper", true);
    m_notebook->AddPage(m_answerSheet, "Answer sheet", false);
    m_notebook->SetMinSize(wxSize(-1, 300));

    m_explanation = new wxStaticText(this, wxID_ANY, kExplanation, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    top->Add(m_explanation, 0, wxEXPAND | wxALL, 4);
    // The explanation wraps at the front control's best width, but never narrower than 300 pixels.
    m_explanation->Wrap(std::max(300, m_front->GetBestSize().GetWidth()));
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 4);

    const wxString styles[] = {"All headers the same", "Separate cover sheet (Exam Style)",
                               "Different header on first page"};
    m_styleChoice = new wxChoice(this, kStyleChoiceId, wxDefaultPosition, wxDefaultSize, 3, styles, 0,
                                 wxDefaultValidator, "choice");
    auto* label = new wxStaticText(this, wxID_ANY, "Style:", wxDefaultPosition, wxDefaultSize, 0, "staticText");
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(m_styleChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    top->Add(row, 0, 0);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND);

    m_front->SetRTF(m_test.frontHeader);
    m_testPaper->SetRTF(m_test.testHeader);
    m_answerSheet->SetRTF(m_test.answerHeader);

    Bind(wxEVT_BUTTON, &HeaderEditDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_CHOICE, &HeaderEditDialog::OnStyleChoice, this, kStyleChoiceId);

    // Matches the notebook as just built, with the front page present and labelled "Cover sheet".
    // With a cover-sheet test, the posted event therefore changes nothing.
    m_shownStyle = CoverSheet;
    // Cover sheet wins when both flags are set; with neither set, all headers are the same.
    const int style = m_test.coverSheet ? CoverSheet : m_test.firstPageDifferent ? FirstPageDifferent : AllTheSame;
    m_styleChoice->SetSelection(style);
    wxCommandEvent choice(wxEVT_CHOICE, kStyleChoiceId);
    choice.SetInt(style);
    choice.SetEventObject(m_styleChoice);
    // For AllTheSame the handler takes page 0 out and hides it. For FirstPageDifferent it
    // reinserts the page with its own label.
    wxPostEvent(this, choice);

    SetSizer(top);
    top->Fit(this);
    Layout();
}

void HeaderEditDialog::OnStyleChoice(wxCommandEvent& event)
{
    const int style = event.GetInt();
    if (style == m_shownStyle)
        return;
    // The front page is present only when the shown style is not AllTheSame. The test paper page
    // is selected before page 0 is removed. RemovePage leaves m_front alive as a child of the
    // notebook, so it can be inserted again later.
    if (m_shownStyle > AllTheSame) {
        m_notebook->SetSelection(1);
        m_notebook->RemovePage(0);
    }
    m_shownStyle = style;
    if (style == CoverSheet || style == FirstPageDifferent) {
        m_front->Show();
        // Reinserted at position 0 and selected, with the label of the new style.
        m_notebook->InsertPage(0, m_front, front_label(style), true);
    } else {
        // Still a child window of the notebook outside any page, so it is hidden rather than left
        // on view.
        m_front->Hide();
    }
}

void HeaderEditDialog::OnOK(wxCommandEvent&)
{
    // The front text is kept whatever the style, also when its page is not shown.
    m_test.frontHeader = m_front->GetRTF();
    m_test.testHeader = m_testPaper->GetRTF();
    m_test.answerHeader = m_answerSheet->GetRTF();
    m_test.SetModified(true);
    // The selection index is the Style value, because the choice lists the styles in enum order.
    const int style = m_styleChoice->GetSelection();
    m_test.coverSheet = style == CoverSheet;
    m_test.firstPageDifferent = style == FirstPageDifferent;
    // Runs after the flags are set, so the render uses the new style.
    m_test.RenderHeaders();
    EndModal(wxID_OK);
}

} // namespace Quizmint
