// The header editor as the X screen shows it, under a window manager, after keys pressed on
// the keyboard (XTest): after every key the screen holds what a repaint of the whole
// editor draws (no line left where it stood before the key, none missing where it stands
// now), and the ink of the text stands where print puts it.
#include "rtf_editor_on_screen.h"

#include <string>

namespace {

using uitest::kRtfHead;
using uitest::RtfEditorOnScreenTest;

// A cell's lines all move with their column when a key moves it (a centred row moves
// whole as its first line grows); nothing stays where they stood.
TEST_F(RtfEditorOnScreenTest, EveryLineOfAColumnMovesWithIt)
{
    for (const char* alignment : {"", "\\trqc"}) {
        SCOPED_TRACE(alignment);
        load(kRtfHead + "\\trowd\\trgaph108" + alignment +
                 "\\cellx2000\\cellx5000\\pard\\intbl\\f0\\fs24 A\\cell B1\\line B2\\line B3\\line B4\\cell\\row}",
             0);
        const std::string name = std::string("column") + (*alignment ? "-centred" : "");
        expect_screen_shows_what_prints(name + "-loaded");
        for (int i = 1; i <= 6; ++i) {
            key('x');
            expect_screen_shows_what_prints(name + "-typed-" + std::to_string(i));
        }
    }
}

// A 16-pixel black square, a PNG file in hexadecimal digits.
const char* const kSquare =
    "89504e470d0a1a0a0000000d49484452000000100000001001000000003788c2cc0000000c4944415478da636020"
    "0d0000003000012874497d0000000049454e44ae426082";

// A school's header: a logo, the school's name over the subject, the pupil's name. A second
// logo pasted beside the first stands under it, as print stacks them in the logo's cell;
// undoing the paste puts every line back where it stood.
TEST_F(RtfEditorOnScreenTest, ASecondLogoStacksInItsCellAndUndoingItRepaintsTheRow)
{
    const std::string logo = "{\\pict\\pngblip\\picw16\\pich16\\picwgoal1134\\pichgoal1134 " + std::string(kSquare) +
                             "}";
    load(kRtfHead + "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx7000\\pard\\intbl\\f0\\fs24 " + logo +
             "\\cell\\b\\fs32 Riverside High\\b0\\fs24\\line Mathematics\\cell Name:\\cell\\row}",
         1);
    expect_screen_shows_what_prints("logo-loaded");
    clipboard.Put("text/rtf", "{\\rtf1\\ansi " + logo + "}");
    key('v', wxMOD_CONTROL);
    ASSERT_EQ(text().GetValue().Freq(wxRichTextLineBreakChar), 1);
    expect_screen_shows_what_prints("logo-pasted");
    key('z', wxMOD_CONTROL);
    expect_screen_shows_what_prints("logo-undone");
    key('y', wxMOD_CONTROL);
    expect_screen_shows_what_prints("logo-redone");
}

// Rows whose cells print at their edges, with right-to-left letters, tabs of the cell's own
// stops and pictures: shown where print puts them, loaded and at each letter typed in the
// first cell.
TEST_F(RtfEditorOnScreenTest, RowsShowWhatPrintsAtEveryLetter)
{
    struct Case {
        const char* name;
        std::string row;
    };
    const Case cases[] = {
        {"hebrew", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl\\f0\\fs24 x\\line "
                   "\\u1502?\\u1489?\\u1495?\\u1503?\\cell \\u1513?\\u1500?\\u1493?\\u1501?\\line "
                   "\\u1506?\\u1493?\\u1500?\\u1501?\\cell\\row"},
        {"arabic", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\pard\\intbl\\f0\\fs24 x\\line y\\cell "
                   "\\u1575?\\u1582?\\u1578?\\u1576?\\u1575?\\u1585?\\line z\\cell\\row"},
        {"tabs", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\cellx8000\\pard\\intbl\\f0\\fs24 Name:\\cell"
                 "\\tx1400 Date:\\tab today\\line Time:\\tab now\\cell Class:\\tab 7b\\cell\\row"},
        {"glued", "\\trowd\\trgaph108\\cellx2000\\cellx5000\\cellx8000\\pard\\intbl\\f0\\fs24 xaA1\\cell xbB1\\cell "
                  "xcC1\\cell\\row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kRtfHead + c.row + "}", 0);
        expect_screen_shows_what_prints(std::string(c.name) + "-loaded");
        for (int i = 1; i <= 3; ++i) {
            key('x');
            expect_screen_shows_what_prints(std::string(c.name) + "-typed-" + std::to_string(i));
        }
    }
}

} // namespace
