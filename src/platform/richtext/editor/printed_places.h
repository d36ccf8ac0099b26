#pragma once
// How the editor maps a line print lays out onto the pieces it shows, for a paragraph
// outside a table (printed_paragraph.h) and a cell's line (cell_line_places.h) alike:
// - only where print starts a word (after a blank, a tab, a picture or the line's start),
//   and a tab or a picture, is a piece anchored at print's x; a part of a word in another
//   format (superscript, bold, a colour, a size) or after hidden text follows its word's
//   letters as the screen's font measures them, so a word never shows a gap inside it;
// - where the screen's font makes a word wider than print does, the next word stands at
//   least half a blank (2 pixels at least) after the word's last letter;
// - a tab reaches as far as print's does, and its leader is print's (PrintedTab).
// The widths of a paragraph's pieces are measured walking its objects once along a line.
#include "platform/richtext/rich_text_model.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

// Whether a place print gives a piece anchors it on screen: words part at blanks only, so a
// piece that goes on with the letters before it follows them.
template <class Place>
bool anchors_a_piece(const Place& place)
{
    return place.starts_word;
}

// A tab as print lays it out, on screen: how far it reaches from where it is shown to where
// the text after it starts (pixels; print's width in mm, on which its leader's marks are
// counted) and what fills it. The editor applies no tab rule of its own: print's places
// say where a tab's text starts, in a paragraph and in a cell alike.
struct PrintedTab {
    int width = 0;
    double width_mm = 0;
    TabLeader leader = TabLeader::None;
    double end_past_pixel = 0; // where print's tab ends past the pixel it is shown to end at
};

// The tab print places at `place` (a PrintedLine's or a PrintedRowLine's place of a tab),
// `px_per_mm` pixels a millimetre: its reach from its rounded start to its rounded end, as
// the pieces on either side of it are shown.
template <class Place>
PrintedTab printed_tab(const Place& place, double px_per_mm)
{
    const auto px = [px_per_mm](double mm) { return int(std::lround(mm * px_per_mm)); };
    const double end = (place.x + place.width) * px_per_mm;
    return {px(place.x + place.width) - px(place.x), place.width, place.leader.value_or(TabLeader::None),
            end - std::round(end)};
}

// Where the word after `text` may start on screen, `text` shown from `x` and `width_of(n)`
// the shown width of its first n characters: half a blank after the last letter of a text
// of letters and then blanks; none for blanks alone or a text that ends in a letter (whose
// next piece goes on with its word).
std::optional<int> next_word_from(const wxString& text, int x, const std::function<int(size_t)>& width_of);

// How many of the text's characters come before the blanks that end it; none for blanks
// alone or a text that ends in something else.
std::optional<size_t> letters_before_blanks(const wxString& text);

// Whether the toolkit gave `extents`, the widths of the paragraph's characters from its
// start, one for each letter: a ligature throws its count off (ParagraphMeasure).
bool counts_each_letter(const wxRichTextParagraph& paragraph, const wxArrayInt& extents);

// Widths and texts of ranges of a paragraph, measured as the toolkit measures them but
// walking its objects from where the last range asked for started: ranges asked for in the
// order of their starts cost one walk over the objects all told.
class ParagraphMeasure {
public:
    ParagraphMeasure(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context);

    // The width of the range (buffer positions) shown from `at` (the toolkit's coordinates).
    int width(const wxRichTextRange& range, const wxPoint& at);
    // Its width, height and descent.
    wxSize size(const wxRichTextRange& range, const wxPoint& at, int& descent);
    // The widths of its first 1, 2, ... characters shown from `at`, each object of it
    // measured once; none where the toolkit cannot tell them apart.
    std::vector<int> prefix_widths(const wxRichTextRange& range, const wxPoint& at);
    // Its text.
    wxString text(const wxRichTextRange& range);

private:
    wxRichTextParagraph& paragraph_;
    wxDC& dc_;
    wxRichTextDrawingContext& context_;
    wxRichTextObjectList::compatibility_iterator node_;

    // The first object that does not end before `start`.
    wxRichTextObjectList::compatibility_iterator from(long start);
};

} // namespace richtext
