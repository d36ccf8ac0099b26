// string.find, string.match, string.gmatch and string.gsub over our pattern matcher,
// with Lua 5.1's arguments, results and messages. The matcher's choice stack lives in
// Lua memory (under the engine's memory cap) and its work is charged to the engine's
// instruction budget, so neither a long pattern nor a backtracking one can stall the
// program inside one C call, where no hook fires.
//
// A Lua error raised in the middle (the budget, a replacement function) may leave by
// longjmp where Lua is built as C: the compiled pattern and the choice stack are on the
// C stack or Lua userdata, left to the collector, and nothing here has a destructor to run.
#include "quizmint/quizmintcore/lua_string_match.h"

#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_pattern.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

static_assert(LuaPattern::maxCaptures == LUA_MAXCAPTURES);
static_assert(std::is_trivially_destructible_v<LuaPattern> && std::is_trivially_destructible_v<PatternItem> &&
              std::is_trivially_destructible_v<PatternChoice> && std::is_trivially_destructible_v<PatternMatcher>);

// Characters that make a pattern more than plain text (as far as its first NUL).
constexpr const char* patternSpecials = "^$*+?.([%-";

void chargeEngine(void* L, std::size_t units)
{
    luaEngine.chargeWork(static_cast<lua_State*>(L), units);
}

StepMeter engineMeter(lua_State* L)
{
    return StepMeter(chargeEngine, L);
}

// --- Compiled patterns -------------------------------------------------------

// Room on the C stack for the items and choices of a short pattern; a longer one goes
// to Lua memory. Either way nothing needs freeing when a Lua error leaves by longjmp.
// The bytes are left uninitialised: the compiler and the matcher construct what they use.
class PatternRoom {
public:
    static constexpr std::size_t size = 24;
    PatternItem* items() { return reinterpret_cast<PatternItem*>(itemBytes); }
    PatternChoice* choices() { return reinterpret_cast<PatternChoice*>(choiceBytes); }

private:
    alignas(PatternItem) std::byte itemBytes[size * sizeof(PatternItem)];
    alignas(PatternChoice) std::byte choiceBytes[size * sizeof(PatternChoice)];
};

// The compiled pattern heads a userdata block; the items follow it.
constexpr std::size_t itemsOffset = (sizeof(LuaPattern) + alignof(PatternItem) - 1) / alignof(PatternItem) *
                                    alignof(PatternItem);

// Compiles text into a new userdata on the stack, for a pattern that outlives the call
// (string.gmatch). text must stay alive as long as it.
const LuaPattern& pushCompiled(lua_State* L, const char* text, bool anchorable, StepMeter& meter)
{
    const std::size_t count = LuaPattern::itemCount(text, anchorable);
    void* block = lua_newuserdata(L, itemsOffset + count * sizeof(PatternItem));
    auto* items = reinterpret_cast<PatternItem*>(static_cast<char*>(block) + itemsOffset);
    return *std::construct_at(static_cast<LuaPattern*>(block), text, anchorable, std::span(items, count), meter);
}

// Compiles text, with its anchor, for this call: in room when it fits, else in a new
// userdata on the stack.
LuaPattern compileForCall(lua_State* L, const char* text, PatternRoom& room, StepMeter& meter)
{
    const std::size_t count = LuaPattern::itemCount(text, true);
    PatternItem* items = count <= PatternRoom::size
                             ? room.items()
                             : static_cast<PatternItem*>(lua_newuserdata(L, count * sizeof(PatternItem)));
    return LuaPattern(text, true, std::span(items, count), meter);
}

// A choice stack for pattern, a new userdata on the stack.
std::span<PatternChoice> pushStack(lua_State* L, const LuaPattern& pattern)
{
    const std::size_t size = PatternMatcher::stackSize(pattern);
    void* block = lua_newuserdata(L, size * sizeof(PatternChoice));
    return {static_cast<PatternChoice*>(block), size};
}

// The choice stack that pushStack made, at index.
std::span<PatternChoice> stackAt(lua_State* L, int index)
{
    return {static_cast<PatternChoice*>(lua_touserdata(L, index)), lua_objlen(L, index) / sizeof(PatternChoice)};
}

