#include "platform/richtext/editor/cell_paragraph_layout.h"

#include "platform/richtext/editor/cell_line_ends.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/bidi_order.h"
#include "platform/richtext/paragraph_boxes.h"
#include "platform/richtext/editor/printed_row_lines.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <wx/dc.h>

namespace richtext {

namespace {

// The font the editor draws text of the attributes in, without lines through or under it.
wxFont plain_font(const wxRichTextObject& row, const wxRichTextAttr& attributes)
{
    wxFont font = row.GetBuffer() ? row.GetBuffer()->GetFontTable().FindFont(attributes) : attributes.GetFont();
    if (font.IsOk()) {
        font.SetUnderlined(false);
        font.SetStrikethrough(false);
    }
    return font;
}

} // namespace

CellParagraphLayout cell_paragraph_layout(const wxRichTextParagraph& row, const RowModel& model, long start, wxDC& dc)
{
    const RowModel::Place place = model.place_at(start);
    const CellParagraph paragraph = model.cell_paragraph(place);
    const ParaFormat& format = paragraph.format;
    const std::vector<CellTextEdges>& edges = model.edges();
    const double width = place.cell < edges.size() ? edges[place.cell].right - edges[place.cell].left : 25.4;
    // (a row's paragraphs are laid out one by one: on the measure scope's resolution)
    const double px_per_mm = editor_pixels_per_mm(row, dc);
    const auto px = [px_per_mm](double mm) { return int(std::lround(mm * px_per_mm)); };

    CellParagraphLayout layout;
    layout.px_per_mm = px_per_mm;
    layout.align = format.align;
    layout.rtl = format.rtl;
    // The label's text up to its tab, in the font of its first run; as wide as print
    // measures it, each run in its own format.
    std::u32string text;
    double printed_label_mm = 0;
    for (const Run& run : paragraph.label) {
        if (run.format.hidden)
            continue;
        const size_t tab = run.text.find(U'\t');
        text += run.text.substr(0, tab);
        printed_label_mm += printed_words_width(run.text.substr(0, tab), run.format);
        if (tab != std::u32string::npos)
            break;
    }
    if (!text.empty()) {
        CharFormat label_format = paragraph.label.front().format;
        if (const std::string stand_in = stand_in_face(label_format); !stand_in.empty())
            label_format.face = stand_in;
        const wxRichTextAttr attributes = editor_char_attributes(label_format);
        layout.label_font = plain_font(row, attributes);
        layout.label_colour = attributes.GetTextColour();
        if (format.rtl) {
            std::u32string shown;
            for (const ShownPart& part : visual_order({LinePart{text, false}}, true))
                shown += part.text;
            if (!shown.empty())
                text = shown;
        }
        for (const char32_t c : text)
            layout.label << wxUniChar(unsigned(c));
    } else if (format.bullet) {
        // A plain bullet, in the font of the paragraph's first letter.
        const std::optional<size_t> first = model.object_at(start);
        const wxRichTextAttr attributes = first ? row.GetCombinedAttributes(model.objects()[*first]->GetAttributes())
                                                : row.GetCombinedAttributes();
        layout.label_font = plain_font(row, attributes);
        layout.label = wxString(wxUniChar(0x2022));
        layout.bullet = true;
    }
    // (as wide as print measures it: its places, read below, say so where print lays it out)
    layout.label_width = px(printed_label_mm);

    // The boxes print gives the paragraph's lines in its cell (its indents from the cell's
    // text), a label moving the first line's start back as it is aligned.
    const double label_mm = layout.bullet ? 0 : printed_label_mm;
    const ParagraphBoxes boxes = paragraph_boxes(format, width, label_lead(paragraph.label_align, false, label_mm),
                                                 false);
    layout.first_left = px(boxes.first.left);
    layout.first_right = px(boxes.first.right);
    layout.other_left = px(boxes.other.left);
    layout.other_right = px(boxes.other.right);
    if (layout.bullet) {
        layout.bullet_x = px(bullet_position(format, width, false));
    } else if (!layout.label.empty()) {
        // The label and its tab take what print gives them on the first line: from the
        // label's start to the text's (after a wide label, to the next stop of whatever
        // kind); in a right-to-left paragraph, where the label stands after its text, from
        // the tab's start to the label's end. The label is as wide as print's ink of it.
        layout.label_advance = layout.label_width;
        for (const PrintedRowLine& line : model.printed_lines(row)) {
            if (line.start != start || place.cell >= edges.size())
                continue;
            std::optional<double> label_left, label_right, text_x, tab_x;
            for (const PrintedRowLine::Place& at : line.places) {
                if (at.at >= 0) {
                    text_x = text_x.value_or(at.x);
                } else if (at.leader) {
                    tab_x = std::min(tab_x.value_or(at.x), at.x);
                } else {
                    label_left = std::min(label_left.value_or(at.x), at.x);
                    label_right = std::max(label_right.value_or(at.ink_right), at.ink_right);
                }
            }
            if (!label_left)
                break;
            layout.label_width = px(*label_right) - px(*label_left);
            if (format.rtl)
                layout.label_advance = px(*label_right) - px(tab_x.value_or(*label_left));
            else if (text_x)
                layout.label_advance = px(*text_x) - px(*label_left);
            break;
        }
    }
    if (place.cell < edges.size()) {
        const double cell_left = edges[place.cell].left;
        const std::vector<PrintedRowLine>& lines = model.printed_lines(row);
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [start](const PrintedRowLine& line) { return line.start == start; });
        for (auto line = first; line != lines.end() && line->paragraph == first->paragraph; ++line) {
            const auto text = std::find_if(line->places.begin(), line->places.end(),
                                           [](const PrintedRowLine::Place& at) { return at.at >= 0; });
            if (line->start >= 0 && text != line->places.end())
                layout.printed_places.push_back(
                    {line->start, px(text->x - cell_left), px(line->text_right - cell_left)});
        }
    }
    return layout;
}

} // namespace richtext
