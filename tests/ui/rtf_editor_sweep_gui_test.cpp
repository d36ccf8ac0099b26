// Sequences of keys, clicks and commands a teacher uses in the header editor, over a school's
// header and a table of three rows of three cells, pressed on the keyboard and clicked with
// the mouse (XTest) on an X screen under a window manager: after each step the screen holds
// what the editor painted whole draws, and at the end what it draws laid out anew.
#include "rtf_editor_on_screen.h"

#include <string>
#include <vector>

namespace editor_sweep {

using uitest::kRtfHead;
using uitest::RtfEditorOnScreenTest;

// A 16-pixel black square, a PNG file in hexadecimal digits, as a logo 2 cm wide.
const std::string kSquareLogo = "{\\pict\\pngblip\\picw16\\pich16\\picwgoal1134\\pichgoal1134 "
                                "89504e470d0a1a0a0000000d49484452000000100000001001000000003788c2cc0000000c4944415478da"
                                "6360200d0000003000012874497d0000000049454e44ae426082}";

// A logo beside the school's centred name over its department, the date beside them and
// the pupil's name under the row.
const std::string kSchoolHeader = kRtfHead +
                                  "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx7000\\pard\\intbl\\f0\\fs24 " +
                                  kSquareLogo +
                                  "\\cell\\pard\\intbl\\qc\\b\\fs32 Riverside High\\b0\\fs24\\line Mathematics\\cell "
                                  "Date:\\cell\\row\\pard\\f0\\fs24 Name:\\par}";

// The same with a title that wraps in its cell, taller than the logo, and two paragraphs under it.
const std::string kWrappedSchoolHeader =
    kRtfHead + "\\trowd\\trgaph108\\cellx1500\\cellx3500\\cellx7000\\pard\\intbl\\f0\\fs24 " + kSquareLogo +
    "\\cell\\pard\\intbl\\qc\\b\\fs32 Riverside High School of the Town\\b0\\fs24\\line Mathematics\\cell "
    "Date:\\cell\\row\\pard\\f0\\fs24 Name:\\par Class:\\par}";

// A logo beside the school's name over the test's title, the date over the class beside
// them, and a line for the pupil's name under the row.
const std::string kSchoolHeaderWithClass =
    kRtfHead + "\\trowd\\trgaph108\\cellx1500\\cellx5000\\cellx7500\\pard\\intbl\\f0\\fs24 " + kSquareLogo +
    "\\cell\\pard\\intbl\\qc\\b\\fs32 Riverside High\\b0\\fs24\\line Mathematics Test\\cell\\pard\\intbl "
    "Date:\\line Class:\\cell\\row\\pard\\f0\\fs24 Name: ____________\\par}";

std::string row_of(const std::string& a, const std::string& b, const std::string& c)
{
    return "\\trowd\\trgaph108\\cellx2500\\cellx5000\\cellx7500\\pard\\intbl\\f0\\fs24 " + a + "\\cell " + b +
           "\\cell " + c + "\\cell\\row";
}
const std::string kTable = kRtfHead + row_of("A1", "B1", "C1") + row_of("A2", "B2", "C2") + row_of("A3", "B3", "C3") +
                           "\\pard\\f0\\fs24 After\\par}";

// The same with cells of two lines, shown in their columns, and a cell whose text wraps.
const std::string kTallTable = kRtfHead + row_of("A1\\line a1", "B1\\line b1", "C1 with text that wraps in its cell") +
                               row_of("A2\\line a2", "B2\\line b2", "C2 with text that wraps in its cell") +
                               row_of("A3\\line a3", "B3\\line b3", "C3 with text that wraps in its cell") +
                               "\\pard\\f0\\fs24 After\\par}";

// A centred line, partly bold, in a cell and in a plain paragraph.
const std::string kPartlyBold = kRtfHead + "\\trowd\\trgaph108\\cellx3500\\cellx7000\\pard\\intbl\\qc\\f0\\fs24 "
                                           "Plain \\b bold\\b0  tail\\cell B1\\cell\\row"
                                           "\\pard\\qc\\f0\\fs24 Plain \\b bold\\b0  tail\\par\\pard After\\par}";

// A key pressed, a toolbar button clicked or a click a little right of a text's last letter.
struct Step {
    int code = 0;
    int modifiers = wxMOD_NONE;
    int tool = 0;
    const char* clickAfter = nullptr;
};
Step key_press(int code, int modifiers = wxMOD_NONE)
{
    return {code, modifiers, 0, nullptr};
}
Step ctrl_key(int code)
{
    return key_press(code, wxMOD_CONTROL);
}
Step shift_key(int code)
{
    return key_press(code, wxMOD_SHIFT);
}
Step tool_click(int id)
{
    return {0, wxMOD_NONE, id, nullptr};
}
Step click_after(const char* text)
{
    return {0, wxMOD_NONE, 0, text};
}

struct Sequence {
    const char* name;
    const std::string* text;
    std::vector<Step> steps;
};

class RtfEditorSweepTest : public RtfEditorOnScreenTest {
protected:
    // A click a few pixels right of the text's last letter, where the caret is shown after it.
    void click(const char* after)
    {
        // (by positions: a picture takes one, and none of the text's characters)
        const wxString wanted = wxString::FromUTF8(after);
        long end = -1;
        for (long at = 0; at + long(wanted.length()) <= text().GetLastPosition() && end < 0; ++at)
            if (text().GetRange(at, at + long(wanted.length())) == wanted)
                end = at + long(wanted.length());
        ASSERT_GE(end, 0) << after;
        text().SelectNone();
        text().SetInsertionPoint(end);
        settle();
        const wxPoint at = text().ClientToScreen(text().GetCaret()->GetPosition());
        const int height = text().GetCaret()->GetSize().y;
        text().SetInsertionPoint(0);
        settle();
        const long before = text().GetInsertionPoint();
        ASSERT_TRUE(input.MoveTo(at.x + 3, at.y + height / 2));
        ASSERT_TRUE(input.Click());
        ASSERT_TRUE(run_until([&] { return text().GetInsertionPoint() != before; }, 3000)) << "the click never came";
        settle();
    }

