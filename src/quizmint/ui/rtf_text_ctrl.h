#pragma once
// The text part of the rich-text editor: a wxRichTextCtrl that lays its text out through a
// richtext::LayoutDC, so that a long text (hundreds of thousands of paragraphs) is laid
// out in time in step with its length, with no round trip to the display per paragraph.
//
// A long text is laid out in part: what is shown (and a screen above and below it) at
// once, every other paragraph as one line of an estimated height, laid out later in idle
// time, a chunk at a time, or as soon as it is scrolled to, the caret goes to it or a
// position in it is shown. The scrollbar follows the estimates and is exact once all is
// laid out.
#include "platform/richtext/editor/display_resolution.h"

#include <wx/dcclient.h>
#include <wx/richtext/richtextctrl.h>

#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace richtext {
class RowLines;
} // namespace richtext

namespace Quizmint {

class RTFTextCtrl : public wxRichTextCtrl {
public:
    explicit RTFTextCtrl(wxWindow* parent);

    // Texts of more paragraphs than this are laid out in part.
    void SetPartialLayoutThreshold(size_t paragraphs) { m_partialThreshold = paragraphs; }
    // True while some paragraphs wait for their layout.
    bool IsLayoutPending() const { return m_partial; }
    // Lays out every paragraph still waiting, now.
    void CompleteLayout();

