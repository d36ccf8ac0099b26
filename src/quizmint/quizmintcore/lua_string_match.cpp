// Pattern matching of Lua 5.1's string library (string.find, string.match,
// string.gmatch, string.gsub), taken from Lua 5.1.5's lstrlib.c with two counters
// added: a recursion limit, so a long pattern cannot overflow the C stack, and a step
// count charged to the engine's instruction budget, so a backtracking pattern cannot
// run for minutes inside one C call where no hook fires. Everything else behaves as in
// Lua 5.1.
//
// Copyright (C) 1994-2012 Lua.org, PUC-Rio.
//
// Permission is hereby granted, free of charge, to any person obtaining a copy of this
// software and associated documentation files (the "Software"), to deal in the
// Software without restriction, including without limitation the rights to use, copy,
// modify, merge, publish, distribute, sublicense, and/or sell copies of the Software,
// and to permit persons to whom the Software is furnished to do so, subject to the
// following conditions:
//
// The above copyright notice and this permission notice shall be included in all
// copies or substantial portions of the Software.
//
// THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED,
// INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A
// PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT
// HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF
// CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE
// OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
#include "quizmint/quizmintcore/lua_string_match.h"

#include "quizmint/quizmintcore/lua_engine.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

inline int uchar(char c)
{
    return static_cast<unsigned char>(c);
}

constexpr int capUnfinished = -1;
constexpr int capPosition = -2;
constexpr char escape = '%';
constexpr const char* specials = "^$*+?.([%-";
// Steps counted locally before they are charged to the engine in one go.
constexpr std::size_t stepBatch = 4096;

struct MatchState {
    const char* srcInit; // start of the subject
    const char* srcEnd;  // end ('\0') of the subject
    lua_State* L;
    int level; // total number of captures (finished or unfinished)
    int depth; // nesting of match() calls
    int maxDepth;
    std::size_t steps; // not yet charged
    struct {
        const char* init;
        std::ptrdiff_t len;
    } capture[LUA_MAXCAPTURES];
};

void initState(MatchState& ms, lua_State* L, const char* s, std::size_t length)
{
    ms.L = L;
    ms.srcInit = s;
    ms.srcEnd = s + length;
    ms.level = 0;
    ms.depth = 0;
    ms.maxDepth = static_cast<int>(luaEngine.limits().patternDepth);
    ms.steps = 0;
}

void step(MatchState* ms, std::size_t n = 1)
{
    ms->steps += n;
    if (ms->steps >= stepBatch) {
        const std::size_t charged = ms->steps;
        ms->steps = 0;
        luaEngine.chargeWork(ms->L, charged);
    }
}

void flushSteps(MatchState* ms)
{
    const std::size_t charged = ms->steps;
    ms->steps = 0;
    if (charged)
        luaEngine.chargeWork(ms->L, charged);
}