    void run(const Step& step)
    {
        if (step.clickAfter)
            click(step.clickAfter);
        else if (step.tool)
            click_tool(step.tool);
        else
            key(step.code, step.modifiers);
    }
};

TEST_F(RtfEditorSweepTest, EveryStepShowsWhatARepaintDraws)
{
    const Step right = shift_key(WXK_RIGHT), left = shift_key(WXK_LEFT), up = shift_key(WXK_UP),
               down = shift_key(WXK_DOWN);
    const Sequence sequences[] = {
        {"logo-pasted-after-it",
         &kSchoolHeader,
         {ctrl_key(WXK_HOME), right, ctrl_key('c'), key_press(WXK_RIGHT), ctrl_key('v'), ctrl_key('z'), ctrl_key('y'),
          ctrl_key('z')}},
        {"logo-pasted-beside-a-title-and-undone",
         &kSchoolHeaderWithClass,
         {ctrl_key(WXK_HOME), right, ctrl_key('c'), key_press(WXK_RIGHT), ctrl_key('v'), ctrl_key('z')}},
        {"logo-pasted-beside-a-title-and-deleted",
         &kSchoolHeaderWithClass,
         {ctrl_key(WXK_HOME), right, ctrl_key('c'), key_press(WXK_RIGHT), ctrl_key('v'), key_press(WXK_BACK)}},
        {"logo-pasted-before-it",
         &kSchoolHeader,
         {ctrl_key(WXK_HOME), right, ctrl_key('c'), key_press(WXK_LEFT), ctrl_key('v'), ctrl_key('z'), ctrl_key('y')}},
        {"logo-cut-and-pasted-under-the-row",
         &kSchoolHeader,
         {ctrl_key(WXK_HOME), right, ctrl_key('x'), ctrl_key(WXK_END), ctrl_key('v'), ctrl_key('z'), ctrl_key('z'),
          ctrl_key('y'), ctrl_key('y')}},
        {"logo-pasted-beside-a-wrapped-title",
         &kWrappedSchoolHeader,
         {ctrl_key(WXK_HOME), right, ctrl_key('c'), key_press(WXK_RIGHT), ctrl_key('v'), ctrl_key('z'), ctrl_key('y'),
          ctrl_key('z'), click_after("Town"), ctrl_key('v'), ctrl_key('v'), ctrl_key('z'), ctrl_key('z')}},
        {"selection-from-a-wrapped-title-to-the-name",
         &kWrappedSchoolHeader,
         {click_after("Mathematics"), down, down, up, up, up, up, left, right, down}},
        {"enter-and-backspace-at-the-rows-edges",
         &kSchoolHeader,
         {ctrl_key(WXK_END), key_press(WXK_HOME), key_press(WXK_BACK), key_press(WXK_RETURN), key_press(WXK_BACK),
          ctrl_key('z'), click_after("Date:"), key_press(WXK_RETURN), key_press(WXK_BACK), ctrl_key('z'),
          ctrl_key('y')}},
        {"bold-on-the-schools-name",
         &kSchoolHeader,
         {click_after("Mathematics"), up, up, ctrl_key('b'), ctrl_key('b'), ctrl_key('z')}},
        {"selection-down-from-a-middle-cells-end", &kTable, {click_after("B2"), down, down, up, up, up, down}},
        {"selection-down-from-the-middle-rows-last-cell", &kTable, {click_after("C2"), down, left, right, up}},
        {"selection-up-from-a-middle-cells-end", &kTable, {click_after("A2"), up, down, down, right}},
        {"selection-along-a-row", &kTable, {click_after("A2"), right, right, right, right, right, down, left}},
        {"selection-down-from-a-tall-middle-cells-end", &kTallTable, {click_after("b2"), down, down, up, up, up, down}},
        {"selection-through-tall-rows", &kTallTable, {click_after("B1"), down, down, down, left, right, up, up}},
        {"typing-in-a-wrapped-cell",
         &kTallTable,
         {click_after("C2 with text"), key_press('x'), key_press('x'), key_press(WXK_BACK), key_press(WXK_RETURN),
          key_press(WXK_BACK), ctrl_key('z'), ctrl_key('z'), ctrl_key('y')}},
        {"selection-out-of-a-wrapped-cell",
         &kTallTable,
         {click_after("C2 with text that wraps"),
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          right,
          down,
          ctrl_key('b'),
          ctrl_key('z'),
          left,
          up}},
        {"paste-into-a-wrapped-cell",
         &kTallTable,
         {click_after("A1"), shift_key(WXK_HOME), ctrl_key('c'), click_after("C2 with"), ctrl_key('v'), ctrl_key('v'),
          ctrl_key('z'), ctrl_key('z'), ctrl_key('y')}},
        {"enter-and-backspace-at-a-tables-edges",
         &kTable,
         {click_after("C3"), key_press(WXK_RETURN), key_press(WXK_BACK), key_press(WXK_BACK), ctrl_key('z'),
          ctrl_key(WXK_END), key_press(WXK_HOME), key_press(WXK_BACK), ctrl_key('z'), click_after("A1"),
          key_press(WXK_HOME), key_press(WXK_RETURN), ctrl_key('z')}},
        {"bold-and-centre-on-partly-bold-lines",
         &kPartlyBold,
         {click_after("tail"), key_press(WXK_HOME, wxMOD_SHIFT), tool_click(wxID_BOLD), tool_click(wxID_BOLD),
          tool_click(wxID_JUSTIFY_LEFT), tool_click(wxID_JUSTIFY_CENTER), ctrl_key('z'), ctrl_key(WXK_END),
          key_press(WXK_UP), key_press(WXK_END), key_press(WXK_HOME, wxMOD_SHIFT), tool_click(wxID_BOLD),
          tool_click(wxID_BOLD), tool_click(wxID_JUSTIFY_LEFT), tool_click(wxID_JUSTIFY_CENTER), ctrl_key('z')}},
    };
    // After each step the editor painted whole again; at the sequence's end laid out anew as
    // well, so that a kept value a step left wrong shows, whichever step it came from.
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        const std::string name = std::string("sweep-") + sequence.name + "-";
        load(*sequence.text, 0);
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            run(sequence.steps[i]);
            expect_screen_as_repainted(name + std::to_string(i + 1));
        }
        expect_screen_as_repainted(name + "end", Repaint::LayOutAndPaint);
    }
}

} // namespace editor_sweep
