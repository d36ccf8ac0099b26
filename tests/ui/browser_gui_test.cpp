// The question browser on the sample database: the typed position, the chapter filter
// and test-only mode, editing the test with the status-bar totals, the slider.
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/go_to_text.h"
#include "quizmint/ui/key_filter.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"
#include "gtk_complaints.h"
#include "app/testdoc_fixtures.h"
#include "ui_fixtures.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace Quizmint;

namespace {

// Returns the current question's uid as UTF-8, or "(none)" when the browser shows no question, as
// in test-only mode with an empty test, so the checks compare plain strings.
std::string current_uid(QuestionPanel& browser)
{
    Question* q = browser.GetCurrentQuestion();
    return q != nullptr ? std::string(q->GetUid().utf8_str()) : std::string("(none)");
}

// Reads the uids of the test's questions in their order in the test, so a check compares the whole
// order at once.
std::vector<std::string> test_uids()
{
    std::vector<std::string> out;
    for (Question* q : GetAppState()->GetTest().GetQuestions())
        out.push_back(std::string(q->GetUid().utf8_str()));
    return out;
}

class BrowserTest : public uitest::MainWindowTest {
protected:
    // ChangeValue sets the text without sending a text event. The button event with ID_GO_TO then
    // goes through the browser's own handler, as pressing Go does.
    void GoTo(const std::string& text)
    {
        Browser().GetPositionBox()->ChangeValue(wxString::FromUTF8(text));
        wxCommandEvent go(wxEVT_BUTTON, ID_GO_TO);
        Browser().GetEventHandler()->ProcessEvent(go);
    }
    // The chapter choice's selected string, such as "All Chapters" or "2. Fractions".
    std::string Chapter() { return std::string(Browser().GetChapterChoice()->GetStringSelection().utf8_str()); }
};

} // namespace

// A plain number, with optional leading blanks or a sign, is a Position. Two numbers joined by one
// hyphen are a ChapterQuestion with a as the chapter and b as the question. Trailing blanks,
// letters, a third part and a number too large to hold all give None.
TEST(GoToText, ReadsPositionsAndChapterQuestions)
{
    struct Case {
        const char* text;
        GoToRequest::Kind kind;
        long a, b;
    };
    const Case cases[] = {
        {"3", GoToRequest::Position, 3, 0},
        {" 3", GoToRequest::Position, 3, 0},
        {"+3", GoToRequest::Position, 3, 0},
        {"3 ", GoToRequest::None, 0, 0},
        {"3a", GoToRequest::None, 0, 0},
        {"-2", GoToRequest::Position, -2, 0},
        {"2-3", GoToRequest::ChapterQuestion, 2, 3},
        {"2- 3", GoToRequest::ChapterQuestion, 2, 3},
        {"2-", GoToRequest::None, 0, 0}, // an empty part after the last hyphen does not count
        {"2-3-4", GoToRequest::None, 0, 0},
        {"-2-3", GoToRequest::None, 0, 0}, // the empty part before counts: three parts
        {"a-3", GoToRequest::None, 0, 0},
        {"", GoToRequest::None, 0, 0},
        {"99999999999999999999", GoToRequest::None, 0, 0},
    };
    // Only the fields of the kind that was parsed are compared; the others are left unchecked.
    for (const Case& c : cases) {
        const GoToRequest r = ParseGoTo(c.text);
        EXPECT_EQ(r.kind, c.kind) << c.text;
        if (r.kind == GoToRequest::Position) {
            EXPECT_EQ(r.position, c.a) << c.text;
        }
        if (r.kind == GoToRequest::ChapterQuestion) {
            EXPECT_EQ(r.chapter, c.a) << c.text;
            EXPECT_EQ(r.question, c.b) << c.text;
        }
    }
}

