/*
 * Exposes qm::Decimal to Lua as full userdata that holds a copy of the value's bytes, tagged by
 * the registry metatable "decimal". Every Lua-callable function here reads its arguments through
 * toDecimal, which accepts a decimal, a number or a string and writes the converted userdata back
 * into the argument slot. That lets metamethods and dec functions mix operands, as in 1 +
 * dec.todecimal("0.1"). openDecimal builds the metatable with arithmetic and comparison
 * metamethods and makes the table dec its __index, so that x:sqrt() resolves. It then publishes
 * dec as a global and hides the metatable.
 */
#include "quizmint/quizmintcore/lua_decimal.h"

#include "util/rng.h"
#include "quizmint/quizmintcore/lua_cfunction.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>

#include <lauxlib.h>
#include <lua.h>

namespace luaextra {

using qm::Decimal;

namespace {

constexpr const char* metatableName = "decimal";
constexpr int defaultPrecision = -10;

// Positive indices and pseudo-indices pass through unchanged, and negative ones become absolute,
// so that later pushes cannot shift them: with 3 values on the stack, -1 becomes 3.
int absIndex(lua_State* L, int index)
{
    return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
}

int pushResult(lua_State* L, const Decimal& value)
{
    pushDecimal(L, value);
    return 1;
}

// ---- metamethods ----

int decAdd(lua_State* L)
{
    // Lua calls __add when either operand is a decimal, so either argument may be a plain number
    // or string, which toDecimal converts.
    return pushResult(L, toDecimal(L, 1) + toDecimal(L, 2));
}

int decSub(lua_State* L)
{
    return pushResult(L, toDecimal(L, 1) - toDecimal(L, 2));
}

int decMul(lua_State* L)
{
    return pushResult(L, toDecimal(L, 1) * toDecimal(L, 2));
}

int decDiv(lua_State* L)
{
    return pushResult(L, toDecimal(L, 1) / toDecimal(L, 2));
}

int decMod(lua_State* L)
{
    return pushResult(L, toDecimal(L, 1).remainder(toDecimal(L, 2)));
}

int decPow(lua_State* L)
{
    return pushResult(L, toDecimal(L, 1).power(toDecimal(L, 2)));
}

int decUnm(lua_State* L)
{
    return pushResult(L, -toDecimal(L, 1));
}

int decEq(lua_State* L)
{
    // Lua 5.1 calls __eq only when both operands are userdata with the same __eq, so a decimal
    // compared with a plain number is unequal without reaching here.
    lua_pushboolean(L, toDecimal(L, 1).equals(toDecimal(L, 2)));
    return 1;
}

int decLt(lua_State* L)
{
    // Lua 5.1 tries __lt only when both operands have the same type, so 1 < x with x a decimal
    // raises Lua's comparison error instead of reaching here.
    lua_pushboolean(L, toDecimal(L, 1).less(toDecimal(L, 2)));
    return 1;
}

int decLe(lua_State* L)
{
    lua_pushboolean(L, toDecimal(L, 1).lessEqual(toDecimal(L, 2)));
    return 1;
}

// ---- functions of dec ----

int decTodecimal(lua_State* L)
{
    // The optional precision is only used for a number argument; values outside -15..15 are
    // refused, and so is NaN, which fails both comparisons.
    const lua_Number precision = luaL_optnumber(L, 2, defaultPrecision);
    if (!(precision <= 15 && precision >= -15))
        return luaL_error(L, "precisions of more than 15 are impossible");
    const int type = lua_type(L, 1);
    // nil, booleans and a missing argument are handed back unchanged instead of raising the
    // conversion error.
    if (type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNONE) {
        lua_settop(L, 1);
        return 1;
    }
    // The argument is converted in place, so after settop the value returned is the decimal.
    toDecimal(L, 1, static_cast<int>(precision));
    lua_settop(L, 1);
    return 1;
}

int decIsdecimal(lua_State* L)
{
    lua_pushboolean(L, isDecimal(L, 1));
    return 1;
}

int decTostring(lua_State* L)
{
    const std::string text = toDecimal(L, 1).toString();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int decIsnan(lua_State* L)
{
    lua_pushboolean(L, toDecimal(L, 1).isNaN());
    return 1;
}

// One function of one decimal argument, by the Decimal method that computes it.
template <Decimal (Decimal::*Op)() const>
int decUnary(lua_State* L)
{
    return pushResult(L, (toDecimal(L, 1).*Op)());
}

template <Decimal (*Pick)(const Decimal&, const Decimal&)>
int decFold(lua_State* L)
{
    // Folds the arguments left to right. With one argument, that argument comes back as a decimal;
    // with none, toDecimal raises the conversion error for argument 1.
    const int count = lua_gettop(L);
    Decimal result = toDecimal(L, 1);
    for (int i = 2; i <= count; ++i)
        result = Pick(result, toDecimal(L, i));
    return pushResult(L, result);
}

int decTrim(lua_State* L)
{
    return pushResult(L, toDecimal(L, 1).trim());
}

int decRescale(lua_State* L)
{
    const Decimal x = toDecimal(L, 1);
    // The double is checked before luaL_checkint converts it, which keeps that conversion within
    // int range; NaN and infinite counts also take this path.
    const lua_Number places = luaL_checknumber(L, 2);
    // Far outside the exponent range the result is NaN anyway.
    if (!std::isfinite(places) || std::fabs(places) > 1e6)
        return pushResult(L, Decimal::nan());
    return pushResult(L, x.rescale(luaL_checkint(L, 2)));
}

int decRand(lua_State* L)
{
    const Decimal low = toDecimal(L, 1);
    const Decimal high = toDecimal(L, 2);
    const bool noZero = lua_toboolean(L, 3);
    // A non-finite bound gets exponent 1, so NaN and infinities fall into the positive-exponent
    // error below.
    const int ea = low.isFinite() ? low.exponent() : 1;
    const int eb = high.isFinite() ? high.exponent() : 1;
    if (ea > 0 || eb > 0)
        return luaL_error(L, "arguments to dec.rand() must not have positive exponents");
    // places is the larger count of fractional digits of the two bounds: bounds with exponents -1
    // and 0 give places 1.
    const int places = -std::min(ea, eb);
    // Equal bounds leave a single possible value, so argument 1 is returned without drawing,
    // whatever noZero asks.
    if (high.equals(low)) {
        lua_settop(L, 1);
        return 1;
    }
    if (high.less(low))
        return luaL_error(L, "the first argument to dec.rand() must not be greater than the second");
    // Both bounds become integers: 1.5 and 3 scaled by 10^1 give 15 and 30, so count is 16
    // candidates from 15 to 30.
    const Decimal scaledLow = low.scaleB(places);
    const Decimal scaledHigh = high.scaleB(places);
    const Decimal count = scaledHigh - scaledLow + Decimal::fromInt(1);
    const Decimal ten = Decimal::fromInt(10);
    // Rounding in a range far wider than 34 digits could make every draw end in 0;
    // give up rather than loop for ever.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // A string of Decimal::digits random digits is reduced modulo count and shifted by
        // scaledLow. In the example this gives 15..30, which scales back to 1.5..3.0.
        std::string digits(Decimal::digits, '0');
        for (char& c : digits)
            c = static_cast<char>(rng_int(48, 57));
        Decimal r = Decimal::fromString(digits).remainder(count) + scaledLow;
        // With noZero, a candidate whose last scaled digit is 0 is drawn again; in the example
        // that is 20 and 30, meaning 2.0 and 3.0.
        if (!noZero || !r.remainder(ten).isZero())
            return pushResult(L, r.scaleB(-places));
    }
    return luaL_error(L, "dec.rand() found no value without a trailing zero");
}

void setFunction(lua_State* L, const char* name, lua_CFunction f)
{
    lua_pushstring(L, name);
    lua_pushcfunction(L, f);
    lua_rawset(L, -3);
}

} // namespace

bool isDecimal(lua_State* L, int index)
{
    index = absIndex(L, index);
    // Room for the value's metatable and for the registry's decimal metatable compared below.
    luaL_checkstack(L, 2, "calling luaextra::isDecimal()");
    // lua_getmetatable pushes nothing when it returns 0, so nothing is popped on this path.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return false;
    luaL_getmetatable(L, metatableName);
    const bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

Decimal getDecimal(lua_State* L, int index)
{
    // Nothing is checked here: callers confirm isDecimal first, as toDecimal and
    // LuaEngine::toString do.
    return Decimal::fromBytes(lua_touserdata(L, index));
}

void pushDecimal(lua_State* L, const Decimal& value)
{
    void* block = lua_newuserdata(L, Decimal::byteSize);
    value.toBytes(block); // userdata is not 16-byte aligned: copy bytes
    luaL_getmetatable(L, metatableName);
    lua_setmetatable(L, -2);
}

Decimal toDecimal(lua_State* L, int index, int precision)
{
    // The index is made absolute because isDecimal and pushDecimal push values that would shift a
    // negative index.
    index = absIndex(L, index);
    if (isDecimal(L, index))
        return getDecimal(L, index);
    Decimal value;
    switch (lua_type(L, index)) {
    case LUA_TNUMBER: value = Decimal::fromDouble(lua_tonumber(L, index), precision); break;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        value = Decimal::fromString(std::string_view(text, length));
        break;
    }
    // luaL_error does not return, so value is never used after a failed conversion.
    default: luaL_error(L, "cannot convert argument %d (type %s) to a decimal", index, luaL_typename(L, index));
    }
    // The new userdata replaces the original argument, so later reads of that slot, and the value
    // dec.todecimal returns, see the decimal.
    pushDecimal(L, value);
    lua_replace(L, index);
    return value;
}

void openDecimal(lua_State* L)
{
    // When "decimal" already exists, luaL_newmetatable returns 0 but still pushes that table;
    // popping it leaves the stack unchanged on a repeated call.
    if (!luaL_newmetatable(L, metatableName)) {
        lua_pop(L, 1);
        return;
    }
    setFunction(L, "__add", qm::safeCFunction<decAdd>);
    setFunction(L, "__sub", qm::safeCFunction<decSub>);
    setFunction(L, "__mul", qm::safeCFunction<decMul>);
    setFunction(L, "__div", qm::safeCFunction<decDiv>);
    setFunction(L, "__mod", qm::safeCFunction<decMod>);
    setFunction(L, "__pow", qm::safeCFunction<decPow>);
    setFunction(L, "__unm", qm::safeCFunction<decUnm>);
    setFunction(L, "__eq", qm::safeCFunction<decEq>);
    setFunction(L, "__lt", qm::safeCFunction<decLt>);
    setFunction(L, "__le", qm::safeCFunction<decLe>);

    // With the metatable at -2 and dec at -1, the rawset below stores dec as the metatable's
    // __index, so x:rescale(2) finds dec.rescale.
    lua_newtable(L); // dec
    lua_pushstring(L, "__index");
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);