// A choice stack for this call: in room when it fits, else a new userdata on the stack.
std::span<PatternChoice> stackForCall(lua_State* L, const LuaPattern& pattern, PatternRoom& room)
{
    const std::size_t size = PatternMatcher::stackSize(pattern);
    return size <= PatternRoom::size ? std::span(room.choices(), size) : pushStack(L, pattern);
}

// --- Searching ----------------------------------------------------------------

struct Match {
    const char* start;
    const char* end;
};

// The first match at `from` or after it (only at `from` when the pattern is anchored),
// or {nullptr, nullptr}. A fault of the pattern becomes a Lua error once the matcher's
// frames are gone.
Match firstMatch(lua_State* L, PatternMatcher& matcher, const char* from, bool anchored)
{
    const char* fault = nullptr;
    try {
        if (anchored) {
            if (const char* e = matcher.matchAt(from))
                return {from, e};
            return {nullptr, nullptr};
        }
        for (const char* at = matcher.candidateFrom(from); at <= matcher.subjectEnd();
             at = matcher.candidateFrom(at + 1)) {
            if (const char* e = matcher.matchAt(at))
                return {at, e};
        }
        return {nullptr, nullptr};
    } catch (const PatternError& error) {
        fault = error.message;
    }
    luaL_error(L, "%s", fault);
    return {nullptr, nullptr};
}

// Where the search for the match after m goes on: after an empty match, one byte on.
const char* afterMatch(const Match& m)
{
    return m.end > m.start ? m.end : m.start + 1;
}

// A 1-based position, negative from the end, as a 0-based offset within [0, length].
std::size_t startOffset(lua_Integer position, std::size_t length)
{
    const auto signedLength = static_cast<lua_Integer>(length);
    if (position < 0)
        position += signedLength + 1;
    if (position < 1)
        return 0;
    return position - 1 > signedLength ? length : static_cast<std::size_t>(position - 1);
}

// The first occurrence of needle in haystack, byte for byte, or nullptr. The bytes
// compared are charged, so a long needle that nearly matches everywhere is bounded.
const char* findPlain(const char* haystack, std::size_t length, const char* needle, std::size_t needleLength,
                      StepMeter& meter)
{
    if (needleLength == 0)
        return haystack;
    if (needleLength > length)
        return nullptr;
    const char* last = haystack + (length - needleLength);
    for (const char* at = haystack; at <= last; ++at) {
        at = static_cast<const char*>(std::memchr(at, needle[0], static_cast<std::size_t>(last - at) + 1));
        if (!at)
            return nullptr;
        const char* needleEnd = needle + needleLength;
        const char* differs = std::mismatch(needle + 1, needleEnd, at + 1).first;
        meter.add(static_cast<std::size_t>(differs - needle));
        if (differs == needleEnd)
            return at;
    }
    return nullptr;
}

// --- Captures as results ------------------------------------------------------

// Capture i of match m; a pattern without captures has the whole match as capture 0.
void pushCapture(lua_State* L, const PatternMatcher& matcher, int i, const Match& m)
{
    if (i >= matcher.captureCount()) {
        if (i != 0)
            luaL_error(L, "invalid capture index");
        lua_pushlstring(L, m.start, static_cast<std::size_t>(m.end - m.start));
        return;
    }
    const CaptureText capture = matcher.capture(i);
    switch (capture.kind) {
    case CaptureText::Kind::Unfinished: luaL_error(L, "unfinished capture"); break;
    case CaptureText::Kind::Position: lua_pushinteger(L, capture.start - matcher.subjectBegin() + 1); break;
    case CaptureText::Kind::Text: lua_pushlstring(L, capture.start, capture.length); break;
    }
}

