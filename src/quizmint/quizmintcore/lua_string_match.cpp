// string.find, string.match, string.gmatch and string.gsub over our pattern matcher,
// with Lua 5.1's arguments, results and messages. The matcher's nesting is bounded by
// the engine's pattern depth and its work is charged to the engine's instruction
// budget, so neither a long pattern nor a backtracking one can stall the program
// inside one C call, where no hook fires.
//
// A Lua error raised in the middle (the budget, a replacement function) may leave by
// longjmp where Lua is built as C: nothing here has a destructor to run.
#include "quizmint/quizmintcore/lua_string_match.h"

#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_pattern.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

static_assert(PatternMatcher::maxCaptures == LUA_MAXCAPTURES);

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

PatternMatcher matcherFor(const char* subject, std::size_t length, StepMeter& meter)
{
    return PatternMatcher(subject, length, luaEngine.limits().patternDepth, meter);
}

// Runs the matcher, turning its PatternError into a Lua error once the matcher's
// frames are gone.
template <class Attempt>
const char* guardedMatch(lua_State* L, Attempt attempt)
{
    const char* message = nullptr;
    try {
        return attempt();
    } catch (const PatternError& error) {
        message = error.message;
    }
    luaL_error(L, "%s", message);
    return nullptr;
}

// --- Positions and plain search -----------------------------------------------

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

// Capture i of the last match [s, e); with no captures, capture 0 is the whole match.
void pushCapture(lua_State* L, const PatternMatcher& matcher, int i, const char* s, const char* e)
{
    if (i >= matcher.captureCount()) {
        if (i != 0)
            luaL_error(L, "invalid capture index");
        lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
        return;
    }
    const PatternCapture& capture = matcher.capture(i);
    if (capture.length == PatternCapture::unfinished)
        luaL_error(L, "unfinished capture");
    if (capture.length == PatternCapture::position)
        lua_pushinteger(L, capture.start - matcher.subjectBegin() + 1);
    else
        lua_pushlstring(L, capture.start, static_cast<std::size_t>(capture.length));
}

// All captures of the last match; the whole match when there are none and s is given.
int pushCaptures(lua_State* L, const PatternMatcher& matcher, const char* s, const char* e)
{
    const int count = matcher.captureCount() == 0 && s ? 1 : matcher.captureCount();
    luaL_checkstack(L, count, "too many captures");
    for (int i = 0; i < count; ++i)
        pushCapture(L, matcher, i, s, e);
    return count;
}

// --- find and match -----------------------------------------------------------

int findOrMatch(lua_State* L, bool find)
{
    std::size_t length = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const std::size_t init = startOffset(luaL_optinteger(L, 3, 1), length);
    StepMeter meter = engineMeter(L);
    if (find && (lua_toboolean(L, 4) || !std::strpbrk(pattern, patternSpecials))) {
        const char* at = findPlain(subject + init, length - init, pattern, patternLength, meter);
        meter.flush();
        if (!at)
            return lua_pushnil(L), 1;
        lua_pushinteger(L, at - subject + 1);
        lua_pushinteger(L, static_cast<lua_Integer>(at - subject + patternLength));
        return 2;
    }
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    PatternMatcher matcher = matcherFor(subject, length, meter);
    const char* at = subject + init;
    const char* e = guardedMatch(L, [&]() -> const char* {
        for (;; ++at) {
            if (const char* found = matcher.match(at, pattern))
                return found;
            if (anchored || at == matcher.subjectEnd())
                return nullptr;
        }
    });
    meter.flush();
    if (!e)
        return lua_pushnil(L), 1;
    if (!find)
        return pushCaptures(L, matcher, at, e);
    lua_pushinteger(L, at - subject + 1);
    lua_pushinteger(L, e - subject);
    return 2 + pushCaptures(L, matcher, nullptr, nullptr);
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

// The iterator: upvalues are the subject, the pattern (a leading '^' is an ordinary
// character here) and the offset to go on from.
int gmatchNext(lua_State* L)
{
    std::size_t length = 0;
    const char* subject = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* pattern = lua_tostring(L, lua_upvalueindex(2));
    auto offset = static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(3)));
    StepMeter meter = engineMeter(L);
    PatternMatcher matcher = matcherFor(subject, length, meter);
    const char* e = guardedMatch(L, [&]() -> const char* {
        for (; offset <= length; ++offset)
            if (const char* found = matcher.match(subject + offset, pattern))
                return found;
        return nullptr;
    });
    meter.flush();
    if (!e)
        return 0;
    const char* at = subject + offset;
    // After an empty match the next search starts one character on.
    const std::size_t next = static_cast<std::size_t>(e - subject) + (e == at ? 1 : 0);
    lua_pushinteger(L, static_cast<lua_Integer>(next));
    lua_replace(L, lua_upvalueindex(3));
    return pushCaptures(L, matcher, at, e);
}

int stringGmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, gmatchNext, 3);
    return 1;
}

// --- gsub ---------------------------------------------------------------------

// The replacement string (argument 3) for the match [s, e): %0 is the whole match,
// %1..%9 its captures, '%' before anything else that character. A '%' at the very
// end stands for the NUL that ends every Lua string, as Lua 5.1 reads it. Copying the
// replacement is charged by its length: a short match with a long replacement is work too.
void addExpanded(lua_State* L, luaL_Buffer* buffer, const PatternMatcher& matcher, StepMeter& meter, const char* s,
                 const char* e)
{
    std::size_t length = 0;
    const char* replacement = lua_tolstring(L, 3, &length);
    meter.add(length);
    for (std::size_t i = 0; i < length; ++i) {
        if (replacement[i] != '%') {
            luaL_addchar(buffer, replacement[i]);
            continue;
        }
        const char c = replacement[++i];
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            luaL_addchar(buffer, c);
        } else if (c == '0') {
            luaL_addlstring(buffer, s, static_cast<std::size_t>(e - s));
        } else {
            pushCapture(L, matcher, c - '1', s, e);
            luaL_addvalue(buffer);
        }
    }
}

// The value a table or function gives for the match [s, e): false or nil keeps the
// matched text, a string or number replaces it, anything else is an error. The work so
// far is charged before a function runs, so that its own count starts from it.
void addLookedUp(lua_State* L, luaL_Buffer* buffer, const PatternMatcher& matcher, StepMeter& meter, const char* s,
                 const char* e)
{
    if (lua_type(L, 3) == LUA_TFUNCTION) {
        meter.flush();
        lua_pushvalue(L, 3);
        const int count = pushCaptures(L, matcher, s, e);
        lua_call(L, count, 1);
    } else {
        pushCapture(L, matcher, 0, s, e);
        lua_gettable(L, 3);
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(buffer);
}

int stringGsub(lua_State* L)
{
    std::size_t length = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checkstring(L, 2);
    const int replacementType = lua_type(L, 3);
    // More replacements than positions are impossible; the clamp keeps the count an int,
    // so 2^32 or math.huge mean "all" rather than whatever a narrowing would make of them.
    const lua_Number bound = static_cast<lua_Number>(length) + 1;
    const lua_Number limit = luaL_optnumber(L, 4, bound);
    const int maxReplacements = static_cast<int>(limit < bound ? (limit > 0 ? limit : 0) : bound);
    luaL_argcheck(L,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING ||
                      replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    StepMeter meter = engineMeter(L);
    PatternMatcher matcher = matcherFor(subject, length, meter);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    const char* at = subject;
    int replaced = 0;
    while (replaced < maxReplacements) {
        const char* e = guardedMatch(L, [&] { return matcher.match(at, pattern); });
        if (e) {
            ++replaced;
            if (replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING)
                addExpanded(L, &buffer, matcher, meter, at, e);
            else
                addLookedUp(L, &buffer, matcher, meter, at, e);
        }
        if (e && e > at)
            at = e;
        else if (at < matcher.subjectEnd())
            luaL_addchar(&buffer, *at++);
        else
            break;
        if (anchored)
            break;
    }
    meter.flush();
    luaL_addlstring(&buffer, at, static_cast<std::size_t>(matcher.subjectEnd() - at));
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
