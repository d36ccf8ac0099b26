#include "platform/richtext/editor/tab_places.h"

#include "platform/richtext/editor/cell_paragraph_layout.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/printed_row_lines.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/tab_segments.h"
#include "platform/richtext/tab_stops.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>
#include <wx/dc.h>

namespace richtext {

namespace {

// Where the toolkit starts a line of the paragraph (not aligned), from the paragraph's left.
int line_start(const wxRichTextParagraph& paragraph, wxDC& dc, bool first)
{
    const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
    const bool bullet = attr.HasBulletStyle() && attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE;
    const int left = tenths_to_pixels(paragraph, dc, attr.GetLeftIndent());
    const int sub = tenths_to_pixels(paragraph, dc, attr.GetLeftSubIndent());
    return first && !bullet ? left : left + sub;
}

// The laid-out line holding the position and whether it is the paragraph's first.
const wxRichTextLine* line_of(const wxRichTextParagraph& paragraph, long position, bool* first)
{
    const wxRichTextLineVector& lines = paragraph.GetLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxRichTextRange range = lines[i]->GetAbsoluteRange();
        if (position >= range.GetStart() && position <= range.GetEnd()) {
            *first = i == 0;
            return lines[i];
        }
    }
    return nullptr;
}

// A tab's place kept for its row: where it stands, how wide and how tall it is.
RowModel::TabPlace kept_place(const wxRichTextField& tab, int x, int width, wxDC& dc)
{
    RowModel::TabPlace place{x, width};
    const wxSize blank = blank_extent(tab, dc, place.descent);
    place.height = blank.y;
    return place;
}

} // namespace

std::optional<TabStop> stop_of(const wxRichTextField& tab, int x, double px_per_mm)
{
    const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(tab.GetParent());
    if (!paragraph || !(px_per_mm > 0))
        return std::nullopt;
    // A stop the text reaches to within half a pixel is reached: a tab ending on it, at the
    // whole pixel nearest to it, leaves the next tab to go on to the next stop.
    const int default_tab = tab.GetBuffer() ? editor_default_tab(*tab.GetBuffer()) : kDefaultTabTwips;
    return next_tab_stop(editor_tab_format(*paragraph, tab), (x + 0.5) / px_per_mm, default_tab);
}

std::optional<int> right_edge(const wxRichTextField& tab, wxDC& dc, wxRichTextDrawingContext& context, int box_width)
{
    const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(tab.GetParent());
    if (!paragraph || !paragraph->GetParent())
        return std::nullopt;
    if (box_width <= 0)
        box_width = paragraph->GetParent()->GetCachedSize().x;
    if (box_width <= 0)
        return std::nullopt;
    const wxRichTextAttr attr = paragraph->GetCombinedAttributes();
    const wxRect box = paragraph->GetParent()->GetAvailableContentArea(dc, context, wxRect(0, 0, box_width, 1));
    return box.width - tenths_to_pixels(*paragraph, dc, attr.GetRightIndent());
}

int tab_width(const wxRichTextField& tab, int x, wxDC& dc, wxRichTextDrawingContext& context,
              std::optional<int> right_edge)
{
    const double px_per_mm = editor_pixels_per_mm(tab, dc);
    const std::optional<TabStop> stop = stop_of(tab, x, px_per_mm);
    if (!stop)
        return 0;
    const int at = int(std::lround(stop->position / kTwipsPerMm * px_per_mm));
    const int whole = stop->kind == TabKind::Left ? 0 : segment_width(tab, TabKind::Right, dc, context);
    const int before_point = stop->kind == TabKind::Decimal ? segment_width(tab, TabKind::Decimal, dc, context) : whole;
    // Without a known edge the stop is taken as it stands.
    const int edge = right_edge.value_or(std::max(at, x) + whole + 1);
    return int(tab_gap(stop->kind, at, x, whole, before_point, edge));
}

wxSize blank_extent(const wxRichTextField& tab, wxDC& dc, int& descent)
{
    if (const wxRichTextBuffer* buffer = tab.GetBuffer()) {
        const wxFont font = const_cast<wxRichTextBuffer*>(buffer)->GetFontTable().FindFont(tab_attributes(tab));
        if (font.IsOk())
            dc.SetFont(font);
    }
    wxCoord width = 0, height = 0;
    descent = 0;
    dc.GetTextExtent(" ", &width, &height, &descent);
    return wxSize(width, height);
}