// The sample database has 15 questions and opens on lin-1 with an empty test. Entry 0 of the
// chapter choice is the test-only entry, and the chapters start at entry 2.
TEST_F(BrowserTest, OpensOnAllChaptersWithTheFirstQuestion)
{
    EXPECT_EQ(Browser().GetDatabaseLabel()->GetLabel(), "Quizmint Sample Questions v1.0.0");
    EXPECT_EQ(Chapter(), "All Chapters");
    EXPECT_EQ(Browser().GetTotalLabel()->GetLabel(), "15");
    EXPECT_EQ(Browser().GetPositionBox()->GetValue(), "1");
    EXPECT_EQ(current_uid(Browser()), "lin-1");
    EXPECT_EQ(Browser().GetChapterChoice()->GetString(0), "<Questions In Test>");
    EXPECT_EQ(Browser().GetChapterChoice()->GetString(2), "1. Linear equations");
    EXPECT_TRUE(Browser().GetCodesLabel()->IsShown());
    EXPECT_EQ(Browser().GetCodesLabel()->GetLabel(), "LIN1");
    EXPECT_EQ(Status(1), "Total questions: 0");
    EXPECT_EQ(frame->GetIcons().GetIconCount(), 1u) << "the icon drawn at build time";
}

// The rejected cases expect lin-1 even after "3-1" moved to are-1. So selecting All Chapters
// before each case shows lin-1, and each case starts from the same place.
TEST_F(BrowserTest, TypedPositionsAndChapterQuestions)
{
    struct Case {
        const char* text;
        const char* uid;     // current afterwards
        const char* chapter; // chapter choice afterwards
    };
    const Case cases[] = {
        {" 3", "fra-1", "All Chapters"},
        {"2-2", "fra-2", "2. Fractions"},
        {"3-1", "are-1", "3. Areas"},
        // Nothing happens for these: the first question stays.
        {"2-", "lin-1", "All Chapters"},
        {"2-3-4", "lin-1", "All Chapters"},
        {"0", "lin-1", "All Chapters"},
        {"99", "lin-1", "All Chapters"},
        {"2-3", "lin-1", "All Chapters"}, // chapter 2 has two questions
        {"5-1", "lin-1", "All Chapters"}, // the empty custom chapter
        {"6-1", "lin-1", "All Chapters"}, // past the custom chapter's number
    };
    for (const Case& c : cases) {
        Browser().SelectChapter(QuestionPanel::kChoiceAllChapters);
        GoTo(c.text);
        EXPECT_EQ(current_uid(Browser()), c.uid) << c.text;
        EXPECT_EQ(Chapter(), c.chapter) << c.text;
        // The box keeps the typed text whether or not the go-to moved, so the text is not
        // rewritten to the position reached.
        EXPECT_EQ(Browser().GetPositionBox()->GetValue(), c.text) << "the typed text stays";
    }
}

// The totals show the marks: lin-1 counts 2, and adding lin-2 brings them to 5, so lin-2 counts 3.
TEST_F(BrowserTest, EditingTheTestKeepsDetailsAndTotals)
{
    Command(ID_INSERT_QUESTION); // lin-1 (2 marks)
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-1"}));
    EXPECT_TRUE(Browser().GetIncludeBox()->GetValue());
    EXPECT_EQ(Status(1), "Total questions: 1");
    EXPECT_EQ(Status(2), "Total marks: 2");

    Command(ID_NEXT_QUESTION);
    EXPECT_EQ(current_uid(Browser()), "lin-2");
    EXPECT_FALSE(Browser().GetIncludeBox()->GetValue());
    Command(ID_INSERT_AT_BEGINNING);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "lin-1"}));
    EXPECT_EQ(Status(2), "Total marks: 5");

    // The dialog script answers number dialogs from its numbers list in turn. An empty list leaves
    // the dialog cancelled.
    uitest::DialogScript dialogs;
    Command(ID_NEXT_QUESTION); // fra-1
    dialogs.numbers = {2};
    Command(ID_INSERT_AT);
    EXPECT_TRUE(dialogs.saw("Insert Question At"));
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "fra-1", "lin-1"}));
    // The number control shows the current question's place in the test: fra-1 went in at place 2.
    EXPECT_EQ(Browser().GetNumberControl()->GetValue(), 2);

    // Shift To 3 moves fra-1 from place 2 to the end. Shift Up then brings it back to place 2.
    dialogs.numbers = {3};
    Command(ID_SHIFT_TO);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "lin-1", "fra-1"}));
    dialogs.numbers = {}; // cancelled: nothing changes
    Command(ID_SHIFT_TO);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "lin-1", "fra-1"}));

    Command(ID_SHIFT_UP);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "fra-1", "lin-1"}));

    // Removing fra-1 brings the marks back to 5, the sum for lin-2 and lin-1.
    Command(ID_REMOVE_QUESTION);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "lin-1"}));
    EXPECT_FALSE(Browser().GetIncludeBox()->GetValue());
    EXPECT_EQ(Status(1), "Total questions: 2");
    EXPECT_EQ(Status(2), "Total marks: 5");
    EXPECT_TRUE(State().GetTest().IsModified());
}