// The captures of match m, or the whole match when the pattern has none and
// wholeIfNone is set. The number of values pushed.
int pushCaptures(lua_State* L, const PatternMatcher& matcher, const Match& m, bool wholeIfNone)
{
    const int count = matcher.captureCount() == 0 && wholeIfNone ? 1 : matcher.captureCount();
    luaL_checkstack(L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        pushCapture(L, matcher, i, m);
    return count;
}

// --- find and match -----------------------------------------------------------

int findOrMatch(lua_State* L, bool find)
{
    std::size_t length = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* text = luaL_checklstring(L, 2, &patternLength);
    const char* from = subject + startOffset(luaL_optinteger(L, 3, 1), length);
    StepMeter meter = engineMeter(L);
    if (find && (lua_toboolean(L, 4) || !std::strpbrk(text, patternSpecials))) {
        const char* at = findPlain(from, length - static_cast<std::size_t>(from - subject), text, patternLength, meter);
        meter.flush();
        if (!at)
            return lua_pushnil(L), 1;
        lua_pushinteger(L, at - subject + 1);
        lua_pushinteger(L, static_cast<lua_Integer>(at - subject + patternLength));
        return 2;
    }
    PatternRoom room;
    const LuaPattern pattern = compileForCall(L, text, room, meter);
    PatternMatcher matcher(pattern, subject, length, stackForCall(L, pattern, room), meter);
    const Match m = firstMatch(L, matcher, from, pattern.anchored());
    meter.flush();
    if (!m.start)
        return lua_pushnil(L), 1;
    if (!find)
        return pushCaptures(L, matcher, m, true);
    lua_pushinteger(L, m.start - subject + 1);
    lua_pushinteger(L, m.end - subject);
    return 2 + pushCaptures(L, matcher, m, false);
}

int stringFind(lua_State* L)
{
    return findOrMatch(L, true);
}

int stringMatch(lua_State* L)
{
    return findOrMatch(L, false);
}

// --- gmatch -------------------------------------------------------------------

// The iterator's upvalues: the subject, the pattern's text, the compiled pattern (in
// which '^' is an ordinary byte), its choice stack and the offset to go on from.
int gmatchNext(lua_State* L)
{
    std::size_t length = 0;
    const char* subject = lua_tolstring(L, lua_upvalueindex(1), &length);
    const auto& pattern = *static_cast<const LuaPattern*>(lua_touserdata(L, lua_upvalueindex(3)));
    const auto offset = static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(5)));
    if (offset > length)
        return 0;
    StepMeter meter = engineMeter(L);
    PatternMatcher matcher(pattern, subject, length, stackAt(L, lua_upvalueindex(4)), meter);
    const Match m = firstMatch(L, matcher, subject + offset, false);
    meter.flush();
    if (!m.start) {
        lua_pushinteger(L, static_cast<lua_Integer>(length) + 1);
        lua_replace(L, lua_upvalueindex(5));
        return 0;
    }
    lua_pushinteger(L, afterMatch(m) - subject);
    lua_replace(L, lua_upvalueindex(5));
    return pushCaptures(L, matcher, m, true);
}

int stringGmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    const char* text = luaL_checkstring(L, 2);
    lua_settop(L, 2);
    StepMeter meter = engineMeter(L);
    pushStack(L, pushCompiled(L, text, false, meter));
    meter.flush();
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, gmatchNext, 5);
    return 1;
}

// --- gsub ---------------------------------------------------------------------

// How a match is replaced: by the replacement string (argument 3) with its %-items
// expanded, or by what a table or function (argument 3) gives for it.
class Replacer {
public:
    Replacer(lua_State* L, luaL_Buffer& buffer, StepMeter& meter) : L(L), buffer(buffer), meter(meter)
    {
        const int type = lua_type(L, 3);
        byString = type == LUA_TSTRING || type == LUA_TNUMBER;
        byFunction = type == LUA_TFUNCTION;
    }

    void add(const PatternMatcher& matcher, const Match& m)
    {
        if (byString)
            addExpanded(matcher, m);
        else
            addLookedUp(matcher, m);
    }

private:
    // %0 is the whole match, %1..%9 its captures, '%' before anything else that byte.
    // A '%' at the very end stands for the NUL that ends every Lua string, as Lua 5.1
    // reads it. Copying is charged by the replacement's length: a short match with a
    // long replacement is work too.
    void addExpanded(const PatternMatcher& matcher, const Match& m)
    {
        std::size_t length = 0;
        const char* replacement = lua_tolstring(L, 3, &length);
        const char* const stop = replacement + length;
        meter.add(length);
        for (const char* piece = replacement; piece < stop;) {
            const auto* escape = static_cast<const char*>(
                std::memchr(piece, '%', static_cast<std::size_t>(stop - piece)));
            const char* plainEnd = escape ? escape : stop;
            luaL_addlstring(&buffer, piece, static_cast<std::size_t>(plainEnd - piece));
            if (!escape)
                break;
            const char selector = escape[1];
            piece = escape + 2;
            if (selector == '0') {
                luaL_addlstring(&buffer, m.start, static_cast<std::size_t>(m.end - m.start));
            } else if (std::isdigit(static_cast<unsigned char>(selector))) {
                pushCapture(L, matcher, selector - '1', m);
                luaL_addvalue(&buffer);
            } else {
                luaL_addchar(&buffer, selector);
            }
        }
    }

