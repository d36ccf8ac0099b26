// The question browser: construction, the chapter filter and test-only mode, the
// navigation list and the details of the current question.
#include "quizmint/ui/question_panel.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/min_size_splitter.h"
#include "quizmint/ui/question_display.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace Quizmint {

namespace {

// The floor of the right pane's minimum width; CreateControls raises it when the details box needs
// more, and the splitter's minimum pane size is then taken from the pane.
constexpr int kRightPaneMinWidth = 270;
// The widest number the question number box makes room for.
constexpr int kLargestQuestionNumber = 9999;

// Looks the image up by name in the application state; with no state it returns a plain 16 by 16
// bitmap, so the bitmap buttons can still be built.
wxBitmap browser_image(const wxString& name)
{
    const AppState* state = GetAppState();
    return state != nullptr ? state->GetImage(name) : wxBitmap(16, 16);
}

} // namespace

// Every caller gets a reference, even with no application state: it then gets a function-local,
// default-constructed TestDocument, and changes made to it reach no real test.
TestDocument& BrowserTest()
{
    if (AppState* state = GetAppState())
        return state->GetTest();
    static TestDocument none; // only while the window is torn down after the state
    return none;
}

// Null when there is no application state or the state holds no database; every caller here checks
// for null before use.
QuestionDatabase* BrowserDatabase()
{
    AppState* state = GetAppState();
    return state != nullptr ? state->GetDatabase() : nullptr;
}

// Buttons and menu or toolbar items share IDs, so a button and the command of the same ID reach
// one handler; ID_GO_TO is taken both from the Go to button and from Enter in the position box.
wxBEGIN_EVENT_TABLE(QuestionPanel, wxPanel)
    EVT_BUTTON(ID_PREVIOUS_QUESTION, QuestionPanel::OnPrevious)
    EVT_MENU(ID_PREVIOUS_QUESTION, QuestionPanel::OnPrevious)
    EVT_BUTTON(ID_NEXT_QUESTION, QuestionPanel::OnNext)
    EVT_MENU(ID_NEXT_QUESTION, QuestionPanel::OnNext)
    EVT_BUTTON(ID_GO_TO, QuestionPanel::OnGoTo)
    EVT_TEXT_ENTER(ID_GO_TO, QuestionPanel::OnGoTo)
    EVT_COMMAND_SCROLL(ID_QUESTION_SLIDER, QuestionPanel::OnSlider)
    EVT_COMBOBOX(ID_CHAPTER, QuestionPanel::OnChapter)
    EVT_CHECKBOX(ID_INCLUDE_IN_TEST, QuestionPanel::OnInclude)
    EVT_BUTTON(ID_SHIFT_UP, QuestionPanel::OnMoveUp)
    EVT_MENU(ID_SHIFT_UP, QuestionPanel::OnMoveUp)
    EVT_BUTTON(ID_SHIFT_DOWN, QuestionPanel::OnMoveDown)
    EVT_MENU(ID_SHIFT_DOWN, QuestionPanel::OnMoveDown)
    EVT_MENU(ID_REMOVE_QUESTION, QuestionPanel::OnRemove)
    EVT_MENU(ID_INSERT_QUESTION, QuestionPanel::OnInsertAtEnd)
    EVT_MENU(ID_INSERT_AT_BEGINNING, QuestionPanel::OnInsertAtBeginning)
    EVT_MENU(ID_INSERT_AT, QuestionPanel::OnInsertAt)
    EVT_MENU(ID_SHIFT_TO, QuestionPanel::OnShiftTo)
    EVT_MENU(ID_INCLUDE_MARKS, QuestionPanel::OnIncludeMarks)
    EVT_MENU(ID_AUTOSPACE, QuestionPanel::OnAutospace)
    EVT_MENU(ID_SHOW_CODES, QuestionPanel::OnShowCodes)
    EVT_SPINCTRL(ID_MARKS, QuestionPanel::OnMarks)
    EVT_SPINCTRL(ID_QUESTION_NUMBER, QuestionPanel::OnNumber)
    EVT_BUTTON(ID_SUGGESTED_MARKS, QuestionPanel::OnSuggestedMarks)
    EVT_BUTTON(ID_NEXT_IN_TEST, QuestionPanel::OnNextInTest)
    EVT_MENU(ID_NEXT_IN_TEST, QuestionPanel::OnNextInTest)
    EVT_BUTTON(ID_PREVIOUS_IN_TEST, QuestionPanel::OnPreviousInTest)
    EVT_MENU(ID_PREVIOUS_IN_TEST, QuestionPanel::OnPreviousInTest)
    EVT_KEY_DOWN(QuestionPanel::OnKeyDown)
    EVT_TIMER(wxID_ANY, QuestionPanel::OnTimer)
