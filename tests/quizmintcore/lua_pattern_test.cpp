// The matcher's bounds: the work it reports grows with the work it does, in every
// construct that can repeat work, and its choice points fit in a stack as long as the
// pattern.
#include "quizmint/quizmintcore/lua_pattern.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

void addUp(void* total, std::size_t units)
{
    *static_cast<std::size_t*>(total) += units;
}

std::string repeated(const std::string& text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

struct PatternSearch {
    bool found;
    std::size_t charged;
};

// A compiled pattern with its text and storage.
struct Compiled {
    Compiled(std::string source, qm::StepMeter& meter)
        : text(std::move(source)),
          items(qm::LuaPattern::itemCount(text.c_str(), true)),
          pattern(text.c_str(), true, items, meter)
    {
    }
    std::string text;
    std::vector<qm::PatternItem> items;
    qm::LuaPattern pattern;
};

// Tries the pattern at every position (only the first when it is anchored), as
// string.find does, and adds up the work.
PatternSearch searchEverywhere(const std::string& subject, const std::string& text)
{
    std::size_t total = 0;
    qm::StepMeter meter(addUp, &total);
    const Compiled compiled(text, meter);
    std::vector<qm::PatternChoice> stack(qm::PatternMatcher::stackSize(compiled.pattern));
    qm::PatternMatcher matcher(compiled.pattern, subject.data(), subject.size(), stack, meter);
    bool found = false;
    const std::size_t lastStart = compiled.pattern.anchored() ? 0 : subject.size();
    for (std::size_t at = 0; at <= lastStart && !found; ++at)
        found = matcher.matchAt(subject.data() + at) != nullptr;
    meter.flush();
    return {found, total};
}

} // namespace

TEST(LuaPatternTest, ChargedWorkFollowsTheWorkDone)
{
    const std::size_t n = 300;
    const std::string as(n, 'a');
    const std::string longSet = "[" + repeated("x", n) + "a]";
    const struct {
        const char* what;
        std::string pattern;
        std::string subject;
        std::size_t atLeast;
        std::size_t atMost;
    } cases[] = {
        {"shortest runs", ".-b", as, n * n / 2, 20 * n * n},
        {"longest runs", "a*b", as, n * n / 2, 20 * n * n},
        {"balanced runs", "%b()", std::string(n, '('), n * n / 3, 20 * n * n},
        {"back-references", "(a*)%1b", as, n * n * n / 30, 20 * n * n * n},
        {"a long set, each time at its length", longSet + "*$", as, n * n, 20 * n * n},
        {"a long frontier set", "%f" + longSet + "b", as + "b", n * n, 20 * n * n},
        // linear work is charged linearly: ordinary patterns never run into the budget
        {"one pass", "%a+$", as, n, 10 * n},
        {"words", "%f[%w]%w+%s*$", repeated("word ", n / 5), n / 5, 40 * n},
    };
    for (const auto& c : cases) {
        const PatternSearch search = searchEverywhere(c.subject, c.pattern);
        EXPECT_GE(search.charged, c.atLeast) << c.what;
        EXPECT_LE(search.charged, c.atMost) << c.what;
    }
}

TEST(LuaPatternTest, ChoicePointsFitInAStackAsLongAsThePattern)
{
    const std::string as(6000, 'a');
    const std::string patterns[] = {
        repeated("a?", 5000) + "a",
        repeated("a?", 5000),
        repeated("a-", 5000) + "$",
        repeated("a*", 5000),
        repeated("b?", 5000) + "a", // an optional item that is skipped leaves no choice
        repeated("(", 32) + "a" + repeated(")", 32),
        repeated("()a", 32),
    };
    for (const std::string& pattern : patterns)
        EXPECT_TRUE(searchEverywhere(as, pattern).found) << pattern.substr(0, 10) << " x" << pattern.size();
}

TEST(LuaPatternTest, ABackReferenceIsChargedForTheBytesItCompares)
{
    // The capture grows to the whole subject, and each time differs from what follows
    // it at its first byte: a byte or two a try, not the capture's length.
    const std::string subject = "x" + std::string(6000, 'a');
    const PatternSearch search = searchEverywhere(subject, "^(.-)%1$");
    EXPECT_FALSE(search.found);
    EXPECT_LT(search.charged, 20 * subject.size());
}

TEST(LuaPatternTest, AMeterThatGivesUpEndsTheMatch)
{
    struct Stop {};
    std::size_t total = 0;
    const auto stopAfterAMillion = [](void* context, std::size_t units) {
        auto& sum = *static_cast<std::size_t*>(context);
        sum += units;
        if (sum > 1'000'000)
            throw Stop{};
    };
    qm::StepMeter meter(stopAfterAMillion, &total);
    const std::string subject(3000, 'a');
    const Compiled compiled(".-.-.-.-.-.-b", meter);
    std::vector<qm::PatternChoice> stack(qm::PatternMatcher::stackSize(compiled.pattern));
    qm::PatternMatcher matcher(compiled.pattern, subject.data(), subject.size(), stack, meter);
    // Six nested shortest runs: about 3000^6 steps if nothing stopped them.
    EXPECT_THROW(matcher.matchAt(subject.data()), Stop);
    EXPECT_LT(total, 1'000'000u + 2 * 4096u);
}