std::optional<PlaceInCell> place_in_cell(const wxRichTextField& tab, wxDC& dc, wxRichTextDrawingContext& context)
{
    const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(tab.GetParent());
    if (!paragraph || !is_table_row(*paragraph))
        return std::nullopt;
    const std::shared_ptr<const RowModel> model = row_model(*paragraph);
    const long position = tab.GetRange().GetStart();
    const double px_per_mm = editor_pixels_per_mm(tab, dc);
    PlaceInCell place;
    const size_t cell = model->cell_at(position);
    if (cell < model->edges().size())
        place.width = int(std::lround((model->edges()[cell].right - model->edges()[cell].left) * px_per_mm));
    const std::optional<size_t> index = model->index_of(tab);
    if (!index) {
        place.tab_width = tab_width(tab, 0, dc, context, place.width);
        return place;
    }
    double scale = 1, unused = 1;
    dc.GetUserScale(&scale, &unused);
    std::unordered_map<size_t, RowModel::TabPlace>& places = model->tab_places(px_per_mm, scale);
    auto kept = places.find(*index);
    if (kept == places.end()) {
        // Every tab of the line in its cell, measured once from the line's start: what stands
        // before a tab, the tabs among it each at its own place. The stops count from the
        // cell's text, where the line starts after its paragraph's indent and label. (The
        // context's font is as it was after: a paint draws the tab's leader in it.)
        // The line is the one print wraps the tab on, from its first character to its last
        // (`last`) before the line break, cell end or wrap that ends it (`stop`).
        const wxFont font = dc.GetFont();
        const wxRichTextRange unwrapped = model->line_at(position);
        const PrintedLineBounds printed = printed_line_bounds(model->printed_lines(*paragraph), position);
        const long line_start = std::max(unwrapped.GetStart(), printed.start);
        const long stop = printed.next > position ? std::min(unwrapped.GetEnd(), printed.next) : unwrapped.GetEnd();
        const long last_char = printed.next > position && printed.next <= unwrapped.GetEnd() ? stop - 1
                                                                                             : unwrapped.GetEnd() - 1;
        const std::vector<wxRichTextObject*>& objects = model->objects();
        const long paragraph_start = model->paragraph_start(line_start);
        const CellParagraphLayout layout = cell_paragraph_layout(*paragraph, *model, paragraph_start, dc);
        const int start = int(
            std::lround(layout.text_start(line_start == paragraph_start) / layout.px_per_mm * px_per_mm));
        int x = start;
        for (size_t i = model->object_at(line_start).value_or(*index);
             i < objects.size() && objects[i]->GetRange().GetStart() <= last_char + 1; ++i) {
            const wxRichTextObject* object = objects[i];
            if (object->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode())
                continue;
            if (object->GetRange().GetStart() > last_char && object->GetRange().GetStart() >= stop &&
                stop != unwrapped.GetEnd())
                break;
            if (dynamic_cast<const wxRichTextPlainText*>(object)) {
                const long first = std::max(object->GetRange().GetStart(), line_start);
                const long last = std::min(object->GetRange().GetEnd(), last_char);
                // (as the row's model keeps it measured)
                if (first <= last)
                    x += model->measure(*objects[i], wxRichTextRange(first, last), wxPoint(x, 0), dc, context).size.x;
            } else if (const auto* field = dynamic_cast<const wxRichTextField*>(object);
                       field && is_tab_field(*field)) {
                const int width = tab_width(*field, x, dc, context, place.width);
                places[i] = kept_place(*field, x - start, width, dc);
                x += width;
            } else {
                x += object_width(*object, dc, context);
            }
        }
        kept = places.find(*index);
        if (kept == places.end())
            kept = places.emplace(*index, kept_place(tab, 0, tab_width(tab, 0, dc, context, place.width), dc)).first;
        if (font.IsOk())
            dc.SetFont(font);
    }
    place.x = kept->second.x;
    place.tab_width = kept->second.width;
    place.height = kept->second.height;
    place.descent = kept->second.descent;
    return place;
}

int unaligned_x(const wxRichTextField& tab, int x, wxDC& dc, bool in_layout)
{
    const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(tab.GetParent());
    if (!paragraph)
        return 0;
    const int paragraph_x = paragraph->GetPosition().x;
    // The toolkit measures a paragraph for its layout from the paragraph's left, as if all
    // of it stood on its first line.
    if (in_layout)
        return x - paragraph_x + line_start(*paragraph, dc, true);
    bool first = true;
    const wxRichTextLine* line = line_of(*paragraph, tab.GetRange().GetStart(), &first);
    if (!line || is_estimated(*paragraph))
        return x - paragraph_x + line_start(*paragraph, dc, true);
    return x - line->GetAbsolutePosition().x + line_start(*paragraph, dc, first);
}

} // namespace richtext
