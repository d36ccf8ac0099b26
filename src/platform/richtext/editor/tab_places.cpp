/*
 * Finds where print places an editor tab and how tall a blank in its font is. Outside a table row,
 * the paragraph's printed places answer directly. In a table row, the places are kept in the row's
 * model for each resolution and scale. They are filled for all the row's tabs on the first miss,
 * and a tab print never places is kept as an empty place. Measuring a blank sets the context's
 * font to the tab's font, so callers save the old font and restore it.
 */
#include "platform/richtext/editor/tab_places.h"

#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/printed_paragraph.h"
#include "platform/richtext/editor/row_model.h"

#include <memory>
#include <unordered_map>
#include <wx/dc.h>

namespace richtext {

namespace {

// Every tab of the row as print lays the row out, kept by the row's model at the
// resolution and scale: all of them at once, print's lines read once.
void place_row_tabs(const wxRichTextParagraph& row, const RowModel& model, wxDC& dc,
                    std::unordered_map<size_t, RowModel::TabPlace>& places, double px_per_mm)
{
    // (the context's font is as it was after: a paint draws the tab's leader in it)
    const wxFont font = dc.GetFont();
    // The first place found for an object index is kept, and any later place for the same object
    // is skipped.
    for (const PrintedRowLine& line : model.printed_lines(row))
        for (const PrintedRowLine::Place& place : line.places) {
            // Only places that carry a leader and have a position are used; a negative position
            // means there is none.
            if (!place.leader || place.at < 0)
                continue;
            const std::optional<size_t> index = model.object_at(place.at);
            if (!index || places.count(*index))
                continue;
            // The object at the place must be a tab field; anything else is skipped.
            const auto* field = dynamic_cast<const wxRichTextField*>(model.objects()[*index]);
            if (!field || !is_tab_field(*field))
                continue;
            RowModel::TabPlace kept{printed_tab(place, px_per_mm)};
            // This measure changes the context's font, which is why the font is restored below.
            kept.height = blank_extent(*field, dc, kept.descent).y;
            places.emplace(*index, kept);
        }
    // The font is restored only if the context had a valid one; otherwise the last tab's font
    // stays set.
    if (font.IsOk())
        dc.SetFont(font);
}

} // namespace

wxSize blank_extent(const wxRichTextField& tab, wxDC& dc, int& descent)
{
    if (const wxRichTextBuffer* buffer = tab.GetBuffer()) {
        // FindFont is not const, so the buffer's constness is cast away. Without a buffer, or if
        // no valid font is found, the blank is measured in whatever font the context already has.
        const wxFont font = const_cast<wxRichTextBuffer*>(buffer)->GetFontTable().FindFont(tab_attributes(tab));
        if (font.IsOk())
            dc.SetFont(font);
    }
    wxCoord width = 0, height = 0;
    descent = 0;
    dc.GetTextExtent(" ", &width, &height, &descent);
    return wxSize(width, height);
}

std::optional<ShownTab> shown_tab(const wxRichTextField& tab, wxDC& dc)
{
    const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(tab.GetParent());
    if (!paragraph)
        return std::nullopt;
    if (!is_table_row(*paragraph)) {
        const auto* printed = dynamic_cast<const PrintedParagraph*>(paragraph);
        // Print's places are looked up by the offset within the paragraph. A tab at 107 in a
        // paragraph starting at 100 is looked up at 7.
        const std::optional<PrintedTab> at = printed ? printed->PrintedTabAt(tab.GetRange().GetStart() -
                                                                             paragraph->GetRange().GetStart())
                                                     : std::nullopt;
        if (!at)
            return std::nullopt;
        // Outside a table the height stays -1 (not kept) and the descent stays 0.
        return ShownTab{*at};
    }
    const std::shared_ptr<const RowModel> model = row_model(*paragraph);
    const std::optional<size_t> index = model->index_of(tab);
    if (!index)
        return std::nullopt;
    // Only the horizontal scale keys the kept places; the vertical one is discarded.
    double scale = 1, unused = 1;
    dc.GetUserScale(&scale, &unused);
    const double px_per_mm = editor_pixels_per_mm(tab, dc);
    std::unordered_map<size_t, RowModel::TabPlace>& places = model->tab_places(px_per_mm, scale);
    auto kept = places.find(*index);
    if (kept == places.end()) {
        // All of the row's tabs are placed at once, so the row's other tabs find their places
        // without print's lines being read again.
        place_row_tabs(*paragraph, *model, dc, places, px_per_mm);
        kept = places.find(*index);
    }
    // (a tab print gives no place takes no room, and is not looked for again)
    if (kept == places.end()) {
        const wxFont font = dc.GetFont();
        // A default place with the blank's height is kept, so that a later lookup finds it and
        // does not read print's lines again.
        RowModel::TabPlace none;
        none.height = blank_extent(tab, dc, none.descent).y;
        if (font.IsOk())
            dc.SetFont(font);
        kept = places.emplace(*index, none).first;
    }
    return ShownTab{kept->second.printed, kept->second.height, kept->second.descent};
}

} // namespace richtext
