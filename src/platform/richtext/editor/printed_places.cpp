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

namespace {

// Calls `visit(child, part)` for each object from `node` on that holds part of `range`, with
// that part, until it returns false; a floating object laid out apart from the text is
// passed over when `not_floating`. False when `visit` stopped it.
template <class Visit>
bool for_each_part(wxRichTextObjectList::compatibility_iterator node, const wxRichTextRange& range, bool not_floating,
                   Visit&& visit)
{
    for (; node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (child->GetRange().GetStart() > range.GetEnd())
            break;
        if (child->GetRange().IsOutside(range) ||
            (not_floating && child->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode()))
            continue;
        wxRichTextRange part = range;
        part.LimitTo(child->GetRange());
        if (!visit(*child, part))
            return false;
    }
    return true;
}

} // namespace

wxSize ParagraphMeasure::size(const wxRichTextRange& range, const wxPoint& at, int& descent)
{
    wxSize size;
    descent = 0;
    for_each_part(from(range.GetStart()), range, true, [&](wxRichTextObject& child, const wxRichTextRange& part) {
        wxSize child_size;
        int child_descent = 0;
        // (a box of its own, a table or a text box, as the paragraph measures it)
        const bool measured = child.IsTopLevel()
                                  ? paragraph_.GetRangeSize(part, child_size, child_descent, dc_, context_,
                                                            wxRICHTEXT_UNFORMATTED, wxPoint(at.x + size.x, at.y))
                                  : child.GetRangeSize(part, child_size, child_descent, dc_, context_,
                                                       wxRICHTEXT_UNFORMATTED, wxPoint(at.x + size.x, at.y));
        if (measured) {
            size.x += child_size.x;
            size.y = std::max(size.y, child_size.y);
            descent = std::max(descent, child_descent);
        }
        return true;
    });
    return size;
}

int ParagraphMeasure::width(const wxRichTextRange& range, const wxPoint& at)
{
    int descent = 0;
    return size(range, at, descent).x;
}

namespace {

// Whether the toolkit lost count of a text's letters in the widths it gave for its
// `length` characters, ending at `end` of `extents`. It gives a width for each letter the
// font draws apart: after letters it joins into one (a ligature, "ti" in Carlito) its widths
// stand one letter early, and the last is given twice. A text whose last letter takes no
// width, then, is not measured letter by letter.
bool lost_count(const wxArrayInt& extents, size_t end, long length)
{
    return length > 1 && end >= 2 && end <= extents.GetCount() && extents[end - 1] == extents[end - 2];
}

} // namespace

bool counts_each_letter(const wxRichTextParagraph& paragraph, const wxArrayInt& extents)
{
    const long start = paragraph.GetRange().GetStart();
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextObject& child = *node->GetData();
        const long length = child.GetRange().GetLength();
        if (child.IsKindOf(wxCLASSINFO(wxRichTextPlainText)) &&
            lost_count(extents, size_t(child.GetRange().GetEnd() - start + 1), length))
            return false;
    }
    return true;
}

std::vector<int> ParagraphMeasure::prefix_widths(const wxRichTextRange& range, const wxPoint& at)
{
    // (the toolkit adds each text's widths to those before it; another object, a field or a
    // picture, is measured as a whole when it is a single character)
    wxArrayInt extents;
    const bool measured = for_each_part(
        from(range.GetStart()), range, true, [&](wxRichTextObject& child, const wxRichTextRange& part) {
            const int before = extents.IsEmpty() ? 0 : extents.Last();
            const size_t count = extents.GetCount();
            const wxPoint child_at(at.x + before, at.y);
            wxSize child_size;
            int child_descent = 0;
            if (child.IsKindOf(wxCLASSINFO(wxRichTextPlainText)))
                child.GetRangeSize(part, child_size, child_descent, dc_, context_, wxRICHTEXT_UNFORMATTED, child_at,
                                   wxDefaultSize, &extents);
            const size_t end = count + size_t(part.GetLength());
            if (extents.GetCount() == end)
                return !lost_count(extents, end, part.GetLength());
            if (part.GetLength() != 1)
                return false;
            extents.SetCount(count);
            int descent = 0;
            extents.Add(before + size(part, child_at, descent).x);
            return true;
        });
    if (!measured)
        return {};
    return std::vector<int>(extents.begin(), extents.end());
}

wxString ParagraphMeasure::text(const wxRichTextRange& range)
{
    wxString text;
    for_each_part(from(range.GetStart()), range, false, [&](wxRichTextObject& child, const wxRichTextRange& part) {
        text += child.GetTextForRange(part);
        return true;
    });
    return text;
}

} // namespace richtext
