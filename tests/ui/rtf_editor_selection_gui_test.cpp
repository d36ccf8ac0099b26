// A selection painted with the mouse on the X screen, from a table's logo cell down to the
// paragraph after the table: what the editor paints is what Ctrl+C copies (the last letter,
// the logo), and Ctrl+X copies it and takes what Delete takes.
#include "rtf_editor_on_screen.h"

#include <wx/clipbrd.h>
#include <wx/settings.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using uitest::kRtfHead;
using uitest::RtfEditorOnScreenTest;

// A school's header: a row of a logo (a 16-pixel orange-red square 2 cm wide), the school's
// name and a field to fill in, then two paragraphs.
const std::string kSchoolHeader =
    kRtfHead +
    "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx7000\\pard\\intbl\\f0\\fs24 "
    "{\\pict\\pngblip\\picw16\\pich16\\picwgoal1134\\pichgoal1134 "
    "89504e470d0a1a0a0000000d494844520000001000000010080200000090916836000000194944415428cf637ce0a0c0400a602249f5a8"
    "86510d434a0300068c0160a8aa2cc70000000049454e44ae426082}"
    "\\cell\\b\\fs32 Riverside High\\b0\\fs24\\line Mathematics\\cell Name:\\cell\\row"
    "\\pard\\f0\\fs24 After the table\\par Last line\\par}";
const wxColour kLogoColour(0xe0, 0x40, 0x20);

bool near_colour(const wxImage& image, const wxPoint& at, const wxColour& colour)
{
    return std::abs(image.GetRed(at.x, at.y) - colour.Red()) + std::abs(image.GetGreen(at.x, at.y) - colour.Green()) +
               std::abs(image.GetBlue(at.x, at.y) - colour.Blue()) <
           40;
}

class RtfEditorSelectionTest : public RtfEditorOnScreenTest {
protected:
    void SetUp() override
    {
        RtfEditorOnScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        text().Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            ++motions;
            event.Skip();
        });
    }
    void TearDown() override
    {
        if (pressed)
            input.Button(1, false);
        rtftest::let_go_of_primary_selection();
        RtfEditorOnScreenTest::TearDown();
    }

    // The buffer position of the first character of `word` in the editor's text (a picture
    // takes a position but gives the text no character).
    long position_of(const std::string& word)
    {
        const auto [value, positions] = rtftest::shown_characters(text());
        const size_t at = value.find(wxString::FromUTF8(word));
        return at == wxString::npos ? -1 : positions[at];
    }

    // Where the caret before the position shows, halfway down its height (window
    // coordinates).
    wxPoint caret_point(long position)
    {
        text().SetInsertionPoint(position);
        text().PositionCaret();
        const wxCaret& caret = *text().GetCaret();
        return caret.GetPosition() + wxPoint(0, caret.GetSize().y / 2);
    }

    // The pointer dragged to a point of the editor, once the editor has seen it move (by way
    // of a pixel beside it: a pointer that is there already moves nowhere).
    void move_to(const wxPoint& at)
    {
        const wxPoint screen = text().ClientToScreen(at);
        const int before = motions;
        ASSERT_TRUE(input.MoveTo(screen.x + 1, screen.y));
        ASSERT_TRUE(input.MoveTo(screen.x, screen.y));
        ASSERT_TRUE(run_until([&] { return motions > before && wxGetMousePosition() == screen; }, 10000))
            << "the editor never saw the pointer at " << at.x << "," << at.y << " (" << motions - before
            << " moves; the pointer at " << wxGetMousePosition().x << "," << wxGetMousePosition().y << " for "
            << screen.x << "," << screen.y << ")";
        // (the motions the display sent on come in before the editor stops painting)
        settle();
    }

    // A selection painted with the left button: pressed at `from`, dragged to `to` in a few
    // steps, let go there.
    void drag(const wxPoint& from, const wxPoint& to)
    {
        // (a press inside a selection would drag the selected text away)
        text().SelectNone();
        text().Refresh();
        settle();
        const wxPoint start = text().ClientToScreen(from);
        ASSERT_TRUE(input.MoveTo(start.x, start.y));
        ASSERT_TRUE(run_until([&] { return wxGetMousePosition() == start; }, 10000));
        settle();
        ASSERT_TRUE(input.Button(1, true));
        pressed = true;
        ASSERT_TRUE(run_until([&] { return text().HasCapture(); }, 3000)) << "the editor never took the press";
        for (int step = 1; step <= 4; ++step)
            move_to(from + (to - from) * step / 4);
        ASSERT_TRUE(input.Button(1, false));
        pressed = false;
        ASSERT_TRUE(run_until([&] { return !text().HasCapture(); }, 3000)) << "the editor never took the release";
        settle();
    }

    std::string clipboard_format(const std::string& format)
    {
        const std::optional<std::vector<uint8_t>> bytes = clipboard.Read(format, 1 << 20);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    int motions = 0; // the pointer's moves the editor saw
    bool pressed = false;
};

