// The compiler of Lua 5.1 patterns. A pattern is a sequence of
//   x        a byte that is not one of ^$()%.[]*+-? stands for itself
//   .        any byte
//   %a ...   a class (a c d l p s u w x z), its upper-case letter the complement
//   %x       any other byte after '%' stands for itself ("%%", "%.", "%q")
//   [set]    bytes, ranges x-y and classes; [^set] the complement; the first byte of
//            the set is a member even when it is ']'
// each optionally followed by * + - or ?, and of
//   (...)    a capture, () the position it stands at
//   %1..%9   the text of an earlier finished capture
//   %bxy     a balanced run from x to the matching y
//   %f[set]  the frontier where the byte before is outside the set and the byte after
//            inside (the subject's edges count as NUL)
//   $        at the very end of the pattern: the end of the subject
// and a leading '^' anchors it. Runs of plain bytes become one literal item.
#include "quizmint/quizmintcore/lua_pattern.h"

#include <cctype>
#include <clocale>
#include <cstring>
#include <memory>
#include <string>

namespace qm {

namespace {

// The bytes of class letter (lower case), under the current C locale.
ByteSet classBytes(char letter)
{
    int (*test)(int) = nullptr;
    switch (letter) {
    case 'a': test = isalpha; break;
    case 'c': test = iscntrl; break;
    case 'd': test = isdigit; break;
    case 'l': test = islower; break;
    case 'p': test = ispunct; break;
    case 's': test = isspace; break;
    case 'u': test = isupper; break;
    case 'w': test = isalnum; break;
    case 'x': test = isxdigit; break;
    }
    ByteSet set;
    if (letter == 'z') {
        set.insert(0);
    } else {
        for (int c = 0; c < 256; ++c)
            if (test(c))
                set.insert(static_cast<unsigned char>(c));
    }
    return set;
}

constexpr const char* classLetters = "acdlpsuwxz";

// The byte sets of all classes, built again only when the character classification
// (LC_CTYPE) has changed since the last pattern.
const std::array<ByteSet, 10>& currentClasses()
{
    thread_local std::string locale;
    thread_local std::array<ByteSet, 10> classes;
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    if (!now)
        now = "";
    if (locale.empty() || locale != now) {
        locale = now;
        if (locale.empty())
            locale.assign(1, '?'); // not `= "?"`, of whose copy gcc 12 warns (-Wrestrict)
        for (std::size_t i = 0; i < classes.size(); ++i)
            classes[i] = classBytes(classLetters[i]);
    }
    return classes;
}

bool isSpecial(char c)
{
    return c != '\0' && std::strchr("^$()%.[]*+-?", c) != nullptr;
}

Repetition repetitionOf(char c)
{
    switch (c) {
    case '?': return Repetition::Optional;
    case '*': return Repetition::Greedy;
    case '+': return Repetition::Plus;
    case '-': return Repetition::Lazy;
    default: return Repetition::Once;
    }
}

// Reads the pattern once, left to right, emitting items into storage (or only counting
// them when storage is empty). Stops after the first fault.
class PatternCompiler {
public:
    PatternCompiler(const char* text, std::span<PatternItem> storage) : text(text), storage(storage) {}

    void compile(bool anchorable)
    {
        if (anchorable && text[0] == '^') {
            anchored = true;
            ++at;
        }
        while (!stopped)
            compileItem();
    }

    const char* const text;
    std::span<PatternItem> storage;
    std::size_t count = 0;
    bool anchored = false;
    int opened = 0;
    std::uint64_t positions = 0;
    std::uint64_t finished = 0;

private:
    void emit(const PatternItem& item)
    {
        if (!storage.empty())
            std::construct_at(&storage[count], item);
        ++count;
        literalEnd = noLiteral;
    }

    void fail(const char* message)
    {
        PatternItem item;
        item.step = PatternStep::Fault;
        item.fault = message;
        emit(item);
        stopped = true;
    }

