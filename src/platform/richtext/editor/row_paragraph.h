#pragma once
// The paragraph that holds a table row in the editor. The toolkit breaks a paragraph's line
// at a line break only when the break lies in the text object where the line starts, and
// once an object without one starts a line it sees no later break: a break after a picture,
// a tab or a change of format stays inside its line. A row is laid out as one line and then
// broken at every line break of its text, each line as tall as its own text, and
// everything after moves down, so the row's lines are the lines its cells print. A cell's
// line wider than its cell's text breaks where print breaks it, measured as print measures
// it (cell_line_ends.h). A row shown in its columns is as tall as print's row (its cells'
// lines where print puts them, and the room print leaves below them): its laid-out lines,
// the cells' lines one after another, each reach as far down as what is laid out on it is
// shown, and a point shown in the row maps to one of them (cell_lines.h).
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

class RowModel;

class RowParagraph : public wxRichTextParagraph {
public:
    explicit RowParagraph(wxRichTextObject* parent = nullptr) : wxRichTextParagraph(parent) {}
    // A row made of another paragraph: its contents, attributes and properties.
    explicit RowParagraph(const wxRichTextParagraph& paragraph) : wxRichTextParagraph(paragraph) {}

    bool Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                int style) override;
    // The toolkit lays a paragraph out here, invalidates it whole and lays it out again: the
    // row's text and its model stay as they are.
    bool LayoutToBestSize(wxDC& dc, wxRichTextDrawingContext& context, wxRichTextBuffer* buffer,
                          const wxRichTextAttr& parentAttr, const wxRichTextAttr& attr,
                          const wxRect& availableParentSpace, const wxRect& availableContainerSpace,
                          int style) override;
    wxRichTextObject* Clone() const override { return new RowParagraph(*this); }
    // A row shown in its columns is drawn there over the band it stands in
    // (cell_lines.h, draw_row_lines): its lines as laid out are not drawn first. A row shown
    // as laid out is drawn as the toolkit draws it, but only as much of a line as reaches
    // into the rectangle: a line of a row may be thousands of objects long, and a caret's
    // blink paints a few pixels of it.
    bool Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int style) override;
    // A range measured unformatted is its objects' one after another: the toolkit looks
    // through all the row's objects for every range, and lays a row out measuring a range
    // for each of its objects. The row's model says where the range's first object stands.
    bool GetRangeSize(const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                      wxRichTextDrawingContext& context, int flags, const wxPoint& position = wxPoint(0, 0),
                      const wxSize& parentSize = wxDefaultSize, wxArrayInt* partialExtents = nullptr) const override;
    // A point laid out on a piece of a row shown in its columns is the character the row's
    // lines show there (RowLines::hit_laid_out); elsewhere, the toolkit's.
    int HitTest(wxDC& dc, wxRichTextDrawingContext& context, const wxPoint& pt, long& textPosition,
                wxRichTextObject** obj, wxRichTextObject** contextObj, int flags = 0) override;
    // An edit in the row counts as one (Edits); the model before it is kept for the next
    // model to take what the edit did not reach.
    void Invalidate(const wxRichTextRange& invalidRange = wxRICHTEXT_ALL) override;

    // The row's model (row_model.h), read again when it no longer describes the row. It
    // keeps what is measured of the row, and how its lines are shown.
    std::shared_ptr<const RowModel> Model() const;

    // The edits the row was told of, and the layouts it had, counted: part of the key under
    // which the row's model keeps its values (row_model.h). An edit of a format leaves the
    // row's range and objects as they were; a layout moves its lines.
    unsigned long Edits() const { return m_edits; }
    unsigned long Layouts() const { return m_layouts; }
    // Where the row's text may stand as its last layout gave it room, between its indents
    // (x from the paragraph's left, and width): the room the editor wraps a plain paragraph
    // in, in which a centred or right-aligned row is shown where print puts it.
    struct Room {
        int x = 0, width = 0;
    };
    Room TextRoom() const { return m_room; }

private:
    // A value kept for the row, which a copy of the row does not take: the toolkit copies
    // rows for its undo history, and a copy holding the model would keep the row's measures
    // for as long as the history lasts (and the copy's objects are others: the model would
    // not describe it).
    template <class T>
    struct NotCopied {
        NotCopied() = default;
        NotCopied(const NotCopied&) {}
        NotCopied& operator=(const NotCopied&)
        {
            value.reset();
            return *this;
        }
        T value;
    };
    mutable NotCopied<std::shared_ptr<const RowModel>> m_model;
    // The model before the edits since it was last read, and the range they changed.
    struct Edited {
        std::shared_ptr<const RowModel> model;
        wxRichTextRange changed;
    };
    mutable NotCopied<std::optional<Edited>> m_edited;
    bool m_layingOutToBestSize = false;
    Room m_room;
    bool m_roomTaken = false; // (in this layout to the best size)
    unsigned long m_edits = 0, m_layouts = 0;

    // Lays the row out as one line, as the toolkit lays out a row that fits its width, each
    // object measured once (row_one_line_layout.cpp); its lines are then broken at its line
    // breaks. False, having done nothing, for a row of what only the toolkit lays out (a
    // bullet, a floating, nested or hidden object).
    bool LayOutAsOneLine(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect);
    void BreakAtLineBreaks(wxDC& dc, const wxRect& rect, wxRichTextDrawingContext& context);
    // Makes the row as tall as its cells' lines shown in their columns (cell_lines.h).
    void FitToShownCells(wxDC& dc, wxRichTextDrawingContext& context);
};

} // namespace richtext