    // False or nil keeps the matched text, a string or number replaces it, anything
    // else is an error. The work so far is charged before a function runs, so that its
    // own count starts from it.
    void addLookedUp(const PatternMatcher& matcher, const Match& m)
    {
        if (byFunction) {
            meter.flush();
            lua_pushvalue(L, 3);
            lua_call(L, pushCaptures(L, matcher, m, true), 1);
        } else {
            pushCapture(L, matcher, 0, m);
            lua_gettable(L, 3);
        }
        if (!lua_toboolean(L, -1)) {
            lua_pop(L, 1);
            lua_pushlstring(L, m.start, static_cast<std::size_t>(m.end - m.start));
        } else if (!lua_isstring(L, -1)) {
            luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
        }
        luaL_addvalue(&buffer);
    }

    lua_State* L;
    luaL_Buffer& buffer;
    StepMeter& meter;
    bool byString = false;
    bool byFunction = false;
};

// The most replacements argument 4 allows. More than positions are impossible; the
// clamp keeps the count an int, so 2^32 or math.huge mean "all" rather than whatever a
// narrowing would make of them.
int replacementLimit(lua_State* L, std::size_t length)
{
    const lua_Number bound = static_cast<lua_Number>(length) + 1;
    const lua_Number limit = luaL_optnumber(L, 4, bound);
    return static_cast<int>(limit < bound ? (limit > 0 ? limit : 0) : bound);
}

int stringGsub(lua_State* L)
{
    std::size_t length = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* text = luaL_checkstring(L, 2);
    const int type = lua_type(L, 3);
    const int limit = replacementLimit(L, length);
    luaL_argcheck(L, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                  "string/function/table expected");
    StepMeter meter = engineMeter(L);
    PatternRoom room;
    const LuaPattern pattern = compileForCall(L, text, room, meter);
    PatternMatcher matcher(pattern, subject, length, stackForCall(L, pattern, room), meter);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    Replacer replacer(L, buffer, meter);
    // Matches are searched from `from`; the subject is copied up to `copied`.
    const char* from = subject;
    const char* copied = subject;
    int replaced = 0;
    while (replaced < limit && from <= matcher.subjectEnd()) {
        const Match m = firstMatch(L, matcher, from, pattern.anchored());
        if (!m.start)
            break;
        luaL_addlstring(&buffer, copied, static_cast<std::size_t>(m.start - copied));
        replacer.add(matcher, m);
        ++replaced;
        copied = m.end;
        from = afterMatch(m);
        if (pattern.anchored())
            break;
    }
    meter.flush();
    luaL_addlstring(&buffer, copied, static_cast<std::size_t>(matcher.subjectEnd() - copied));
    luaL_pushresult(&buffer);
    lua_pushinteger(L, replaced);
    return 2;
}

} // namespace

// --- Installing ---------------------------------------------------------------

void openBoundedStringMatching(lua_State* L)
{
    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    const luaL_Reg functions[] = {
        {"find", stringFind}, {"match", stringMatch}, {"gmatch", stringGmatch}, {"gsub", stringGsub}};
    for (const luaL_Reg& f : functions) {
        lua_pushcfunction(L, f.func);
        lua_setfield(L, -2, f.name);
    }
    // gfind, gmatch's old name, where the library still has it: the same function.
    lua_getfield(L, -1, "gfind");
    const bool hasOldName = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (hasOldName) {
        lua_getfield(L, -1, "gmatch");
        lua_setfield(L, -2, "gfind");
    }
    lua_pop(L, 1);
}

} // namespace qm