    void ShowPosition(long pos) override;
    // End, Up and Down onto a line that ends in a line break stop before the break, where
    // what is typed goes on that line. In a table row End and Home go to the end and start
    // of the caret's line in its own cell, and Up and Down keep to the caret's column: to
    // the cell's line above or below, then to the same cell of the row before or after,
    // where that line is shown nearest the caret.
    bool MoveToLineEnd(int flags = 0) override;
    bool MoveToLineStart(int flags = 0) override;
    bool MoveUp(int noLines = 1, int flags = 0) override;
    bool MoveDown(int noLines = 1, int flags = 0) override;
    void PositionCaret(wxRichTextParagraphLayoutBox* container = nullptr) override;
    bool ScrollIntoView(long position, int keyCode) override;
    // A key or a click is handled with one measure of the display's resolution for the tabs.
    bool ProcessEvent(wxEvent& event) override;

protected:
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                        const wxRect& parentRect, int flags) override;
    // Tabs typed or pasted become the editor's tab objects, which reach to their stops.
    void PrepareContent(wxRichTextParagraphLayoutBox& container) override;
    // A paint measures its tabs with one measure of the display's resolution, from here on.
    void PaintBackground(wxDC& dc) override;
    // Justified lines spread, which the toolkit does not draw.
    void PaintAboveContent(wxDC& dc) override;
    // Table rows stay rows: a key that would join a paragraph to a row, a row to a
    // paragraph, or two cells, does nothing; nothing is typed after a row's last cell. A
    // selection across cells or rows is emptied cell by cell (the rows it takes whole go),
    // and what is typed over it goes into its first cell.
    bool CanDeleteRange(wxRichTextParagraphLayoutBox& container, const wxRichTextRange& range) const override;
    bool CanInsertContent(wxRichTextParagraphLayoutBox& container, long pos) const override;
    bool CanDeleteSelection() const override;
    // A selection across cells or rows: each cell's selected text goes, the cells stay.
    bool DeleteSelectedContent(long* newPos = nullptr) override;
    // Backspace at a paragraph's start joins it to the paragraph before, as in a word
    // processor; only a paragraph with a bullet loses its bullet first.
    bool ProcessBackKey(wxKeyEvent& event, int flags) override;

private:
    struct Band {
        int top = 0, bottom = 0;
    };
    // The bottom of a band that reaches past whatever is shown below its top.
    static constexpr int kToTheEnd = INT_MAX;
    // The paragraph at the top of what is shown (by the buffer position it starts at: the
    // layout in between may replace the paragraph's object), how far into it the window
    // starts, and, when the end of the text is shown whole, how far below the window's top
    // it ends (in pixels on the screen).
    struct Anchor {
        long position = -1; // none
        int offset = 0;
        std::optional<double> endBelowTop;
    };
    Anchor ShownAnchor() const;
    // Scrolls so that the anchor's paragraph is where it was, after paragraphs above it
    // were laid out (an end that was shown stays shown whole); true if anything moved.
    bool KeepShown(const Anchor& anchor);
    // The bottom of the text's last line, in buffer units.
    int EndOfText() const;
    // The part of the buffer shown, a screen above and below it included.
    Band ShownBand() const;
    // Where the table rows of the range stand (buffer coordinates; one whose height is not
    // known, to the end of what is shown), and drawing those bands again, the window's
    // width wide.
    std::vector<Band> RowBands(const wxRichTextRange& range) const;
    void RefreshBands(const std::vector<Band>& bands);
    // Right-to-left list items outside tables show their labels past the text's right edge,
    // where print puts them: the right margin widens for them while the text holds one.
    void KeepRoomForRightLabels(wxRichTextBuffer& buffer, wxDC& dc);
    // The toolkit's layout of the buffer, of only the part shown when the text is long.
    void LayOutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                      const wxRect& parentRect, int flags);
    // Lays out the paragraphs around a position if it lies in one that waits.
    void LayOutAround(long position, bool caretPosition);
    // Lays out the paragraphs of the range (and any edit not laid out yet).
    void LayOutMarked(const wxRichTextRange& range);
    void LayOutNextChunk();
    void OnPaintLaidOut(wxPaintEvent& event);
    void OnIdleLayout(wxIdleEvent& event);

    // A table row whose cells hold more lines than one shows each cell's lines in its
    // column: the caret and the mouse go between where a letter is shown and laid out.
    std::shared_ptr<const richtext::RowLines> RowLinesAt(const wxPoint& bufferPoint);
    // What `measure(dc, context)` answers on a context set as the control draws: scrolled,
    // scaled, in its font.
    template <typename Measure>
    auto MeasuredOnScreen(Measure measure)
    {
        wxClientDC dc(this);
        PrepareDC(dc);
        dc.SetUserScale(GetScale(), GetScale());
        dc.SetFont(GetFont());
        richtext::TabMeasureScope measures(dc);
        wxRichTextDrawingContext context(&GetBuffer());
        return measure(dc, context);
    }
    std::optional<wxRect> RowCaretRect(wxRichTextParagraphLayoutBox* container);
    // Where a point shown in a row's columns is laid out (a paragraph outside a table finds
    // the character at a point where it shows its line).
    wxPoint LaidOutPoint(const wxPoint& shown);
    // A mouse event at a point shown in a row's columns goes on to the toolkit at its laid-out
    // place.
    void OnMouseOnShownRow(wxMouseEvent& event);
    // Before the toolkit takes a press of the left button: the selection let go of, so that
    // the press starts a new one (with `extending`, from the old one's anchor).
    void LetGoOfSelectionBeforePress(bool extending);
    // End (or Home) in a table row: to the end (start) of the caret's line in its cell; false
    // outside rows.
    bool MoveInCellLine(bool toEnd, int flags);
    // Up (or Down) in and around table rows (richtext::column_move); none where the toolkit's
    // own move serves.
    std::optional<bool> MoveInColumn(bool down, int flags);
    // Of the positions, the one before which the caret is shown nearest the x.
    long NearestShownPosition(const wxRichTextRange& positions, int x);
    // Moves the caret that a move left after a line break at its line's end to before the
    // break, and one at a table row's end to the end of the row's last cell, where typing
    // goes; a selection the move extended ends there too.
    void KeepCaretOnItsLine(int flags);
    // Draws again the rows shown in columns that the selection has entered or left.
    void RefreshRowsOfSelection();
    // In a table row Enter breaks the cell's line (at the row's end it starts a paragraph
    // after the row) and Tab goes to the next cell, Shift+Tab to the one before; a
    // character typed after the row's last cell goes into that cell.
    void OnCharInRow(wxKeyEvent& event);
    // The paragraphs Enter made keep the settings of the one they were made of (its direction
    // too); a list item made by Enter after a labelled item takes the label that follows.
    void OnNewParagraph(wxRichTextEvent& event);
    void NewParagraphAfterRow(const wxRichTextParagraph& row);

    size_t m_partialThreshold = 1000;
    bool m_partial = false; // some paragraphs hold estimated lines
    bool m_floats = false;  // the text holds floating objects: laid out by the toolkit's layout only
    // The right margin as the toolkit set it, while it is widened for right-to-left items' labels.
    std::optional<wxTextAttrDimension> m_plainRightMargin;
    int m_plainRightPixels = 0; // that margin in pixels
    int m_rightLabelRoom = 0;   // how much it is widened by (pixels)
    int m_lineHeight = 0;       // estimated height of a line, from the last laid-out lines
    int m_chunk = 200;          // paragraphs laid out in one idle step
    long m_chunkFrom = 0;       // where the last idle step started: what ends before it was laid out
    bool m_painting = false;
    // The measures of the paint under way, from its background on: the toolkit makes the
    // paint's context and hands it first to PaintBackground. A scope of one paint, not a
    // kept value of a row (row_model.h keeps those).
    std::optional<richtext::TabMeasureScope> m_paintMeasures;
    wxRichTextRange m_selectionShown = wxRICHTEXT_NONE; // as last drawn again in rows
    bool m_layingOut = false;
    // The window scrolls in whole units, so after KeepShown its top may lie a little off
    // the top it was meant to have: while the window stays where KeepShown left it, the next
    // anchor is the meant one, so that the roundings do not add up.
    struct KeptTop {
        int shown = 0;
        int meant = 0;
        std::optional<double> endBelowTop;
    };
    std::optional<KeptTop> m_keptTop;
};

} // namespace Quizmint