// Each pass inserts the current question and moves on, so the test holds lin-1, lin-2 and fra-1.
// Insert At Beginning on a question already in the test takes it out of the test.
TEST_F(BrowserTest, InsertAtBeginningTakesAQuestionOfTheTestOut)
{
    for (int i = 0; i < 3; ++i) {
        Command(ID_INSERT_QUESTION);
        Command(ID_NEXT_QUESTION);
    }
    GoTo("2"); // lin-2, second in the test
    // Clearing the flag first lets the later IsModified check show that this removal set it.
    State().GetTest().SetModified(false);
    Command(ID_INSERT_AT_BEGINNING);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-1", "fra-1"}));
    EXPECT_EQ(current_uid(Browser()), "lin-2") << "the browser stays on the question";
    EXPECT_FALSE(Browser().GetIncludeBox()->GetValue());
    EXPECT_EQ(Status(1), "Total questions: 2");
    EXPECT_TRUE(State().GetTest().IsModified());
    Command(ID_INSERT_AT_BEGINNING); // out of the test: in at the front
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "lin-1", "fra-1"}));

    // In test-only mode the browser moves on to the question now in its place.
    Browser().SelectChapter(QuestionPanel::kChoiceTestOnly);
    // The next question in the test after lin-2 is lin-1. Taking lin-1 out leaves fra-1 in its
    // place, and the total falls to 2.
    Command(ID_NEXT_QUESTION);
    ASSERT_EQ(current_uid(Browser()), "lin-1");
    Command(ID_INSERT_AT_BEGINNING);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "fra-1"}));
    EXPECT_EQ(current_uid(Browser()), "fra-1");
    EXPECT_EQ(Browser().GetTotalLabel()->GetLabel(), "2");
}

// A test may hold a question without marks (a catalogue's, or a saved test's marks that
// are no number): the marks box shows 0 as the total counts it.
TEST_F(BrowserTest, MarksBoxShowsNoMarksAsTheTotalCountsThem)
{
    // The marks are changed on the test's question directly, with no event, so UpdateDetails is
    // called by hand to refresh the marks box.
    Command(ID_INSERT_QUESTION); // lin-1 (2 marks)
    State().GetTest().GetQuestions()[0]->SetMarks(0);
    Browser().UpdateDetails();
    EXPECT_EQ(Browser().GetMarksControl()->GetValue(), 0);
    EXPECT_EQ(State().GetTest().GetTotalMarks(), 0);
}

// The test holds lin-1, lin-2 and fra-1, and lin-1 is current. Setting the range again must not
// reorder the test. A spin event with position 3 then moves lin-1 from place 1 to place 3.
TEST_F(BrowserTest, NumberRangeUpdateMovesNothingButANewNumberDoes)
{
    for (int i = 0; i < 3; ++i) {
        Command(ID_INSERT_QUESTION);
        Command(ID_NEXT_QUESTION);
    }
    GoTo("1");
    ASSERT_EQ(current_uid(Browser()), "lin-1");
    Browser().UpdateDetails(); // sets the range 1..3 again
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-1", "lin-2", "fra-1"}));
    EXPECT_EQ(Browser().GetNumberControl()->GetMax(), 3);
    Browser().GetNumberControl()->SetValue(3);
    wxSpinEvent changed(wxEVT_SPINCTRL, ID_QUESTION_NUMBER);
    changed.SetPosition(3);
    Browser().GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2", "fra-1", "lin-1"}));
}

// The number box is made for tests of up to 99 questions; a test of a thousand widens it
// by two digits, and showing a question of that test leaves the toolkit nothing to
// complain of.
TEST_F(BrowserTest, TheNumberBoxOfAThousandQuestionsFitsItsRoom)
{
    // Only lin-1 goes in through the command, so the panel shows a question of the test. The other
    // 999 questions are added straight to the test.
    Command(ID_INSERT_QUESTION); // lin-1
    Flush();
    for (int i = 2; i <= 1000; ++i)
        State().GetTest().AddQuestion(new tdtest::FakeQuestion("q" + std::to_string(i), {}), -1, false);
    // Toolkit messages are gathered while this object lives. UpdateDetails runs inside that span,
    // so the widening of the number box, and any complaint it raises, is caught. Flush then lets
    // the layout run.
    const qmtest::GtkComplaints complaints;
    ASSERT_TRUE(complaints.catching());
    Browser().UpdateDetails();
    Flush(200);
    EXPECT_EQ(Browser().GetNumberControl()->GetMax(), 1000);
    EXPECT_TRUE(complaints.messages().empty()) << complaints.text();
}

