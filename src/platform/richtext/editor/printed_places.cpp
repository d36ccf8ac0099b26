#include "platform/richtext/editor/printed_places.h"

#include <algorithm>

namespace richtext {

std::optional<size_t> letters_before_blanks(const wxString& text)
{
    size_t letters = text.length();
    while (letters > 0 && text[letters - 1] == ' ')
        --letters;
    if (letters == 0 || letters == text.length())
        return std::nullopt;
    return letters;
}

std::optional<int> next_word_from(const wxString& text, int x, const std::function<int(size_t)>& width_of)
{
    const std::optional<size_t> letters = letters_before_blanks(text);
    if (!letters)
        return std::nullopt;
    const int word = width_of(*letters);
    const int blank = width_of(*letters + 1) - word;
    return x + word + std::max(2, blank / 2);
}

ParagraphMeasure::ParagraphMeasure(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context)
    : paragraph_(paragraph), dc_(dc), context_(context), node_(paragraph.GetChildren().GetFirst())
{
}

wxRichTextObjectList::compatibility_iterator ParagraphMeasure::from(long start)
{
    // (a range that starts before the last one is measured from the paragraph's start)
    if (!node_ || node_->GetData()->GetRange().GetStart() > start)
        node_ = paragraph_.GetChildren().GetFirst();
    while (node_ && node_->GetData()->GetRange().GetEnd() < start && node_->GetNext())
        node_ = node_->GetNext();
    return node_;
}

wxSize ParagraphMeasure::size(const wxRichTextRange& range, const wxPoint& at, int& descent)
{
    wxSize size;
    descent = 0;
    for (auto node = from(range.GetStart()); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (child->GetRange().GetStart() > range.GetEnd())
            break;
        if (child->GetRange().IsOutside(range) || (child->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()))
            continue;
        wxRichTextRange part = range;
        part.LimitTo(child->GetRange());
        wxSize child_size;
        int child_descent = 0;
        // (a box of its own, a table or a text box, as the paragraph measures it)
        const bool measured = child->IsTopLevel()
                                  ? paragraph_.GetRangeSize(part, child_size, child_descent, dc_, context_,
                                                            wxRICHTEXT_UNFORMATTED, wxPoint(at.x + size.x, at.y))
                                  : child->GetRangeSize(part, child_size, child_descent, dc_, context_,
                                                        wxRICHTEXT_UNFORMATTED, wxPoint(at.x + size.x, at.y));
        if (measured) {
            size.x += child_size.x;
            size.y = std::max(size.y, child_size.y);
            descent = std::max(descent, child_descent);
        }
    }
    return size;
}

int ParagraphMeasure::width(const wxRichTextRange& range, const wxPoint& at)
{
    int descent = 0;
    return size(range, at, descent).x;
}

std::vector<int> ParagraphMeasure::prefix_widths(const wxRichTextRange& range, const wxPoint& at)
{
    // (the toolkit adds each text's widths to those before it; another object, a field or a
    // picture, is measured as a whole when it is a single character)
    wxArrayInt extents;
    for (auto node = from(range.GetStart()); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (child->GetRange().GetStart() > range.GetEnd())
            break;
        if (child->GetRange().IsOutside(range) || (child->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()))
            continue;
        wxRichTextRange part = range;
        part.LimitTo(child->GetRange());
        const int before = extents.IsEmpty() ? 0 : extents.Last();
        const size_t count = extents.GetCount();
        const wxPoint child_at(at.x + before, at.y);
        wxSize child_size;
        int child_descent = 0;
        if (child->IsKindOf(wxCLASSINFO(wxRichTextPlainText)))
            child->GetRangeSize(part, child_size, child_descent, dc_, context_, wxRICHTEXT_UNFORMATTED, child_at,
                                wxDefaultSize, &extents);
        if (extents.GetCount() == count + size_t(part.GetLength()))
            continue;
        if (part.GetLength() != 1)
            return {};
        extents.SetCount(count);
        int descent = 0;
        extents.Add(before + size(part, child_at, descent).x);
    }
    return std::vector<int>(extents.begin(), extents.end());
}

wxString ParagraphMeasure::text(const wxRichTextRange& range)
{
    wxString text;
    for (auto node = from(range.GetStart()); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (child->GetRange().GetStart() > range.GetEnd())
            break;
        if (child->GetRange().IsOutside(range))
            continue;
        wxRichTextRange part = range;
        part.LimitTo(child->GetRange());
        text += child->GetTextForRange(part);
    }
    return text;
}

} // namespace richtext
