#include "platform/richtext/editor/editor_tab_field.h"

#include "platform/richtext/editor/cell_paragraph_layout.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/label_first_line.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/tab_stops.h"
#include "platform/richtext/text_decorations.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include <wx/dc.h>
#include <wx/richtext/richtextxml.h>
#include <wx/settings.h>

namespace richtext {

// The tab's object: its text is a tab.
class EditorTabField : public wxRichTextField {
    wxDECLARE_DYNAMIC_CLASS(EditorTabField);

public:
    EditorTabField() : wxRichTextField(kTabFieldType) {}
    EditorTabField(const EditorTabField& other) = default;
    EditorTabField& operator=(const EditorTabField&) = delete;

    wxString GetTextForRange(const wxRichTextRange&) const override { return "\t"; }
    wxRichTextObject* Clone() const override { return new EditorTabField(*this); }
    // The toolkit's clipboard format names the object so that it comes back as a tab.
    wxString GetXMLNodeName() const override { return "qmtab"; }
};

wxIMPLEMENT_DYNAMIC_CLASS(EditorTabField, wxRichTextField);

namespace {

const wxRichTextParagraph* paragraph_of(const wxRichTextObject& object)
{
    return dynamic_cast<const wxRichTextParagraph*>(object.GetParent());
}

wxRichTextAttr attributes_of(const wxRichTextObject& object)
{
    if (const wxRichTextParagraph* paragraph = paragraph_of(object))
        return paragraph->GetCombinedAttributes(object.GetAttributes());
    return object.GetAttributes();
}

// The innermost measure scope that lasts (none outside one).
thread_local const TabMeasureScope* measure_scope = nullptr;

// A window's device context asks the display for its resolution, a round trip to the X
// server, and a row's tabs ask at every measure: a measure scope asked it once.
int dc_ppi(wxDC& dc)
{
    if (measure_scope)
        if (const std::optional<int> ppi = measure_scope->Resolution(dc))
            return *ppi;
    return dc.GetPPI().x;
}

// The scale of the object's buffer over its dimension scale (1 without either).
double buffer_scale(const wxRichTextObject& object)
{
    double scale = 1.0;
    if (const wxRichTextBuffer* buffer = object.GetBuffer())
        if (buffer->GetDimensionScale() > 0)
            scale = buffer->GetScale() / buffer->GetDimensionScale();
    return scale;
}

// Where the toolkit starts a line of the paragraph (not aligned), from the paragraph's left:
// a wide label's paragraph is laid out at indents of its own.
int line_start(const wxRichTextParagraph& paragraph, wxDC& dc, bool first)
{
    const wxRichTextAttr attr = paragraph.GetCombinedAttributes();
    const bool bullet = attr.HasBulletStyle() && attr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE;
    if (bullet)
        if (const std::optional<LaidOutIndents> indents = label_line_indents(paragraph, dc))
            return tenths_to_pixels(paragraph, dc, indents->first) +
                   (first ? 0 : tenths_to_pixels(paragraph, dc, indents->other - indents->first));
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

// The width of a text object's first `count` characters.
int text_width(const wxRichTextObject& object, long count, wxDC& dc, wxRichTextDrawingContext& context)
{
    if (count <= 0)
        return 0;
    const long start = object.GetRange().GetStart();
    wxSize size;
    int descent = 0;
    object.GetRangeSize(wxRichTextRange(start, start + count - 1), size, descent, dc, context, wxRICHTEXT_UNFORMATTED);
    return size.x;
}

int object_width(const wxRichTextObject& object, wxDC& dc, wxRichTextDrawingContext& context)
{
    if (object.IsTopLevel())
        return object.GetCachedSize().x;
    wxSize size;
    int descent = 0;
    object.GetRangeSize(object.GetRange(), size, descent, dc, context, wxRICHTEXT_UNFORMATTED);
    return size.x;
}

// The width of what follows the tab up to the next tab, line break or the paragraph's end,
// without the blanks it ends in; for a decimal stop only up to its decimal point.
int segment_width(const wxRichTextField& tab, TabKind kind, wxDC& dc, wxRichTextDrawingContext& context)
{
    const wxRichTextParagraph* paragraph = paragraph_of(tab);
    if (!paragraph)
        return 0;
    struct Part {
        const wxRichTextObject* object;
        long count; // of a text: its characters taken; -1 for another object
    };
    std::vector<Part> parts;
    std::u32string text; // of the text parts
    // The first `count` characters of a text object belong to the segment.
    const auto take = [&](const wxRichTextObject* object, long count) {
        parts.push_back({object, count});
        const wxString& chars = static_cast<const wxRichTextPlainText*>(object)->GetText();
        for (long i = 0; i < count; ++i)
            text += char32_t(chars[size_t(i)].GetValue());
    };
    // Whether the object ends the segment before it: the next tab, or a floating object.
    const auto ends_segment = [](const wxRichTextObject& object) {
        return is_tab_field(object) || (object.IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode());
    };
    if (is_table_row(*paragraph)) {
        // The row's model knows where the tab stands among the row's objects and where its
        // line in its cell ends.
        const std::shared_ptr<const RowModel> model = row_model(*paragraph);
        const std::optional<size_t> index = model->index_of(tab);
        if (!index)
            return 0;
        const long end = model->line_at(tab.GetRange().GetStart()).GetEnd();
        const std::vector<wxRichTextObject*>& objects = model->objects();
        for (size_t i = *index + 1; i < objects.size() && objects[i]->GetRange().GetStart() < end; ++i) {
            const wxRichTextObject* object = objects[i];
            if (ends_segment(*object))
                break;
            if (!dynamic_cast<const wxRichTextPlainText*>(object))
                parts.push_back({object, -1});
            else
                take(object, std::min(end, object->GetRange().GetEnd() + 1) - object->GetRange().GetStart());
        }
    } else {
        wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(
            const_cast<wxRichTextField*>(&tab));
        if (node)
            node = node->GetNext();
        for (; node; node = node->GetNext()) {
            const wxRichTextObject* object = node->GetData();
            if (ends_segment(*object))
                break;
            const auto* plain = dynamic_cast<const wxRichTextPlainText*>(object);
            if (!plain) {
                parts.push_back({object, -1});
                continue;
            }
            const wxString& chars = plain->GetText();
            long count = 0;
            while (size_t(count) < chars.length() && chars[size_t(count)] != wxRichTextLineBreakChar &&
                   chars[size_t(count)] != '\t')
                ++count;
            take(object, count);
            if (size_t(count) < chars.length())
                break;
        }
    }
    if (kind == TabKind::Decimal)
        if (const char32_t point = decimal_point(text)) {
            int width = 0;
            for (const Part& part : parts) {
                if (part.count < 0) {
                    width += object_width(*part.object, dc, context);
                    continue;
                }
                const wxString s = static_cast<const wxRichTextPlainText*>(part.object)->GetText();
                for (long i = 0; i < part.count; ++i)
                    if (char32_t(s[size_t(i)].GetValue()) == point)
                        return width + text_width(*part.object, i, dc, context);
                width += text_width(*part.object, part.count, dc, context);
            }
        }
    if (!parts.empty() && parts.back().count > 0) {
        const wxString s = static_cast<const wxRichTextPlainText*>(parts.back().object)->GetText();
        while (parts.back().count > 0 && s[size_t(parts.back().count - 1)] == ' ')
            --parts.back().count;
    }
    int width = 0;
    for (const Part& part : parts)
        width += part.count < 0 ? object_width(*part.object, dc, context)
                                : text_width(*part.object, part.count, dc, context);
    return width;
}

// The stop a tab at x from its paragraph's left edge (on its line as laid out before it is
// aligned) goes to; none outside a paragraph.
std::optional<TabStop> stop_of(const wxRichTextField& tab, int x, double px_per_mm)
{
    const wxRichTextParagraph* paragraph = paragraph_of(tab);
    if (!paragraph || !(px_per_mm > 0))
        return std::nullopt;
    // A stop the text reaches to within half a pixel is reached: a tab ending on it, at the
    // whole pixel nearest to it, leaves the next tab to go on to the next stop.
    const int default_tab = tab.GetBuffer() ? editor_default_tab(*tab.GetBuffer()) : kDefaultTabTwips;
    return next_tab_stop(editor_tab_format(*paragraph, tab), (x + 0.5) / px_per_mm, default_tab);
}

// The right edge of the tab's lines, from its paragraph's left edge, in a box `box_width`
// wide (the width the box was laid out at when 0); none when it is not known.
std::optional<int> right_edge(const wxRichTextField& tab, wxDC& dc, wxRichTextDrawingContext& context, int box_width)
{
    const wxRichTextParagraph* paragraph = paragraph_of(tab);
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

// The width of a tab at x from its paragraph's left edge (in a table row, from its line's
// start in its cell): up to its stop, less the text after it that the stop puts before it.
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

// Where a tab of a table row stands in its cell: the row's cells stand one after another on
// the toolkit's lines, each cell's line after a cell end or a line break, and the editor
// shows each cell's lines from where print starts the cell's text.
struct PlaceInCell {
    int x = 0;                    // from the start of the tab's line in its cell
    int width = 0;                // of the cell's text
    int tab_width = 0;            // of the tab there
    int height = -1, descent = 0; // of a blank in the tab's font (-1: not kept)
};

// The extent of a blank in the tab's font, and its descent: how tall the tab is.
wxSize blank_extent(const wxRichTextField& tab, wxDC& dc, int& descent)
{
    if (const wxRichTextBuffer* buffer = tab.GetBuffer()) {
        const wxFont font = const_cast<wxRichTextBuffer*>(buffer)->GetFontTable().FindFont(attributes_of(tab));
        if (font.IsOk())
            dc.SetFont(font);
    }
    wxCoord width = 0, height = 0;
    descent = 0;
    dc.GetTextExtent(" ", &width, &height, &descent);
    return wxSize(width, height);
}

// A tab's place kept for its row: where it stands, how wide and how tall it is.
RowModel::TabPlace kept_place(const wxRichTextField& tab, int x, int width, wxDC& dc)
{
    RowModel::TabPlace place{x, width};
    const wxSize blank = blank_extent(tab, dc, place.descent);
    place.height = blank.y;
    return place;
}

std::optional<PlaceInCell> place_in_cell(const wxRichTextField& tab, wxDC& dc, wxRichTextDrawingContext& context)
{
    const wxRichTextParagraph* paragraph = paragraph_of(tab);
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
        const wxFont font = dc.GetFont();
        const wxRichTextRange line = model->line_at(position);
        const std::vector<wxRichTextObject*>& objects = model->objects();
        const long paragraph_start = model->paragraph_start(line.GetStart());
        const CellParagraphLayout layout = cell_paragraph_layout(*paragraph, *model, paragraph_start, dc);
        const int start = int(
            std::lround(layout.text_start(line.GetStart() == paragraph_start) / layout.px_per_mm * px_per_mm));
        int x = start;
        for (size_t i = model->object_at(line.GetStart()).value_or(*index);
             i < objects.size() && objects[i]->GetRange().GetStart() <= line.GetEnd(); ++i) {
            const wxRichTextObject* object = objects[i];
            if (object->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode())
                continue;
            if (dynamic_cast<const wxRichTextPlainText*>(object)) {
                const long first = std::max(object->GetRange().GetStart(), line.GetStart());
                const long last = std::min(object->GetRange().GetEnd(), line.GetEnd() - 1);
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

// The tab's x from its paragraph's left edge, as its line stands before it is aligned, for
// a tab at `x` in the buffer; in a layout, from where the layout measures.
int unaligned_x(const wxRichTextField& tab, int x, wxDC& dc, bool in_layout)
{
    const wxRichTextParagraph* paragraph = paragraph_of(tab);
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

void draw_leader(wxDC& dc, TabLeader leader, const wxColour& colour, int x0, int x1, int baseline, int ascent)
{
    const int stroke = std::max(1, ascent / 12);
    dc.SetPen(wxPen(colour, leader == TabLeader::Thick ? stroke * 3 : stroke));
    switch (leader) {
    case TabLeader::None: return;
    case TabLeader::Dots:
    case TabLeader::Hyphens: {
        const wxString mark = leader == TabLeader::Dots ? "." : "-";
        int width = 0, height = 0, descent = 0;
        dc.GetTextExtent(mark, &width, &height, &descent);
        if (width <= 0)
            return;
        const int count = std::min((x1 - x0) / width, 2000);
        if (count <= 0)
            return;
        dc.SetTextForeground(colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(wxString(mark[0], size_t(count)), x1 - count * width, baseline - (height - descent));
        return;
    }
    case TabLeader::Underline:
    case TabLeader::Thick: dc.DrawLine(x0, baseline + stroke * 2, x1, baseline + stroke * 2); return;
    case TabLeader::Equals:
        dc.DrawLine(x0, baseline - ascent / 4, x1, baseline - ascent / 4);
        dc.DrawLine(x0, baseline - ascent / 4 - stroke * 3, x1, baseline - ascent / 4 - stroke * 3);
        return;
    }
}

class TabFieldType : public wxRichTextFieldType {
public:
    TabFieldType() : wxRichTextFieldType(kTabFieldType) {}

    bool Draw(wxRichTextField* tab, wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange&,
              const wxRichTextSelection& selection, const wxRect& rect, int descent, int) override
    {
        const wxRichTextAttr attr = attributes_of(*tab);
        const bool selected = selection.WithinSelection(tab->GetRange().GetStart(), tab);
        if (selected || attr.HasBackgroundColour()) {
            const wxColour fill = selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                           : attr.GetBackgroundColour();
            dc.SetBrush(wxBrush(fill));
            dc.SetPen(wxPen(fill));
            dc.DrawRectangle(rect);
        }
        if (rect.width <= 0)
            return true;
        wxColour colour = attr.HasTextColour() && attr.GetTextColour().IsOk() ? attr.GetTextColour() : *wxBLACK;
        if (selected)
            colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        if (const wxRichTextBuffer* buffer = tab->GetBuffer())
            dc.SetFont(const_cast<wxRichTextBuffer*>(buffer)->GetFontTable().FindFont(attr));
        const int baseline = rect.y + rect.height - descent;
        const int ascent = std::max(1, rect.height - descent);
        const int x0 = rect.x, x1 = rect.x + rect.width;
        // An underlined tab draws its line in its style, as the printed text does; a line
        // under words alone leaves it blank.
        const CharFormat format = editor_char_format(attr);
        if (format.underline && format.underline_style != UnderlineStyle::Words) {
            const int stroke = std::max(1, ascent / 12);
            for (const Stroke& s : underline_strokes(format.underline_style, x0, x1, baseline + stroke * 2, stroke)) {
                dc.SetPen(wxPen(colour, std::max(1, int(std::lround(s.width)))));
                dc.DrawLine(int(std::lround(s.x1)), int(std::lround(s.y1)), int(std::lround(s.x2)),
                            int(std::lround(s.y2)));
            }
        }
        const std::optional<PlaceInCell> cell = place_in_cell(*tab, dc, context);
        if (const std::optional<TabStop> stop = stop_of(*tab, cell ? cell->x : unaligned_x(*tab, rect.x, dc, false),
                                                        editor_pixels_per_mm(*tab, dc)))
            draw_leader(dc, stop->leader, colour, x0, x1, baseline, ascent);
        return true;
    }

    bool Layout(wxRichTextField* tab, wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect&,
                int) override
    {
        wxSize size;
        int descent = 0;
        GetRangeSize(tab, tab->GetRange(), size, descent, dc, context, wxRICHTEXT_UNFORMATTED, rect.GetPosition(),
                     wxDefaultSize, nullptr);
        tab->SetCachedSize(size);
        tab->SetDescent(descent);
        return true;
    }

    bool GetRangeSize(wxRichTextField* tab, const wxRichTextRange& range, wxSize& size, int& descent, wxDC& dc,
                      wxRichTextDrawingContext& context, int flags, const wxPoint& position, const wxSize& parentSize,
                      wxArrayInt* partialExtents) const override
    {
        if (!range.IsWithin(tab->GetRange()))
            return false;
        // The paragraph measures its text for a layout with this flag, from where the
        // paragraph starts.
        const bool in_layout = (flags & wxRICHTEXT_CACHE_SIZE) != 0;
        const std::optional<PlaceInCell> cell = place_in_cell(*tab, dc, context);
        // (a row's tab as tall as its place in its cell keeps it: its font is looked up once)
        int height = 0;
        if (cell && cell->height >= 0) {
            height = cell->height;
            descent = cell->descent;
        } else {
            height = blank_extent(*tab, dc, descent).y;
        }
        // (in a row the tab's place in its cell says where it stands: its place on the
        // toolkit's line is wanted only in a layout)
        const int x = cell && !in_layout ? 0 : unaligned_x(*tab, position.x, dc, in_layout);
        if (cell)
            size = wxSize(cell->tab_width, height);
        else
            size = wxSize(tab_width(*tab, x, dc, context, right_edge(*tab, dc, context, in_layout ? parentSize.x : 0)),
                          height);
        // A tab never breaks its line, as in the printed text: one reaching past the line's
        // end takes what room is left in the layout, and the text after it goes on the next
        // line.
        if (in_layout && parentSize.x > 0)
            if (const std::optional<int> edge = right_edge(*tab, dc, context, parentSize.x))
                size.x = std::min(size.x, std::max(0, *edge - x));
        if (partialExtents)
            partialExtents->Add(size.x);
        return true;
    }

    bool IsTopLevel(wxRichTextField*) const override { return false; }
};

} // namespace

TabMeasureScope::TabMeasureScope(wxDC& dc)
    : m_dc(dc), m_window(dc.GetWindow()), m_ppi(dc.GetPPI().x), m_outer(measure_scope)
{
    measure_scope = this;
}

TabMeasureScope::~TabMeasureScope()
{
    measure_scope = m_outer;
}

std::optional<int> TabMeasureScope::Resolution(const wxDC& dc) const
{
    for (const TabMeasureScope* scope = this; scope; scope = scope->m_outer)
        if (&dc == &scope->m_dc || (scope->m_window && dc.GetWindow() == scope->m_window))
            return scope->m_ppi;
    return std::nullopt;
}

void register_tab_field()
{
    if (wxRichTextBuffer::FindFieldType(kTabFieldType))
        return;
    wxRichTextBuffer::AddFieldType(new TabFieldType);
    wxRichTextXMLHandler::RegisterNodeName("qmtab", "EditorTabField");
}

wxRichTextObject* new_tab_field(const wxRichTextAttr& attributes, wxRichTextObject* parent)
{
    auto* tab = new EditorTabField;
    tab->SetParent(parent);
    tab->SetAttributes(attributes);
    return tab;
}

double editor_pixels_per_mm(const wxRichTextObject& object, wxDC& dc)
{
    const double scale = buffer_scale(object);
    return dc_ppi(dc) / 25.4 / (scale > 0 ? scale : 1.0);
}

bool is_tab_field(const wxRichTextObject& object)
{
    // (a field's type is a property looked up by its name: a row asks of every object at
    // every measure)
    if (dynamic_cast<const EditorTabField*>(&object))
        return true;
    const auto* field = dynamic_cast<const wxRichTextField*>(&object);
    static const wxString type(kTabFieldType);
    return field && field->GetFieldType() == type;
}

int tenths_to_pixels(const wxRichTextObject& object, wxDC& dc, int tenths)
{
    return wxRichTextObject::ConvertTenthsMMToPixels(dc_ppi(dc), tenths, buffer_scale(object));
}

} // namespace richtext
