#include "platform/richtext/line_breaks.h"

namespace richtext {

bool line_may_end_between(const LinePiece& before, const LinePiece& after)
{
    using Kind = LinePiece::Kind;
    if (before.kind == Kind::LineEnd || after.kind == Kind::LineEnd)
        return true;
    return before.kind != Kind::Letters || after.kind != Kind::Letters || before.ends_in_blank;
}

WordSpan word_from(std::size_t first, std::size_t count, const std::function<LinePiece(std::size_t)>& piece)
{
    using Kind = LinePiece::Kind;
    WordSpan word{first, 0};
    if (first >= count)
        return word;
    bool holds = false; // a piece that takes room
    LinePiece last;     // the last of those
    double reach = 0;   // the widths of the pieces before it
    for (std::size_t i = first; i < count; ++i) {
        const LinePiece next = piece(i);
        if (next.kind == Kind::Hidden) {
            word.end = i + 1;
            continue;
        }
        if (holds && line_may_end_between(last, next))
            break;
        if (holds)
            reach += last.width;
        last = next;
        holds = true;
        word.end = i + 1;
        if (next.kind == Kind::LineEnd)
            break;
    }
    word.ink = holds ? reach + last.ink : 0;
    return word;
}

} // namespace richtext
