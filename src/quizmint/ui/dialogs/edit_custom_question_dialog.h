#pragma once
// "Add Custom Question" / "Edit Custom Question": pastes a question picture and a
// solution picture from the clipboard and sets the marks. The pictures go into a working
// copy; only the accept button moves them, with the marks, into the question. Shown
// modally it ends with kAccepted, or with wxID_CANCEL.
#include <wx/dialog.h>

class wxTextCtrl;

namespace Quizmint {

class CustomQuestion;
class CustomQuestionPanel;

class EditCustomQuestionDialog : public wxDialog {
public:
    enum { ID_PASTE_QUESTION = 1, ID_PASTE_SOLUTION = 2, ID_ACCEPT = 5100 };
    static constexpr int kAccepted = 4;
    // Widths of pictures made from text, rich text and images.
    static constexpr double kQuestionWidthMm = 120.0;
    static constexpr double kSolutionWidthMm = 65.0;

    // `question` is not owned; when adding, accepting appends it to the custom chapter.
    EditCustomQuestionDialog(wxWindow* parent, bool add, CustomQuestion* question);
    ~EditCustomQuestionDialog() override;

    wxTextCtrl* GetMarksBox() const { return m_marks; }
    CustomQuestionPanel* GetQuestionPanel() const { return m_panel; }
    const CustomQuestion* GetWorkingCopy() const { return m_copy; }

private:
    void OnPaste(wxCommandEvent& event);
    void OnAccept(wxCommandEvent& event);

    wxTextCtrl* m_marks = nullptr;
    CustomQuestionPanel* m_panel = nullptr;
    CustomQuestion* m_target = nullptr;
    CustomQuestion* m_copy = nullptr; // one reference of the dialog's own
    bool m_add = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Quizmint
