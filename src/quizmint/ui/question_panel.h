#pragma once
// The question browser that fills the main window: which database is open, a chapter
// filter, navigation through a list of questions (buttons, slider, typed position), the
// current question and its solution, and the editing of the test for the current
// question (include, remove, insert, move, marks). Beside the display it hosts the
// "Question Version" panel of dynamic questions.
//
// What the browser lists and shows it holds by counted reference, so a question removed
// from the test or the database elsewhere stays valid until the browser lets go of it.
#include "quizmint/ui/question_ref.h"

#include <vector>
#include <wx/panel.h>
#include <wx/timer.h>

class QuestionDatabase;
class TestDocument;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

namespace Quizmint {

class DynamicPanel;
class QuestionDisplay;
class wxMinSizeSplitterWindow;

class QuestionPanel : public wxPanel {
public:
    // Chapter choices before the chapters themselves.
    static constexpr int kChoiceTestOnly = 0;
    static constexpr int kChoiceAllChapters = 1;
    // Delay before a question passed while dragging the slider is shown.
    static constexpr int kSliderDelayMs = 250;

    explicit QuestionPanel(wxWindow* parent);
    ~QuestionPanel() override;

    // After a database was opened or a test set up or loaded: labels, chapters, list.
    void RefreshDatabase();
    // Replaces the navigation list and shows its first question (none for an empty list).
    void SetQuestionList(const std::vector<Question*>& list);
    // Brings the details, the command states and the status-bar totals up to date.
    void UpdateDetails();
    void SetLimitToTest(bool on);
    // Rebuilds the list of the current chapter choice and returns to the current question.
    void RefreshQuestionList();
    void RefreshMarks();
    void ApplyZoom();
    // Before the database drops its extra variations.
    void ReleaseVariationPanel();
    Question* GetCurrentQuestion() const { return m_current.get(); }
    QuestionDisplay* GetQuestionDisplay() const { return m_display; }
    void GoToQuestion(Question* question);
    void SelectChapter(int choice);

    // For tests and tools: the state as the teacher sees it.
    bool IsTestOnly() const { return m_testOnly; }
    const std::vector<QuestionRef>& GetNavigationList() const { return m_list; }
    wxComboBox* GetChapterChoice() const { return m_chapterChoice; }
    wxTextCtrl* GetPositionBox() const { return m_positionBox; }
    wxStaticText* GetTotalLabel() const { return m_totalLabel; }
    wxSlider* GetSlider() const { return m_slider; }
    wxCheckBox* GetIncludeBox() const { return m_includeBox; }
    wxSpinCtrl* GetNumberControl() const { return m_numberControl; }
    wxSpinCtrl* GetMarksControl() const { return m_marksControl; }
    wxStaticText* GetDatabaseLabel() const { return m_databaseLabel; }
    wxStaticText* GetCodesLabel() const { return m_codesLabel; }
    DynamicPanel* GetDynamicPanel() const { return m_dynamicPanel; }

private:
    void CreateControls();
    void SetChapterChoices();
    void ShowEntry(int index);
    void ShowEntryQuietly(int index); // without touching slider and position box
    void RefreshTestList(const std::vector<Question*>& list);
    void SendLimitCommand();
    void EnableCommand(int id, bool enable);
    void SetStatusTotals();
    std::vector<Question*> AllChapterQuestions() const;

    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnGoTo(wxCommandEvent& event);
    void OnSlider(wxScrollEvent& event);
    void OnChapter(wxCommandEvent& event);
    void OnInclude(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnInsertAtEnd(wxCommandEvent& event);
    void OnInsertAtBeginning(wxCommandEvent& event);
    void OnInsertAt(wxCommandEvent& event);
    // Adds the current question to the test at `index` (-1: at the end) and shows it as the
    // test left it: a question whose picture the test cannot keep is failed by the adding.
    void AddCurrentToTest(int index);
    void OnShiftTo(wxCommandEvent& event);
    void OnIncludeMarks(wxCommandEvent& event);
    void OnAutospace(wxCommandEvent& event);
    void OnShowCodes(wxCommandEvent& event);
    void OnMarks(wxSpinEvent& event);
    void OnNumber(wxSpinEvent& event);
    void OnSuggestedMarks(wxCommandEvent& event);
    void OnNextInTest(wxCommandEvent& event);
    void OnPreviousInTest(wxCommandEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxComboBox* m_chapterChoice = nullptr;
    QuestionDisplay* m_display = nullptr;
    wxBitmapButton* m_previousButton = nullptr;
    wxBitmapButton* m_nextButton = nullptr;
    wxTextCtrl* m_positionBox = nullptr;
    wxStaticText* m_totalLabel = nullptr;
    wxButton* m_goToButton = nullptr;
    wxSlider* m_slider = nullptr;
    std::vector<QuestionRef> m_list;
    wxCheckBox* m_includeBox = nullptr;
    wxSpinCtrl* m_numberControl = nullptr;
    wxSpinCtrl* m_marksControl = nullptr;
    wxBitmapButton* m_suggestedMarksButton = nullptr;
    wxStaticText* m_codesLabel = nullptr;
    wxStaticText* m_databaseLabel = nullptr;
    QuestionRef m_current;
    bool m_testOnly = false;
    wxMinSizeSplitterWindow* m_splitter = nullptr;
    wxPanel* m_leftPane = nullptr;
    wxPanel* m_rightPane = nullptr;
    wxSizer* m_topRow = nullptr;
    wxSizer* m_rightSizer = nullptr;
    DynamicPanel* m_dynamicPanel = nullptr;
    bool m_firstLayout = true;
    bool m_numberEvents = true;
    int m_savedChapterChoice = kChoiceAllChapters;
    wxTimer m_timer;

    wxDECLARE_EVENT_TABLE();
};

// The application state's test and database (the browser's model).
TestDocument& BrowserTest();
QuestionDatabase* BrowserDatabase();

} // namespace Quizmint
