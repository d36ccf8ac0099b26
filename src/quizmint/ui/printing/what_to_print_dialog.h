#pragma once
// "What to print?": the test paper, the answer sheet or both, asked before the print
// dialog (GTK's print dialog takes no page of ours).
#include <wx/dialog.h>

class wxCheckBox;

namespace Quizmint {

class WhatToPrintDialog : public wxDialog {
public:
    explicit WhatToPrintDialog(wxWindow* parent);

    bool GetTestPaper() const;
    bool GetAnswerSheet() const;
    wxCheckBox* GetTestPaperBox() const { return m_testPaper; }
    wxCheckBox* GetAnswerSheetBox() const { return m_answerSheet; }

private:
    wxCheckBox* m_testPaper = nullptr;
    wxCheckBox* m_answerSheet = nullptr;
};

} // namespace Quizmint