    PatternItem itemAt(PatternStep step, std::size_t start) const
    {
        PatternItem item;
        item.step = step;
        item.textStart = static_cast<std::uint32_t>(start);
        item.weight = static_cast<std::uint32_t>(at - start);
        return item;
    }

    void compileItem()
    {
        const std::size_t start = at;
        switch (text[at]) {
        case '\0':
            emit({});
            stopped = true;
            return;
        case '(': return compileOpen();
        case ')': return compileClose();
        case '$':
            if (text[at + 1] == '\0') {
                ++at;
                return emit(itemAt(PatternStep::SubjectEnd, start));
            }
            break;
        case '%':
            if (text[at + 1] == 'b')
                return compileBalanced();
            if (text[at + 1] == 'f')
                return compileFrontier();
            if (std::isdigit(static_cast<unsigned char>(text[at + 1])))
                return compileBackRef();
            break;
        }
        compileByteItem();
    }

    void compileOpen()
    {
        if (opened >= LuaPattern::maxCaptures)
            return fail("too many captures");
        PatternItem item;
        item.capture = static_cast<std::uint8_t>(opened);
        const std::uint64_t bit = std::uint64_t{1} << opened;
        ++opened;
        if (text[at + 1] == ')') {
            at += 2;
            item.step = PatternStep::Position;
            positions |= bit;
            finished |= bit;
        } else {
            ++at;
            item.step = PatternStep::Open;
            openNow[openDepth++] = item.capture;
        }
        emit(item);
    }

    void compileClose()
    {
        if (openDepth == 0)
            return fail("invalid pattern capture");
        PatternItem item;
        item.step = PatternStep::Close;
        item.capture = openNow[--openDepth];
        finished |= std::uint64_t{1} << item.capture;
        ++at;
        emit(item);
    }

    void compileBalanced()
    {
        if (text[at + 2] == '\0' || text[at + 3] == '\0')
            return fail("unbalanced pattern");
        PatternItem item;
        item.step = PatternStep::Balanced;
        item.opener = text[at + 2];
        item.closer = text[at + 3];
        at += 4;
        emit(item);
    }

    void compileFrontier()
    {
        const std::size_t start = at;
        at += 2;
        if (text[at] != '[')
            return fail("missing '[' after '%f' in pattern");
        ByteSet set;
        if (!readSet(set))
            return;
        PatternItem item = itemAt(PatternStep::Frontier, start + 2);
        item.set = set;
        emit(item);
    }

    void compileBackRef()
    {
        const int index = text[at + 1] - '1';
        if (index < 0 || index >= opened || !((finished >> index) & 1u))
            return fail("invalid capture index");
        PatternItem item;
        item.step = PatternStep::BackRef;
        item.capture = static_cast<std::uint8_t>(index);
        at += 2;
        emit(item);
    }

    // A single-byte item and its repetition; plain bytes that stand once join the
    // literal item before them.
    void compileByteItem()
    {
        const std::size_t start = at;
        const char first = text[at];
        ByteSet set;
        if (first == '[') {
            if (!readSet(set))
                return;
        } else if (first == '%') {
            if (text[at + 1] == '\0')
                return fail("malformed pattern (ends with '%')");
            addEscaped(set, text[at + 1]);
            at += 2;
        } else if (first == '.') {
            set.invert();
            ++at;
        } else {
            set.insert(static_cast<unsigned char>(first));
            ++at;
        }
        const Repetition repetition = repetitionOf(text[at]);
        const bool plain = repetition == Repetition::Once && !isSpecial(first);
        if (plain && literalEnd == start) {
            if (!storage.empty())
                ++storage[count - 1].textLength;
            literalEnd = at;
            return;
        }
        PatternItem item = itemAt(plain ? PatternStep::Literal : PatternStep::Byte, start);
        item.textLength = static_cast<std::uint32_t>(at - start);
        item.set = set;
        item.repetition = repetition;
        if (repetition != Repetition::Once)
            ++at;
        emit(item);
        if (plain)
            literalEnd = at;
    }