// Drags from the logo (its left edge, taking it along, or its right half, leaving it out)
// to the last letter of "After" (its left edge, its right edge), past the word and past the
// line's end, then Ctrl+C: the logo shows selected exactly when the copy holds it, "r"
// shows selected exactly when the copy holds it, and the copy is the selection's text.
TEST_F(RtfEditorSelectionTest, WhatIsPaintedIsWhatCtrlCCopies)
{
    load(kSchoolHeader, 0);
    const long after = position_of("After the table");
    ASSERT_GT(after, 0);
    const long last_letter = after + 4;
    const wxPoint logo_left = caret_point(0), logo_right = caret_point(1);
    const int logo_middle = (logo_left.x + logo_right.x) / 2;
    const wxPoint letter_left = caret_point(last_letter), letter_right = caret_point(last_letter + 1);
    const wxPoint line_end = caret_point(after + long(std::string("After the table").size()));
    struct End {
        const char* name;
        wxPoint at;
    };
    const std::vector<End> ends = {
        {"the last letter's left edge", letter_left + wxPoint(1, 0)},
        {"the last letter's right edge", letter_right - wxPoint(1, 0)},
        {"the blank after the word", letter_right + wxPoint(1, 0)},
        {"past the line's end", line_end + wxPoint(60, 0)},
    };
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    for (const bool with_logo : {true, false})
        for (const End& end : ends) {
            SCOPED_TRACE(std::string(with_logo ? "from the logo's left edge" : "from the logo's right half") + " to " +
                         end.name);
            const wxPoint from(with_logo ? logo_left.x + 2 : logo_middle + 8, logo_left.y);
            ASSERT_NO_FATAL_FAILURE(drag(from, end.at));
            ASSERT_TRUE(text().HasSelection()) << "the drag selected nothing";
            const wxImage shown = screen("painted");
            ASSERT_TRUE(shown.IsOk());
            clipboard.Clear();
            key('c', wxMOD_CONTROL);
            const std::string copied = clipboard_format("text/plain;charset=utf-8");
            const std::string rtf = clipboard_format("text/rtf");
            EXPECT_EQ(copied, text().GetStringSelection().utf8_string());
            // The last letter: painted over in the selection's colour across its middle.
            bool letter_painted = false;
            for (int y = letter_left.y - 4; y <= letter_left.y + 4; ++y)
                letter_painted = letter_painted ||
                                 near_colour(shown, wxPoint((letter_left.x + letter_right.x) / 2, y), highlight);
            const bool letter_copied = copied.find("After") != std::string::npos;
            EXPECT_EQ(letter_painted, letter_copied) << "copied \"" << copied << "\"";
            // The logo: its colour changed by the selection's colour over it.
            const bool logo_painted = !near_colour(shown, wxPoint(logo_middle, logo_left.y), kLogoColour);
            const bool logo_copied = rtf.find("\\pict") != std::string::npos;
            EXPECT_EQ(logo_copied, with_logo);
            EXPECT_EQ(logo_painted, logo_copied) << (logo_copied ? "the copy holds the logo, not shown selected"
                                                                 : "the logo shows selected, the copy lacks it");
        }
}

// Ctrl+X on a selection painted from the logo cell to the paragraph after the table copies
// what Ctrl+C copies and takes what Delete takes (the row's cells emptied, the selected part
// of the paragraph gone).
TEST_F(RtfEditorSelectionTest, CtrlXCopiesTheSelectionAndTakesWhatDeleteTakes)
{
    load(kSchoolHeader, 0);
    const long after = position_of("After the table");
    ASSERT_GT(after, 0);
    const wxPoint from = caret_point(0) + wxPoint(2, 0), to = caret_point(after + 5) - wxPoint(1, 0);
    ASSERT_NO_FATAL_FAILURE(drag(from, to));
    ASSERT_TRUE(text().HasSelection());
    const wxRichTextRange painted = text().GetSelectionRange();
    clipboard.Clear();
    key('c', wxMOD_CONTROL);
    const std::string copied = clipboard_format("text/rtf");
    EXPECT_NE(copied.find("Riverside High"), std::string::npos) << copied;
    EXPECT_NE(copied.find("After"), std::string::npos) << copied;
    key(WXK_DELETE);
    const std::string deleted = held();
    ASSERT_NE(deleted, richtext::write_rtf(richtext::read_rtf(kSchoolHeader))) << "Delete took nothing";

    load(kSchoolHeader, 0);
    ASSERT_NO_FATAL_FAILURE(drag(from, to));
    ASSERT_EQ(text().GetSelectionRange(), painted);
    clipboard.Clear();
    key('x', wxMOD_CONTROL);
    EXPECT_EQ(clipboard_format("text/rtf"), copied) << "Ctrl+X copies what Ctrl+C does";
    EXPECT_EQ(held(), deleted) << "Ctrl+X takes what Delete takes";
    expect_screen_shows_what_prints("cut-from-a-logo-cell");
}

} // namespace