TEST_F(BrowserTest, TestOnlyModeFollowsRemovalsAndReturnsWhereItCameFrom)
{
    for (int i = 0; i < 3; ++i) {
        Command(ID_INSERT_QUESTION);
        Command(ID_NEXT_QUESTION);
    }
    // Test-only mode counts only the test's three questions, and the menu's check item is set to
    // match.
    Browser().SelectChapter(QuestionPanel::kChoiceTestOnly);
    EXPECT_TRUE(Browser().IsTestOnly());
    EXPECT_TRUE(frame->IsLimitedToSelected()) << "the menu's check mark follows";
    EXPECT_EQ(Browser().GetTotalLabel()->GetLabel(), "3");
    Command(ID_NEXT_QUESTION);
    ASSERT_EQ(current_uid(Browser()), "lin-2");
    // Removing lin-2, second in the test, moves the browser to fra-1, now second. Emptying the
    // test leaves no question, a position of 0 and the include box cleared.
    Command(ID_REMOVE_QUESTION);
    EXPECT_EQ(current_uid(Browser()), "fra-1") << "the question now second";
    EXPECT_EQ(Browser().GetTotalLabel()->GetLabel(), "2");
    Command(ID_REMOVE_QUESTION);
    Command(ID_REMOVE_QUESTION);
    EXPECT_EQ(current_uid(Browser()), "(none)");
    EXPECT_EQ(Browser().GetTotalLabel()->GetLabel(), "0");
    EXPECT_EQ(Browser().GetPositionBox()->GetValue(), "0");
    EXPECT_FALSE(Browser().GetIncludeBox()->GetValue());

    // Entered from a chapter, leaving returns to the current question's chapter.
    Browser().SelectChapter(3); // "2. Fractions"
    // Inserts the current question, fra-1 per the checks below, then toggles test-only mode on and
    // back off. Leaving it returns to the chapter it was entered from.
    Command(ID_INSERT_QUESTION);
    Command(ID_LIMIT_TO_SELECTED);
    EXPECT_TRUE(Browser().IsTestOnly());
    EXPECT_EQ(current_uid(Browser()), "fra-1");
    Command(ID_LIMIT_TO_SELECTED);
    EXPECT_FALSE(Browser().IsTestOnly());
    EXPECT_EQ(Chapter(), "2. Fractions");
    // Entered from "All Chapters", leaving returns there.
    Browser().SelectChapter(QuestionPanel::kChoiceAllChapters);
    // Toggled on and off from All Chapters, the browser returns there and the menu's check is
    // cleared.
    Command(ID_LIMIT_TO_SELECTED);
    Command(ID_LIMIT_TO_SELECTED);
    EXPECT_EQ(Chapter(), "All Chapters");
    EXPECT_FALSE(frame->IsLimitedToSelected());
}

TEST_F(BrowserTest, EmptyTestListStillAllowsInserting)
{
    // With an empty test the marks box is disabled and Remove is unavailable. Insert stays enabled
    // so the test can still be filled.
    Browser().SelectChapter(QuestionPanel::kChoiceTestOnly);
    EXPECT_EQ(Browser().GetTotalLabel()->GetLabel(), "0");
    EXPECT_EQ(current_uid(Browser()), "(none)");
    EXPECT_FALSE(Browser().GetMarksControl()->IsEnabled());
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_INSERT_QUESTION));
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_REMOVE_QUESTION));
}

TEST_F(BrowserTest, SliderDragShowsTheQuestionOnlyAfterAPause)
{
    // A thumb-track event updates the position box at once. The shown question still stays lin-1
    // after 100 ms, and is fra-2, the fourth question, once the drag has paused longer.
    Browser().GetSlider()->SetValue(4);
    wxScrollEvent drag(wxEVT_SCROLL_THUMBTRACK, ID_QUESTION_SLIDER, 4);
    Browser().GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(Browser().GetPositionBox()->GetValue(), "4");
    Flush(100);
    EXPECT_EQ(current_uid(Browser()), "lin-1");
    Flush(300);
    EXPECT_EQ(current_uid(Browser()), "fra-2");
}

