#pragma once
// "Manage Custom Questions": steps through the custom questions of the open database and
// adds, edits and deletes them. Every change is stored at once, and the dialog then
// returns to the first custom question.
#include <vector>
#include <wx/dialog.h>

class wxButton;
class wxStaticText;

namespace Quizmint {

class CustomQuestionPanel;
class Question;

class ManageCustomQuestionsDialog : public wxDialog {
public:
    enum {
        ID_PREVIOUS = 5120,
        ID_NEXT = 5121,
        ID_EDIT = 5030,
        ID_ADD = 5002,
        ID_DELETE = 5038,
        ID_IMPORT = 5000,
        ID_EXPORT = 5003,
        ID_CLOSE = 5100,
    };
    static constexpr int kClosed = 4;

    // A database should be open; without one the dialog lists nothing and adds nothing.
    explicit ManageCustomQuestionsDialog(wxWindow* parent);
    ~ManageCustomQuestionsDialog() override;

    // Index of the question shown, or the list's size when there is none.
    size_t GetPosition() const { return m_position; }
    Question* GetCurrent() const;
    CustomQuestionPanel* GetQuestionPanel() const { return m_panel; }
    wxStaticText* GetMarksValue() const { return m_marksValue; }
    wxStaticText* GetChapterValue() const { return m_chapterValue; }

private:
    void SaveAndRewind();
    void ShowCurrent();
    void OnNext(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    bool ConfirmDelete(Question* question);

    CustomQuestionPanel* m_panel = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_previous = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_import = nullptr;
    wxButton* m_export = nullptr;
    wxButton* m_close = nullptr;
    wxStaticText* m_marksValue = nullptr;
    wxStaticText* m_chapterValue = nullptr;
    std::vector<Question*>* m_list = nullptr; // the custom chapter's own list
    size_t m_position = 0;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Quizmint
