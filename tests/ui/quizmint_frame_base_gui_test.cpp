/*
 * Checks the shared main-window base through RecordingFrame, a subclass whose overrides only
 * record what reaches them, so no file is read, written or asked for. Each test builds a fresh
 * frame, sets its public fields, calls CreateControls, drives it by method calls or command
 * events, and destroys it with testgui::destroy. The checks cover which menus and File items the
 * fields and the BeginFileMenu answer produce, the instruction box following its text, open and
 * save reaching their hooks only with a chosen path, and menu commands going to the focused
 * control before the frame.
 */
#include "quizmint/ui/quizmint_frame_base.h"
#include "gui_window_helpers.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace fs = std::filesystem;

namespace {

using testgui::destroy;
using testgui::items;
using testgui::titles;

// The fields are read by the overrides below, so a test sets them before the call that makes the
// frame consult its hook.
class RecordingFrame : public PlenkAppFrame {
public:
    bool beginFileAnswer = true;
    bool addOwnFileItem = false;
    wxString selectorAnswer;
    std::vector<wxString> opened, saved;

    // The item appended here comes before the frame's own File items; FileMenuVariants shows that
    // answering false leaves only this item, a separator and Exit.
    bool BeginFileMenu(wxMenu* menu) override
    {
        if (addOwnFileItem)
            menu->Append(wxID_NEW, "&Own");
        return beginFileAnswer;
    }
    void OpenFile(const wxString& path) override { opened.push_back(path); }
    void SaveFile(const wxString& path) override { saved.push_back(path); }

protected:
    // Replaces the file selector with a fixed answer; the empty default stands for nothing chosen,
    // which must keep OpenFile and SaveFile from being called.
    wxString SelectFile(const wxString&, const wxString&, const wxString&, int) override { return selectorAnswer; }
};

} // namespace

// No field is set here, so these menus are what the frame builds from its own defaults.
TEST(FrameBase, DefaultMenus)
{
    auto* frame = new RecordingFrame();
    frame->CreateControls();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(titles(bar), (std::vector<std::string>{"&File", "&Edit", "&Help"}));
    EXPECT_EQ(items(bar->GetMenu(0)), (std::vector<std::string>{"E&xit\tAlt+F4"}));
    EXPECT_EQ(items(bar->GetMenu(1)), (std::vector<std::string>{"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                                                                "&Delete", "-", "Select &All\tCtrl+A"}));
    EXPECT_EQ(items(bar->GetMenu(2)), (std::vector<std::string>{"&About"}));
    destroy(frame);
}

TEST(FrameBase, FileMenuVariants)
{
    struct Case {
        int mask;
        bool begin;
        bool own;
        std::vector<std::string> expected;
    };
    // The last two columns are the BeginFileMenu answer and whether the hook adds its own item;
    // the masks are compared only through the items they produce.
    const std::vector<Case> cases = {
        {7, true, false, {"&Load...\tCtrl+L", "&Save...\tCtrl+S", "-", "Print...\tCtrl+P", "-", "E&xit\tAlt+F4"}},
        {4, true, false, {"Print...\tCtrl+P", "-", "E&xit\tAlt+F4"}},
        {7, false, true, {"&Own", "-", "E&xit\tAlt+F4"}}, // hook answered false: no standard items
        {0, false, false, {"E&xit\tAlt+F4"}},
    };
    for (const auto& c : cases) {
        auto* frame = new RecordingFrame();
        frame->fileMenuItems = c.mask;
        frame->beginFileAnswer = c.begin;
        frame->addOwnFileItem = c.own;
        // With the Edit menu off and View on, every case must show File, View and Help, whatever
        // the File items are.
        frame->showEditMenu = false;
        frame->showViewMenu = true;
        // CreateControls comes after the fields are set, since it builds the bar from them.
        frame->CreateControls();
        EXPECT_EQ(items(frame->GetMenuBar()->GetMenu(0)), c.expected) << c.mask;
        EXPECT_EQ(titles(frame->GetMenuBar()), (std::vector<std::string>{"&File", "&View", "&Help"}));
        destroy(frame);
    }
}

TEST(FrameBase, InstructionBoxFollowsText)
{
    auto* frame = new RecordingFrame();
    frame->CreateControls();
    EXPECT_TRUE(frame->IsInstructionBoxShown());
    // An empty text hides the box and a non-empty one shows it again with that label.
    frame->SetInstructions(wxString());
    EXPECT_FALSE(frame->IsInstructionBoxShown());
    frame->SetInstructions("Pick the questions of your test.");
    EXPECT_TRUE(frame->IsInstructionBoxShown());
    EXPECT_EQ(frame->GetInstructionText()->GetLabel(), "Pick the questions of your test.");
    destroy(frame);
}

TEST(FrameBase, DialogsCallHooksOnlyWithAPath)
{
    auto* frame = new RecordingFrame();
    frame->CreateControls();
    // Both dialogs get the empty answer, so neither hook may record anything.
    frame->ShowOpenDialog();
    frame->ShowSaveDialog();
    EXPECT_TRUE(frame->opened.empty());
    EXPECT_TRUE(frame->saved.empty());
    frame->selectorAnswer = "/tmp/a test.tst";
    // The Open and Save menu commands take the same way through SelectFile and pass its path on
    // unchanged, spaces included.
    wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
    frame->ProcessEvent(open);
    wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
    frame->ProcessEvent(save);
    EXPECT_EQ(frame->opened, std::vector<wxString>{"/tmp/a test.tst"});
    EXPECT_EQ(frame->saved, std::vector<wxString>{"/tmp/a test.tst"});
    destroy(frame);
}

TEST(FrameBase, CommandsReachTheFocusedControlFirst)
{
    auto* frame = new RecordingFrame();
    frame->CreateControls();
    auto* text = new wxTextCtrl(frame->GetContentPanel(), wxID_ANY, wxString("hello"));
    frame->Show();
    text->SetFocus();
    // Waits at most 20 rounds of 20 ms, about 400 ms, for the focus; a display that never gives it
    // skips the test instead of failing.
    for (int i = 0; i < 20 && wxWindow::FindFocus() != text; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    if (wxWindow::FindFocus() != text) {
        destroy(frame);
        GTEST_SKIP() << "the display gives no keyboard focus";
    }
    int textCopies = 0, frameCopies = 0, frameOther = 0, textUpdates = 0;
    // Text and frame both take the copy command, so the counts show which of them got it first and
    // that it stopped there.
    text->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++textCopies; }, wxID_COPY);
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameCopies; }, wxID_COPY);
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameOther; }, 4242);
    text->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
        ++textUpdates;
        e.Skip();
    });

    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    EXPECT_TRUE(frame->ProcessEvent(copy));
    EXPECT_EQ(textCopies, 1);
    EXPECT_EQ(frameCopies, 0);

    // A command the control does not handle travels up to the frame once, not twice.
    wxCommandEvent other(wxEVT_MENU, 4242);
    EXPECT_TRUE(frame->ProcessEvent(other));
    EXPECT_EQ(frameOther, 1);

    // Text-updated events are never offered to the focused control.
    wxCommandEvent update(wxEVT_TEXT, frame->GetId());
    // Sent with the frame's own id; textUpdates stays 0 only if this event is not first offered to
    // the focused control.
    frame->ProcessEvent(update);
    EXPECT_EQ(textUpdates, 0);
    destroy(frame);
}
