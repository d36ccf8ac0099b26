#include "platform/richtext/editor/printed_paragraph.h"

#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_row_properties.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include <wx/dc.h>

namespace richtext {

namespace {

// Where a line of print starts in the buffer, and where its text starts (pixels from the
// paragraph's left); a right-to-left line's text starts on the right, where it ends at
// `right`.
struct LineStart {
    long at = 0;
    int x = 0;
    std::optional<int> right;
};

// The starts of print's lines of the paragraph, laid out `width_mm` wide, at `px_per_mm`:
// each after the one before, the first at the paragraph's start. `label` receives the
// label of a right-to-left list item as print shows it.
std::vector<LineStart> printed_starts(const wxRichTextParagraph& paragraph, double width_mm, double px_per_mm,
                                      std::optional<PrintedParagraph::ShownLabel>& label)
{
    std::vector<long> positions;
    const Document document = paragraph_document(paragraph, positions);
    const long start = paragraph.GetRange().GetStart();
    const long end = paragraph.GetRange().GetEnd();
    const std::vector<PrintedLine> lines = printed_lines(document, width_mm);
    label.reset();
    if (!lines.empty() && !lines.front().label.empty() && !document.paragraphs.empty() &&
        document.paragraphs.front().format.rtl) {
        wxString text;
        for (const char32_t c : lines.front().label)
            text += wxUniChar(c);
        label = PrintedParagraph::ShownLabel{int(std::lround(lines.front().label_left * px_per_mm)), text};
    }
    const bool rtl = !document.paragraphs.empty() && document.paragraphs.front().format.rtl;
    std::vector<LineStart> starts;
    for (const PrintedLine& line : lines) {
        long at = start;
        if (line.first < positions.size())
            at += positions[line.first];
        else if (line.first != std::u32string::npos && !positions.empty())
            at += positions.back() + 1; // (after a line break that ends the text)
        // (the line's text starts after a list label print puts before it)
        double left = line.text_left;
        const auto text = std::find_if(line.places.begin(), line.places.end(), [](const PrintedLine::Place& place) {
            return place.at != std::u32string::npos;
        });
        if (text != line.places.end())
            left = text->x;
        const int x = int(std::lround(left * px_per_mm));
        std::optional<int> right;
        if (rtl)
            right = int(std::lround(line.text_right * px_per_mm));
        if (starts.empty())
            starts.push_back({start, x, right});
        else if (at > starts.back().at && at <= end)
            starts.push_back({at, x, right});
    }
    return starts;
}

} // namespace

bool PrintedParagraph::Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect, const wxRect& parentRect,
                              int style)
{
    const bool laid_out = wxRichTextParagraph::Layout(dc, context, rect, parentRect, style);
    if (laid_out && !is_table_row(*this) && !is_estimated(*this))
        TakePrintedLines(dc, context, rect);
    return laid_out;
}

void PrintedParagraph::TakePrintedLines(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect)
{
    const wxRichTextLineVector& laid = GetLines();
    const double px_per_mm = editor_pixels_per_mm(*this, dc);
    if (laid.empty() || !(px_per_mm > 0) || rect.width <= 0)
        return;
    const std::vector<LineStart> starts = printed_starts(*this, rect.width / px_per_mm, px_per_mm, m_label);
    if (starts.empty())
        return;
    // Print lays the paragraph out in the whole width: the toolkit, which lays a paragraph
    // narrower than its box out again in its own width, keeps to the box's.
    SetMaxSize(wxSize(std::max(GetMaxSize().x, rect.width), GetMaxSize().y));

    auto measure = [&](const wxRichTextRange& range, const wxPoint& at, int& descent) {
        wxSize size;
        descent = 0;
        GetRangeSize(range, size, descent, dc, context, wxRICHTEXT_UNFORMATTED, GetPosition() + at);
        return size;
    };
    // A right-to-left line ends on the right where print's does, its blanks at its end
    // shown on its left.
    const auto line_x = [&](const LineStart& start, const wxRichTextRange& range, int y) {
        if (!start.right)
            return start.x;
        int descent = 0;
        return *start.right - measure(range, wxPoint(start.x, y), descent).x;
    };

    bool same_breaks = starts.size() == laid.size();
    for (size_t i = 0; same_breaks && i < laid.size(); ++i)
        same_breaks = laid[i]->GetAbsoluteRange().GetStart() == starts[i].at;
    int width = 0;
    if (same_breaks) {
        for (size_t i = 0; i < laid.size(); ++i) {
            const int x = line_x(starts[i], laid[i]->GetAbsoluteRange(), laid[i]->GetPosition().y);
            laid[i]->SetPosition(wxPoint(x, laid[i]->GetPosition().y));
            width = std::max(width, x + laid[i]->GetSize().x);
        }
        SetCachedSize(wxSize(std::max(width, GetCachedSize().x), GetCachedSize().y));
        return;
    }

    // Each line as tall as its text is as the toolkit measures it, with what the toolkit
    // adds to a line and puts between lines.
    const wxRichTextLine& first = *laid.front();
    const wxRichTextLine& last = *laid.back();
    const long end = last.GetAbsoluteRange().GetEnd();
    int first_descent = 0;
    const wxSize first_measured = measure(first.GetAbsoluteRange(), first.GetPosition(), first_descent);
    const int added = std::max(0, first.GetSize().y - first_measured.y);
    int spacing = 0;
    if (laid.size() > 1)
        spacing = std::max(0, laid[1]->GetPosition().y - (first.GetPosition().y + first.GetSize().y));
    const int old_bottom = last.GetPosition().y + last.GetSize().y;

    struct NewLine {
        wxRichTextRange range;
        wxPoint position;
        wxSize size;
        int descent = 0;
    };
    std::vector<NewLine> lines;
    int y = first.GetPosition().y;
    for (size_t i = 0; i < starts.size(); ++i) {
        NewLine line;
        line.range = wxRichTextRange(starts[i].at, i + 1 < starts.size() ? starts[i + 1].at - 1 : end);
        line.position = wxPoint(starts[i].x, y);
        line.size = measure(line.range, line.position, line.descent);
        line.position.x = line_x(starts[i], line.range, y);
        line.size.y = line.size.y > 0 ? line.size.y + added : first.GetSize().y;
        if (line.descent <= 0)
            line.descent = first.GetDescent();
        y += line.size.y + spacing;
        lines.push_back(line);
    }
    const long paragraph_start = GetRange().GetStart();
    for (size_t i = 0; i < lines.size(); ++i) {
        wxRichTextLine* line = AllocateLine(int(i));
        line->SetRange(
            wxRichTextRange(lines[i].range.GetStart() - paragraph_start, lines[i].range.GetEnd() - paragraph_start));
        line->SetPosition(lines[i].position);
        line->SetSize(lines[i].size);
        line->SetDescent(lines[i].descent);
        width = std::max(width, lines[i].position.x + lines[i].size.x);
    }
    ClearUnusedLines(int(lines.size()));
    const int new_bottom = y - spacing;
    SetCachedSize(wxSize(std::max(width, GetCachedSize().x), GetCachedSize().y + new_bottom - old_bottom));
}

} // namespace richtext