wxEND_EVENT_TABLE()

QuestionPanel::QuestionPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS, "questionPanel"),
      m_timer(this)
{
    // The controls must exist first: RefreshDatabase writes to the labels, the combo box and the
    // splitter.
    CreateControls();
    RefreshDatabase();
}

QuestionPanel::~QuestionPanel()
{
    // Stops the timer owned by this panel before the panel's members are destroyed.
    m_timer.Stop();
}

// The right pane's minimum size has to be set before the splitter's minimum pane size is read from
// it near the end; the splitter is split only after both panes are filled.
void QuestionPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    // Database and chapter row.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // A fixed 8 pixel indent before the first label.
    row->Add(8, 2);
    row->Add(new wxStaticText(this, wxID_ANY, "Current Database:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_databaseLabel = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "database");
    wxFont bold = m_databaseLabel->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_databaseLabel->SetFont(bold);
    row->Add(m_databaseLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(50, 4);
    row->Add(new wxStaticText(this, wxID_ANY, "Selected Chapter:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    m_chapterChoice = new wxComboBox(this, ID_CHAPTER, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                     wxCB_READONLY, wxDefaultValidator, "chapter");
    m_chapterChoice->SetMinSize(wxSize(200, -1));
    m_chapterChoice->SetToolTip("Filter question navigation");
    row->Add(m_chapterChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    top->Add(row, 0, wxEXPAND);
    // Kept so RefreshDatabase can lay the row out again once the database label's text, and so its
    // width, changes.
    m_topRow = row;

    m_splitter = new wxMinSizeSplitterWindow(this);
    m_leftPane = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "leftPane");
    m_rightPane = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "rightPane");

    // Left pane: display and navigation.
    auto* left = new wxBoxSizer(wxVERTICAL);
    // Both: the question part and the solution part are drawn together.
    m_display = new QuestionDisplay(m_leftPane, DisplayMode::Both);
    m_display->SetMinSize(wxSize(400, 200));
    left->Add(m_display, 1, wxEXPAND | wxALL, 4);
    auto* navigation = new wxStaticBoxSizer(wxHORIZONTAL, m_leftPane, "Question Navigation");
    // The navigation controls are made children of the static box itself, not of the pane.
    wxWindow* navBox = navigation->GetStaticBox();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_previousButton = new wxBitmapButton(navBox, ID_PREVIOUS_QUESTION, browser_image("go-previous"), wxDefaultPosition,
                                          wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "previous");
    m_previousButton->SetToolTip("Go to previous question in database");
    buttons->Add(m_previousButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    buttons->AddStretchSpacer();
    // wxTE_PROCESS_ENTER makes Enter raise a text-enter event with ID_GO_TO, the same handler as
    // the Go to button.
    m_positionBox = new wxTextCtrl(navBox, ID_GO_TO, wxString(), wxDefaultPosition, wxSize(40, -1), wxTE_PROCESS_ENTER,
                                   wxDefaultValidator, "position");
    m_positionBox->SetToolTip("Current navigation position");
    buttons->Add(m_positionBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    buttons->Add(new wxStaticText(navBox, wxID_ANY, "of"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_totalLabel = new wxStaticText(navBox, wxID_ANY, wxString(), wxDefaultPosition, wxSize(35, -1), 0, "total");
    m_totalLabel->SetToolTip("Total questions in selected filter");
    buttons->Add(m_totalLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_goToButton = new wxButton(navBox, ID_GO_TO, "&Go to", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                "goTo");
    m_goToButton->SetToolTip("Go to position entered");
    buttons->Add(m_goToButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    buttons->AddStretchSpacer();
    m_nextButton = new wxBitmapButton(navBox, ID_NEXT_QUESTION, browser_image("go-next"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "next");
    m_nextButton->SetToolTip("Go to next question in database");
    buttons->Add(m_nextButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    navigation->Add(buttons, 0, wxEXPAND);
    // The range 1 to 100 only lasts until SetQuestionList sets it to 1 to the list's count.
    m_slider = new wxSlider(navBox, ID_QUESTION_SLIDER, 1, 1, 100, wxDefaultPosition, wxDefaultSize,
                            wxSL_HORIZONTAL | wxSL_AUTOTICKS, wxDefaultValidator, "slider");
    m_slider->SetMinSize(wxSize(200, -1));
    m_slider->SetLineSize(1);
    m_slider->SetPageSize(10);
    m_slider->SetTickFreq(10);
    m_slider->SetToolTip("Drag this slider to navigate through the questions");
    navigation->Add(m_slider, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    left->Add(navigation, 0, wxEXPAND | wxALL, 4);
    m_leftPane->SetSizer(left);
    left->SetSizeHints(m_leftPane);

    // Right pane: details and the "Question Version" panel.
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* details = new wxStaticBoxSizer(wxVERTICAL, m_rightPane, "Question Details");
    wxWindow* detailsBox = details->GetStaticBox();
    m_includeBox = new wxCheckBox(detailsBox, ID_INCLUDE_IN_TEST, "Include In Test", wxDefaultPosition, wxDefaultSize,
                                  0, wxDefaultValidator, "include");
    m_includeBox->SetToolTip("Check this to include the question in the test");
    details->Add(m_includeBox, 0, wxALL, 4);
    auto* numbers = new wxBoxSizer(wxHORIZONTAL);
    numbers->Add(new wxStaticText(detailsBox, wxID_ANY, "Number:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // GTK asks room for the digits of the box's largest number, and a box given less
    // than it asks is squeezed with a critical warning: the number box keeps the room of
    // a test's largest question number from the start, whatever range a test gives it.
    m_numberControl = new wxSpinCtrl(detailsBox, ID_QUESTION_NUMBER, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxSP_ARROW_KEYS, 1, kLargestQuestionNumber, 1, "number");
    // The minimum size is read while the top of the range is still 9999, so it holds four digits;
    // only then is the range narrowed to 1 to 99, and UpdateDetails later sets it to 1 to the
    // test's size.
    m_numberControl->SetMinSize(m_numberControl->GetBestSize());
    m_numberControl->SetRange(1, 99);
    m_numberControl->SetToolTip("Question number in test");
    numbers->Add(m_numberControl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    numbers->Add(new wxStaticText(detailsBox, wxID_ANY, "Marks:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // From 0: a question may carry no marks (a catalogue's, or a saved test's that are no
    // number), and the box shows what the total counts.
    m_marksControl = new wxSpinCtrl(detailsBox, ID_MARKS, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                    0, 99, 1, "marks");
    m_marksControl->SetToolTip("Allocated marks for this question");
    numbers->Add(m_marksControl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_suggestedMarksButton = new wxBitmapButton(detailsBox, ID_SUGGESTED_MARKS, browser_image("view-refresh"),
                                                wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator,
                                                "suggestedMarks");
    m_suggestedMarksButton->SetToolTip("Use suggested marks for this question");
    numbers->Add(m_suggestedMarksButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    details->Add(numbers, 0, wxEXPAND);
    m_codesLabel = new wxStaticText(detailsBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "codes");
    // A fixed-pitch font for the question's code.
    m_codesLabel->SetFont(wxFontInfo(12).Family(wxFONTFAMILY_MODERN));
    m_codesLabel->SetToolTip("Codes associated with this question");
    details->Add(m_codesLabel, 0, wxALL, 4);
    right->Add(details, 0, wxEXPAND | wxALL, 4);
    // GTK's spin controls carry their own buttons: the details may need more than the
    // nominal width, and must not be cut off.
    m_rightPane->SetMinSize(wxSize(std::max(kRightPaneMinWidth, details->GetMinSize().GetWidth() + 8), 200));
    m_dynamicPanel = new DynamicPanel(*this, m_rightPane);
    right->Add(m_dynamicPanel, 1, wxEXPAND | wxALL, 4);
    m_rightPane->SetSizer(right);
    m_rightSizer = right;

    // The sash can't shrink the right pane below its own minimum width.
    m_splitter->SetMinimumPaneSize(m_rightPane->GetMinSize().GetWidth());
    // Gravity 1.0 hands all growth and shrinkage of the splitter to the left pane, so the right
    // pane keeps its width when the window is resized.
    m_splitter->SetSashGravity(1.0);
    // The sash starts at 0; RefreshDatabase moves it on its first call.
    m_splitter->SplitVertically(m_leftPane, m_rightPane, 0);
    top->Add(m_splitter, 1, wxEXPAND | wxALL, 4);
    SetSizer(top);
}

void QuestionPanel::RefreshDatabase()
{
    // Only on the first call: the sash is placed so the right pane gets exactly the minimum pane
    // size, e.g. a splitter 1000 wide with minimum 308 puts the sash at 692.
    if (m_firstLayout) {
        m_firstLayout = false;
        m_splitter->SetSashPosition(m_splitter->GetSize().GetWidth() - m_splitter->GetMinimumPaneSize());
    }
    QuestionDatabase* database = BrowserDatabase();
    const wxString title = database != nullptr ? database->GetTitle() : wxString();
    m_databaseLabel->SetLabel(title.empty() ? wxString("<none>") : title + " v" + database->GetVersion());
    m_topRow->Layout();
    ApplyZoom();
    SetChapterChoices();
    // Chapter filtering, including and typed navigation are offered only when the database has at
    // least one chapter.
    const bool hasChapters = database != nullptr && !database->GetChapters().empty();
    m_chapterChoice->Enable(hasChapters);
    m_includeBox->Enable(hasChapters);
    m_positionBox->Enable(hasChapters);
    m_goToButton->Enable(hasChapters);
    if (!hasChapters) {
        m_totalLabel->SetLabel("0");
        m_positionBox->ChangeValue(wxString());
    }
    // The codes label takes room in the details only for a database that has codes.
    m_codesLabel->Show(database != nullptr && database->HasCodes());
    m_rightPane->Layout();
    // Each refresh resets the filter to all chapters and shows the first question of the whole
    // database.
    SelectChapter(kChoiceAllChapters);
    // Keys such as PgDn belong to the navigation, not to the chapter filter.
    if (hasChapters && m_nextButton->IsShownOnScreen())
        m_nextButton->SetFocus();
}

// Choice 0 is the test, 1 all chapters, and from 2 on the chapters in the order the database's
// chapter map yields them; SelectChapter looks choice c up as chapter c - 1, and SetLimitToTest
// returns by position + 1, so both rely on the same numbering.
void QuestionPanel::SetChapterChoices()
{
    m_chapterChoice->Clear();
    m_chapterChoice->Append("<Questions In Test>");
    m_chapterChoice->Append("All Chapters");
    if (QuestionDatabase* database = BrowserDatabase())
        for (const auto& [key, chapter] : database->GetChapters())
            m_chapterChoice->Append(key + ". " + chapter->GetTitle());
    // After refilling, the combo box always shows All Chapters.
    m_chapterChoice->SetSelection(kChoiceAllChapters);
}

// The questions of each chapter, one chapter after another in the chapter map's order; a question
// listed by two chapters appears twice.
std::vector<Question*> QuestionPanel::AllChapterQuestions() const
{
    std::vector<Question*> list;
    if (QuestionDatabase* database = BrowserDatabase())
        for (const auto& [key, chapter] : database->GetChapters())
            list.insert(list.end(), chapter->GetQuestions().begin(), chapter->GetQuestions().end());
    return list;
}

// Tells the parent that test-only mode changed, as a menu command processed at once by the
// parent's handler; what it does with it is up to the parent.
void QuestionPanel::SendLimitCommand()
{
    wxCommandEvent event(wxEVT_MENU, ID_LIMIT_TO_SELECTED);
    event.SetEventObject(this);
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

// A choice outside the combo box's items leaves the box's selection as it was, but is still used
// below to pick the list.
void QuestionPanel::SelectChapter(int choice)
{
    if (choice >= 0 && choice < static_cast<int>(m_chapterChoice->GetCount()))
        m_chapterChoice->SetSelection(choice);
    // The limit command goes out only on entering test-only mode; the list is rebuilt on every
    // call from the test's current order.
    if (choice == kChoiceTestOnly) {
        if (!m_testOnly) {
            m_savedChapterChoice = kChoiceTestOnly;
            m_testOnly = true;
            SendLimitCommand();
        }
        SetQuestionList(BrowserTest().GetQuestions());
        return;
    }
    // Leaving test-only mode for any other choice notifies the parent once.
    if (m_testOnly) {
        m_testOnly = false;
        SendLimitCommand();
    }
    if (choice == kChoiceAllChapters) {
        SetQuestionList(AllChapterQuestions());
        return;
    }
    QuestionDatabase* database = BrowserDatabase();
    // A choice with no matching chapter, or no database, gives an empty list and so shows no
    // question.
    Chapter* chapter = database != nullptr ? database->GetChapterAt(choice - 1) : nullptr;
    SetQuestionList(chapter != nullptr ? chapter->GetQuestions() : std::vector<Question*>());
}

// m_testOnly is set before SelectChapter runs, so SelectChapter sees no change and sends no limit
// command back to the parent.
void QuestionPanel::SetLimitToTest(bool on)
{
    if (on == m_testOnly)
        return;
    m_testOnly = on;
    // A counted copy: SelectChapter replaces m_list and m_current, and this keeps the question
    // alive for GoToQuestion to find again.
    const QuestionRef current = m_current;
    // Frozen so the list's first question, shown for a moment by the rebuild, never reaches the
    // screen.
    Freeze();
    if (on) {
        m_savedChapterChoice = m_chapterChoice->GetSelection();
        SelectChapter(kChoiceTestOnly);
        GoToQuestion(current.get());
    } else {
        int choice = kChoiceAllChapters;
        QuestionDatabase* database = BrowserDatabase();
        // Leaving test-only mode after a chapter filter selects the chapter that holds the current
        // question, not the saved choice itself; e.g. a chapter at position 3 gives choice 4.
        // Otherwise All Chapters.
        if (m_savedChapterChoice != kChoiceAllChapters && current && database != nullptr) {
            const wxString key = database->ChapterKeyOf(current.get());
            if (!key.empty())
                choice = database->GetChapters().at(key)->GetPosition() + 1;
        }
        SelectChapter(choice);
        GoToQuestion(current.get());
    }
    Thaw();
}

void QuestionPanel::RefreshQuestionList()
{
    // A counted copy, for the same reason as in SetLimitToTest: rebuilding the list may drop the
    // last other reference.
    const QuestionRef current = m_current;
    Freeze();
    SelectChapter(m_chapterChoice->GetSelection());
    GoToQuestion(current.get());
    Thaw();
}

// Each button and box is enabled here, whatever RefreshDatabase set before.
void QuestionPanel::SetQuestionList(const std::vector<Question*>& list)
{
    m_slider->Enable();
    m_previousButton->Enable();
    m_nextButton->Enable();
    m_positionBox->Enable();
    m_goToButton->Enable();
    // Each raw pointer becomes a counted reference, so the browser holds every listed question.
    m_list.assign(list.begin(), list.end());
    const int count = static_cast<int>(m_list.size());
    // The slider needs a minimum no greater than its maximum: an empty list gets the range 1 to 1,
    // while the position box reads "0".
    m_slider->SetRange(1, std::max(1, count));
    m_slider->SetValue(1);
    m_totalLabel->SetLabel(wxString::Format("%i", count));
    m_positionBox->ChangeValue(count > 0 ? "1" : "0");
    if (count > 0) {
        ShowEntry(0);
        return;
    }
    // With nothing to show, the display and the current question are both cleared before the
    // details are brought up to date.
    m_display->SetQuestion(nullptr);
    m_current.reset();
    UpdateDetails();
}

void QuestionPanel::ShowEntryQuietly(int index)
{
    // The current question is set before UpdateDetails, which reads it; index must be within
    // m_list.
    m_display->SetQuestion(m_list[index].get());
    m_current = m_list[index];
    UpdateDetails();
}

void QuestionPanel::ShowEntry(int index)
{
    // The slider and the position box count from 1, the list from 0.
    m_slider->SetValue(index + 1);
    m_positionBox->ChangeValue(wxString::Format("%i", index + 1));
    ShowEntryQuietly(index);
}

void QuestionPanel::GoToQuestion(Question* question)
{
    // Held across SelectChapter, which rebuilds m_list and may release the list's reference to it.
    const QuestionRef wanted = question; // the list rebuild must not let it go
    Freeze();
    // In test-only mode the list is left as it is; otherwise it is rebuilt from the chapter
    // choice, which shows the list's first question.
    if (!m_testOnly)
        SelectChapter(m_chapterChoice->GetSelection());
    for (size_t i = 0; i < m_list.size(); ++i) {
        // The first match is shown; with no match the question shown before the search stays.
        if (m_list[i] == wanted.get()) {
            ShowEntry(static_cast<int>(i));
            break;
        }
    }
    Thaw();
}

// Called from UpdateDetails only for a question in the test, so the position is the current
// question's index in the test; the shown question is left alone.
void QuestionPanel::RefreshTestList(const std::vector<Question*>& list)
{
    const int position = BrowserTest().IndexOf(m_current.get());
    m_list.assign(list.begin(), list.end());
    const int count = static_cast<int>(m_list.size());
    m_slider->SetRange(1, std::max(1, count));
    m_slider->SetValue(position + 1);
    m_totalLabel->SetLabel(wxString::Format("%i", count));
    m_positionBox->ChangeValue(wxString::Format("%i", position + 1));
}

// Recomputes the current question's marks before the box shows them.
void QuestionPanel::RefreshMarks()
{
    if (!m_current)
        return;
    m_current->UpdateMarks();
    m_marksControl->SetValue(wxString::Format("%i", m_current->GetMarks()));
}

// Without an application state the display keeps its zoom.
void QuestionPanel::ApplyZoom()
{
    if (const AppState* state = GetAppState())
        m_display->SetZoom(state->zoom);
}

// The input panel is detached only for a question with more than one variation that isn't on
// variation 1.
void QuestionPanel::ReleaseVariationPanel()
{
    if (m_current && m_current->GetVariationCount() > 1 && m_current->GetVariationIndex() != 1)
        m_dynamicPanel->DetachInputPanel();
}

// Only the items found in the frame's menu bar or toolbar are touched; with no frame at the top,
// nothing is.
void QuestionPanel::EnableCommand(int id, bool enable)
{
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (frame == nullptr)
        return;
    if (wxMenuBar* bar = frame->GetMenuBar(); bar != nullptr && bar->FindItem(id) != nullptr)
        bar->Enable(id, enable);
    if (wxToolBar* tools = frame->GetToolBar(); tools != nullptr && tools->FindById(id) != nullptr)
        tools->EnableTool(id, enable);
}

// Writes the test's question count to field 1 and its marks to field 2, so a bar with fewer than 3
// fields is left alone.
void QuestionPanel::SetStatusTotals()
{
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    wxStatusBar* status = frame != nullptr ? frame->GetStatusBar() : nullptr;
    if (status == nullptr || status->GetFieldsCount() < 3)
        return;
    TestDocument& test = BrowserTest();
    status->SetStatusText(wxString::Format("Total questions: %d", static_cast<int>(test.GetQuestions().size())), 1);
    status->SetStatusText(wxString::Format("Total marks: %d", test.GetTotalMarks()), 2);
}

void QuestionPanel::UpdateDetails()
{
    // The variation panel is brought up to date first, whatever question is current.
    m_dynamicPanel->UpdateVariation();
    Question* q = m_current.get();
    if (q != nullptr) {
        RefreshMarks();
        m_codesLabel->SetLabel(q->GetCode());
        if (auto* dynamic = dynamic_cast<DynamicQuestion*>(q)) {
            m_rightSizer->Show(m_dynamicPanel, true);
            const int width = m_dynamicPanel->GetSizer() != nullptr ? m_dynamicPanel->GetSizer()->GetSize().GetWidth()
                                                                    : 0;
            // The right pane's minimum grows to the width the dynamic panel's sizer has, so the
            // version panel isn't cut off.
            m_splitter->SetMinimumPaneSize(std::max(m_rightPane->GetMinSize().GetWidth(), width));
            m_splitter->OnDoubleClickSash(0, 0);
            // The generate command changes only for a question with an engine question; otherwise
            // it keeps the state it had.
            if (dynamic->HasEngineQuestion())
                EnableCommand(ID_GENERATE_QUESTION, !dynamic->GetEngineQuestion()->isStatic());
        } else {
            m_rightSizer->Show(m_dynamicPanel, false);
        }
    } else {
        m_rightSizer->Show(m_dynamicPanel, false);
        m_codesLabel->SetLabel(wxString());
    }
    // The dynamic panel may have been shown or hidden just above, so the pane's best size is
    // measured again before its layout.
    m_rightPane->InvalidateBestSize();
    m_rightPane->Layout();

    TestDocument& test = BrowserTest();
    const bool inTest = test.Contains(q);
    m_marksControl->Enable(inTest);
    m_numberControl->Enable(inTest);
    m_suggestedMarksButton->Enable(inTest);
    QuestionDatabase* database = BrowserDatabase();
    // Inserting is offered only for a question outside the test while the database has at least
    // one question; moving and removing are offered only for a question in the test.
    const bool canInsert = !inTest && database != nullptr && database->CountQuestions() >= 1;
    for (int id : {ID_INSERT_QUESTION, ID_INSERT_AT_BEGINNING, ID_INSERT_AT})
        EnableCommand(id, inTest ? false : canInsert);
    for (int id : {ID_SHIFT_UP, ID_SHIFT_DOWN, ID_SHIFT_TO, ID_REMOVE_QUESTION})
        EnableCommand(id, inTest);
    m_includeBox->SetValue(inTest);
    if (inTest) {
        if (m_testOnly)
            RefreshTestList(test.GetQuestions());
        // Events are switched off while the range is set, so a spin event raised by narrowing the
        // range, which may clamp the value, is not taken by OnNumber as a move.
        m_numberEvents = false;
        m_numberControl->SetRange(1, std::max(1, static_cast<int>(test.GetQuestions().size())));
        m_numberEvents = true;
        // The box shows the question's place in the test, counted from 1.
        m_numberControl->SetValue(wxString::Format("%i", test.IndexOf(q) + 1));
    } else if (m_testOnly && q != nullptr) {
        SetQuestionList(test.GetQuestions()); // the question has just left the test
        return;
    }
    // The status-bar totals come last, after every change to the test above has been made.
    SetStatusTotals();
    Refresh();
}

} // namespace Quizmint
