// The preview driven with the real mouse and keyboard on an X display: moving a question
// by dragging, a drop outside the text columns, re-spacing by its bottom edge, the marks
// editor, Delete and Escape. A screenshot of the drag is kept in the build folder.
#include "preview_fixtures.h"

#include "test_environment.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/database/chapter.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/preview/mark_text_ctrl.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/preview/preview_panel.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace Quizmint;

namespace {

// Pumps pending events for about ms milliseconds, sleeping 5 ms between passes, so simulated input
// and display replies are handled before a check; Yield(true) yields only if needed, so a call
// made while already yielding does not fail.
void yield_for(int ms)
{
    wxStopWatch watch;
    while (watch.Time() < ms) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Each test gets a fresh state, the three-question database, a test holding all three, a shown
// main frame and a preview opened from it; TearDown undoes this in reverse.
class PreviewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Restored at the end of TearDown, so a change of working directory during a test does not
        // reach the next one.
        m_saved = fs::current_path();
        const fs::path dir = qmtest::make_temp_dir("preview");
        const fs::path database = pvtest::write_sample_database(dir);
        state = new AppState((qmtest::binary_dir() / "data").string(), [](const wxString&) {});
        state->LoadImages();
        SetAppState(state);
        // A failed ASSERT in SetUp ends SetUp but TearDown still runs, which is why TearDown
        // checks every pointer.
        ASSERT_TRUE(state->OpenDatabase(wxString::FromUTF8(database.string())));
        test = &state->GetTest();
        // Every question is appended with index -1, and its space is set to 10 mm to give the
        // positions quoted above the first test.
        for (auto& [key, chapter] : state->GetDatabase()->GetChapters())
            for (Question* question : chapter->GetQuestions()) {
                test->AddQuestion(question, -1, true);
                question->SetSpace(10);
            }
        ASSERT_EQ(test->GetQuestions().size(), 3u);
        // A copy of the starting order: order() reports positions against it.
        original = test->GetQuestions();
        // Cleared so that a later IsModified() can only come from the preview's edits.
        test->SetModified(false);
        // The main frame is shown and given time first, because the preview takes its place; the
        // first test expects it hidden.
        main = new wxFrame(nullptr, wxID_ANY, "main window", wxPoint(0, 0), wxSize(900, 980));
        main->Show();
        yield_for(200);
        // Returns null when no preview opens, as the empty-test case checks; the ASSERT stops the
        // test there.
        preview = ShowPreview(main, false);
        ASSERT_NE(preview, nullptr);
        // A fixed frame at the screen origin keeps the page-to-screen mapping the same for every
        // test.
        preview->SetSize(wxRect(0, 0, 900, 980));
        yield_for(400);
        panel = preview->GetPanel();
        // The drag, resize and marks tests use tool 1; tool 0 is the zoom tool tried later.
        preview->SetTool(1);
        // Keyboard tests need the panel to receive Delete, Escape and typed text.
        panel->SetFocus();
        yield_for(100);
    }
    void TearDown() override
    {
        // preview is a weak reference, so it is already null when a test closed the preview with
        // Escape or CloseOpenPreviews, and it is not destroyed twice.
        if (preview)
            preview->Destroy();
        if (main)
            main->Destroy();
        // Lets the pending destruction of both frames run before the state they use is deleted.
        yield_for(50);
        if (state != nullptr) {
            state->GetTest().ClearQuestions();
            // Clears the global state pointer before the object it points to is deleted.
            SetAppState(nullptr);
            delete state;
        }
        fs::current_path(m_saved);
    }
    // Screen position of a page point on the current page.
    wxPoint screen(double x, double y) const { return panel->ClientToScreen(panel->PageToScreen(x, y)); }
    // The page point, in millimetres, goes through the panel's page and client mappings to a
    // screen pixel, then 60 ms pass for the motion to be handled.
    void move_to(double x, double y)
    {
        simulator.MouseMove(screen(x, y));
        yield_for(60);
    }
    // A press at one page point, a few moves and a release at another.
    void drag(wxRealPoint from, wxRealPoint to)
    {
        // Four intermediate moves give the panel a real drag: from y 50 to 150 the pointer passes
        // 75, 100, 125 and 150.
        move_to(from.x, from.y);
        simulator.MouseDown();
        yield_for(80);
        for (int i = 1; i <= 4; ++i)
            move_to(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
        simulator.MouseUp();
        yield_for(120);
    }
    // Each current question's 1-based position in original; a question not found there gives
    // original.size() + 1.
    std::vector<int> order() const
    {
        std::vector<int> out;
        for (Question* q : test->GetQuestions())
            out.push_back(int(std::find(original.begin(), original.end(), q) - original.begin()) + 1);
        return out;
    }
    // Polls up to 20 times, 20 ms apart, because focus changes arrive asynchronously from the
    // display.
    bool has_focus(wxWindow* window)
    {
        for (int i = 0; i < 20 && wxWindow::FindFocus() != window; ++i)
            yield_for(20);
        return wxWindow::FindFocus() == window;
    }

    AppState* state = nullptr;
    TestDocument* test = nullptr;
    std::vector<Question*> original;
    wxFrame* main = nullptr;
    // Becomes null by itself once the frame is destroyed.
    wxWeakRef<PreviewFrame> preview;
    PreviewPanel* panel = nullptr;
    // Sends real X pointer and key events, so the window under the screen point receives them.
    wxUIActionSimulator simulator;

private:
    fs::path m_saved;
};

// Questions: 30, 40 and 50 mm high, 10 mm of space each, from 31.4 mm: at 31.4, 74.4, 127.4.

TEST_F(PreviewWindow, DraggingTheThirdOntoTheFirstGivesThreeOneTwo)
{
    // The shown preview has hidden the main window.
    EXPECT_FALSE(main->IsShown());
    // y 140 lies inside the third question (from 127.4 mm), so hovering selects it.
    move_to(100, 140);
    EXPECT_EQ(panel->GetSelectedQuestion(), original[2]);
    simulator.MouseDown();
    yield_for(80);
    // Upward in steps to y 40, inside the first question (from 31.4 mm).
    for (double y : {120.0, 90.0, 60.0, 40.0})
        move_to(100, y);
    EXPECT_TRUE(panel->IsDragging());
    // Keep a picture of the drag: the veiled question, its copy and the red insertion line.
    if (qmtest::run_shell("import -version >/dev/null 2>&1") == 0)
        qmtest::run_program({"import", "-window", "root", (qmtest::binary_dir() / "preview_drag.png").string()});
    simulator.MouseUp();
    yield_for(120);
    // Dropping onto the first question puts the dragged third before it.
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(test->IsModified());
}

TEST_F(PreviewWindow, DropOutsideTheColumnsKeepsTheOrder)
{
    // x 8 lies left of the text column; the drop keeps the order, but the document is still marked
    // modified.
    drag({100, 50}, {8, 150});
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(test->IsModified()); // still counts as edited
    // x 203 lies right of the column, with the same result.
    drag({100, 50}, {203, 150});
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

TEST_F(PreviewWindow, ResizeStopsFiveMillimetresAboveTheBodyBottom)
{
    Question* third = original[2];
    // The drag starts on the third question's bottom edge and goes far below the body.
    const double bottomEdge = test->GetQuestionPosition(third).y + third->GetLayoutHeight(0);
    drag({100, bottomEdge}, {100, 290});
    const double end = test->GetQuestionPosition(third).y + third->GetLayoutHeight(0);
    // The body bottom here is the page height less the bottom margin and 7 mm; the 0.75 mm
    // tolerance covers pixel rounding.
    const double bodyBottom = test->pageHeight - test->bottomMargin - 7;
    EXPECT_NEAR(end, bodyBottom - 5, 0.75);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
    // Upward past its own top: the space stops at 0.
    drag({100, end}, {100, 20});
    EXPECT_DOUBLE_EQ(third->GetSpace(), 0);
}

TEST_F(PreviewWindow, MarksEditorTakesTypedMarks)
{
    Question* first = original[0];
    // 0.2 mm below the end of the question part, and x 180 lies in the right of the column: the
    // spot of the marks label.
    const double labelY = test->GetQuestionPosition(first).y + first->GetPartSize(0, -1).height + 0.2;
    move_to(180, labelY);
    simulator.MouseDown();
    yield_for(60);
    simulator.MouseUp();
    yield_for(150);
    // A weak reference, because the editor may close itself while the test runs.
    wxWeakRef<MarkTextCtrl> editor;
    for (wxWindow* child : panel->GetChildren())
        if (auto* found = dynamic_cast<MarkTextCtrl*>(child))
            editor = found;
    ASSERT_TRUE(editor);
    // The editor opens with the first question's 2 marks.
    EXPECT_EQ(editor->GetValue(), "2");
    if (!has_focus(editor))
        GTEST_SKIP() << "the display gives no keyboard focus";
    // Of "0x15" only "15" should remain: the leading zero and the letter are refused.
    simulator.Text("0x15"); // the zero may not begin the number, letters never pass
    yield_for(150);
    ASSERT_TRUE(editor) << "the editor closed while typing";
    EXPECT_EQ(editor->GetValue(), "15");
    panel->SetFocus(); // the editor loses the focus: the marks are stored
    yield_for(150);
    EXPECT_EQ(first->GetMarks(), 15);
    EXPECT_TRUE(test->IsModified());
    // Storing the marks also removes the editor from the panel.
    for (wxWindow* child : panel->GetChildren())
        EXPECT_EQ(dynamic_cast<MarkTextCtrl*>(child), nullptr);
}

TEST_F(PreviewWindow, DeleteRemovesTheSelectionAndEscapeCloses)
{
    if (!has_focus(panel))
        GTEST_SKIP() << "the display gives no keyboard focus";
    // y 90 lies inside the second question (from 74.4 mm).
    move_to(100, 90);
    ASSERT_EQ(panel->GetSelectedQuestion(), original[1]);
    simulator.Char(WXK_DELETE);
    yield_for(150);
    ASSERT_EQ(test->GetQuestions().size(), 2u);
    EXPECT_EQ(test->GetQuestions()[0], original[0]);
    EXPECT_EQ(test->GetQuestions()[1], original[2]);
    EXPECT_EQ(panel->GetSelectedQuestion(), nullptr);
    // Keeps original in step with the test after the deletion.
    original.erase(original.begin() + 1);

    simulator.Char(WXK_ESCAPE);
    yield_for(200);
    // Escape destroys the preview, which nulls the weak reference, and shows the main window
    // again.
    EXPECT_FALSE(preview) << "the preview is still open";
    EXPECT_TRUE(main->IsShown());
}

} // namespace

namespace {

TEST_F(PreviewWindow, PagesRunOnIntoTheAnswerSheetAndBack)
{
    const int testPages = test->GetTestPageCount();
    const int answerPages = test->GetAnswerPageCount();
    // The three questions fit on one test page, with one answer page after it.
    ASSERT_EQ(testPages, 1);
    ASSERT_EQ(answerPages, 1);
    EXPECT_EQ(preview->GetPageChoice()->GetCount(), unsigned(testPages));
    // Already on page 1, so PreviousPage leaves it there.
    preview->PreviousPage(); // page 1 stays
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    // Page 2 is the answer sheet, and the page choice now lists the answer pages instead.
    preview->NextPage();
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    EXPECT_TRUE(preview->IsAnswerSheetShown());
    EXPECT_EQ(preview->GetPageChoice()->GetCount(), unsigned(answerPages));
    preview->NextPage(); // the last page stays
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    preview->PreviousPage();
    EXPECT_FALSE(preview->IsAnswerSheetShown());
    EXPECT_EQ(preview->GetCurrentPage(), 1);

    // The zoom choice follows the zoom; the zoom tool flips between the two fits.
    preview->SetZoom(1.5);
    EXPECT_EQ(preview->GetZoomChoice()->GetSelection(), 3);
    // 1.25 is no entry of the zoom choice, so the selection stays where 1.5 put it.
    preview->SetZoom(1.25);
    EXPECT_EQ(preview->GetZoomChoice()->GetSelection(), 3);
    // With the zoom tool, a click on a page fitted to its height switches to the width fit; the
    // loop waits up to about a second for it.
    preview->SetTool(0);
    preview->SetZoom(kZoomPageHeight);
    move_to(100, 100);
    simulator.MouseClick();
    for (int i = 0; i < 20 && preview->GetZoom() != kZoomPageWidth; ++i)
        yield_for(50);
    EXPECT_EQ(preview->GetZoom(), kZoomPageWidth);
    // At page-width fit the page is no wider than the client area, so there is no horizontal
    // scrolling.
    EXPECT_LE(panel->GetVirtualSize().x, panel->GetClientSize().x);
}

TEST_F(PreviewWindow, TheMainWindowGoingAwayClosesThePreviewWithoutCallingBack)
{
    bool calledBack = false;
    preview->SetAfterClose([&] { calledBack = true; });
    // Closing because the main window goes away must skip the after-close callback.
    CloseOpenPreviews(main);
    yield_for(50);
    EXPECT_FALSE(preview);
    EXPECT_FALSE(calledBack);
}

// Answers every modal dialog with wxID_OK without showing it, and records the text of each message
// box.
class RecordMessages : public wxModalDialogHook {
public:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> messages;
};

TEST_F(PreviewWindow, AnEmptyTestOpensNoPreview)
{
    // The preview from SetUp is removed first, so only the new ShowPreview call can show a
    // message.
    preview->Destroy();
    yield_for(50);
    test->ClearQuestions();
    RecordMessages hook;
    // Registered only around the call, so the hook outlives no dialog of its own.
    hook.Register();
    EXPECT_EQ(ShowPreview(main, false), nullptr);
    hook.Unregister();
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_EQ(hook.messages[0],
              "There are no questions in this test.\nPlease insert some questions before trying to preview.");
}

} // namespace

namespace {

TEST_F(PreviewWindow, SaveAndTheHeaderDialogAreTheMainWindows)
{
    std::vector<int> reached;
    // Both handlers sit on the main frame, yet the commands are sent to the panel: the preview
    // must pass them on to the main window.
    main->Bind(
        wxEVT_MENU, [&](wxCommandEvent& e) { reached.push_back(e.GetId()); }, wxID_SAVE);
    main->Bind(
        wxEVT_MENU, [&](wxCommandEvent& e) { reached.push_back(e.GetId()); }, ID_TEST_HEADER);
    for (int id : {int(wxID_SAVE), int(ID_TEST_HEADER)}) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(command);
    }
    EXPECT_EQ(reached, (std::vector<int>{wxID_SAVE, ID_TEST_HEADER}));
    // The preview rebuilds its pages after these commands, and the current page stays at 1.
    yield_for(50); // the preview refills its pages afterwards
    EXPECT_EQ(preview->GetCurrentPage(), 1);
}

} // namespace

namespace {

TEST_F(PreviewWindow, TheWheelTurnsAFittedPageOnEveryNotchAfterTheFirst)
{
    // One wheel notch: a rotation equal to the 120 delta, negative for downward.
    auto wheel = [&](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.SetPosition(wxPoint(50, 50));
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
        yield_for(30);
    };
    // SetUp leaves the page fitted to its height.
    ASSERT_EQ(preview->GetZoom(), kZoomPageHeight);
    // The first downward notch keeps page 1, and the next one turns to page 2.
    wheel(-120);
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    wheel(-120);
    EXPECT_EQ(preview->GetCurrentPage(), 2); // the answer page
    wheel(-120);
    EXPECT_EQ(preview->GetCurrentPage(), 2); // the last page stays
    // At the top of page 2 a single upward notch goes straight back to page 1.
    wheel(120);
    EXPECT_EQ(preview->GetCurrentPage(), 1); // at the top: back at once
}

} // namespace
