// Lua 5.1 patterns, read straight from the pattern text as the matcher goes. A pattern
// is a sequence of items:
//   x        a character that is not one of ^$()%.[]*+-? stands for itself
//   .        any character
//   %a ...   a class (a c d l p s u w x z), its upper-case letter the complement
//   %x       any other character after '%' stands for itself ("%%", "%.", "%q")
//   [set]    a set of characters, ranges and classes; [^set] its complement
// each optionally followed by * (longest run), + (longest, at least one), - (shortest
// run) or ? (zero or one), and
//   (...)    a capture, () the position it stands at
//   %1..%9   the text of an earlier finished capture
//   %bxy     a balanced run from x to the matching y
//   %f[set]  the frontier where the previous character is outside the set and the
//            next inside (the subject's edges count as NUL)
//   $        at the very end of the pattern: the end of the subject
// A '^' at the start anchors the match; the string functions that honour it strip it
// before the matcher sees the pattern.
#include "quizmint/quizmintcore/lua_pattern.h"

#include <cctype>
#include <cstring>

namespace qm {

namespace {

constexpr char patternEscape = '%';

unsigned char patternByte(char c)
{
    return static_cast<unsigned char>(c);
}

[[noreturn]] void throwPatternError(const char* message)
{
    throw PatternError{message};
}

// --- Classes and sets ---------------------------------------------------------

// Whether c is in the class named by letter (after '%'), its upper-case letter naming
// the complement; a letter that names no class, or any other character, stands for
// itself.
bool inClass(unsigned char c, char letter)
{
    bool in = false;
    switch (letter) {
    case 'a':
    case 'A': in = std::isalpha(c); break;
    case 'c':
    case 'C': in = std::iscntrl(c); break;
    case 'd':
    case 'D': in = std::isdigit(c); break;
    case 'l':
    case 'L': in = std::islower(c); break;
    case 'p':
    case 'P': in = std::ispunct(c); break;
    case 's':
    case 'S': in = std::isspace(c); break;
    case 'u':
    case 'U': in = std::isupper(c); break;
    case 'w':
    case 'W': in = std::isalnum(c); break;
    case 'x':
    case 'X': in = std::isxdigit(c); break;
    case 'z':
    case 'Z': in = c == 0; break;
    default: return patternByte(letter) == c;
    }
    return letter >= 'A' && letter <= 'Z' ? !in : in;
}

// The ']' that closes the set opening at open. The first character after "[" or "[^"
// belongs to the set even when it is ']', and "%]" is an escaped ']'.
const char* setClose(const char* open)
{
    const char* q = open + 1;
    if (*q == '^')
        ++q;
    do {
        if (*q == '\0')
            throwPatternError("malformed pattern (missing ']')");
        if (*q++ == patternEscape && *q != '\0')
            ++q;
    } while (*q != ']');
    return q;
}

// Whether c is in the set [open, close].
bool inSet(unsigned char c, const char* open, const char* close)
{
    const char* q = open + 1;
    const bool complement = *q == '^';
    if (complement)
        ++q;
    for (; q < close; ++q) {
        if (*q == patternEscape) {
            ++q;
            if (inClass(c, *q))
                return !complement;
        } else if (q[1] == '-' && q + 2 < close) {
            if (patternByte(q[0]) <= c && c <= patternByte(q[2]))
                return !complement;
            q += 2;
        } else if (patternByte(*q) == c) {
            return !complement;
        }
    }
    return complement;
}

// The end of the single-character item starting at p.
const char* singleItemEnd(const char* p)
{
    if (*p == patternEscape) {
        if (p[1] == '\0')
            throwPatternError("malformed pattern (ends with '%')");
        return p + 2;
    }
    if (*p == '[')
        return setClose(p) + 1;
    return p + 1;
}

} // namespace

// --- Work metering ------------------------------------------------------------

void StepMeter::flush()
{
    const std::size_t units = pending;
    pending = 0;
    if (units)
        sink(context, units);
}

// --- Matching -----------------------------------------------------------------

PatternMatcher::PatternMatcher(const char* subject, std::size_t length, unsigned maxDepth, StepMeter& meter)
    : begin(subject), end(subject + length), maxDepth(maxDepth), meter(meter)
{
}

const char* PatternMatcher::match(const char* at, const char* pattern)
{
    level = 0;
    depth = 0;
    return matchFrom(at, pattern);
}

// Whether the character at s (which is before the end) matches the item [p, itemEnd).
// A set is charged at its length, the most it can cost, so a long set is no cheaper
// to repeat than the items it spells out.
bool PatternMatcher::matchesItem(const char* s, const char* p, const char* itemEnd)
{
    meter.add(static_cast<std::size_t>(itemEnd - p));
    const unsigned char c = patternByte(*s);
    switch (*p) {
    case '.': return true;
    case patternEscape: return inClass(c, p[1]);
    case '[': return inSet(c, p, itemEnd - 1);
    default: return patternByte(*p) == c;
    }
}

// Plain items advance in the loop; whatever may have to be undone when the rest of
// the pattern fails (a quantifier's choice, a capture) recurses through matchFrom.
// Inlined into matchFrom, so that a level of nesting is one frame.
[[gnu::always_inline]] inline const char* PatternMatcher::matchSequence(const char* s, const char* p)
{
    for (;;) {
        switch (*p) {
        case '\0': return s;
        case '(':
            if (p[1] == ')')
                return openCapture(s, p + 2, PatternCapture::position);
            return openCapture(s, p + 1, PatternCapture::unfinished);
        case ')': return closeCapture(s, p + 1);
        case '$':
            if (p[1] == '\0')
                return s == end ? s : nullptr;
            break; // a '$' before the end stands for itself
        case patternEscape:
            if (p[1] == 'b' || p[1] == 'f' || std::isdigit(patternByte(p[1]))) {
                s = matchEscapedItem(s, p);
                if (!s)
                    return nullptr;
                continue;
            }
            break;
        }
        const char* ep = singleItemEnd(p);
        switch (*ep) {
        case '?': return matchOptional(s, p, ep);
        case '*': return matchLongest(s, p, ep);
        case '+': return s < end && matchesItem(s, p, ep) ? matchLongest(s + 1, p, ep) : nullptr;
        case '-': return matchShortest(s, p, ep);
        }
        if (s == end || !matchesItem(s, p, ep))
            return nullptr;
        ++s;
        p = ep;
    }
}

// One level of nesting, bounded by maxDepth, each charged a step.
const char* PatternMatcher::matchFrom(const char* s, const char* p)
{
    if (++depth > maxDepth)
        throwPatternError("pattern too complex");
    meter.add(1);
    const char* result = matchSequence(s, p);
    --depth;
    return result;
}

// %bxy, %f[set] and %1..%9 at p: where the subject goes on after them (or nullptr),
// with p moved past them.
const char* PatternMatcher::matchEscapedItem(const char* s, const char*& p)
{
    const char* result = nullptr;
    if (p[1] == 'b') {
        result = matchBalanced(s, p + 2);
        p += 4;
    } else if (p[1] == 'f') {
        p += 2;
        if (*p != '[')
            throwPatternError("missing '[' after '%f' in pattern");
        const char* close = setClose(p);
        result = atFrontier(s, p, close) ? s : nullptr;
        p = close + 1;
    } else {
        result = matchBackReference(s, p[1]);
        p += 2;
    }
    return result;
}

const char* PatternMatcher::matchOptional(const char* s, const char* p, const char* itemEnd)
{
    if (s < end && matchesItem(s, p, itemEnd))
        if (const char* result = matchFrom(s + 1, itemEnd + 1))
            return result;
    return matchFrom(s, itemEnd + 1);
}

// The longest run of the item first, then shorter ones.
const char* PatternMatcher::matchLongest(const char* s, const char* p, const char* itemEnd)
{
    std::ptrdiff_t run = 0;
    while (s + run < end && matchesItem(s + run, p, itemEnd))
        ++run;
    for (; run >= 0; --run)
        if (const char* result = matchFrom(s + run, itemEnd + 1))
            return result;
    return nullptr;
}

// The empty run first, then one more character at a time.
const char* PatternMatcher::matchShortest(const char* s, const char* p, const char* itemEnd)
{
    for (;;) {
        if (const char* result = matchFrom(s, itemEnd + 1))
            return result;
        if (s == end || !matchesItem(s, p, itemEnd))
            return nullptr;
        ++s;
    }
}

// --- Captures -----------------------------------------------------------------

const char* PatternMatcher::openCapture(const char* s, const char* p, std::ptrdiff_t kind)
{
    if (level >= maxCaptures)
        throwPatternError("too many captures");
    captures[static_cast<std::size_t>(level)] = {s, kind};
    ++level;
    const char* result = matchFrom(s, p);
    if (!result)
        --level;
    return result;
}

// Closes the innermost capture still open.
const char* PatternMatcher::closeCapture(const char* s, const char* p)
{
    int open = level - 1;
    while (open >= 0 && captures[static_cast<std::size_t>(open)].length != PatternCapture::unfinished)
        --open;
    if (open < 0)
        throwPatternError("invalid pattern capture");
    PatternCapture& capture = captures[static_cast<std::size_t>(open)];
    capture.length = s - capture.start;
    const char* result = matchFrom(s, p);
    if (!result)
        capture.length = PatternCapture::unfinished;
    return result;
}

// %1..%9: the same text again. A position capture has no text and matches nothing.
const char* PatternMatcher::matchBackReference(const char* s, char digit)
{
    const int index = digit - '1';
    if (index < 0 || index >= level || captures[static_cast<std::size_t>(index)].length == PatternCapture::unfinished)
        throwPatternError("invalid capture index");
    const PatternCapture& capture = captures[static_cast<std::size_t>(index)];
    if (capture.length == PatternCapture::position || end - s < capture.length)
        return nullptr;
    const auto length = static_cast<std::size_t>(capture.length);
    meter.add(length);
    return std::memcmp(capture.start, s, length) == 0 ? s + length : nullptr;
}

// --- Balance and frontier -----------------------------------------------------

// %bxy with p at x: from an x at s to the y that balances it.
const char* PatternMatcher::matchBalanced(const char* s, const char* p)
{
    if (p[0] == '\0' || p[1] == '\0')
        throwPatternError("unbalanced pattern");
    const char open = p[0];
    const char close = p[1];
    if (s == end || *s != open)
        return nullptr;
    int nesting = 1;
    for (const char* q = s + 1; q < end; ++q) {
        meter.add(1);
        if (*q == close) {
            if (--nesting == 0)
                return q + 1;
        } else if (*q == open) {
            ++nesting;
        }
    }
    return nullptr;
}

bool PatternMatcher::atFrontier(const char* s, const char* set, const char* close)
{
    const std::size_t cost = static_cast<std::size_t>(close - set) + 1;
    meter.add(2 * cost);
    const unsigned char previous = s == begin ? 0 : patternByte(s[-1]);
    const unsigned char next = s == end ? 0 : patternByte(*s);
    return !inSet(previous, set, close) && inSet(next, set, close);
}

} // namespace qm
