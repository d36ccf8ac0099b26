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

namespace {

bool is_hyphen(char32_t c)
{
    return c == U'-' || c == U'\u2010';
}

// Hyphens and the en and em dashes: what may end a line inside a word.
bool joins_words(char32_t c)
{
    return is_hyphen(c) || c == U'\u2013' || c == U'\u2014';
}

bool is_letter_or_digit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || is_word_letter(c);
}

// A Hebrew letter, after which a hyphen or a dash keeps the word whole.
bool is_hebrew_letter(char32_t c)
{
    return (c >= 0x05D0 && c <= 0x05F2) || (c >= 0xFB1D && c <= 0xFB4F);
}

// What a line may end on before a hyphen or a dash: a letter or a digit (but a Hebrew letter,
// whose word stays whole), or punctuation that closes a word ("(x)-", "a.-", "5%-").
bool may_end_before_dash(char32_t c)
{
    return (is_letter_or_digit(c) && !is_hebrew_letter(c)) || closes_word(c);
}

bool is_quotation_mark(char32_t c)
{
    return c == U'"' || c == U'\'' || (c >= U'\u2018' && c <= U'\u201F');
}

// What a line may start with after a hyphen or a dash: a letter, a digit or an opening
// bracket ("-(b)").
bool may_start_after_dash(char32_t c)
{
    return is_letter_or_digit(c) || holds_to_blanks_after(c);
}

// What a line may end on before an opening bracket: closing punctuation but a quotation mark
// ("(a)|(b)", "f(x))|((", "x.|[1]", "5%|(", "...|(") and a plus sign ("a+|(b)"). After a
// letter, a digit, a slash, an underscore or another opening bracket the bracket stays on.
bool may_end_before_opening_bracket(char32_t c)
{
    return (closes_word(c) && !is_quotation_mark(c)) || c == U'+';
}

} // namespace

std::vector<bool> line_ends_inside_words(std::u32string_view text)
{
    const size_t n = text.size();
    std::vector<bool> ends(n, false);
    const auto at = [&](size_t i) { return i < n ? text[i] : char32_t(0); };
    char32_t previous = 0;     // the character before, optional hyphens passed over
    char32_t before_joins = 0; // what stands before a run of hyphens and dashes
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = text[i];
        const char32_t after = at(i + 1);
        if (c == kOptionalHyphen) {
            // (before a hyphen, the hyphen is where the line ends: one hyphen shows)
            ends[i] = after != 0 && after != U' ' && after != U'\t' && after != U'\n' && !joins_words(after);
            continue;
        }
        if (joins_words(c)) {
            if (!joins_words(previous))
                before_joins = previous;
            ends[i] = may_end_before_dash(before_joins) && may_start_after_dash(after);
        } else if (after == U'\u2014') {
            // (before an em dash: "x / —y"; a quotation mark stays with what follows it)
            ends[i] = may_end_before_dash(c) && !is_quotation_mark(c);
        } else if (holds_to_blanks_after(after)) {
            ends[i] = may_end_before_opening_bracket(c);
        }
        previous = c;
    }
    return ends;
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

bool holds_to_blanks_before(char32_t c)
{
    switch (c) {
    case U'.':
    case U',':
    case U':':
    case U';':
    case U'!':
    case U'?':
    case U')':
    case U']':
    case U'}':
    case U'/': return true;
    default: return false;
    }
}

bool holds_to_blanks_after(char32_t c)
{
    return c == U'(' || c == U'[' || c == U'{';
}

bool is_right_to_left_letter(char32_t c)
{
    return is_hebrew_letter(c) || (c >= 0x0620 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool line_may_end_between(const LinePiece& before, const LinePiece& after)
{
    using Kind = LinePiece::Kind;
    if (before.kind == Kind::LineEnd || after.kind == Kind::LineEnd)
        return true;
    if (before.kind == Kind::Letters && before.ends_in_blank && before.ends_holding_blanks &&
        after.kind == Kind::Letters && !after.starts_right_to_left)
        return false;
    if (after.kind == Kind::Letters && after.starts_holding_blanks &&
        (before.kind == Kind::Object || (before.kind == Kind::Letters && before.ends_in_blank)))
        return false;
    if (before.kind != Kind::Letters || after.kind != Kind::Letters || before.ends_in_blank)
        return true;
    return before.hyphen != LinePiece::Hyphen::None;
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
