// The matcher of compiled Lua 5.1 patterns: a loop over the items with an explicit
// stack of choice points. An item that can take runs of more than one length (?, *, +,
// -) goes on with its first choice and leaves a choice point for the others; when an
// item fails, the matcher goes back to the newest choice point and takes its next run.
// Capture bookkeeping needs no undoing: which captures are open or finished at an item
// is fixed by the pattern, and a span written after a choice point is written again
// before anything reads it.
#include "quizmint/quizmintcore/lua_pattern.h"

#include <algorithm>
#include <memory>

namespace qm {

void StepMeter::flush()
{
    const std::size_t units = pending;
    pending = 0;
    if (units)
        sink(context, units);
}

std::size_t PatternMatcher::stackSize(const LuaPattern& pattern)
{
    return pattern.size();
}

PatternMatcher::PatternMatcher(const LuaPattern& pattern, const char* subject, std::size_t length,
                               std::span<PatternChoice> stack, StepMeter& meter)
    : pattern(pattern), begin(subject), end(subject + length), stack(stack), meter(meter)
{
}

CaptureText PatternMatcher::capture(int i) const
{
    const Span& span = spans[static_cast<std::size_t>(i)];
    if (pattern.isPosition(i))
        return {CaptureText::Kind::Position, span.start, 0};
    if (!pattern.isFinished(i))
        return {CaptureText::Kind::Unfinished, span.start, 0};
    return {CaptureText::Kind::Text, span.start, span.length};
}

const char* PatternMatcher::matchAt(const char* at)
{
    held = 0;
    std::uint32_t index = 0;
    const char* s = at;
    for (;;) {
        if (pattern.item(index).step == PatternStep::Matched)
            return s;
        if (const char* next = advance(index, s)) {
            s = next;
            ++index;
        } else if (!comeBack(index, s)) {
            return nullptr;
        }
    }
}

const char* PatternMatcher::candidateFrom(const char* from)
{
    if (!pattern.needsLead() || from > end)
        return from;
    const ByteSet& lead = pattern.leadBytes();
    const char* at = from;
    while (at < end && !lead.contains(static_cast<unsigned char>(*at)))
        ++at;
    meter.add(static_cast<std::size_t>(at - from) * pattern.leadWeight());
    return at < end ? at : end + 1;
}

// Where the subject goes on after item `index` taken at s (its first choice), or
// nullptr when it cannot be taken there.
const char* PatternMatcher::advance(std::uint32_t index, const char* s)
{
    const PatternItem& item = pattern.item(index);
    switch (item.step) {
    case PatternStep::Byte: return advanceRun(index, item, s);
    case PatternStep::Literal: return sameTextEnd(pattern.text() + item.textStart, item.textLength, s);
    case PatternStep::Balanced: return balancedEnd(item, s);
    case PatternStep::Frontier: {
        meter.add(2 * std::size_t{item.weight});
        const auto before = static_cast<unsigned char>(s == begin ? '\0' : s[-1]);
        const auto after = static_cast<unsigned char>(s == end ? '\0' : *s);
        return !item.set.contains(before) && item.set.contains(after) ? s : nullptr;
    }
    case PatternStep::BackRef: return repeatedEnd(item, s);
    case PatternStep::Open:
    case PatternStep::Position: spans[item.capture] = {s, 0}; return s;
    case PatternStep::Close:
        spans[item.capture].length = static_cast<std::size_t>(s - spans[item.capture].start);
        return s;
    case PatternStep::SubjectEnd: return s == end ? s : nullptr;
    case PatternStep::Fault: throw PatternError{item.fault};
    case PatternStep::Matched: break;
    }
    return s;
}

bool PatternMatcher::takes(const PatternItem& item, const char* s)
{
    meter.add(item.weight);
    return item.set.contains(static_cast<unsigned char>(*s));
}

// A single-byte item with its repetition: the longest run that the repetition allows,
// or for '-' the empty one, leaving a choice point when there are other runs to try.
const char* PatternMatcher::advanceRun(std::uint32_t index, const PatternItem& item, const char* s)
{
    switch (item.repetition) {
    case Repetition::Once: return s < end && takes(item, s) ? s + 1 : nullptr;
    case Repetition::Lazy: hold(index, s, s); return s;
    case Repetition::Optional:
    case Repetition::Greedy:
    case Repetition::Plus: break;
    }
    const char* limit = item.repetition == Repetition::Optional ? std::min(end, s + 1) : end;
    const char* runEnd = s;
    while (runEnd < limit && takes(item, runEnd))
        ++runEnd;
    const char* shortest = item.repetition == Repetition::Plus ? s + 1 : s;
    if (runEnd < shortest)
        return nullptr;
    if (runEnd > shortest)
        hold(index, shortest, runEnd - 1);
    return runEnd;
}

void PatternMatcher::hold(std::uint32_t index, const char* shortest, const char* next)
{
    // Choices are held in the order of their items, at most one per item, so a stack
    // of stackSize() never fills; the check keeps a caller's smaller one safe.
    if (held == stack.size())
        throw PatternError{"pattern too complex"};
    meter.add(1);
    std::construct_at(&stack[held++], PatternChoice{index, shortest, next});
}

// Takes the next run of the newest choice point that has one, dropping those that are
// spent: index and s are where matching goes on. False when none is left.
bool PatternMatcher::comeBack(std::uint32_t& index, const char*& s)
{
    while (held > 0) {
        PatternChoice& choice = stack[held - 1];
        const PatternItem& item = pattern.item(choice.item);
        meter.add(1);
        index = choice.item + 1;
        if (item.repetition == Repetition::Lazy) {
            if (choice.next < end && takes(item, choice.next)) {
                s = ++choice.next;
                return true;
            }
            --held;
            continue;
        }
        s = choice.next;
        if (choice.next == choice.shortest)
            --held;
        else
            --choice.next;
        return true;
    }
    return false;
}

// %bxy: from an opener at s to the closer that balances it (a closer is looked for
// first, so %bxx ends at the next x).
const char* PatternMatcher::balancedEnd(const PatternItem& item, const char* s)
{
    if (s == end || *s != item.opener)
        return nullptr;
    int open = 1;
    for (const char* q = s + 1; q < end; ++q) {
        meter.add(1);
        if (*q == item.closer) {
            if (--open == 0)
                return q + 1;
        } else if (*q == item.opener) {
            ++open;
        }
    }
    return nullptr;
}

// %1..%9: the same text again. A position capture has no text and matches nothing.
// A long capture that differs at once costs no more than a short one.
const char* PatternMatcher::repeatedEnd(const PatternItem& item, const char* s)
{
    if (pattern.isPosition(item.capture))
        return nullptr;
    const Span& span = spans[item.capture];
    return sameTextEnd(span.start, span.length, s);
}

// Where text[0, length) ends when the subject has it at s, or nullptr. The bytes
// compared are charged, up to the first that differs.
const char* PatternMatcher::sameTextEnd(const char* text, std::size_t length, const char* s)
{
    if (static_cast<std::size_t>(end - s) < length)
        return nullptr;
    const auto differs = std::mismatch(text, text + length, s);
    meter.add(static_cast<std::size_t>(differs.first - text) + 1);
    return differs.first == text + length ? s + length : nullptr;
}

} // namespace qm
