#include "platform/richtext/editor/cell_line_places.h"

#include "platform/richtext/editor/printed_places.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

namespace {

bool is_text(const ShownLine::Piece& part)
{
    return dynamic_cast<const wxRichTextPlainText*>(part.object) != nullptr;
}

// Where a word shown after the part may start (printed_places.h); nowhere in particular
// (INT_MIN) after a part that ends in no blank after a letter.
int apart_from(const ShownLine::Piece& part, const std::function<int(const ShownLine::Piece&, long)>& width_before)
{
    if (!is_text(part) || part.ends_in_break)
        return INT_MIN;
    const long start = part.range.GetStart();
    return next_word_from(part.object->GetTextForRange(part.range), part.x,
                          [&](size_t count) { return width_before(part, start + long(count)); })
        .value_or(INT_MIN);
}

} // namespace

std::vector<PrintedPiece> printed_pieces(const std::vector<PrintedRowLine>& lines)
{
    std::vector<PrintedPiece> pieces;
    for (size_t i = 0; i < lines.size(); ++i)
        for (const PrintedRowLine::Place& place : lines[i].places)
            if (place.at >= 0 && anchors_a_piece(place))
                pieces.push_back({place.at, place.x, i, place.ink_right});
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

std::vector<ShownLine::Piece> at_printed_places(std::vector<ShownLine::Piece> line,
                                                const std::vector<PrintedPiece>& pieces,
                                                const std::function<int(double)>& shown_x,
                                                const std::function<int(const ShownLine::Piece&, long)>& width_before)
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
    std::vector<ShownLine::Piece> out;
    auto piece = begin;
    for (const ShownLine::Piece& part : line) {
        // (a line break or cell end that ends the part starts no piece)
        const long last = part.ends_in_break ? part.range.GetEnd() - 1 : part.range.GetEnd();
        long from = part.range.GetStart();
        int before = 0; // the part's laid-out width before `from`
        // The part from `from` to `to` (included), `width` wide as laid out.
        const auto add = [&](long to, int width, int content_width, bool ends_in_break) {
            ShownLine::Piece sub = part;
            sub.range = wxRichTextRange(from, to);
            sub.laid_out = part.laid_out + before;
            sub.width = width;
            sub.break_width = width - content_width;
            sub.ends_in_break = ends_in_break;
            sub.x = anchor ? anchor->shown + sub.laid_out - anchor->laid_out : part.x + before;
            out.push_back(sub);
        };
        for (; piece != pieces.end() && piece->at <= last; ++piece) {
            if (piece->at < from || piece->line != printed_line)
                continue;
            if (piece->at > from) {
                const int width = std::clamp(width_before(part, piece->at), before, part.width);
                add(piece->at - 1, width - before, width - before, false);
                before = width;
                from = piece->at;
            }
            const int apart = out.empty() ? INT_MIN : apart_from(out.back(), width_before);
            anchor = Anchor{std::max(shown_x(piece->x), apart), part.laid_out + before};
        }
        add(part.range.GetEnd(), part.width - before, std::max(0, part.width - part.break_width - before),
            part.ends_in_break);
    }
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (!out[i].ends_in_break)
            out[i].gap = std::max(0, out[i + 1].x - (out[i].x + out[i].width));
    return out;
}

std::vector<ShownLine::Piece>
reordered_at_printed_places(std::vector<ShownLine::Piece> line, const std::vector<PrintedPiece>& pieces,
                            const std::function<int(double)>& shown_x,
                            const std::function<int(const ShownLine::Piece&, long)>& width_before)
{
    if (line.empty())
        return line;
    long first = LONG_MAX, last = LONG_MIN;
    for (const ShownLine::Piece& part : line) {
        first = std::min(first, part.range.GetStart());
        last = std::max(last, part.range.GetEnd());
    }
    const auto by_position = [](const PrintedPiece& piece, long at) { return piece.at < at; };
    const auto begin = std::lower_bound(pieces.begin(), pieces.end(), first, by_position);
    if (begin == pieces.end() || begin->at > last)
        return line;
    // (the pieces of the printed line that holds the line's first piece, as for a line read
    // left to right)
    const size_t printed_line = begin->line;

    struct Placed {
        ShownLine::Piece part;
        std::optional<int> at; // where print shows it (its x), when it starts a piece
    };
    std::vector<Placed> placed;
    for (const ShownLine::Piece& part : line) {
        // (a line break or cell end that ends the part starts no piece)
        const long last_start = part.ends_in_break ? part.range.GetEnd() - 1 : part.range.GetEnd();
        // Where the part's pieces start, in the order of their positions, and the laid-out
        // width of the part before each.
        std::vector<std::pair<long, const PrintedPiece*>> starts{{part.range.GetStart(), nullptr}};
        std::vector<int> before{0};
        const auto from = std::lower_bound(pieces.begin(), pieces.end(), part.range.GetStart(), by_position);
        for (auto piece = from; piece != pieces.end() && piece->at <= last_start; ++piece) {
            if (piece->line != printed_line)
                continue;
            if (piece->at == starts.back().first) {
                starts.back().second = &*piece;
                continue;
            }
            starts.emplace_back(piece->at, &*piece);
            before.push_back(std::clamp(width_before(part, piece->at), before.back(), part.width));
        }
        before.push_back(part.width);
        std::vector<Placed> subs;
        for (size_t k = 0; k < starts.size(); ++k) {
            const bool last_sub = k + 1 == starts.size();
            ShownLine::Piece sub = part;
            sub.range = wxRichTextRange(starts[k].first, last_sub ? part.range.GetEnd() : starts[k + 1].first - 1);
            sub.laid_out = part.laid_out + before[k];
            sub.width = before[k + 1] - before[k];
            sub.break_width = last_sub ? sub.width - std::max(0, part.width - part.break_width - before[k]) : 0;
            sub.ends_in_break = last_sub && part.ends_in_break;
            // (a part read from the right shows its start on its right)
            sub.x = part.rtl ? part.x + part.width - before[k + 1] : part.x + before[k];
            sub.starts_piece = starts[k].second != nullptr;
            std::optional<int> at;
            if (const PrintedPiece* piece = starts[k].second)
                at = part.rtl ? shown_x(piece->ink_right) - sub.width : shown_x(piece->x);
            subs.push_back({sub, at});
        }
        if (part.rtl)
            std::reverse(subs.begin(), subs.end());
        placed.insert(placed.end(), subs.begin(), subs.end());
    }

    // Each part that starts no piece moves as the nearest one that does on the side its
    // word comes from (the right for a part read from the right), else on the other side.
    const auto shift_of = [&placed](size_t i) { return *placed[i].at - placed[i].part.x; };
    std::vector<int> shifts(placed.size(), 0);
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].at) {
            shifts[i] = shift_of(i);
            continue;
        }
        std::optional<int> left, right;
        for (size_t j = i; j-- > 0;)
            if (placed[j].at) {
                left = shift_of(j);
                break;
            }
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (placed[j].at) {
                right = shift_of(j);
                break;
            }
        const std::optional<int> near = placed[i].part.rtl ? (right ? right : left) : (left ? left : right);
        shifts[i] = near.value_or(0);
    }
    std::vector<ShownLine::Piece> out;
    for (size_t i = 0; i < placed.size(); ++i) {
        out.push_back(placed[i].part);
        out.back().x += shifts[i];
    }
    for (size_t i = 0; i + 1 < out.size(); ++i)
        out[i].gap = out[i].ends_in_break ? 0 : std::max(0, out[i + 1].x - (out[i].x + out[i].width));
    return out;
}

} // namespace richtext
