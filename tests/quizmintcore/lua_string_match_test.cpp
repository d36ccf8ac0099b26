// Our string.find, match, gmatch and gsub against the installed Lua 5.1 library's own:
// a generated table of patterns and subjects runs through both, and every result and
// every error message must be the same.
#include "quizmint/quizmintcore/lua_string_match.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

namespace {

// Runs one call in a state and describes its outcome: the values (type and text) or
// the error message. Only functions outside the pattern library describe it.
const char* const probeSource = R"lua(
local function show(...)
    local parts = {tostring(select('#', ...))}
    for i = 1, select('#', ...) do
        local v = select(i, ...)
        parts[#parts + 1] = type(v) == 'string' and string.format('%q', v) or type(v) .. ':' .. tostring(v)
    end
    return table.concat(parts, ' ')
end

local function outcome(ok, ...)
    if ok then return show(...) end
    return 'error: ' .. tostring((...))
end

local lookup = {a = 'A', b = false, ['1'] = 7, ab = 'AB', ['('] = true, [' '] = {}}

local function replace(...)
    local first = ...
    if first == 'a' then return nil
    elseif first == 'b' then return false
    elseif first == '1' then return 42
    elseif first == '(' then return {}
    end
    return '<' .. table.concat({...}, ',') .. '>'
end

local function iterate(s, p)
    local seen = {}
    local ok, err = pcall(function()
        local next = string.gmatch(s, p)
        for _ = 1, 30 do
            seen[#seen + 1] = show(next())
            if seen[#seen] == '0' then break end
        end
    end)
    return table.concat(seen, ' | ') .. (ok and '' or ' error: ' .. tostring(err))
end

function probe(kind, s, p, a, b)
    if kind == 'find' then return outcome(pcall(string.find, s, p, a, b))
    elseif kind == 'match' then return outcome(pcall(string.match, s, p, a))
    elseif kind == 'gmatch' then return iterate(s, p)
    elseif kind == 'gsub' then return outcome(pcall(string.gsub, s, p, a, b))
    elseif kind == 'gsub table' then return outcome(pcall(string.gsub, s, p, lookup, b))
    elseif kind == 'gsub function' then return outcome(pcall(string.gsub, s, p, replace, b))
    end
end
)lua";

using ProbeArg = std::variant<std::monostate, lua_Integer, std::string, bool>;

// One call to the probe: kind picks the branch in probe, and a and b become its fourth and fifth
// arguments. For "gsub table" and "gsub function" the probe substitutes its own lookup table or
// replace function and ignores a.
struct ProbeCall {
    const char* kind;
    std::string subject;
    std::string pattern;
    ProbeArg a;
    ProbeArg b;
};

// Only for failure messages: a string is wrapped in single quotes without escaping, and an empty
// variant prints as nil.
std::string describeArg(const ProbeArg& arg)
{
    if (const auto* n = std::get_if<lua_Integer>(&arg))
        return std::to_string(*n);
    if (const auto* text = std::get_if<std::string>(&arg))
        return "'" + *text + "'";
    if (const auto* flag = std::get_if<bool>(&arg))
        return *flag ? "true" : "false";
    return "nil";
}

// Pushes exactly one value for every argument, so the probe always receives five. An empty variant
// becomes nil, which the Lua string functions treat as an omitted optional argument, such as the
// default start of 1.
void pushArg(lua_State* L, const ProbeArg& arg)
{
    if (const auto* n = std::get_if<lua_Integer>(&arg))
        lua_pushinteger(L, *n);
    else if (const auto* text = std::get_if<std::string>(&arg))
        lua_pushlstring(L, text->data(), text->size());
    else if (const auto* flag = std::get_if<bool>(&arg))
        lua_pushboolean(L, *flag);
    else
        lua_pushnil(L);
}

// A state with the standard libraries and the probe; ours also gets our matcher.
class ProbeState {
public:
    // The matcher is opened after luaL_openlibs, so it works on a state that already has the
    // standard string table; the stock state stops there. A probe that fails to load only records
    // a failure, and every later run then reports "probe failed".
    explicit ProbeState(bool ours) : L(luaL_newstate())
    {
        luaL_openlibs(L);
        if (ours)
            qm::openBoundedStringMatching(L);
        if (luaL_dostring(L, probeSource) != 0)
            ADD_FAILURE() << lua_tostring(L, -1);
        // Drops the chunk's results or its error message, so each run starts on an empty stack.
        lua_settop(L, 0);
    }
    ~ProbeState() { lua_close(L); }
    ProbeState(const ProbeState&) = delete;
    ProbeState& operator=(const ProbeState&) = delete;

    // Calls probe(kind, subject, pattern, a, b) and returns its one descriptive string, so
    // outcomes from two states can be compared as text.
    std::string run(const ProbeCall& call)
    {
        lua_getglobal(L, "probe");
        lua_pushstring(L, call.kind);
        // Length-counted pushes keep embedded NUL bytes in the subject and pattern.
        lua_pushlstring(L, call.subject.data(), call.subject.size());
        lua_pushlstring(L, call.pattern.data(), call.pattern.size());
        pushArg(L, call.a);
        pushArg(L, call.b);
        if (lua_pcall(L, 5, 1, 0) != 0)
            return std::string("probe failed: ") + lua_tostring(L, -1);
        std::size_t length = 0;
        // Yields null when the result is neither a string nor a number, for example when probe
        // returns nothing for an unknown kind.
        const char* text = lua_tolstring(L, -1, &length);
        std::string result = text ? std::string(text, length) : "probe returned no text";
        // Clearing the stack after each call keeps it from growing over the tens of thousands of
        // calls in one state.
        lua_settop(L, 0);
        return result;
    }

private:
    lua_State* L;
};

// --- The generated table ------------------------------------------------------

// A small deterministic generator, the same on every platform.
class Dice {
public:
    // Same seed, same sequence: each draw advances one 32-bit state, so a table is reproducible
    // from its seed alone.
    explicit Dice(std::uint32_t seed) : state(seed) {}
    std::uint32_t below(std::uint32_t n)
    {
        // Unsigned arithmetic wraps, so this step is taken modulo 2^32 on every platform.
        state = state * 1664525u + 1013904223u;
        // The low bits of a power-of-two-modulus linear congruential generator cycle with short
        // periods, so the lowest eight are dropped before reducing into 0..n-1.
        return (state >> 8) % n;
    }
    // below(100) gives 0..99, so chance(20) is true for 20 of the 100 values, chance(0) never and
    // chance(100) always.
    bool chance(std::uint32_t percent) { return below(100) < percent; }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        // N is deduced from the array type, so only real arrays can be passed, not pointers.
        return items[below(N)];
    }

private:
    std::uint32_t state;
};

// Common items come more than once, so that most patterns match something.
const char* const singles[] = {"a",      "a",    "b",    "b",     "A",      "1",     " ",     "(",     ".",
                               ".",      ".",    "%a",   "%a",    "%A",     "%d",    "%D",    "%l",    "%L",
                               "%s",     "%S",   "%u",   "%U",    "%w",     "%W",    "%x",    "%X",    "%p",
                               "%P",     "%c",   "%C",   "%z",    "%Z",     "%.",    "%%",    "%(",    "%]",
                               "%q",     "%-",   "[ab]", "[ab]",  "[^ab]",  "[a-c]", "[^%d]", "[%a_]", "[]]",
                               "[^]a]",  "[a-]", "[-a]", "[%]a]", "[%a-z]", "[a%-]", "[.]",   "[%z]",  "[^%s%(]",
                               "[A-Z1]", "^",    "$",    "-",     "*",      "+",     "?",     "\xe9",  "[\xe0-\xff]"};
// Four of the nine entries are empty, so most items carry no quantifier.
const char* const quantifiers[] = {"", "", "", "", "*", "*", "+", "-", "?"};
const char* const structures[] = {"()",     "()",     "%b()",   "%bab",   "%b((",
                                  "%f[%a]", "%f[%s]", "%f[^a]", "%f[%z]", "%f[%w_]"};
// Each piece makes the whole pattern invalid, so error messages get compared as well as results.
const char* const malformed[] = {"%",   "[a", "[",  "[^", ")",   "(",  "%b",  "%b(",  "%f",
                                 "%fa", "%0", "%9", "[%", "(()", "[]", "[^]", "%f[a", "%1"};
// Its length is taken up to the first NUL, so this alphabet holds none; generateSubject adds NUL
// bytes separately.
const char* const subjectBytes = "aaaabbbbcAZB11  ()._%[]-^$\xe9\xff";
// Includes references to captures the pattern may not have (%1, %9) and a trailing lone %, which
// exercise the replacement errors.
const char* const replacements[] = {"%0", "%1", "<%1|%2>", "%%", "x%", "%a", "", "[%0]", "%9", "%1%1", "-"};

// Items, captures (nested at most twice) and the odd back-reference to a capture
// opened before; now and then an anchor or a malformed piece.
std::string generatePattern(Dice& dice, int depth = 0)
{
    std::string pattern;
    // A top level gets 1 to 4 items and a nested capture 1 or 2, which keeps patterns short.
    const std::uint32_t items = 1 + dice.below(depth ? 2 : 4);
    for (std::uint32_t i = 0; i < items; ++i) {
        // Of the twelve kinds, 0-6 give a single item, 7-8 a capture while the depth is below 2,
        // and 9 a back-reference. Every other case, including 7-8 at depth 2 and 9 with no '('
        // yet, falls through to a structure.
        const std::uint32_t kind = dice.below(12);
        if (kind < 7)
            pattern += std::string(dice.pick(singles)) + dice.pick(quantifiers);
        else if (kind < 9 && depth < 2)
            pattern += "(" + generatePattern(dice, depth + 1) + ")";
        else if (kind == 9 && pattern.find('(') != std::string::npos)
            pattern += dice.chance(70) ? "%1" : "%2";
        else
            pattern += dice.pick(structures);
    }
    // Anchors and malformed pieces are added only to the whole pattern, never inside a capture.
    if (depth == 0) {
        if (dice.chance(20))
            pattern = "^" + pattern;
        if (dice.chance(20))
            pattern += "$";
        if (dice.chance(4))
            pattern += dice.pick(malformed);
        else if (dice.chance(4))
            pattern.insert(dice.below(static_cast<std::uint32_t>(pattern.size()) + 1), dice.pick(malformed));
    }
    return pattern;
}

std::string generateSubject(Dice& dice)
{
    std::string subject;
    // Lengths 0 to 16; an empty subject is included.
    const std::uint32_t length = dice.below(17);
    const std::uint32_t alphabet = static_cast<std::uint32_t>(std::char_traits<char>::length(subjectBytes));
    for (std::uint32_t i = 0; i < length; ++i)
        subject += dice.chance(3) ? '\0' : subjectBytes[dice.below(alphabet)];
    return subject;
}

// Starting positions around both ends of the subject, and beyond them.
lua_Integer generateInit(Dice& dice, const std::string& subject)
{
    const auto length = static_cast<lua_Integer>(subject.size());
    // Fixed offsets plus ones tied to the length. For a 2-byte subject the choices are -100, -3,
    // -1, 0, 1, 2, 3, 2, 3 and 7, so starts before the front and past the end both occur.
    const lua_Integer inits[] = {-100, -3, -1, 0, 1, 2, 3, length, length + 1, length + 5};
    return dice.pick(inits);
}

ProbeArg generateLimit(Dice& dice)
{
    // Two of the six entries are absent, so a third of the gsub calls replace every match; 0
    // replaces none.
    const ProbeArg limits[] = {ProbeArg{},
                               ProbeArg{},
                               ProbeArg{lua_Integer{0}},
                               ProbeArg{lua_Integer{1}},
                               ProbeArg{lua_Integer{2}},
                               ProbeArg{lua_Integer{-1}}};
    return dice.pick(limits);
}

// Every kind of call for each pattern over a few subjects.
std::vector<ProbeCall> generateCalls(std::uint32_t seed, int patterns, int subjectsEach)
{
    // One generator feeds every draw, so adding or reordering a draw changes every later call in
    // the table.
    Dice dice(seed);
    std::vector<ProbeCall> calls;
    for (int i = 0; i < patterns; ++i) {
        const std::string pattern = generatePattern(dice);
        for (int j = 0; j < subjectsEach; ++j) {
            const std::string s = generateSubject(dice);
            const lua_Integer init = generateInit(dice, s);
            // Nine calls per subject. find and match share one init, and find with true as the
            // fourth argument is a plain search.
            calls.push_back({"find", s, pattern, {}, {}});
            calls.push_back({"find", s, pattern, init, {}});
            calls.push_back({"find", s, pattern, init, true});
            calls.push_back({"match", s, pattern, {}, {}});
            calls.push_back({"match", s, pattern, init, {}});
            calls.push_back({"gmatch", s, pattern, {}, {}});
            calls.push_back({"gsub", s, pattern, std::string(dice.pick(replacements)), generateLimit(dice)});
            calls.push_back({"gsub table", s, pattern, {}, generateLimit(dice)});
            calls.push_back({"gsub function", s, pattern, {}, generateLimit(dice)});
        }
    }
    return calls;
}

std::string copies(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Calls written out for what the generator rarely reaches.
std::vector<ProbeCall> chosenCalls()
{
    const std::string nul(1, '\0');
    const std::string many = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
    // Lua 5.1 allows 32 captures, so 32 position captures must succeed and 33 must fail with the
    // same message in both states.
    const std::string captures32 = copies("()", 32);
    const std::string captures33 = copies("()", 33);
    return {
        {"find", "hello world", "o w", {}, {}},
        {"find", "a.b", ".", lua_Integer{1}, true},
        {"find", "a" + nul + "b", nul + "b", {}, {}}, // no specials before the NUL: a plain search
        {"find", "a" + nul + "b", nul + ".", {}, {}},
        {"find", "a" + nul + "b", "%z.", {}, {}},
        {"match", "a" + nul + "b", "b" + nul + "x", {}, {}}, // the pattern ends at its NUL
        {"find", "abc", "", lua_Integer{10}, {}},
        {"find", "abc", "", lua_Integer{10}, true},
        {"find", "abc", "c", lua_Integer{-1}, {}},
        {"find", "", "", {}, {}},
        {"find", "", "x*", {}, {}},
        {"match", "THE (quick) fox", "%f[%a]%a+", lua_Integer{5}, {}},
        {"match", "f(a(b)c)d", "%b()", {}, {}},
        {"match", "x = 'a' .. 'b'", "%b''", {}, {}},
        {"match", "key = value", "(%w+)%s*=%s*(%w+)", {}, {}},
        {"match", "hello", "()ll()", {}, {}},
        {"match", "abab", "(ab)%1", {}, {}},
        {"match", "abab", "()%1", {}, {}},
        {"match", "abc", "(a", {}, {}},
        {"match", "abc", "a)", {}, {}},
        {"match", "b", "a%", {}, {}}, // never reaches the '%'
        {"match", "a", "a%", {}, {}},
        {"match", many, captures32, {}, {}},
        {"match", many, captures33, {}, {}},
        // deep, but within the nesting limit
        {"match", std::string(200, 'a'), copies("a?", 150), {}, {}},
        {"find", std::string(200, 'a'), copies("(a-)", 60) + "$", {}, {}},
        {"gsub", std::string(200, 'a'), copies("a*", 150), std::string("x"), {}},
        // many choice points held at once, as Lua 5.1 holds them on its C stack
        {"find", copies("12,", 201), "^" + copies("%d+,", 201) + "$", {}, {}},
        {"find", std::string(300, 'a'), copies("a?", 300), {}, {}},
        {"match", std::string(300, 'a'), copies("(a-)", 31) + copies("a-", 250) + "$", {}, {}},
        // a back reference to a long capture that differs at its first byte
        {"find", "x" + std::string(6000, 'a'), "^(.-)%1$", {}, {}},
        // optional items that are skipped hold nothing, however many there are
        {"find", "b", copies("a?", 250) + "b", {}, {}},
        {"match", "xxb", copies("(a?)", 30) + copies("a?", 250) + "b$", {}, {}},
        {"gsub", "abcb", copies("x?", 300) + "b", std::string("<%0>"), {}},
        // literal runs beside repetitions, faults after them
        {"match", "hello world", "hel+o w.-d$", {}, {}},
        {"find", "aab", "aa*b", {}, {}},
        {"match", "abcabd", "ab[cd]", lua_Integer{3}, {}},
        {"match", "abc", "abc%", {}, {}},
        {"match", "abx", "abc%", {}, {}},
        {"match", "a", "a[b", {}, {}},
        {"match", "a-b", "[%a-]+", {}, {}},
        {"match", "a]b", "[a-%]]+", {}, {}},
        {"gmatch", "abc", "%a*", {}, {}},
        {"gmatch", "^a^a", "^a", {}, {}},
        {"gmatch", "a=1, b=2", "(%w+)=(%w+)", {}, {}},
        {"gmatch", "one two", "()", {}, {}},
        {"gsub", "abc", "", std::string("-"), {}},
        {"gsub", "hello world", "(o)", std::string("[%1]"), {}},
        {"gsub", "x = 1, y = 2", "(%w+) = (%w+)", std::string("%2 = %1"), lua_Integer{1}},
        {"gsub", "abc", "%w", std::string("%2"), {}},
        {"gsub", "abc", "b", std::string("x%"), {}},
        {"gsub", "abc", "^b", std::string("x"), {}},
        {"gsub", "abc", "^a*", std::string("x"), {}},
        {"gsub", "abc", "b", ProbeArg{lua_Integer{12}}, {}},
        {"gsub", "abc", "b", ProbeArg{true}, {}},
        {"gsub", "abc", "b", {}, {}},
        {"gsub", "abc", "b", std::string("x"), std::string("many")},
        {"gsub table", "ab a", "%w+", {}, {}},
        {"gsub table", "a b", "()%w", {}, {}},
        {"gsub function", "ab(c)", "%w", {}, {}},
        {"gsub function", "hello world", "(o)()", {}, {}},
    };
}

// PrintToString shows NUL and high bytes in escaped form, so a failing subject or pattern stays
// readable.
std::string describeCall(const ProbeCall& call)
{
    return std::string(call.kind) + "(" + testing::PrintToString(call.subject) + ", " +
           testing::PrintToString(call.pattern) + ", " + describeArg(call.a) + ", " + describeArg(call.b) + ")";
}

// Two separate states, so nothing our matcher does to its state can reach the stock one. Stock
// runs first, and its output is the expected text.
void expectSameAsStock(const std::vector<ProbeCall>& calls)
{
    ProbeState ours(true);
    ProbeState stock(false);
    int differences = 0;
    for (const ProbeCall& call : calls) {
        const std::string expected = stock.run(call);
        const std::string actual = ours.run(call);
        // The && short-circuit counts only calls that differ; every difference is counted, but
        // only the first 20 are printed.
        if (actual != expected && ++differences <= 20)
            ADD_FAILURE() << describeCall(call) << "\n  ours:  " << actual << "\n  stock: " << expected;
    }
    EXPECT_EQ(differences, 0) << "calls whose outcome differs from the installed library's";
}

} // namespace

TEST(LuaStringMatchTest, GeneratedCallsAgreeWithTheInstalledLibrary)
{
    // 1500 patterns × 6 subjects × 9 calls gives 81,000 calls, all from seed 43.
    expectSameAsStock(generateCalls(43, 1500, 6));
}

TEST(LuaStringMatchTest, ChosenCallsAgreeWithTheInstalledLibrary)
{
    expectSameAsStock(chosenCalls());
}

TEST(LuaStringMatchTest, APatternTooLongForLuasOwnRecursionMatchesInEveryFunction)
{
    // Lua 5.1 would recurse once per item here; our choice stack grows with the pattern.
    ProbeState ours(true);
    // whole is the subject as the probe's %q prints it; plain letters need no escaping.
    const std::string subject(100'000, 'a');
    const std::string deep = copies("a?", 100'000);
    const std::string whole = "\"" + subject + "\"";
    const struct {
        ProbeCall call;
        std::string result;
    } cases[] = {
        {{"find", subject, deep, {}, {}}, "2 number:1 number:100000"},
        {{"match", subject, deep, {}, {}}, "1 " + whole},
        {{"gmatch", subject, deep, {}, {}}, "1 " + whole + " | 1 \"\" | 0"},
        {{"gsub", subject, deep, std::string("x"), {}}, "2 \"xx\" number:2"},
        {{"gsub table", subject, deep, {}, {}}, "2 " + whole + " number:2"},
        {{"gsub function", subject, deep, {}, {}}, "2 \"<" + subject + "><>\" number:2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ours.run(c.call), c.result) << c.call.kind;
}

TEST(LuaStringMatchTest, AReplacementLimitBeyondAnIntMeansAll)
{
    // Narrowed to an int, 2^32 would be 0 and replace nothing; no subject has that many
    // positions, so it can only mean every match. Below zero is none.
    ProbeState ours(true);
    // Takes ours by reference and the limit by value, moving it into the call.
    const auto gsubLimited = [&](ProbeArg limit) {
        return ours.run({"gsub", "abcb", "b", std::string("x"), std::move(limit)});
    };
    // With no limit both b's are replaced, giving "axcx".
    const std::string all = gsubLimited({});
    EXPECT_NE(all.find("axcx"), std::string::npos) << all;
    EXPECT_EQ(gsubLimited(lua_Integer{4294967296}), all);
    // A limit below zero that does not fit in an int must behave like 0.
    EXPECT_EQ(gsubLimited(lua_Integer{-4294967296}), gsubLimited(lua_Integer{0}));
}
