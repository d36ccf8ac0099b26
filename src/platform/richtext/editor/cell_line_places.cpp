#include "platform/richtext/editor/cell_line_places.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wxcrt.h>

namespace richtext {

namespace {

bool is_text(const RowLines::Part& part)
{
    return dynamic_cast<const wxRichTextPlainText*>(part.object) != nullptr;
}

// Whether a piece starting at `position` goes on a word whose start stands before it: the
// character shown before it (in the part of text `before`, the last before `position` of
// it; none: no text stands right before it) is no blank, tab, line break or cell end.
bool inside_a_word(const RowLines::Part* before, long position)
{
    if (!before || !is_text(*before) || before->range.GetStart() >= position)
        return false;
    const long last = std::min(position - 1, before->range.GetEnd());
    if (before->ends_in_break && before->range.GetEnd() == last)
        return false;
    const wxString c = before->object->GetTextForRange(wxRichTextRange(last, last));
    return !c.empty() && !wxIsspace(c[0]);
}

// Where a word shown after the part may start: where the screen's font makes the word that
// ends the part wider than print does, half a blank after its last letter (at least 2
// pixels), so that the two never show run together; nowhere in particular (INT_MIN) after a
// part that ends in no blank after a letter.
int apart_from(const RowLines::Part& part, const std::function<int(const RowLines::Part&, long)>& width_before)
{
    if (!is_text(part) || part.ends_in_break)
        return INT_MIN;
    const wxString text = part.object->GetTextForRange(part.range);
    size_t letters = text.length();
    while (letters > 0 && text[letters - 1] == ' ')
        --letters;
    if (letters == 0 || letters == text.length())
        return INT_MIN;
    const long blank = part.range.GetStart() + long(letters);
    const int word = width_before(part, blank);
    const int with_blank = width_before(part, blank + 1);
    return part.shown.x + word + std::max(2, (with_blank - word) / 2);
}

} // namespace

std::vector<PrintedPiece> printed_pieces(const std::vector<PrintedRowLine>& lines)
{
    std::vector<PrintedPiece> pieces;
    for (size_t i = 0; i < lines.size(); ++i)
        for (const PrintedRowLine::Place& place : lines[i].places)
            if (place.at >= 0)
                pieces.push_back({place.at, place.x, i});
    // (a row's lines read left to right hold their pieces in the order of their positions)
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const PrintedPiece& a, const PrintedPiece& b) { return a.at < b.at; });
    return pieces;
}

std::map<long, double> printed_label_places(const std::vector<PrintedRowLine>& lines)
{
    std::map<long, double> labels;
    for (const PrintedRowLine& line : lines)
        if (line.start >= 0 && !line.places.empty() && line.places.front().at < 0)
            labels.emplace(line.start, line.places.front().x);
    return labels;
}

std::vector<RowLines::Part> at_printed_places(std::vector<RowLines::Part> line, const std::vector<PrintedPiece>& pieces,
                                              const std::function<int(double)>& shown_x,
                                              const std::function<int(const RowLines::Part&, long)>& width_before)
{
    if (line.empty())
        return line;
    const auto by_position = [](const PrintedPiece& piece, long at) { return piece.at < at; };
    const auto begin = std::lower_bound(pieces.begin(), pieces.end(), line.front().range.GetStart(), by_position);
    if (begin == pieces.end() || begin->at > line.back().range.GetEnd())
        return line;
    // Only the pieces of the printed line that holds the line's first piece: where the
    // editor's line should reach into another printed line, those stand on that one.
    const size_t printed_line = begin->line;

    // The last piece started: where it is shown and where it starts as laid out.
    struct Anchor {
        int shown = 0, laid_out = 0;
    };
    std::optional<Anchor> anchor;
    std::vector<RowLines::Part> out;
    auto piece = begin;
    const RowLines::Part* text_before = nullptr; // the last part of text before the part
    for (const RowLines::Part& part : line) {
        // (a line break or cell end that ends the part starts no piece)
        const long last = part.ends_in_break ? part.range.GetEnd() - 1 : part.range.GetEnd();
        long from = part.range.GetStart();
        int before = 0; // the part's laid-out width before `from`
        // The part from `from` to `to` (included), `width` wide as laid out.
        const auto add = [&](long to, int width, int content_width, bool ends_in_break) {
            RowLines::Part sub = part;
            sub.range = wxRichTextRange(from, to);
            sub.laid_out.x = part.laid_out.x + before;
            sub.laid_out.width = width;
            sub.content_width = content_width;
            sub.ends_in_break = ends_in_break;
            sub.shown.x = anchor ? anchor->shown + sub.laid_out.x - anchor->laid_out : part.shown.x + before;
            out.push_back(sub);
        };
        for (; piece != pieces.end() && piece->at <= last; ++piece) {
            if (piece->at < from || piece->line != printed_line ||
                inside_a_word(piece->at > part.range.GetStart() ? &part : text_before, piece->at))
                continue;
            if (piece->at > from) {
                const int width = std::clamp(width_before(part, piece->at), before, part.laid_out.width);
                add(piece->at - 1, width - before, width - before, false);
                before = width;
                from = piece->at;
            }
            const int apart = out.empty() ? INT_MIN : apart_from(out.back(), width_before);
            anchor = Anchor{std::max(shown_x(piece->x), apart), part.laid_out.x + before};
        }
        add(part.range.GetEnd(), part.laid_out.width - before, std::max(0, part.content_width - before),
            part.ends_in_break);
        // (what shows nothing, hidden text, is no end of a word)
        if (is_text(part))
            text_before = &part;
        else if (part.laid_out.width > 0)
            text_before = nullptr;
    }
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (!out[i].ends_in_break)
            out[i].gap = std::max(0, out[i + 1].shown.x - (out[i].shown.x + out[i].laid_out.width));
    return out;
}

} // namespace richtext
