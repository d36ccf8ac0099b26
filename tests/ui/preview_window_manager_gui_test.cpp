// The preview under a real window manager: it takes the main window's place, and every
// dialog reached from it opens above it with the keyboard, whichever window's command
// opens it; what a dialog confirmed shows in the preview at once; the main window it hid
// shows the inputs of the questions stepped to afterwards.
#include "ui_fixtures.h"
#include "x_windows.h"

#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/header_edit_dialog.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/question_panel.h"

#include "platform/window_capture.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>

using namespace Quizmint;

namespace {

using uitest::wait_until;

// How long the window manager may take to answer. A wait ends as soon as it has answered;
// on a machine loaded many times over an answer has taken seconds.
constexpr int kWindowManagerWaitMs = 10000;

// What a dialog found once on screen: whether it was on top of every window and had the
// keyboard, and its parent. A script may then act in it; without one it is cancelled.
class StackingProbe : public wxModalDialogHook {
public:
    struct Seen {
        std::string title;
        bool onTop = false;
        bool active = false;
        wxWindow* parent = nullptr;
    };
    std::vector<Seen> seen;
    std::function<void(wxDialog&)> script;

    StackingProbe() { Register(); }
    ~StackingProbe() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        dialog->CallAfter([this, dialog] {
            const unsigned long id = uitest::x_window_of(dialog);
            Seen s;
            s.title = std::string(dialog->GetTitle().utf8_str());
            s.parent = dialog->GetParent();
            wait_until(
                [&] {
                    const std::vector<unsigned long> order = uitest::stacking_order();
                    return !order.empty() && order.back() == id && uitest::active_window() == id;
                },
                kWindowManagerWaitMs);
            const std::vector<unsigned long> order = uitest::stacking_order();
            s.onTop = !order.empty() && order.back() == id;
            s.active = uitest::active_window() == id;
            seen.push_back(s);
            if (script)
                script(*dialog);
            else
                dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// How many pixels of the window's picture on the screen are dark (text, frames of boxes).
int dark_pixels_on_screen(wxWindow* window, const std::string& name)
{
    const std::string png = testing::TempDir() + "/" + name + ".png";
    std::string error;
    wxImage image;
    if (!platform::capture_window_png(window, png, &error) || !image.LoadFile(wxString::FromUTF8(png))) {
        ADD_FAILURE() << error;
        return 0;
    }
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
    return dark;
}

class PreviewUnderWindowManager : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        if (!uitest::window_manager_running())
            GTEST_SKIP() << "no window manager (openbox) on this machine";
        MainWindowTest::SetUp();
        Command(ID_INSERT_QUESTION);
        Flush(100);
    }
    void TearDown() override
    {
        if (preview != nullptr)
            preview->Close(true);
        if (frame != nullptr)
            Flush(100);
        MainWindowTest::TearDown();
    }
    // The test paper's preview, opened from the main window as its command does.
    void OpenPreview()
    {
        Command(ID_TEST_PAPER);
        preview = FindShownPreview(frame);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(
            wait_until([&] { return uitest::active_window() == uitest::x_window_of(preview); }, kWindowManagerWaitMs));
    }
    // A tool of the preview's toolbar clicked.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_MENU, id);
        click.SetEventObject(preview->GetToolBar());
        preview->GetToolBar()->GetEventHandler()->ProcessEvent(click);
        Flush(50);
    }