    setFunction(L, "todecimal", qm::safeCFunction<decTodecimal>);
    setFunction(L, "isdecimal", qm::safeCFunction<decIsdecimal>);
    setFunction(L, "tostring", qm::safeCFunction<decTostring>);
    setFunction(L, "isnan", qm::safeCFunction<decIsnan>);
    setFunction(L, "exp", qm::safeCFunction<decUnary<&Decimal::exp>>);
    setFunction(L, "log", qm::safeCFunction<decUnary<&Decimal::ln>>);
    setFunction(L, "log10", qm::safeCFunction<decUnary<&Decimal::log10>>);
    setFunction(L, "sqrt", qm::safeCFunction<decUnary<&Decimal::sqrt>>);
    setFunction(L, "abs", qm::safeCFunction<decUnary<&Decimal::abs>>);
    setFunction(L, "ceil", qm::safeCFunction<decUnary<&Decimal::ceil>>);
    setFunction(L, "floor", qm::safeCFunction<decUnary<&Decimal::floor>>);
    setFunction(L, "round", qm::safeCFunction<decUnary<&Decimal::round>>);
    setFunction(L, "min", qm::safeCFunction<decFold<Decimal::min>>);
    setFunction(L, "max", qm::safeCFunction<decFold<Decimal::max>>);
    setFunction(L, "trim", qm::safeCFunction<decTrim>);
    setFunction(L, "rescale", qm::safeCFunction<decRescale>);
    setFunction(L, "rand", qm::safeCFunction<decRand>);
    lua_pushstring(L, "pi");
    pushDecimal(L, Decimal::fromString("3.141592653589793238462643383279503"));
    lua_rawset(L, -3);
    lua_pushstring(L, "huge");
    pushDecimal(L, Decimal::infinity());
    lua_rawset(L, -3);

    lua_setfield(L, LUA_GLOBALSINDEX, "dec");
    // Hidden from Lua code: getmetatable answers false, so no chunk can add a __gc
    // (run with hooks off) or change how every decimal behaves.
    lua_pushstring(L, "__metatable");
    lua_pushboolean(L, 0);
    lua_rawset(L, -3);
    lua_pop(L, 1); // the metatable
}

} // namespace luaextra
