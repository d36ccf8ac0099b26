#pragma once
// A paragraph of the editor outside a table, laid out on print's lines: where a line breaks
// on screen, and where its text starts, come from print's own layout of the paragraph
// (rich_text_layout.h, printed_lines) at the width the editor lays the text out in, mapped
// to screen pixels. The editor lays such a paragraph out itself, its objects measured once
// in order (printed_paragraph_layout.cpp): each line starts on the character print starts
// it on, its text where print puts it (its indent, its alignment, a wide label's tab), each
// as tall as the toolkit makes a line of its objects, spaced as the toolkit spaces lines.
// (The toolkit's own layout, which measures each object from the paragraph's start, lays
// out only a paragraph holding a text box or a floating object, or one whose print's lines
// are not known; its lines are then made print's.) Each line is shown from one model, a
// ShownLine (shown_line.h) the paragraph keeps for it, made the first time the line is
// drawn or asked for after a layout: along a line read left to right, each piece print
// starts a word with (a word with the blanks after it, a tab, a picture) starts where
// print starts it, split where its objects part, a justified line's widened blanks and a
// tab's reach included (a justified paragraph the toolkit lays out, one holding a text
// box, its lines spread: justified_lines.h); the rest of a word, whatever its formats, and the characters
// inside a piece stand as the screen's font measures them from the piece's start
// (printed_places.h). A paragraph that may read from the right shows its lines in their
// reading order (bidi_lines.h), each of its words where print starts it, as a cell's are.
// Drawing, the caret (FindPosition), the mouse (HitTest), the selection, Up and Down read
// that model alone, in the coordinates the line is shown in.
#include "platform/richtext/editor/printed_places.h"
#include "platform/richtext/editor/shown_line.h"

#include <optional>
#include <utility>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

class ParagraphMeasure;

class PrintedParagraph : public wxRichTextParagraph {
public:
    explicit PrintedParagraph(wxRichTextObject* parent = nullptr) : wxRichTextParagraph(parent) {}
    // A paragraph made of another: its contents, attributes and properties.
    explicit PrintedParagraph(const wxRichTextParagraph& paragraph) : wxRichTextParagraph(paragraph) {}
    // A copy keeps the lines and places of its original, not the lines shown of them (a shown
    // line points at its own paragraph's objects): it makes its own when they are shown.
    PrintedParagraph(const PrintedParagraph& other);
    PrintedParagraph& operator=(const PrintedParagraph&) = delete;

    bool Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                int style) override;
    wxRichTextObject* Clone() const override { return new PrintedParagraph(*this); }
    // An edit invalidates what it changes: the lines shown of it are made again from its
    // objects as they stand (a shown line points at the objects it shows).
    void Invalidate(const wxRichTextRange& invalidRange = wxRICHTEXT_ALL) override;
    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int style) override;
    bool FindPosition(wxDC& dc, wxRichTextDrawingContext& context, long index, wxPoint& pt, int* height,
                      bool forceLineStart) override;
    int HitTest(wxDC& dc, wxRichTextDrawingContext& context, const wxPoint& pt, long& textPosition,
                wxRichTextObject** obj, wxRichTextObject** contextObj, int flags = 0) override;

    // Whether the editor shows its lines itself (shown_line.h), from print's places or in
    // their reading order; else the toolkit shows them as it lays them out.
    bool ShowsOwnLines() const { return m_shown_as != ShownAs::LaidOut; }

    // A right-to-left list item's label as print shows it on its first line (its left edge
    // in pixels from the paragraph's left, and its text as it reads there, left to right:
    // ".1"); none for any other paragraph. The first shown line holds it too.
    const std::optional<ShownLine::Label>& MirroredLabel() const { return m_label; }

    // The line at `index` of its lines as it is shown, made the first time it is asked for
    // after a layout; null for a line the toolkit shows as laid out.
    const ShownLine* ShownLineAt(size_t index, wxDC& dc, wxRichTextDrawingContext& context);

    // The tab at `at` (from the paragraph's start) as print lays it out; none before print's
    // lines are read or where print has no tab.
    std::optional<PrintedTab> PrintedTabAt(long at) const;