TEST_F(BrowserTest, NextAndPreviousInTestSkipQuestionsOutsideIt)
{
    // Only positions 2 (lin-2) and 5 (are-1) are in the test. Next In Test from lin-1 skips the
    // questions outside it. At are-1, the last one in the test, Next In Test stays put, and
    // Previous In Test returns to lin-2.
    GoTo("2");
    Command(ID_INSERT_QUESTION); // lin-2
    GoTo("5");
    Command(ID_INSERT_QUESTION); // are-1
    GoTo("1");
    Command(ID_NEXT_IN_TEST);
    EXPECT_EQ(current_uid(Browser()), "lin-2");
    Command(ID_NEXT_IN_TEST);
    EXPECT_EQ(current_uid(Browser()), "are-1");
    Command(ID_NEXT_IN_TEST);
    EXPECT_EQ(current_uid(Browser()), "are-1");
    Command(ID_PREVIOUS_IN_TEST);
    EXPECT_EQ(current_uid(Browser()), "lin-2");
}

namespace {

// The program's key filter as the application object runs it.
struct InstalledKeyFilter : wxEventFilter {
    // The filter sees every event of the application from its construction until its destruction.
    // Removing it in the destructor keeps it out of later tests.
    InstalledKeyFilter() { wxEvtHandler::AddFilter(this); }
    ~InstalledKeyFilter() override { wxEvtHandler::RemoveFilter(this); }
    // MainKeyFilter returning 1 marks the event as handled. Any other result lets the event go on
    // to its usual handlers.
    int FilterEvent(wxEvent& event) override { return MainKeyFilter(event) == 1 ? Event_Processed : Event_Skip; }
};

} // namespace

// Real input reaches the frame only when it is raised under the pointer and holds the focus.
// PageDown is handled by the Navigation menu's accelerator, and Insert by the key filter.
TEST_F(BrowserTest, RealKeysAndClicks)
{
    InstalledKeyFilter filter;
    wxUIActionSimulator sim;
    const wxRect area = frame->GetScreenRect();
    sim.MouseMove(area.x + area.width / 2, area.y + area.height / 2);
    Flush(100);
    frame->Raise();
    frame->FindWindow("next")->SetFocus();
    Flush(100);
    sim.Char(WXK_PAGEDOWN); // the Navigation menu's accelerator
    Flush(200);
    EXPECT_EQ(current_uid(Browser()), "lin-2");
    sim.Char(WXK_INSERT); // the key filter's Insert Question
    Flush(200);
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2"}));

    // Typed into the position box, Delete and Insert edit the text, and Enter goes there.
    wxTextCtrl* box = Browser().GetPositionBox();
    // With the text selected in the position box, Delete clears the text and does not remove the
    // question. Enter on "3-1" then goes to chapter 3's first question.
    const wxRect boxArea = box->GetScreenRect();
    sim.MouseMove(boxArea.x + boxArea.width / 2, boxArea.y + boxArea.height / 2);
    sim.MouseDblClick();
    Flush(100);
    box->SetFocus();
    box->SelectAll();
    Flush(100);
    sim.Char(WXK_DELETE);
    sim.Text("3-1");
    Flush(100);
    EXPECT_EQ(box->GetValue(), "3-1");
    EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-2"})) << "Delete in a text entry removes nothing";
    sim.Char(WXK_RETURN);
    Flush(200);
    EXPECT_EQ(current_uid(Browser()), "are-1");
    EXPECT_EQ(Chapter(), "3. Areas");
}

