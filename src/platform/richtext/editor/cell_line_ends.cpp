#include "platform/richtext/editor/cell_line_ends.h"

#include "platform/richtext/bidi_order.h"
#include "platform/richtext/editor/cell_paragraph_ends.h"
#include "platform/richtext/editor/cell_paragraph_layout.h"
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/line_breaks.h"
#include "platform/richtext/rich_text_layout.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <wx/dc.h>

namespace richtext {

namespace {

// A word in a format.
struct WordKey {
    std::u32string text;
    CharFormat format;
    bool operator==(const WordKey&) const = default;
};

struct WordKeyHash {
    size_t operator()(const WordKey& key) const noexcept
    {
        const CharFormat& f = key.format;
        size_t h = std::hash<std::u32string>()(key.text);
        h = h * 1000003u ^ std::hash<std::string>()(f.face);
        h = h * 1000003u ^ size_t(f.half_points);
        return h * 1000003u ^ size_t(f.bold) ^ size_t(f.italic) << 1 ^ size_t(f.caps) << 2 ^ size_t(f.small_caps) << 3 ^
               size_t(f.script) << 4;
    }
};

// Print's width of a piece of text, kept: a row is broken again at each layout, and its
// words repeat from line to line and from layout to layout.
double kept_printed_width(const std::u32string& text, const CharFormat& format)
{
    static std::unordered_map<WordKey, double, WordKeyHash> kept;
    if (text.empty())
        return 0;
    WordKey key{text, format};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    // (the words of a few long headers; a teacher who types on for days starts again)
    if (kept.size() > 200000)
        kept.clear();
    const double width = printed_width(text, format);
    kept.emplace(std::move(key), width);
    return width;
}

// A piece of a row's line as print splits its text: a word with the blanks after it, a
// tab, a picture, a cell end, or what ends a line in its cell (a line break or the end of a
// cell's paragraph); hidden objects take no room and stay with what they follow.
struct Piece {
    enum class Kind { Word, Tab, Picture, CellEnd, LineEnd, Hidden } kind = Kind::Word;
    long first = 0, last = 0; // buffer positions
    std::u32string text;      // a word's, with its blanks
    const CharFormat* format = nullptr;
    double width = 0, ink = 0; // mm, with the blanks after it and without them
};

Piece piece(Piece::Kind kind, long first, long last, double width = 0)
{
    Piece made;
    made.kind = kind;
    made.first = first;
    made.last = last;
    made.width = width;
    made.ink = kind == Piece::Kind::Tab ? 0 : width; // (a tab's blank is no ink)
    return made;
}

// The row's pieces in order.
std::vector<Piece> pieces_of(const wxRichTextParagraph& row, const RowModel& model, wxDC& dc,
                             wxRichTextDrawingContext& context, double px_per_mm, std::vector<CharFormat>& formats)
{
    std::vector<Piece> pieces;
    const std::vector<wxRichTextObject*>& objects = model.objects();
    formats.reserve(objects.size()); // (pieces point into it)
    const auto measured_mm = [&](wxRichTextObject& object) {
        return model.measure(object, object.GetRange(), row.GetPosition(), dc, context).size.x / px_per_mm;
    };
    for (wxRichTextObject* object : objects) {
        if (object->IsFloating() && wxRichTextBuffer::GetFloatingLayoutMode())
            continue;
        const wxRichTextRange range = object->GetRange();
        const long end = range.GetEnd();
        const auto* text = dynamic_cast<const wxRichTextPlainText*>(object);
        if (is_tab_field(*object)) {
            pieces.push_back(piece(Piece::Kind::Tab, range.GetStart(), end, measured_mm(*object)));
            continue;
        }
        if (dynamic_cast<const wxRichTextImage*>(object)) {
            pieces.push_back(piece(Piece::Kind::Picture, range.GetStart(), end, measured_mm(*object)));
            continue;
        }
        // An object that ends a cell's paragraph (one in hidden text among them) ends its line.
        if (!text || cell_paragraph_started(*object)) {
            const bool ends_paragraph = model.paragraph_start(end + 1) == end + 1 && end + 1 <= row.GetRange().GetEnd();
            pieces.push_back(piece(ends_paragraph ? Piece::Kind::LineEnd : Piece::Kind::Hidden, range.GetStart(), end));
            continue;
        }
        CharFormat format = editor_char_format(row.GetCombinedAttributes(object->GetAttributes()));
        format.hidden = false; // (only hidden objects are hidden)
        formats.push_back(format);
        const CharFormat* own = &formats.back();
        std::u32string chars;
        for (const wxUniChar c : text->GetText())
            chars.push_back(char32_t(c.GetValue()));
        chars = with_joining_forms(chars);
        for (size_t i = 0; i < chars.size(); ++i) {
            const long position = range.GetStart() + long(i);
            const char32_t c = chars[i];
            if (c == U'\t' || c == char32_t(wxRichTextLineBreakChar)) {
                pieces.push_back(piece(c == U'\t' ? Piece::Kind::CellEnd : Piece::Kind::LineEnd, position, position));
                continue;
            }
            // A word goes on in the next object of the same format (print reads the two as
            // one run): blanks after its letters, or letters after letters.
            Piece* last = pieces.empty() ? nullptr : &pieces.back();
            const bool goes_on = last && last->kind == Piece::Kind::Word && last->last + 1 == position &&
                                 (c == U' ' || last->text.back() != U' ') &&
                                 (last->format == own || *last->format == *own);
            if (goes_on) {
                last->text.push_back(c);
                last->last = position;
            } else {
                pieces.push_back(piece(Piece::Kind::Word, position, position));
                pieces.back().text.assign(1, c);
                pieces.back().format = own;
            }
        }
    }
    for (Piece& word : pieces) {
        if (word.kind != Piece::Kind::Word)
            continue;
        word.width = kept_printed_width(word.text, *word.format);
        const size_t ink_end = word.text.find_last_not_of(U' ') + 1;
        word.ink = ink_end == word.text.size() ? word.width
                                               : kept_printed_width(word.text.substr(0, ink_end), *word.format);
    }
    return pieces;
}

// The piece as lines are broken between pieces.
LinePiece line_piece(const Piece& piece)
{
    LinePiece made;
    switch (piece.kind) {
    case Piece::Kind::Word: made.kind = LinePiece::Kind::Letters; break;
    case Piece::Kind::Tab:
    case Piece::Kind::Picture: made.kind = LinePiece::Kind::Object; break;
    case Piece::Kind::CellEnd:
    case Piece::Kind::LineEnd: made.kind = LinePiece::Kind::LineEnd; break;
    case Piece::Kind::Hidden: made.kind = LinePiece::Kind::Hidden; break;
    }
    made.ends_in_blank = !piece.text.empty() && piece.text.back() == U' ';
    made.width = piece.width;
    made.ink = piece.ink;
    return made;
}

} // namespace

double printed_words_width(const std::u32string& text, const CharFormat& format)
{
    const std::u32string t = with_joining_forms(text);
    double width = 0;
    size_t start = 0;
    while (start < t.size()) {
        size_t end = start;
        while (end < t.size() && t[end] != U' ')
            ++end;
        while (end < t.size() && t[end] == U' ')
            ++end;
        width += kept_printed_width(t.substr(start, end - start), format);
        start = end;
    }
    return width;
}

std::vector<long> cell_line_ends(const wxRichTextParagraph& row, const RowModel& model, wxDC& dc,
                                 wxRichTextDrawingContext& context)
{
    const double px_per_mm = row.ConvertTenthsMMToPixels(dc, 1000) / 100.0;
    std::vector<CharFormat> formats;
    std::vector<Piece> pieces = pieces_of(row, model, dc, context, px_per_mm, formats);
    std::vector<long> ends;
    if (pieces.empty())
        return ends;

    // The room of the line that starts at the position: print's, in the paragraph's cell.
    std::map<long, CellParagraphLayout> layouts; // by where each paragraph starts
    const auto room_from = [&](long position) {
        if (model.cell_at(position) >= model.edges().size())
            return std::numeric_limits<double>::infinity();
        const long paragraph = model.paragraph_start(position);
        auto found = layouts.find(paragraph);
        if (found == layouts.end())
            found = layouts.emplace(paragraph, cell_paragraph_layout(row, model, paragraph, dc)).first;
        return found->second.text_room_mm(position == paragraph);
    };
    // The line as print fills it: how far its pieces reach (mm), whether it holds any, and
    // the last position it holds.
    double x = 0, room = room_from(pieces.front().first);
    bool holds = false;
    long last = pieces.front().first - 1;
    const auto next_line = [&](long from) {
        x = 0;
        holds = false;
        room = room_from(from);
    };
    const auto wrap = [&] {
        ends.push_back(last);
        next_line(last + 1);
    };
    // (what a tab ends at the line's end stays on it, whatever the rounding)
    constexpr double kRounding = 1e-9;
    size_t word_end = 0; // one past the last piece of the word being placed
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& part = pieces[i];
        switch (part.kind) {
        case Piece::Kind::CellEnd:
        case Piece::Kind::LineEnd:
            last = part.last;
            next_line(part.last + 1);
            continue;
        case Piece::Kind::Hidden: last = part.last; continue;
        case Piece::Kind::Tab:
        case Piece::Kind::Picture:
        case Piece::Kind::Word: break;
        }
        // A word goes on the next line whole when it does not fit after what the line holds,
        // whatever formats its letters are in.
        if (i >= word_end) {
            const WordSpan word = word_from(i, pieces.size(), [&](size_t k) { return line_piece(pieces[k]); });
            word_end = word.end;
            if (holds && x + word.ink > room + kRounding)
                wrap();
        }
        // A word wider than a whole line is broken after its last letter that fits.
        size_t from = 0; // the piece's letters put on lines before
        for (;;) {
            if (part.kind != Piece::Kind::Word || part.ink <= room - x + kRounding)
                break;
            const size_t cut = fitting_prefix(part.text, from, room - x, [&](const std::u32string& letters) {
                return kept_printed_width(letters, *part.format);
            });
            if (from + cut >= part.text.size())
                break;
            const double head = kept_printed_width(part.text.substr(from, cut), *part.format);
            // (after the part of the word the line holds, not even a letter fits)
            if (holds && x + head > room + kRounding) {
                wrap();
                continue;
            }
            part.width -= head;
            part.ink -= head;
            from += cut;
            last = part.first + long(from) - 1;
            wrap();
        }
        // (a picture wider than its line is shrunk to the line's width)
        x += part.kind == Piece::Kind::Picture && room > 0 ? std::min(part.width, room) : part.width;
        holds = true;
        last = part.last;
    }
    return ends;
}

} // namespace richtext
