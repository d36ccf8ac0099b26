#pragma once
// Lua 5.1 patterns matched against a subject, with the two bounds that untrusted
// patterns need: a nesting limit (each level is a frame on the C stack) and a meter
// that reports the work done, so that its owner can end a backtracking match.
//
// Errors in the pattern are found as the matcher reaches them, as Lua does: "a%" fails
// to match "b" without complaint and raises an error on "a". They are thrown as
// PatternError. The meter's sink may leave by a Lua error, which is a longjmp where Lua
// is built as C, so no frame of the matcher has a destructor to run.
#include <array>
#include <cstddef>

namespace qm {

// A malformed pattern or the nesting limit; the message is the string library's own.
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

// What a capture holds after a match.
struct PatternCapture {
    static constexpr std::ptrdiff_t unfinished = -1; // "(" seen, ")" not yet
    static constexpr std::ptrdiff_t position = -2;   // "()": a position, no text

    const char* start;
    std::ptrdiff_t length; // of the text, or one of the two marks above
};

class PatternMatcher {
public:
    // Lua 5.1's own limit (LUA_MAXCAPTURES).
    static constexpr int maxCaptures = 32;

    // subject[0, length) stays alive and unchanged while the matcher is used.
    PatternMatcher(const char* subject, std::size_t length, unsigned maxDepth, StepMeter& meter);

    // Matches pattern (which ends at its first NUL, as Lua 5.1 reads it) exactly at
    // `at`, a position in the subject, anchors aside: the caller strips a leading '^'.
    // The end of the matched text, or nullptr; the captures are those of this match.
    const char* match(const char* at, const char* pattern);

    const char* subjectBegin() const { return begin; }
    const char* subjectEnd() const { return end; }
    int captureCount() const { return level; }
    const PatternCapture& capture(int i) const { return captures[static_cast<std::size_t>(i)]; }

private:
    // The matcher proper; each call of matchFrom is one level of nesting.
    const char* matchFrom(const char* s, const char* p);
    const char* matchSequence(const char* s, const char* p);
    const char* matchEscapedItem(const char* s, const char*& p);
    // Quantified single-character items.
    const char* matchOptional(const char* s, const char* p, const char* itemEnd);
    const char* matchLongest(const char* s, const char* p, const char* itemEnd);
    const char* matchShortest(const char* s, const char* p, const char* itemEnd);
    // Items that consume no input or a measured run of it.
    const char* openCapture(const char* s, const char* p, std::ptrdiff_t kind);
    const char* closeCapture(const char* s, const char* p);
    const char* matchBalanced(const char* s, const char* p);
    const char* matchBackReference(const char* s, char digit);
    bool atFrontier(const char* s, const char* set, const char* setClose);
    bool matchesItem(const char* s, const char* p, const char* itemEnd);

    const char* begin;
    const char* end;
    unsigned maxDepth;
    unsigned depth = 0;
    StepMeter& meter;
    int level = 0;                                    // captures opened so far, finished or not
    std::array<PatternCapture, maxCaptures> captures; // [0, level) in use
};

} // namespace qm