// Each target gets the focus in turn, starting from lin-1. PgDn and PgUp move to the next and the
// previous question. With Ctrl they move within the test (lin-1 and are-1), whatever the focused
// control would do with those keys.
TEST_F(BrowserTest, NavigationKeysWorkWhereverTheFocusIs)
{
    GoTo("1");
    Command(ID_INSERT_QUESTION); // lin-1
    GoTo("5");
    Command(ID_INSERT_QUESTION); // are-1
    wxUIActionSimulator sim;
    const wxRect area = frame->GetScreenRect();
    sim.MouseMove(area.x + area.width / 2, area.y + area.height / 2);
    frame->Raise();
    Flush(100);
    // The question picture and the slider scroll with these keys, the spin control counts
    // with them: the menu's accelerators come first all the same.
    wxWindow* const targets[] = {Browser().GetQuestionDisplay(), Browser().GetSlider(), Browser().GetMarksControl(),
                                 frame->FindWindow("next")};
    struct Step {
        int key, modifiers;
        const char* uid;
    };
    const Step steps[] = {
        {WXK_PAGEDOWN, wxMOD_NONE, "lin-2"},
        {WXK_PAGEUP, wxMOD_NONE, "lin-1"},
        {WXK_PAGEDOWN, wxMOD_CONTROL, "are-1"},
        {WXK_PAGEUP, wxMOD_CONTROL, "lin-1"},
    };
    for (wxWindow* target : targets) {
        const std::string name = wxString(target->GetClassInfo()->GetClassName()).utf8_string();
        GoTo("1");
        target->SetFocus();
        Flush(100);
        // A compound control may hand the focus to a child window, so a focused descendant counts
        // as the target taking the focus.
        if (wxWindow::FindFocus() != target && !target->IsDescendant(wxWindow::FindFocus()))
            ADD_FAILURE() << name << " takes no focus";
        for (const Step& step : steps) {
            sim.Char(step.key, step.modifiers);
            Flush(150);
            EXPECT_EQ(current_uid(Browser()), step.uid) << name << " key " << step.key << "+" << step.modifiers;
        }
        // The slider ends on 1, matching lin-1. The test is unchanged, so the keys neither moved
        // the slider by themselves nor edited the test.
        EXPECT_EQ(Browser().GetSlider()->GetValue(), 1) << name;
        EXPECT_EQ(test_uids(), (std::vector<std::string>{"lin-1", "are-1"})) << name;
    }
}

namespace {

// The first check box of a window's children, at any depth.
wxCheckBox* first_check_box(wxWindow* window)
{
    // The search is depth first, in the order of the children, and it passes over disabled check
    // boxes. The result is nullptr when no enabled check box is found.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* box = dynamic_cast<wxCheckBox*>(child); box != nullptr && box->IsEnabled())
            return box;
        if (wxCheckBox* inner = first_check_box(child))
            return inner;
    }
    return nullptr;
}

} // namespace

// On a netbook's screen the inputs of the sample's powers question (POW) scroll: PgDn and
// PgUp with the focus in one of them go to the next and the previous question, as
// Navigation's commands, rather than scroll the inputs.
TEST_F(BrowserTest, PageKeysNavigateFromTheInputsOfAPanelThatScrolls)
{
    // A 1024×600 frame makes the inputs of question 8, gen-powers, overflow their scrolled area.
    // The next question is gen-evaluate and the previous one is gen-money.
    frame->SetSize(wxSize(1024, 600));
    wxUIActionSimulator sim;
    const wxRect area = frame->GetScreenRect();
    sim.MouseMove(area.x + area.width / 2, area.y + area.height / 2);
    frame->Raise();
    Flush(100);
    struct Step {
        int key;
        const char* uid;
    };
    const Step steps[] = {{WXK_PAGEDOWN, "gen-evaluate"}, {WXK_PAGEUP, "gen-money"}};
    for (const Step& step : steps) {
        GoTo("8");
        Flush(150);
        ASSERT_EQ(current_uid(Browser()), "gen-powers");
        wxWindow* inputs = Browser().GetDynamicPanel()->GetInputPanel();
        ASSERT_NE(inputs, nullptr);
        // The inputs' parent must be a scrolled window whose virtual height exceeds its client
        // height. Otherwise the keys would have nothing to scroll, and the test would prove
        // nothing.
        auto* area = dynamic_cast<wxScrolledWindow*>(inputs->GetParent());
        ASSERT_NE(area, nullptr);
        EXPECT_GT(area->GetVirtualSize().y, area->GetClientSize().y) << "the inputs do not scroll";
        wxCheckBox* box = first_check_box(inputs);
        ASSERT_NE(box, nullptr);
        box->SetFocus();
        Flush(100);
        // The focus is confirmed on the check box before the key is sent, so the key starts from
        // inside the scrolling inputs.
        ASSERT_EQ(wxWindow::FindFocus(), box);
        sim.Char(step.key);
        Flush(200);
        EXPECT_EQ(current_uid(Browser()), step.uid) << "key " << step.key;
    }
}
