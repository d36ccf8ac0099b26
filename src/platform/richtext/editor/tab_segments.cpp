/*
 * Measures the text that follows a tab, which a right, centre or decimal stop places before the
 * stop. segment_width collects the following objects as parts: a whole object, or the first
 * characters of a text object. It also gathers their characters so a decimal point can be looked
 * for, then adds up the widths the toolkit measures. In a table row, the row's model gives the
 * objects and where the tab's line ends in its cell. Elsewhere the paragraph's children are walked
 * until a tab, a floating object under floating layout, a line break or a tab character.
 */
#include "platform/richtext/editor/tab_segments.h"

#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/tab_stops.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <wx/dc.h>

namespace richtext {

namespace {

// The width of a text object's first `count` characters.
int text_width(const wxRichTextObject& object, long count, wxDC& dc, wxRichTextDrawingContext& context)
{
    // A zero or negative count measures nothing and needs no call to the toolkit.
    if (count <= 0)
        return 0;
    const long start = object.GetRange().GetStart();
    wxSize size;
    int descent = 0;
    // The toolkit's range is inclusive: 3 characters of an object starting at 50 are 50 to 52.
    object.GetRangeSize(wxRichTextRange(start, start + count - 1), size, descent, dc, context, wxRICHTEXT_UNFORMATTED);
    return size.x;
}

} // namespace

int object_width(const wxRichTextObject& object, wxDC& dc, wxRichTextDrawingContext& context)
{
    // A top-level object gives the size it was laid out with instead of being measured again.
    if (object.IsTopLevel())
        return object.GetCachedSize().x;
    wxSize size;
    int descent = 0;
    object.GetRangeSize(object.GetRange(), size, descent, dc, context, wxRICHTEXT_UNFORMATTED);
    return size.x;
}

int segment_width(const wxRichTextField& tab, TabKind kind, wxDC& dc, wxRichTextDrawingContext& context)
{
    const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(tab.GetParent());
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
        // take is called only for objects already known to be plain text, so the static cast
        // holds.
        const wxString& chars = static_cast<const wxRichTextPlainText*>(object)->GetText();
        for (long i = 0; i < count; ++i)
            text += char32_t(chars[size_t(i)].GetValue());
    };
    // Whether the object ends the segment before it: the next tab, or a floating object.
    const auto ends_segment = [](const wxRichTextObject& object) {
        // A floating object ends the segment only while the buffer lays floating objects out.
        return is_tab_field(object) || (object.IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode());
    };
    if (is_table_row(*paragraph)) {
        // The row's model knows where the tab stands among the row's objects and where its
        // line in its cell ends.
        const std::shared_ptr<const RowModel> model = row_model(*paragraph);
        const std::optional<size_t> index = model->index_of(tab);
        if (!index)
            return 0;
        // The line's end is treated as exclusive. For an object spanning 40 to 49 with the line
        // ending at 45, the count is min(45, 50) - 40 = 5, which covers 40 to 44.
        const long end = model->line_at(tab.GetRange().GetStart()).GetEnd();
        const std::vector<wxRichTextObject*>& objects = model->objects();
        // The walk starts just after the tab and stops at the first object that starts at or past
        // the line's end.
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
        // If the tab is not among the paragraph's children, the walk does not run and the width is
        // 0.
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
            // The characters are counted up to the first line break or tab character in the text.
            while (size_t(count) < chars.length() && chars[size_t(count)] != wxRichTextLineBreakChar &&
                   chars[size_t(count)] != '\t')
                ++count;
            take(object, count);
            // A text that stopped early holds the segment's end, so nothing after it belongs to
            // the segment.
            if (size_t(count) < chars.length())
                break;
        }
    }
    // For a decimal stop with a point, the result is the width before the point. Parts before the
    // text holding the point add their whole width. With no point (a zero result), the full width
    // below is used.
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
    // Trailing blanks are trimmed only from the last part and only if it is text. Blanks at the
    // end of an earlier text part followed by a picture are still measured.
    if (!parts.empty() && parts.back().count > 0) {
        const wxString s = static_cast<const wxRichTextPlainText*>(parts.back().object)->GetText();
        while (parts.back().count > 0 && s[size_t(parts.back().count - 1)] == ' ')
            --parts.back().count;
    }
    // Each part adds its width: a whole object as the toolkit lays it out, and a text only for its
    // counted characters.
    int width = 0;
    for (const Part& part : parts)
        width += part.count < 0 ? object_width(*part.object, dc, context)
                                : text_width(*part.object, part.count, dc, context);
    return width;
}

} // namespace richtext
