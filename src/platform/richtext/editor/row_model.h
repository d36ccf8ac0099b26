#pragma once
// One table row of the editor, read once from its paragraph: the row with its cells'
// formats and paragraph lists (editor_row_properties.h), where each cell's text starts and
// ends as print lays it out, where in the buffer each cell, each of its paragraphs and
// each of its lines starts and ends, and where each of the paragraph's objects stands among
// them. A row paragraph keeps its model while the model describes it (row_paragraph.h);
// every part of the editor that asks what a row is reads it here, and what is measured of
// the row is kept here, under one key (RowModel::Kept).
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/printed_places.h"
#include "platform/richtext/editor/printed_row_lines.h"
#include "platform/richtext/rich_text_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>
#include <wx/richtext/richtextbuffer.h>
#include <wx/variant.h>

namespace richtext {

class RowLines;

class RowModel {
public:
    // Reads the row paragraph (none of its cells when it is no row).
    explicit RowModel(const wxRichTextParagraph& paragraph);

    // A cell's paragraph: its cell, and its number as the row's list of the cell's
    // paragraphs gives it (the number its paragraph end names).
    struct Place {
        size_t cell = 0;
        int paragraph = 0;
        bool operator==(const Place&) const = default;
    };

    // The row with its cells' paragraphs, paddings, vertical places and direction.
    const TableRow& row() const { return row_; }
    // Where each cell's text starts and ends as print lays the row out (millimetres).
    const std::vector<CellTextEdges>& edges() const { return edges_; }
    // The buffer positions of the row's cell ends (its tab characters), in order.
    const std::vector<long>& cell_ends() const { return cell_ends_; }
    // The buffer positions of the row's line breaks (its cells' paragraph ends among them).
    const std::vector<long>& line_breaks() const { return line_breaks_; }
    // For each paragraph end of the row in order, the number of the paragraph it starts.
    const std::vector<int>& paragraph_starts() const { return paragraph_starts_; }

    // The cell and paragraph of the character at the buffer position: a paragraph's end is
    // of the paragraph it ends, a cell's end of its last paragraph, and the row's end of its
    // last cell's last paragraph. A cell past the row's own cells (text after a stray cell
    // end) has a number from row().cells.size() on.
    Place place_at(long position) const;
    size_t cell_at(long position) const { return place_at(position).cell; }
    // Where the cell's paragraph that holds the character at the position starts.
    long paragraph_start(long position) const;
    // The format and label the cell's paragraph is laid out with, as print lays it out: its
    // own, or for one its cell lists no format for, its cell's alignment and stops.
    CellParagraph cell_paragraph(const Place& place) const;
    // The paragraphs of the characters from `first` to `last` (included), in order.
    std::vector<Place> places_in(long first, long last) const;
    // The buffer range of the line of its cell that holds the position: from the character
    // after the line break or cell end before it to the line break or cell end that ends it
    // (the row's end is of the last cell's last line).
    wxRichTextRange line_at(long position) const;
    // The first and last buffer position of the cell's text (its end excluded).
    wxRichTextRange cell_text(size_t cell) const;
    // The number of cells the row's text holds (its cell ends; one when it has none).
    size_t text_cells() const { return std::max<size_t>(cell_ends_.size(), 1); }

    // The paragraph's objects in order (floating ones among them), as read.
    const std::vector<wxRichTextObject*>& objects() const { return objects_; }
    // Where the object stands in objects(); none for an object not of the row as read.
    std::optional<size_t> index_of(const wxRichTextObject& object) const;

    // The object holding the buffer position (an index into objects()); none outside the row.
    std::optional<size_t> object_at(long position) const;

    // How far a tab reaches and what fills it, as print lays the row out, and how tall it is.
    struct TabPlace {
        PrintedTab printed;
        int height = 0, descent = 0; // of a blank in the tab's font
    };
    // The tab places at a resolution and scale (pixels a millimetre, the context's scale),
    // kept while the model lasts: a row's tabs are measured again and again.
    std::unordered_map<size_t, TabPlace>& tab_places(double pixels_per_mm, double scale) const;

    // A part of one of the row's objects measured unformatted from `at`: its width, its
    // height and its descent. A row's lines are measured piece by piece when it is laid out
    // and again where it is shown, each piece through the toolkit's font lookup and text
    // measure: a part of a text without a cell end, or a tab, is as wide wherever it stands,
    // and is measured once at a scale (a tab, at a scale and resolution) while the model
    // lasts (the same figures each time, so the layout, the screen and the caret agree).
    // Other parts are measured each time.
    struct Extent {
        wxSize size;
        int descent = 0;
    };
    Extent measure(wxRichTextObject& object, const wxRichTextRange& range, const wxPoint& at, wxDC& dc,
                   wxRichTextDrawingContext& context) const;

    // Whether a line of the row may read from the right (bidi_lines.cpp): `read` is asked
    // once while the model lasts, each paint of the row asking, with the range of the
    // objects whose formats it is to look at: the whole row, or after an edit in a row that
    // did not read from the right, what the edit reached.
    bool may_read_from_the_right(const std::function<bool(const wxRichTextRange&)>& read) const;

