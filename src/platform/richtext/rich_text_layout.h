#pragma once
// Lays rich text out at a width in millimetres and records it as a picture through the
// drawing layer, with no display: the picture is exactly the width wide and as tall as
// all its lines (empty paragraphs included), at most kMaxRenderHeightMm. Lines that would
// end below that are left out, so the height never exceeds what was drawn.
#include "platform/richtext/rich_text_model.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
class Metafile;
}

namespace richtext {

constexpr double kMaxRenderHeightMm = 1000.0;

// Null (height 0) when the width is not a usable size. `cuts`, when given, receives the
// heights (mm from the top, rising) at which the picture may be cut between lines: below a
// line and above the next, with no line (a table cell's beside it) running across. What
// lies wholly below `shown_to_mm` is left undrawn (a header cut at its page shows no more
// than the page); the picture keeps its height and its cuts. `beyond_cap`, when given, says
// whether the text reaches below kMaxRenderHeightMm, so that the picture holds only its top.
std::unique_ptr<gfx::Metafile> render_to_picture(const Document& document, double width_mm, double* height_mm,
                                                 std::vector<double>* cuts = nullptr,
                                                 double shown_to_mm = kMaxRenderHeightMm, bool* beyond_cap = nullptr);

// The same picture written as an enhanced metafile of vector records (text in its fonts,
// lines, embedded pictures); empty (height 0) when the width is not a usable size.
std::vector<uint8_t> render_to_emf(const Document& document, double width_mm, double* height_mm);

// A line as print lays it out. `first` is where its text starts in its paragraph's runs'
// text (the runs one after another, a picture one character, hidden text included); npos
// for a line that holds none of it. Its pieces (words with the blanks after them, tabs,
// pictures) are drawn from `text_left` on, each at its place (mm from the left of the
// width laid out in), in the order they are shown; a list label's pieces are at npos.
// A piece's ink ends at `ink_right` (its blanks left out): a right-to-left word's first
// letter stands there.
struct PrintedLine {
    struct Place {
        size_t at = std::u32string::npos;
        double x = 0;
        double ink_right = 0;
        // Whether the piece starts a word (after a blank, a tab, a picture or the line's
        // start, or is a tab or a picture itself), rather than going on with the letters
        // before it in another format or after hidden text: words part at blanks only.
        bool starts_word = true;
        // How far it reaches, the blanks after it included (a tab: to where the text after it
        // starts), and what fills a tab (none for another piece).
        double width = 0;
        std::optional<TabLeader> leader = std::nullopt;
    };
    size_t first = std::u32string::npos;
    // The paragraph it is of: its number among the paragraphs that take a line, a table
    // row's cells' paragraphs each one of them (in the row's order of cells).
    size_t paragraph = 0;
    double text_left = 0;
    // Where the ink of its pieces of text (not of a list label) ends on the right; a
    // right-to-left line's text starts there.
    double text_right = 0;
    std::vector<Place> places;
    // On a list item's first line its label as shown, left to right (a plain bullet U+2022),
    // from `label_left` on; empty on every other line.
    std::u32string label;
    double label_left = 0;
    // Its top (mm from the text's top), its height and how far its baseline lies below its
    // top, as print draws it.
    double top = 0, height = 0, ascent = 0;
    // Of a table cell's line: where its row starts, and where what follows the row starts
    // (the row's bottom border's room included).
    double row_top = 0, row_end = 0;
};

// The lines of the text as print lays them out at the width, top to bottom (those of a
// table's cells included).
std::vector<PrintedLine> printed_lines(const Document& document, double width_mm);

// The height the text takes at a width, without drawing.
double layout_height(const Document& document, double width_mm);

// The dots or hyphens of a tab's leader `width` wide (mm) as print draws them: `count`
// marks of the tab's format, each `step` wide, the last ending where the tab ends; none for
// another leader (a rule reaches across the whole tab).
struct LeaderMarks {
    double step = 0;
    int count = 0;
};
LeaderMarks leader_marks(TabLeader leader, const CharFormat& format, double width);

// The width (mm) the layout gives text of the format that it measures as one piece (a word
// with the blanks after it, or the part of a word that fits on a line).
double printed_width(const std::u32string& text, const CharFormat& format);

// How far (mm) print moves the baseline of text of the format up (negative: down): by \up
// and \dn alone, which make room for themselves in their line, or with a superscript's or
// subscript's shift too (`scripts`), which keep their line's height.
double printed_raise(const CharFormat& format, bool scripts);

// How many characters of the text from `from` on fit in `room` (mm), as the layout breaks a
// word wider than a whole line, each part measured by `width`: at least one letter, and
// never a letter without the marks that combine with it.
size_t fitting_prefix(const std::u32string& text, size_t from, double room,
                      const std::function<double(const std::u32string&)>& width);

// Whether the format's face is a symbol font: of the symbol character set, or one of the
// symbol faces whatever set it is given.
bool symbol_face(const CharFormat& format);

// The installed family the text of a format is drawn in when its face is not installed (a
// text face of its kind and pitch, a symbol font for a symbol face); empty when the face
// is installed or its text is drawn from a dingbat font.
std::string stand_in_face(const CharFormat& format);

} // namespace richtext
