#include "platform/richtext/line_breaks.h"

namespace richtext {

bool is_word_letter(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
        return true;
    // Past ASCII: letters, less the punctuation, symbols and blanks of Latin-1 and the
    // general punctuation block.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7)
        return false;
    return !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) && c != 0xFEFF;
}

bool breaks_after_hyphen(char32_t before, char32_t hyphen, char32_t after)
{
    if (hyphen == kOptionalHyphen)
        return after != 0 && after != U' ';
    const bool is_hyphen = hyphen == U'-' || hyphen == U'\u2010';
    return is_hyphen && is_word_letter(before) && is_word_letter(after);
}

bool closes_word(char32_t c)
{
    switch (c) {
    case U',':
    case U'.':
    case U';':
    case U':':
    case U'!':
    case U'?':
    case U')':
    case U']':
    case U'}':
    case U'\'':
    case U'"':
    case U'\u2019':
    case U'\u201D':
    case U'\u2026':
    case U'%': return true;
    default: return false;
    }
}

bool line_may_end_between(const LinePiece& before, const LinePiece& after)
{
    using Kind = LinePiece::Kind;
    if (before.kind == Kind::LineEnd || after.kind == Kind::LineEnd)
        return true;
    if (before.kind != Kind::Letters || after.kind != Kind::Letters || before.ends_in_blank)
        return true;
    return before.hyphen == LinePiece::Hyphen::Optional ||
           (before.hyphen == LinePiece::Hyphen::Hard && after.starts_with_letter);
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