    // How the row's lines are shown (cell_lines.h) as measured at the scale on the row's
    // layout (RowParagraph::Layouts), the row standing at `position`. None when none is
    // kept for them; a kept null: shown as laid out.
    struct ShownAt {
        wxPoint position;
        unsigned long layout = 0;
        double scale = 1;
        bool operator==(const ShownAt&) const = default;
    };
    std::optional<std::shared_ptr<const RowLines>> shown_lines(const ShownAt& at) const;
    void keep_shown_lines(const ShownAt& at, std::shared_ptr<const RowLines> lines) const;

    // The lines of the row's cells as print lays them out (printed_row_lines.h), laid out
    // once while the model lasts; `row` is the paragraph the model describes.
    const std::vector<PrintedRowLine>& printed_lines(const wxRichTextParagraph& row) const;
    // Whether the model still says what the paragraph is: the same range, objects and row
    // properties it was read from, and no edit since (Kept tells what holds while it does).
    bool describes(const wxRichTextParagraph& paragraph) const;
    // The edits the row had when the model was read (RowParagraph::Edits).
    unsigned long edits() const { return source_.edits; }

    // Takes what the model the row had before an edit measured and placed, where it still
    // holds: of a text object outside the range the edit changed whose letters are as they
    // were (a text is as wide wherever it stands), and of a tab on a line the edit did not
    // touch, in a row of the same properties. A letter typed in a row of thousands of lines
    // measures what it changed, not the whole row.
    // The model before is dropped after this: when nothing else holds it, its measures are
    // moved here rather than copied.
    void take_measures(const std::shared_ptr<const RowModel>& before, const wxRichTextRange& changed);

private:
    // A paragraph of a cell starts at `position`.
    struct Start {
        long position = 0;
        Place place;
    };

    TableRow row_;
    std::vector<CellTextEdges> edges_;
    std::vector<long> cell_ends_, line_breaks_;
    std::vector<int> paragraph_starts_;
    std::vector<Start> starts_;
    std::vector<wxRichTextObject*> objects_;
    std::unordered_map<const wxRichTextObject*, size_t> index_;
    mutable size_t last_index_ = 0; // the index last found
    // A part of an object, from its start.
    struct MeasureKey {
        size_t object = 0;
        long from = 0, to = 0;
        bool operator==(const MeasureKey&) const = default;
    };
    struct MeasureKeyHash {
        size_t operator()(const MeasureKey& key) const noexcept;
    };
    // What was measured, and of a text the part's letters.
    struct Measured {
        Extent extent;
        wxString text;
    };
    struct ShownLines {
        ShownAt at;
        std::shared_ptr<const RowLines> lines;
    };
    // What the model keeps of the row: its measures, tab places, shown lines and whether it
    // may read from the right. All of it holds under one key, checked in two steps:
    // - the model describes the row (source_): the paragraph's range, its number of objects,
    //   its row properties and its edits as the row counted them (a format changed in place
    //   leaves the range and the objects as they were). Otherwise the row reads a new model,
    //   which takes over the measures of what the edit did not reach (take_measures);
    // - it was measured at the context (kept_at): the scale for all of it; the resolution
    //   for the tab places and tabs' measures (letters measure the same at any); the row's
    //   layout and place for the shown lines.
    // A copy of a row takes no model (RowParagraph). What the display and the fonts answer
    // is kept apart, for one event, paint or layout only (TabMeasureScope, LayoutDC): it is
    // no value of a row.
    struct Kept {
        double scale = 0, pixels_per_mm = 0; // (0: none placed)
        std::unordered_map<MeasureKey, Measured, MeasureKeyHash> measures;
        std::unordered_map<size_t, TabPlace> tab_places;
        std::optional<ShownLines> shown;
        std::optional<bool> may_read_from_the_right;
        std::optional<wxRichTextRange> formats_unread; // (none: the whole row's)
    };
    mutable Kept kept_;
    mutable std::optional<std::vector<PrintedRowLine>> printed_;
    // What is kept at the scale and, when given, at the resolution and for the shown lines:
    // what was measured otherwise is dropped.
    Kept& kept_at(double scale, std::optional<double> pixels_per_mm = std::nullopt,
                  const std::optional<ShownAt>& shown = std::nullopt) const;
    // What the model was read from: the paragraph's range, its number of objects, its row
    // properties (the very data objects it held) and the row's edits.
    struct Source {
        explicit Source(const wxRichTextParagraph& paragraph);
        // The same row properties.
        bool same_row(const Source& other) const;
        // Whether the paragraph is still what was read.
        bool is_of(const wxRichTextParagraph& paragraph) const;
        wxRichTextRange range;
        size_t objects = 0;
        wxVariant row_property, formats_property;
        unsigned long edits = 0;
    };
    Source source_;
};

// The model of the row paragraph: the one it keeps, read again when its text or properties
// changed; read anew for a paragraph that keeps none.
std::shared_ptr<const RowModel> row_model(const wxRichTextParagraph& paragraph);

} // namespace richtext
