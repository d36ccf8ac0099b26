#pragma once
// Lua 5.1 patterns for untrusted code. A pattern is compiled once into a list of items
// (a byte set per single-byte item, its repetition, captures, anchors, %b, %f and back
// references); a matcher runs the list with an explicit stack of choice points, so
// neither a long pattern nor a backtracking one grows the C stack. Every test of a
// subject byte and every choice point is reported to a meter, whose owner can end a
// match that works too long. The choice points need a stack as long as the pattern,
// which the caller provides, so memory bounds them rather than a count of their own.
//
// Faults of the pattern are found as matching reaches them, as Lua does: "a%" fails to
// match "b" without complaint and raises an error on "a". The compiler turns the first
// fault into an item that raises PatternError when it is reached.
//
// The meter's sink may leave by a Lua error, which is a longjmp where Lua is built as
// C. Nothing here owns memory: the items and the choice stack live in storage the
// caller hands in (the C stack or Lua memory, from the string functions), and every
// type is trivially destructible.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qm {

// A malformed pattern; the message is the string library's.
struct PatternError {
    const char* message;
};

// Counts units of work and hands them to a sink in batches, which keeps the sink's
// cost (a clock read) off the matcher's inner loops.
class StepMeter {
public:
    using Sink = void (*)(void* context, std::size_t units);

    StepMeter(Sink sink, void* context) : sink(sink), context(context) {}

    void add(std::size_t units)
    {
        pending += units;
        if (pending >= batch)
            flush();
    }
    // Hands over what is still pending; call before leaving the library call.
    void flush();

private:
    static constexpr std::size_t batch = 4096;
    Sink sink;
    void* context;
    std::size_t pending = 0;
};

// A set of byte values, one bit each.
class ByteSet {
public:
    bool contains(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1u; }
    void insert(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
    void insertRange(unsigned char first, unsigned char last);
    void insertAll(const ByteSet& other);
    void invert();

private:
    std::array<std::uint64_t, 4> bits{};
};

// What an item of a compiled pattern does at a subject position.
enum class PatternStep : std::uint8_t {
    Byte,       // one byte of `set`, repeated as `repetition` says
    Literal,    // the pattern's own bytes [textStart, textStart + textLength)
    Balanced,   // %bxy: from an `opener` to the `closer` that balances it
    Frontier,   // %f[set]: the byte before is outside `set`, the byte after inside
    BackRef,    // %1..%9: the text of finished capture `capture` again
    Open,       // "(": capture `capture` starts
    Position,   // "()": capture `capture` is the position
    Close,      // ")": capture `capture` ends
    SubjectEnd, // "$" at the end of the pattern
    Fault,      // the first fault of the pattern: raises `fault`
    Matched,    // the end of the pattern: the match is complete
};

enum class Repetition : std::uint8_t {
    Once,
    Optional, // ?  at most one, one if it can
    Greedy,   // *  the longest run first
    Plus,     // +  the longest run of at least one first
    Lazy,     // -  the shortest run first
};

struct PatternItem {
    PatternStep step = PatternStep::Matched;
    Repetition repetition = Repetition::Once;
    std::uint8_t capture = 0;
    char opener = 0;
    char closer = 0;
    // Work charged for each subject byte tested: the item's length in the pattern, so
    // that a long set costs what the items it spells out would.
    std::uint32_t weight = 1;
    std::uint32_t textStart = 0;
    std::uint32_t textLength = 0;
    const char* fault = nullptr;
    ByteSet set;
};

class LuaPattern {
public:
    // Lua 5.1's own limit on captures.
    static constexpr int maxCaptures = 32;

    // The number of items that text (which ends at its first NUL, as Lua 5.1 reads a
    // pattern) compiles to. With anchorable, a leading '^' anchors the pattern; without,
    // it is an ordinary byte (string.gmatch).
    static std::size_t itemCount(const char* text, bool anchorable);

    // Compiles text into storage, which holds itemCount(text, anchorable) items. Both
    // stay alive and unchanged while the pattern is used.
    LuaPattern(const char* text, bool anchorable, std::span<PatternItem> storage, StepMeter& meter);

    bool anchored() const { return anchor; }
    const char* text() const { return source; }
    const PatternItem& item(std::size_t i) const { return items[i]; }
    std::size_t size() const { return count; }

    // The captures of a complete match: how many, and which are positions or were
    // opened and never closed.
    int captureCount() const { return captures; }
    bool isPosition(int i) const { return (positionMask >> i) & 1u; }
    bool isFinished(int i) const { return (finishedMask >> i) & 1u; }

    // Whether every match starts with a byte of leadBytes(); a byte is tested at the
    // cost of leadWeight(), as the item that needs it would charge.
    bool needsLead() const { return hasLead; }
    const ByteSet& leadBytes() const { return lead; }
    std::size_t leadWeight() const { return leadCost; }

private:
    void findLead();

    const char* source;
    PatternItem* items;
    std::size_t count = 0;
    bool anchor = false;
    int captures = 0;
    std::uint64_t positionMask = 0;
    std::uint64_t finishedMask = 0;
    bool hasLead = false;
    std::uint32_t leadCost = 1;
    ByteSet lead;
};

// A point the matcher can come back to: the item at `item` may take another run, the
// next one ending at (or, for a shortest run, starting from) `next`.
struct PatternChoice {
    std::uint32_t item;
    const char* shortest; // a longest run ends here at the least
    const char* next;
};

struct CaptureText {
    enum class Kind { Text, Position, Unfinished };
    Kind kind;
    const char* start;
    std::size_t length;
};

class PatternMatcher {
public:
    // The choice stack a pattern needs: at most one choice per item is held at once.
    static std::size_t stackSize(const LuaPattern& pattern);

    // subject[0, length) and stack stay alive and unchanged while the matcher is used.
    PatternMatcher(const LuaPattern& pattern, const char* subject, std::size_t length, std::span<PatternChoice> stack,
                   StepMeter& meter);

    // Matches the pattern exactly at `at`, a position in the subject (the anchor is the
    // caller's business). The end of the matched text, or nullptr; the captures are
    // those of this match.
    const char* matchAt(const char* at);
    // The first position from `from` on where a match can start, as far as its first
    // byte tells; subjectEnd() + 1 when there is none.
    const char* candidateFrom(const char* from);

    const char* subjectBegin() const { return begin; }
    const char* subjectEnd() const { return end; }
    int captureCount() const { return pattern.captureCount(); }
    CaptureText capture(int i) const;

private:
    struct Span {
        const char* start;
        std::size_t length;
    };

    const char* advance(std::uint32_t index, const char* s);
    const char* advanceRun(std::uint32_t index, const PatternItem& item, const char* s);
    bool takes(const PatternItem& item, const char* s);
    bool comeBack(std::uint32_t& index, const char*& s);
    void hold(std::uint32_t index, const char* shortest, const char* next);
    const char* balancedEnd(const PatternItem& item, const char* s);
    const char* repeatedEnd(const PatternItem& item, const char* s);
    const char* sameTextEnd(const char* text, std::size_t length, const char* s);

    const LuaPattern& pattern;
    const char* begin;
    const char* end;
    std::span<PatternChoice> stack;
    std::size_t held = 0;
    StepMeter& meter;
    std::array<Span, LuaPattern::maxCaptures> spans{};
};

} // namespace qm