    PreviewFrame* preview = nullptr;
};

TEST_F(PreviewUnderWindowManager, EveryDialogOfItsToolbarOpensAboveItWithTheKeyboard)
{
    OpenPreview();
    EXPECT_EQ(frame->DialogParent(), preview);
    for (int id : {int(ID_TEST_HEADER), int(wxID_PAGE_SETUP), int(wxID_PRINT)}) {
        StackingProbe probe;
        Click(id);
        ASSERT_EQ(probe.seen.size(), 1u) << id;
        const StackingProbe::Seen& seen = probe.seen.front();
        EXPECT_TRUE(seen.onTop) << seen.title;
        EXPECT_TRUE(seen.active) << seen.title;
        EXPECT_EQ(seen.parent, preview) << seen.title;
    }
    // The preview takes clicks again: Close closes it.
    wxCommandEvent close(wxEVT_BUTTON, wxID_CLOSE);
    close.SetEventObject(preview->FindWindow(wxID_CLOSE));
    preview->GetEventHandler()->ProcessEvent(close);
    Flush(200);
    EXPECT_EQ(FindShownPreview(frame), nullptr);
    preview = nullptr;
}

TEST_F(PreviewUnderWindowManager, AHeaderConfirmedShowsInThePreviewAtOnce)
{
    TestDocument& test = State().GetTest();
    test.coverSheet = false;
    test.firstPageDifferent = false;
    OpenPreview();
    const int pagesBefore = int(preview->GetPageChoice()->GetCount());
    StackingProbe probe;
    probe.script = [](wxDialog& dialog) {
        auto& header = dynamic_cast<HeaderEditDialog&>(dialog);
        header.GetStyleChoice()->SetSelection(HeaderEditDialog::CoverSheet);
        wxCommandEvent style(wxEVT_CHOICE, header.GetStyleChoice()->GetId());
        style.SetInt(HeaderEditDialog::CoverSheet);
        style.SetEventObject(header.GetStyleChoice());
        header.GetStyleChoice()->GetEventHandler()->ProcessEvent(style);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(header.FindWindow(wxID_OK));
        header.GetEventHandler()->ProcessEvent(ok);
    };
    Click(ID_TEST_HEADER);
    ASSERT_EQ(probe.seen.size(), 1u);
    ASSERT_TRUE(test.coverSheet);
    // The cover sheet is a page of the test paper more, listed as soon as the dialog closed.
    EXPECT_EQ(int(preview->GetPageChoice()->GetCount()), test.GetTestPageCount());
    EXPECT_EQ(int(preview->GetPageChoice()->GetCount()), pagesBefore + 1);
}

TEST_F(PreviewUnderWindowManager, TakesTheMainWindowsPlaceEvenInTheScreensCorner)
{
    const unsigned long mainWindow = uitest::x_window_of(frame);
    for (const wxRect place : {wxRect(0, 0, 1100, 700), wxRect(150, 90, 1100, 700)}) {
        frame->SetSize(place);
        // The window manager has moved the main window once its frame's corner is at the
        // place asked for: its own area then starts inside the frame's decorations. The
        // toolkit may hear of the move before the resize, in a configure event of its own, so
        // the main window's size is taken once it agrees with the area the X server has.
        wxRect mainArea;
        const bool framed = wait_until(
            [&] {
                const std::optional<uitest::FrameExtents> extents = uitest::frame_extents(mainWindow);
                mainArea = uitest::client_area_on_screen(mainWindow);
                return extents && mainArea.GetTopLeft() == place.GetTopLeft() + wxPoint(extents->left, extents->top) &&
                       frame->GetSize() ==
                           mainArea.GetSize() + wxSize(extents->left + extents->right, extents->top + extents->bottom);
            },
            kWindowManagerWaitMs);
        const wxPoint mainOrigin = mainArea.GetTopLeft();
        ASSERT_TRUE(framed) << place.x << "," << place.y << ": the main window's area is at " << mainOrigin.x << ","
                            << mainOrigin.y << " sized " << mainArea.width << "x" << mainArea.height
                            << ", the window's size " << frame->GetSize().x << "x" << frame->GetSize().y;
        const wxSize mainSize = frame->GetSize();
        OpenPreview();
        const unsigned long previewWindow = uitest::x_window_of(preview);
        wxPoint origin;
        wait_until(
            [&] {
                origin = uitest::client_area_on_screen(previewWindow).GetTopLeft();
                return origin == mainOrigin && preview->GetSize() == mainSize;
            },
            kWindowManagerWaitMs);
        EXPECT_EQ(origin, mainOrigin) << place.x << "," << place.y << ": " << origin.x << "," << origin.y
                                      << " instead of " << mainOrigin.x << "," << mainOrigin.y;
        EXPECT_EQ(preview->GetSize(), mainSize);
        preview->Close(true);
        // Closed once the window manager has let the preview go.
        EXPECT_TRUE(wait_until(
            [&] {
                const std::vector<unsigned long> order = uitest::stacking_order();
                return std::find(order.begin(), order.end(), previewWindow) == order.end();
            },
            kWindowManagerWaitMs));
        preview = nullptr;
    }
}

TEST_F(PreviewUnderWindowManager, TheMainWindowShowsTheInputsOfEachQuestionSteppedToAfterThePreview)
{
    // The test holds the money question (two inputs) and the powers question after it.
    QuestionPanel& browser = Browser();
    const auto listed = [&](const char* code) -> Question* {
        for (const QuestionRef& q : browser.GetNavigationList())
            if (q->GetCode() == code)
                return q.get();
        return nullptr;
    };
    State().GetTest().Reset();
    for (const char* code : {"MON", "POW"}) {
        browser.GoToQuestion(listed(code));
        Command(ID_INSERT_QUESTION);
    }
    browser.SelectChapter(QuestionPanel::kChoiceTestOnly);
    browser.GoToQuestion(listed("MON"));
    OpenPreview();
    preview->Close(false);
    preview = nullptr;
    ASSERT_TRUE(
        wait_until([&] { return uitest::active_window() == uitest::x_window_of(frame); }, kWindowManagerWaitMs));
    Flush(300);

    Command(ID_NEXT_QUESTION);
    Flush(300);
    ASSERT_EQ(browser.GetCurrentQuestion(), listed("POW"));
    wxWindow* inputs = browser.GetDynamicPanel()->GetInputPanel();
    ASSERT_NE(inputs, nullptr);
    EXPECT_GT(dark_pixels_on_screen(inputs->GetParent(), "inputs-after-preview"), 100)
        << "the input boxes are not shown";
}

} // namespace