    // The set [..] at `at`; false after a fault.
    bool readSet(ByteSet& set)
    {
        const std::size_t open = at;
        std::size_t first = open + 1;
        const bool complement = text[first] == '^';
        if (complement)
            ++first;
        // The closing ']': never the first byte, never one escaped by '%'.
        std::size_t close = first;
        do {
            if (text[close] == '\0') {
                fail("malformed pattern (missing ']')");
                return false;
            }
            close += text[close] == '%' && text[close + 1] != '\0' ? 2 : 1;
        } while (text[close] != ']');
        for (std::size_t q = first; q < close;) {
            if (text[q] == '%') {
                addEscaped(set, text[q + 1]);
                q += 2;
            } else if (text[q + 1] == '-' && q + 2 < close) {
                set.insertRange(static_cast<unsigned char>(text[q]), static_cast<unsigned char>(text[q + 2]));
                q += 3;
            } else {
                set.insert(static_cast<unsigned char>(text[q]));
                ++q;
            }
        }
        if (complement)
            set.invert();
        at = close + 1;
        return true;
    }

    // %letter: a class, or the letter itself. Counting needs no sets.
    void addEscaped(ByteSet& set, char letter)
    {
        if (storage.empty())
            return;
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        const char* known = lower != '\0' ? std::strchr(classLetters, lower) : nullptr;
        if (!known || !std::isalpha(static_cast<unsigned char>(letter))) {
            set.insert(static_cast<unsigned char>(letter));
            return;
        }
        if (!classes)
            classes = &currentClasses();
        ByteSet members = (*classes)[static_cast<std::size_t>(known - classLetters)];
        if (letter != lower)
            members.invert();
        set.insertAll(members);
    }

    static constexpr std::size_t noLiteral = static_cast<std::size_t>(-1);

    std::size_t at = 0;
    bool stopped = false;
    // Where the literal item emitted last ends in the text, if the last item is one.
    std::size_t literalEnd = noLiteral;
    std::array<std::uint8_t, LuaPattern::maxCaptures> openNow{};
    int openDepth = 0;
    const std::array<ByteSet, 10>* classes = nullptr;
};

} // namespace

void ByteSet::insertRange(unsigned char first, unsigned char last)
{
    for (unsigned c = first; c <= last; ++c)
        insert(static_cast<unsigned char>(c));
}

void ByteSet::insertAll(const ByteSet& other)
{
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] |= other.bits[i];
}

void ByteSet::invert()
{
    for (std::uint64_t& word : bits)
        word = ~word;
}

std::size_t LuaPattern::itemCount(const char* text, bool anchorable)
{
    PatternCompiler counter(text, {});
    counter.compile(anchorable);
    return counter.count;
}

LuaPattern::LuaPattern(const char* text, bool anchorable, std::span<PatternItem> storage, StepMeter& meter)
    : source(text), items(storage.data())
{
    PatternCompiler compiler(text, storage);
    compiler.compile(anchorable);
    meter.add(std::strlen(text) + 1);
    count = compiler.count;
    anchor = compiler.anchored;
    captures = compiler.opened;
    positionMask = compiler.positions;
    finishedMask = compiler.finished;
    findLead();
}

// The bytes a match can start with, when the first item that reads the subject (after
// captures that open, which cannot fail) needs one.
void LuaPattern::findLead()
{
    std::size_t i = 0;
    while (i < count && (items[i].step == PatternStep::Open || items[i].step == PatternStep::Position))
        ++i;
    const PatternItem& first = items[i];
    if (first.step == PatternStep::Literal) {
        lead.insert(static_cast<unsigned char>(source[first.textStart]));
        hasLead = true;
    } else if (first.step == PatternStep::Byte &&
               (first.repetition == Repetition::Once || first.repetition == Repetition::Plus)) {
        lead = first.set;
        leadCost = first.weight;
        hasLead = true;
    }
}

} // namespace qm
