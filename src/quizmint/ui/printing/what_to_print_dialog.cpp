/*
 * Builds the modal "What to print?" dialog: two check boxes inside a titled box, and OK and Cancel
 * buttons. The getters read the boxes directly, so they give the state at the moment of the call.
 * RunPrintCommand reads them after ShowModal returns OK.
 */
#include "quizmint/ui/printing/what_to_print_dialog.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace Quizmint {

WhatToPrintDialog::WhatToPrintDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Print", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "What to print?");
    // The boxes are children of the static box, as wxStaticBoxSizer expects of the controls it
    // holds.
    m_testPaper = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Test Paper", wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "check");
    m_answerSheet = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Answer Sheet", wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "check");
    // Both boxes start ticked, so an unchanged OK prints the test paper and the answer sheet.
    m_testPaper->SetValue(true);
    m_answerSheet->SetValue(true);
    box->Add(m_testPaper, 0, wxALL, 4);
    box->Add(m_answerSheet, 0, wxALL, 4);
    sizer->Add(box, 0, wxEXPAND | wxALL, 8);
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
}

bool WhatToPrintDialog::GetTestPaper() const
{
    return m_testPaper->GetValue();
}
bool WhatToPrintDialog::GetAnswerSheet() const
{
    return m_answerSheet->GetValue();
}

} // namespace Quizmint
