#pragma once
// The "Test Headers" dialog: the test's three rich-text headers (cover sheet or first
// page, test paper, answer sheet) and how they are used. OK writes them into the test and
// renders the headers again; Cancel changes nothing.
#include <wx/dialog.h>

class wxChoice;
class wxNotebook;
class wxStaticText;
class TestDocument;

namespace Quizmint {

class RTFCtrl;

class HeaderEditDialog : public wxDialog {
public:
    // Styles, by position in the style choice.
    enum Style { AllTheSame = 0, CoverSheet = 1, FirstPageDifferent = 2 };

    // Builds the dialog from the application's current test.
    explicit HeaderEditDialog(wxWindow* parent);
    // The same for a given test (tests).
    HeaderEditDialog(wxWindow* parent, TestDocument& test);
    ~HeaderEditDialog() override;

    RTFCtrl* GetFrontControl() const { return m_front; }
    RTFCtrl* GetTestControl() const { return m_testPaper; }
    wxChoice* GetStyleChoice() const { return m_styleChoice; }
    wxNotebook* GetNotebook() const { return m_notebook; }

private:
    void Build();
    void OnOK(wxCommandEvent& event);
    void OnStyleChoice(wxCommandEvent& event);

    TestDocument& m_test;
    wxChoice* m_styleChoice = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxStaticText* m_explanation = nullptr;
    int m_shownStyle = CoverSheet;
    RTFCtrl* m_front = nullptr;
    RTFCtrl* m_testPaper = nullptr;
    RTFCtrl* m_answerSheet = nullptr;
};

} // namespace Quizmint
