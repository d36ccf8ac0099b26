// A press with the mouse inside the selection, dragged elsewhere on the X screen: the editor
// starts a new selection there, as a press outside the selection does, and neither moves,
// copies nor loses text, nor reports an error.
#include "../app/db_fixtures.h"
#include "rtf_editor_on_screen.h"

#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using uitest::kRtfHead;
using uitest::RtfEditorOnScreenTest;

const std::string kGreekLetters = kRtfHead + "\\pard\\f0\\fs24 Alpha beta gamma\\par Delta epsilon\\par}";

class RtfEditorDragTest : public RtfEditorOnScreenTest {
protected:
    void SetUp() override
    {
        RtfEditorOnScreenTest::SetUp();
        steps.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (step)
                step();
        });
    }
    void TearDown() override
    {
        steps.Stop();
        if (pressed)
            input.Button(1, false);
        rtftest::let_go_of_primary_selection();
        RtfEditorOnScreenTest::TearDown();
    }

    // Where the caret before the position shows, halfway down its height, a pixel to its
    // right (screen coordinates).
    wxPoint screen_point(long position)
    {
        text().SetInsertionPoint(position);
        text().PositionCaret();
        const wxCaret& caret = *text().GetCaret();
        return text().ClientToScreen(caret.GetPosition() + wxPoint(1, caret.GetSize().y / 2));
    }

    // The button pressed at `from`, the pointer moved to `to` in a few steps and the button
    // let go there. The steps run from a timer, so that they also go on should the press
    // have started a loop of its own (the toolkit's drag and drop runs one until the
    // button is let go).
    void press_and_drag(const wxPoint& from, const wxPoint& to)
    {
        std::vector<std::function<bool()>> gesture = {
            [&] { return input.MoveTo(from.x, from.y); },
            [&] { return pressed = input.Button(1, true); },
        };
        for (int step = 1; step <= 6; ++step) {
            const wxPoint at = from + (to - from) * step / 6;
            gesture.push_back([this, at] { return input.MoveTo(at.x + 1, at.y) && input.MoveTo(at.x, at.y); });
        }
        gesture.push_back([&] {
            pressed = false;
            return input.Button(1, false);
        });
        size_t next = 0;
        bool failed = false;
        step = [&] {
            if (next < gesture.size() && !gesture[next++]())
                failed = true;
        };
        steps.Start(150);
        const bool done = run_until([&] { return next == gesture.size(); }, 20000);
        steps.Stop();
        step = nullptr;
        ASSERT_TRUE(done) << "the gesture stopped at step " << next;
        ASSERT_FALSE(failed) << "the X server refused a step";
        ASSERT_TRUE(run_until([&] { return !text().HasCapture(); }, 3000)) << "the editor never took the release";
        settle();
    }

    wxTimer steps;
    std::function<void()> step; // what the timer does next
    bool pressed = false;
};

// "beta" selected; the button pressed inside it (at its "t") and dragged down into "Delta":
// the selection runs from the press to the release, the text is as it was, and nothing is
// logged.
TEST_F(RtfEditorDragTest, PressInsideTheSelectionStartsANewSelection)
{
    load(kGreekLetters, 0);
    const std::string before = held();
    const wxString shown = text().GetValue();
    const long beta = shown.find("beta"), delta = shown.find("Delta");
    ASSERT_GT(beta, 0);
    ASSERT_GT(delta, beta);
    const wxPoint from = screen_point(beta + 2), to = screen_point(delta + 2);
    text().SetSelection(beta, beta + 4);
    text().Refresh();
    settle();
    ASSERT_EQ(text().GetStringSelection(), "beta");

    dbtest::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(press_and_drag(from, to));
    EXPECT_EQ(log.text(), "") << "the drag reported an error";
    EXPECT_EQ(held(), before) << "the drag changed the text";
    // (where the toolkit ends a selection dragged onto a letter is its own affair)
    EXPECT_EQ(text().GetSelectionRange().GetStart(), beta + 2) << "the new selection starts elsewhere than the press";
    EXPECT_TRUE(text().GetStringSelection().StartsWith(text().GetRange(beta + 2, delta + 1)))
        << "the drag did not select from the press to the release: \"" << text().GetStringSelection() << "\"";
    expect_screen_as_repainted("drag-from-inside-the-selection");
}

} // namespace

// Shift+press inside the selection takes the selection from its anchor to the press, as
// Shift+press elsewhere does (the button's events given to the editor as the toolkit gives
// them: the input has no Shift held for a click).
TEST_F(RtfEditorDragTest, ShiftPressInsideTheSelectionExtendsItFromItsAnchor)
{
    load(kGreekLetters, 0);
    const long beta = text().GetValue().find("beta");
    ASSERT_GT(beta, 0);
    const wxPoint at = text().ScreenToClient(screen_point(beta + 2));
    text().SetSelection(beta, beta + 4);
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetShiftDown(true);
        event.SetLeftDown(type == wxEVT_LEFT_DOWN);
        event.SetEventObject(&text());
        text().ProcessWindowEvent(event);
    }
    settle();
    EXPECT_EQ(text().GetStringSelection(), "be");
}