private:
    // Where print starts a piece of a line: its first character (from the paragraph's
    // start) and its x (pixels from the paragraph's left); where print's ink of it ends, as
    // x counts (a word read from the right shows its first letter there).
    struct ShownPiece {
        long at = 0;
        int x = 0;
        int ink_right = 0;
    };
    // How its lines are shown: as the toolkit lays them out, from print's places of their
    // pieces left to right, or in their reading order (bidi_lines.h).
    // (A justified paragraph the toolkit lays out shows its lines spread: justified_lines.h.)
    enum class ShownAs { LaidOut, Printed, Reordered, Spread };

    ShownAs m_shown_as = ShownAs::LaidOut;
    std::optional<ShownLine::Label> m_label;
    // Print's places of each line's pieces: shown left to right, in order along the line,
    // the first at the line's start, kept apart; shown reordered, by position (none where
    // print's lines are not known).
    std::vector<std::vector<ShownPiece>> m_places;
    // Each line as shown, made from its places the first time it is drawn or asked for (a
    // long paragraph's lines off the screen cost nothing until they are shown).
    std::vector<std::optional<ShownLine>> m_shown;
    // What the shown lines were made of: how many objects the paragraph held over which
    // range. (A change no one invalidated, objects merged or text put in, makes them again.)
    size_t m_shown_objects = 0;
    wxRichTextRange m_shown_range;
    // The right edge of the area it was laid out in (a spread line reaches the text's right
    // edge in it).
    int m_area_right = 0;
    // Print's tabs by position (from the paragraph's start): read before the paragraph is
    // laid out, so that its tabs reach as far as print's in that layout too.
    std::vector<std::pair<long, PrintedTab>> m_tabs;

    // Takes print's `places` of the pieces of the lines laid out, `extents` the paragraph's
    // widths from its start as its layout measured them.
    void PlacePieces(const std::vector<ShownPiece>& places, const wxArrayInt& extents, wxDC& dc,
                     wxRichTextDrawingContext& context);
    // Where the screen's font makes a word wider than print does, the word after it would
    // touch it: it stands at least half a blank after the word's last letter.
    // `extents`, the paragraph's widths from its start, serve its first piece (none: it is
    // measured).
    void KeepWordsApart(std::vector<ShownPiece>& line, long line_end, ParagraphMeasure& measure,
                        const wxArrayInt& extents);
    // Whether the shown lines are of the lines the paragraph holds.
    bool ShownLinesFit() const;
    // The line shown from print's places, each of print's pieces split where its objects part.
    ShownLine LineAtPrintedPlaces(size_t index, wxDC& dc, wxRichTextDrawingContext& context);
    // The width of the characters from the piece's start up to and with `last` (positions
    // from the paragraph's start), as the screen's font measures them.
    int WidthInPiece(const ShownPiece& piece, long last, ParagraphMeasure& measure) const;
    // The piece's text up to and with `last`.
    wxString TextInPiece(const ShownPiece& piece, long last, ParagraphMeasure& measure) const;
    // The line holding the toolkit's point `pt` (its y a line's top, as FindPosition gives
    // it, or any y inside it): none outside its lines.
    std::optional<size_t> LineAtY(int y, bool top_only) const;

    // Where one of print's lines starts in the buffer, and where its text starts (pixels
    // from the paragraph's left); a right-to-left line's text starts on the right, where it
    // ends at `right`.
    struct LineStart {
        long at = 0;
        int x = 0;
        std::optional<int> right;
    };
    // The starts of print's lines of the paragraph laid out at the width of `rect`, each
    // after the one before, the first at the paragraph's start (none where print's lines are
    // not known); `places` receives where print starts each piece of its text, line after
    // line, and the label of a right-to-left list item and the tabs (m_tabs) are kept.
    std::vector<LineStart> PrintedStarts(wxDC& dc, const wxRect& rect, std::vector<ShownPiece>& places);
    // Measures the paragraph's objects once, in order, as the toolkit's layout measures them
    // in `rect` (from where the paragraph starts, as if on one line), keeping their sizes:
    // the extent of each character from the paragraph's start, and the size of all of it.
    wxSize MeasureForLayout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                            wxArrayInt& extents);
    // Lays the paragraph out in `rect` without the toolkit's layout: places it, measures its
    // objects (`extents`, as MeasureForLayout) and sizes it as the toolkit would. False, with
    // nothing done, for a paragraph whose objects the toolkit must place (a text box, a
    // floating or hidden object).
    bool LayOutOnPrintedLines(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                              wxArrayInt& extents);
    // Makes the paragraph's lines print's, in `rect`: each as tall as the toolkit makes a line
    // of the objects it holds (their kept sizes) and as wide as their `extents` make it,
    // spaced as the toolkit spaces lines; the paragraph's size follows them.
    void SetPrintedLines(const std::vector<LineStart>& starts, const wxArrayInt& extents, wxDC& dc,
                         wxRichTextDrawingContext& context, const wxRect& rect);
};

} // namespace richtext
