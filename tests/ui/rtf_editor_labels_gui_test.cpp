// A right-to-left list item's label on the X screen beside print's: print puts the bullet
// of such an item outside a table past the text's right edge, in the margin; the editor
// shows it there, whole, whatever the window's width, and keeps the text where it was.
#include "rtf_editor_on_screen.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using uitest::RtfEditorOnScreenTest;

bool label_ink_dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160;
}

using RtfEditorLabelsTest = RtfEditorOnScreenTest;

const std::string kLabelsHead =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}";
// A right-to-left bulleted item whose first line hangs `hang` twips before its indent of
// `indent` twips.
std::string right_to_left_item(int indent, int hang)
{
    return "\\pard\\rtlpar\\qr{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'B7}}"
           "\\fi-" +
           std::to_string(hang) + "\\li" + std::to_string(indent) +
           "\\f0\\fs24 \\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501?\\par";
}
const std::string kRightToLeftItem = right_to_left_item(360, 360);

// Each item's bullet stands right of the text where print puts it (as far past the text's
// right edge as its first line starts before it), whole inside the window, narrow or wide,
// however deep its first line hangs.
TEST_F(RtfEditorLabelsTest, ARightToLeftItemsBulletStandsInTheMarginWherePrintPutsIt)
{
    struct Case {
        int indent, hang;
    };
    for (const Case c : {Case{360, 360}, Case{360, 1080}, Case{0, 1440}})
        for (const int width : {700, 1200}) {
            SCOPED_TRACE(testing::Message() << "indent " << c.indent << ", hang " << c.hang << ", width " << width);
            frame->SetSize(width, 400);
            const std::string item = right_to_left_item(c.indent, c.hang);
            load(kLabelsHead + item + item + "\\pard\\f0\\fs24 After\\par}", 0);
            text().SetInsertionPointEnd();
            settle();
            const wxImage shown = expect_screen_as_repainted("rtl-bullet-" + std::to_string(c.hang) + "-" +
                                                             std::to_string(width));
            ASSERT_TRUE(shown.IsOk());
            const int margin = text().GetMargins().x;
            // Print's bullet and the text's right edge, in pixels from the text's left edge.
            const std::vector<richtext::PrintedLine> lines = richtext::printed_lines(richtext::read_rtf(ctrl->GetRTF()),
                                                                                     text_width() * 25.4 / 96);
            ASSERT_GE(lines.size(), 3u);
            ASSERT_EQ(lines[0].label, U"\u2022");
            const int bullet = int(std::lround(lines[0].label_left * 96 / 25.4));
            const int text_right = int(std::lround(lines[0].text_right * 96 / 25.4));
            EXPECT_NEAR(bullet - text_right, c.hang * 96 / 1440, 2) << "print's bullet past the text";
            for (const long item_index : {0L, 1L}) {
                const wxRect line = text().GetBuffer().GetParagraphAtLine(item_index)->GetRect();
                const wxPoint top = text().GetPhysicalPoint(line.GetTopLeft());
                // The ink right of the text's right edge on the item's line: the bullet's.
                int ink_left = shown.GetWidth(), ink_right = -1;
                for (int y = std::max(0, top.y); y < std::min(shown.GetHeight(), top.y + line.height); ++y)
                    for (int x = margin + text_right + 2; x < shown.GetWidth(); ++x)
                        if (label_ink_dark(shown, x, y)) {
                            ink_left = std::min(ink_left, x);
                            ink_right = std::max(ink_right, x);
                        }
                ASSERT_GE(ink_right, 0) << "no bullet on the screen, item " << item_index;
                EXPECT_NEAR(ink_left - margin, bullet, 3) << "item " << item_index;
                EXPECT_LT(ink_right, text().GetClientSize().x - 1) << "the bullet is cut at the window's edge";
            }
        }
}

// The room is the items': a text without one keeps its lines as wide as the window
// allows, and loses the room when the item goes.
TEST_F(RtfEditorLabelsTest, OnlyATextWithARightToLeftItemGivesUpWidthForItsLabel)
{
    load(kLabelsHead + "\\pard\\f0\\fs24 Before\\par}", 0);
    const int plain = text_width();
    load(kLabelsHead + kRightToLeftItem + "\\pard\\f0\\fs24 After\\par}", 0);
    EXPECT_LT(text_width(), plain);
    load(kLabelsHead + "\\pard\\f0\\fs24 Before\\par}", 0);
    EXPECT_EQ(text_width(), plain);
}

// The room follows what the text holds after every edit: once the last right-to-left item
// is gone (its text removed and other text pasted, its bullet taken off, the paste that
// brought it undone), the text is as wide as in a text that never held one, and the screen
// shows what the whole text laid out anew shows, where print puts it.
TEST_F(RtfEditorLabelsTest, TheRoomGoesWithTheLastRightToLeftItem)
{
    load(kLabelsHead + "\\pard\\f0\\fs24 Before\\par}", 0);
    const int plain = text_width();
    // A paragraph that wraps, and a right-aligned one: both move when the text's width does.
    const std::string pasted = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs28 "
                               "Show your working, since marks are given for the method as well as for the answer, "
                               "and write your answers in the spaces below each question on this paper.\\par"
                               "\\pard\\qr\\f0\\fs24 Name: ____________\\par}";
    const std::string items = kLabelsHead + kRightToLeftItem + kRightToLeftItem + "}";
    // (all of it deleted, the last paragraph's format stays: the items go whole)
    const std::string items_then_name = kLabelsHead + kRightToLeftItem + kRightToLeftItem +
                                        "\\pard\\f0\\fs24 Name:\\par}";
    struct Case {
        const char* name;
        std::string loaded;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"rtl-items-replaced-by-a-paste", items_then_name,
         [&] {
             key('a', wxMOD_CONTROL);
             key(WXK_DELETE);
             clipboard.Put("text/rtf", pasted);
             key('v', wxMOD_CONTROL);
         }},
        {"rtl-bullets-taken-off", items,
         [&] {
             key('a', wxMOD_CONTROL);
             click_tool(uitest::kBulletsTool);
         }},
        {"rtl-item-paste-undone", kLabelsHead + "\\pard\\f0\\fs24 Before\\par}",
         [&] {
             clipboard.Put("text/rtf", kLabelsHead + kRightToLeftItem + "}");
             key('v', wxMOD_CONTROL);
             ASSERT_LT(text_width(), plain) << "no room made for the pasted item";
             key('z', wxMOD_CONTROL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.loaded, 0);
        c.edit();
        EXPECT_EQ(text_width(), plain);
        expect_screen_shows_what_prints(c.name, Repaint::LayOutAndPaint);
    }
}

} // namespace