// One level of match() recursion while it lives.
class Depth {
public:
    explicit Depth(MatchState* ms) : ms(ms)
    {
        if (++ms->depth > ms->maxDepth)
            luaL_error(ms->L, "pattern too complex");
    }
    ~Depth() { --ms->depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    MatchState* ms;
};

std::ptrdiff_t posrelat(std::ptrdiff_t pos, std::size_t len)
{
    // relative string position: negative means back from end
    if (pos < 0)
        pos += static_cast<std::ptrdiff_t>(len) + 1;
    return pos >= 0 ? pos : 0;
}

int checkCapture(MatchState* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == capUnfinished)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

int captureToClose(MatchState* ms)
{
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == capUnfinished)
            return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

const char* classEnd(MatchState* ms, const char* p)
{
    switch (*p++) {
    case escape:
        if (*p == '\0')
            luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            p++;
        do { // look for a ']'
            if (*p == '\0')
                luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == escape && *p != '\0')
                p++; // skip escapes (e.g. '%]')
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

int matchClass(int c, int cl)
{
    int res;
    switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
    }
    return std::islower(cl) ? res : !res;
}

int matchBracketClass(int c, const char* p, const char* ec)
{
    int sig = 1;
    if (*(p + 1) == '^') {
        sig = 0;
        p++; // skip the '^'
    }
    while (++p < ec) {
        if (*p == escape) {
            p++;
            if (matchClass(c, uchar(*p)))
                return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (uchar(*(p - 2)) <= c && c <= uchar(*p))
                return sig;
        } else if (uchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

int singleMatch(int c, const char* p, const char* ep)
{
    switch (*p) {
    case '.': return 1; // matches any char
    case escape: return matchClass(c, uchar(*(p + 1)));
    case '[': return matchBracketClass(c, p, ep - 1);
    default: return uchar(*p) == c;
    }
}

const char* match(MatchState* ms, const char* s, const char* p);

const char* matchBalance(MatchState* ms, const char* s, const char* p)
{
    if (*p == 0 || *(p + 1) == 0)
        luaL_error(ms->L, "unbalanced pattern");
    if (*s != *p)
        return nullptr;
    const int b = *p;
    const int e = *(p + 1);
    int cont = 1;
    while (++s < ms->srcEnd) {
        step(ms);
        if (*s == e) {
            if (--cont == 0)
                return s + 1;
        } else if (*s == b) {
            cont++;
        }
    }
    return nullptr; // string ends out of balance
}

// The cost of one singleMatch: a bracket class is scanned from its start.
std::size_t itemCost(const char* p, const char* ep)
{
    return static_cast<std::size_t>(ep - p);
}

const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    std::ptrdiff_t i = 0; // counts maximum expand for item
    while (s + i < ms->srcEnd && singleMatch(uchar(*(s + i)), p, ep)) {
        step(ms, itemCost(p, ep));
        i++;
    }
    // keeps trying to match with the maximum repetitions
    while (i >= 0) {
        const char* res = match(ms, s + i, ep + 1);
        if (res)
            return res;
        i--; // else didn't match; reduce 1 repetition to try again
    }
    return nullptr;
}

const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    for (;;) {
        const char* res = match(ms, s, ep + 1);
        if (res != nullptr)
            return res;
        step(ms, itemCost(p, ep));
        if (s < ms->srcEnd && singleMatch(uchar(*s), p, ep))
            s++; // try with one more repetition
        else
            return nullptr;
    }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, int what)
{
    const int level = ms->level;
    if (level >= LUA_MAXCAPTURES)
        luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = match(ms, s, p);
    if (res == nullptr) // match failed?
        ms->level--;    // undo capture
    return res;
}

const char* endCapture(MatchState* ms, const char* s, const char* p)
{
    const int l = captureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init; // close capture
    const char* res = match(ms, s, p);
    if (res == nullptr)                         // match failed?
        ms->capture[l].len = capUnfinished;     // undo capture
    return res;
}

const char* matchCapture(MatchState* ms, const char* s, int l)
{
    l = checkCapture(ms, l);
    const std::size_t len = static_cast<std::size_t>(ms->capture[l].len);
    step(ms, len);
    if (static_cast<std::size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

const char* match(MatchState* ms, const char* s, const char* p)
{
    Depth depth(ms);
init: // using goto's to optimize tail recursion
    step(ms);
    switch (*p) {
    case '(': // start capture
        if (*(p + 1) == ')') // position capture?
            return startCapture(ms, s, p + 2, capPosition);
        return startCapture(ms, s, p + 1, capUnfinished);
    case ')': // end capture
        return endCapture(ms, s, p + 1);
    case escape:
        switch (*(p + 1)) {
        case 'b': // balanced string?
            s = matchBalance(ms, s, p + 2);
            if (s == nullptr)
                return nullptr;
            p += 4;
            goto init; // else return match(ms, s, p+4);
        case 'f': {    // frontier?
            p += 2;
            if (*p != '[')
                luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = classEnd(ms, p); // points to what is next
            step(ms, 2 * itemCost(p, ep));
            const char previous = (s == ms->srcInit) ? '\0' : *(s - 1);
            if (matchBracketClass(uchar(previous), p, ep - 1) || !matchBracketClass(uchar(*s), p, ep - 1))
                return nullptr;
            p = ep;
            goto init; // else return match(ms, s, ep);
        }
        default:
            if (std::isdigit(uchar(*(p + 1)))) { // capture results (%0-%9)?
                s = matchCapture(ms, s, uchar(*(p + 1)));
                if (s == nullptr)
                    return nullptr;
                p += 2;
                goto init; // else return match(ms, s, p+2)
            }
            goto dflt; // case default
        }
    case '\0': // end of pattern
        return s;  // match succeeded
    case '$':
        if (*(p + 1) == '\0')                          // is the '$' the last char in pattern?
            return (s == ms->srcEnd) ? s : nullptr; // check end of string
        goto dflt;
    default:
    dflt : { // it is a pattern item
        const char* ep = classEnd(ms, p); // points to what is next
        step(ms, 2 * itemCost(p, ep));    // finding the end, and matching once
        const int m = s < ms->srcEnd && singleMatch(uchar(*s), p, ep);
        switch (*ep) {
        case '?': { // optional
            const char* res;
            if (m && ((res = match(ms, s + 1, ep + 1)) != nullptr))
                return res;
            p = ep + 1;
            goto init; // else return match(ms, s, ep+1);
        }
        case '*': // 0 or more repetitions
            return maxExpand(ms, s, p, ep);
        case '+': // 1 or more repetitions
            return m ? maxExpand(ms, s + 1, p, ep) : nullptr;
        case '-': // 0 or more repetitions (minimum)
            return minExpand(ms, s, p, ep);
        default:
            if (!m)
                return nullptr;
            s++;
            p = ep;
            goto init; // else return match(ms, s+1, ep);
        }
    }
    }
}

const char* lmemfind(MatchState* ms, const char* s1, std::size_t l1, const char* s2, std::size_t l2)
{
    if (l2 == 0)
        return s1; // empty strings are everywhere
    if (l2 > l1)
        return nullptr; // avoids a negative 'l1'
    const char* init;   // to search for a '*s2' inside 's1'
    l2--;               // 1st char will be checked by 'memchr'
    l1 = l1 - l2;       // 's2' cannot be found after that
    while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
        step(ms, static_cast<std::size_t>(init - s1) + l2 + 1);
        init++; // 1st char is already checked
        if (std::memcmp(init, s2 + 1, l2) == 0)
            return init - 1;
        // correct 'l1' and 's1' to try again
        l1 -= static_cast<std::size_t>(init - s1);
        s1 = init;
    }
    return nullptr; // not found
}

void pushOneCapture(MatchState* ms, int i, const char* s, const char* e)
{
    if (i >= ms->level) {
        if (i == 0) // ms->level == 0, too
            lua_pushlstring(ms->L, s, static_cast<std::size_t>(e - s)); // add whole match
        else
            luaL_error(ms->L, "invalid capture index");
    } else {
        const std::ptrdiff_t l = ms->capture[i].len;
        if (l == capUnfinished)
            luaL_error(ms->L, "unfinished capture");
        if (l == capPosition)
            lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
        else
            lua_pushlstring(ms->L, ms->capture[i].init, static_cast<std::size_t>(l));
    }
}

int pushCaptures(MatchState* ms, const char* s, const char* e)
{
    const int nlevels = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, nlevels, "too many captures");
    for (int i = 0; i < nlevels; i++)
        pushOneCapture(ms, i, s, e);
    return nlevels; // number of strings pushed
}

int strFindAux(lua_State* L, bool find)
{
    std::size_t l1, l2;
    const char* s = luaL_checklstring(L, 1, &l1);
    const char* p = luaL_checklstring(L, 2, &l2);
    std::ptrdiff_t init = posrelat(luaL_optinteger(L, 3, 1), l1) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<std::size_t>(init) > l1)
        init = static_cast<std::ptrdiff_t>(l1);
    MatchState ms;
    initState(ms, L, s, l1);
    if (find && (lua_toboolean(L, 4) ||                 // explicit request?
                 std::strpbrk(p, specials) == nullptr)) { // or no special characters?
        // do a plain search
        const char* s2 = lmemfind(&ms, s + init, l1 - static_cast<std::size_t>(init), p, l2);
        flushSteps(&ms);
        if (s2) {
            lua_pushinteger(L, s2 - s + 1);
            lua_pushinteger(L, static_cast<lua_Integer>(s2 - s + static_cast<std::ptrdiff_t>(l2)));
            return 2;
        }
    } else {
        const int anchor = (*p == '^') ? (p++, 1) : 0;
        const char* s1 = s + init;
        do {
            const char* res;
            ms.level = 0;
            if ((res = match(&ms, s1, p)) != nullptr) {
                flushSteps(&ms);
                if (find) {
                    lua_pushinteger(L, s1 - s + 1); // start
                    lua_pushinteger(L, res - s);    // end
                    return pushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return pushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
        flushSteps(&ms);
    }
    lua_pushnil(L); // not found
    return 1;
}

int strFind(lua_State* L)
{
    return strFindAux(L, true);
}

int strMatch(lua_State* L)
{
    return strFindAux(L, false);
}

int gmatchAux(lua_State* L)
{
    MatchState ms;
    std::size_t ls;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    initState(ms, L, s, ls);
    for (const char* src = s + static_cast<std::size_t>(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd;
         src++) {
        ms.level = 0;
        const char* e = match(&ms, src, p);
        if (e != nullptr) {
            flushSteps(&ms);
            lua_Integer newstart = e - s;
            if (e == src)
                newstart++; // empty match? go at least one position
            lua_pushinteger(L, newstart);
            lua_replace(L, lua_upvalueindex(3));
            return pushCaptures(&ms, src, e);
        }
    }
    flushSteps(&ms);
    return 0; // not found
}

int gmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, gmatchAux, 3);
    return 1;
}

void addS(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    std::size_t l;
    const char* news = lua_tolstring(ms->L, 3, &l);
    step(ms, l);
    for (std::size_t i = 0; i < l; i++) {
        if (news[i] != escape) {
            luaL_addchar(b, news[i]);
        } else {
            i++; // skip ESC
            if (!std::isdigit(uchar(news[i]))) {
                luaL_addchar(b, news[i]);
            } else if (news[i] == '0') {
                luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
            } else {
                pushOneCapture(ms, news[i] - '1', s, e);
                luaL_addvalue(b); // add capture to accumulated result
            }
        }
    }
}

void addValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    lua_State* L = ms->L;
    switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING:
        addS(ms, b, s, e);
        return;
    case LUA_TFUNCTION: {
        flushSteps(ms);
        lua_pushvalue(L, 3);
        const int n = pushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        pushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    }
    if (!lua_toboolean(L, -1)) { // nil or false?
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<std::size_t>(e - s)); // keep original text
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b); // add result to accumulator
}

int strGsub(lua_State* L)
{
    std::size_t srcl;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checkstring(L, 2);
    const int tr = lua_type(L, 3);
    const lua_Number maxArgument = luaL_optnumber(L, 4, static_cast<lua_Number>(srcl) + 1);
    // More replacements than positions are impossible; the clamp keeps the count an int.
    const lua_Number bound = static_cast<lua_Number>(srcl) + 1;
    const int maxS = static_cast<int>(maxArgument < bound ? (maxArgument > 0 ? maxArgument : 0) : bound);
    const int anchor = (*p == '^') ? (p++, 1) : 0;
    int n = 0;
    MatchState ms;
    luaL_Buffer b;
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    luaL_buffinit(L, &b);
    initState(ms, L, src, srcl);
    while (n < maxS) {
        ms.level = 0;
        const char* e = match(&ms, src, p);
        if (e) {
            n++;
            addValue(&ms, &b, src, e);
        }
        if (e && e > src) // non empty match?
            src = e;      // skip it
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor)
            break;
    }
    flushSteps(&ms);
    luaL_addlstring(&b, src, static_cast<std::size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n); // number of substitutions
    return 2;
}

} // namespace

void openBoundedStringMatching(lua_State* L)
{
    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    const luaL_Reg functions[] = {
        {"find", strFind}, {"match", strMatch}, {"gmatch", gmatch}, {"gsub", strGsub}, {nullptr, nullptr}};
    for (const luaL_Reg* f = functions; f->name; ++f) {
        lua_pushcfunction(L, f->func);
        lua_setfield(L, -2, f->name);
    }
    // The old name of gmatch, where the library still offers it.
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
