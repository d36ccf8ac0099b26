/*
 * Implements each scope as one Lua table held by a registry reference: the table is made, empty or
 * as a raw shallow copy of another scope's, inside a protected call, and the reference is released
 * when the Environment is destroyed. Reads and writes of variables use raw access on that table
 * alone. Code is run by loading a chunk and calling it through call(), which makes this scope
 * current for the length of the protected call. Runs also set the question's globals with
 * QuestionContext and install an error handler with LuaErrorGuard; a run that fails gives an empty
 * or zero result.
 */
#include "quizmint/quizmintcore/environment.h"

#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"

#include <climits>
#include <cmath>
#include <string>
#include <wx/log.h>

#include <lauxlib.h>
#include <lua.h>

namespace qm {

namespace {

lua_State* state()
{
    return luaEngine.state();
}

// Pushes the raw value of name in the table at the top of the stack, replacing the
// table.
void rawField(lua_State* L, const wxString& name)
{
    // The key is converted to Lua text, and lua_rawget bypasses any __index metamethod, so only
    // this table's own entry is read.
    const std::string key = toLuaText(name);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    // Removing the table leaves the stack one slot deeper than before the table was pushed, with
    // the value in the table's place.
    lua_remove(L, -2);
}

// Sets the current scope for the length of one protected call, also when it fails.
class CurrentScope {
public:
    // Keeping the previous scope and restoring it in the destructor lets calls nest, and the scope
    // is reset even when the protected call fails or returns early.
    explicit CurrentScope(Environment* scope) : previous(luaEngine.current()) { luaEngine.setCurrent(scope); }
    ~CurrentScope() { luaEngine.setCurrent(previous); }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Environment* previous;
};

// What print collected, handed over: the engine keeps no copy of a picture's text.
wxString takeOutput()
{
    wxString text;
    // Swapping empties the engine's buffer, so the next run starts with no text and the engine
    // holds no second copy of a large picture.
    text.swap(luaEngine.output());
    return text;
}

} // namespace

TableRef::~TableRef()
{
    luaEngine.unref(ref);
}

void TableRef::toStrings(wxArrayString& out) const
{
    lua_State* L = state();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    // A reference that is not to a table appends nothing; for {"a","b",nil,"d"} only "a" and "b"
    // are appended.
    if (lua_istable(L, -1)) {
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            out.Add(luaEngine.toString(-1));
            lua_pop(L, 1);
        }
    }
    // Pops the table; each element was popped inside the loop, so the stack ends as it began.
    lua_pop(L, 1);
}

namespace {

// Scope tables are made in protected calls: the allocation may start a garbage
// collection, and nothing may reach Lua's panic handler.
struct NewScopeTable {
    int sourceRef; // a table to copy (raw entries and metatable), or LUA_NOREF
    int ref;
};

int makeScopeTable(lua_State* L)
{
    // The job arrives as light userdata at stack index 1, and the new table sits at index 2.
    auto* job = static_cast<NewScopeTable*>(lua_touserdata(L, 1));
    lua_newtable(L);
    if (job->sourceRef != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, job->sourceRef);
        const int source = lua_gettop(L);
        // The error is raised inside the protected call, so luaL_ref is skipped and job->ref stays
        // LUA_NOREF.
        if (!lua_istable(L, source))
            return luaL_error(L, "the scope to copy is not a table");
        // Stack: job, new table, source, metatable; -3 is the new table.
        if (lua_getmetatable(L, source))
            lua_setmetatable(L, -3);
        lua_pushnil(L);
        // Only the top level is copied: a nested table value is shared by both scopes. rawset at
        // -5 writes into the new table (index 2) and leaves one key behind for lua_next.
        while (lua_next(L, source)) {
            lua_pushvalue(L, -2); // key
            lua_insert(L, -2);    // key key value
            lua_rawset(L, -5);
        }
        // Pops the source, leaving the new table on top for luaL_ref, which pops it.
        lua_pop(L, 1);
    }
    job->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return 0;
}

int newScopeTable(int sourceRef)
{
    NewScopeTable job{sourceRef, LUA_NOREF};
    luaEngine.runProtected(makeScopeTable, &job);
    return job.ref;
}

} // namespace

Environment::Environment(Environment* parent) : parent(parent)
{
    ref = newScopeTable(LUA_NOREF);
}

Environment::Environment(const Environment& other, Environment* parent) : parent(parent ? parent : other.parent)
{
    ref = newScopeTable(other.ref);
}

Environment::~Environment()
{
    luaEngine.unref(ref);
}

void Environment::makeQuestionGlobals()
{
    globals = std::make_unique<QuestionGlobals>();
}

// Walks up the parents: a part scope without globals whose parent is a question root with globals
// gets the root's.
const QuestionGlobals* Environment::questionGlobals() const
{
    for (const Environment* scope = this; scope; scope = scope->parent)
        if (scope->globals)
            return scope->globals.get();
    return luaEngine.runningQuestion();
}

void Environment::push() const
{
    lua_rawgeti(state(), LUA_REGISTRYINDEX, ref);
}

double Environment::getInteger(const wxString& name) const
{
    lua_State* L = state();
    push();
    rawField(L, name);
    double result = 0;
    // lua_isnumber also accepts numeric strings such as "12". A non-number gives 0. After
    // rounding, NaN and infinities give 0, and 1e12 is clamped to INT_MAX.
    if (lua_isnumber(L, -1)) {
        const double value = std::nearbyint(lua_tonumber(L, -1)); // halves to even
        if (std::isfinite(value))
            result = std::fmax(std::fmin(value, INT_MAX), INT_MIN);
    }
    lua_pop(L, 1);
    return result;
}

bool Environment::isNil(const wxString& name) const
{
    lua_State* L = state();
    push();
    rawField(L, name);
    const bool nil = lua_isnil(L, -1);
    lua_pop(L, 1);
    return nil;
}

wxString Environment::getString(const wxString& name) const
{
    lua_State* L = state();
    push();
    rawField(L, name);
    wxString text = luaEngine.toString(-1);
    lua_pop(L, 1);
    return text;
}

void Environment::declare(const wxString& name)
{
    lua_State* L = state();
    push();
    const std::string key = toLuaText(name);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    const bool nil = lua_isnil(L, -1);
    lua_pop(L, 1);
    // Only an absent name is set, and to false rather than nil, because a nil value would store
    // nothing. Declaring a name a second time keeps its value.
    if (nil) {
        lua_pushlstring(L, key.data(), key.size());
        lua_pushboolean(L, 0);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void Environment::set(const wxString& name, const TableRef& table, int index)
{
    lua_State* L = state();
    push();
    const std::string key = toLuaText(name);
    lua_pushlstring(L, key.data(), key.size());
    lua_rawgeti(L, LUA_REGISTRYINDEX, table.getRef());
    // A reference that is not to a table, or an index past the list's end, yields nil, and setting
    // nil removes the variable.
    if (lua_istable(L, -1))
        lua_rawgeti(L, -1, index);
    else
        lua_pushnil(L);
    // Drops the list, leaving key and value above the scope table at -3.
    lua_remove(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

namespace {

// Runs protected and under the engine's limits, so an __eq metamethod that fails or
// never returns cannot escape or stall; and in the question's scope, so what it writes
// goes where the question's other code would write it.
struct IndexOfQuery {
    int scopeRef;
    int tableRef;
    const std::string* key;
    int result;
};

int findIndex(lua_State* L)
{
    auto* q = static_cast<IndexOfQuery*>(lua_touserdata(L, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, q->scopeRef);
    lua_pushlstring(L, q->key->data(), q->key->size());
    lua_rawget(L, -2);                              // value at 3
    lua_rawgeti(L, LUA_REGISTRYINDEX, q->tableRef); // table at 4
    // Stack: job at 1, scope table at 2, variable's value at 3, list at 4. A value that is not a
    // table leaves result at 0.
    if (!lua_istable(L, 4))
        return 0;
    for (int i = 1;; ++i) {
        lua_rawgeti(L, 4, i);
        if (lua_isnil(L, -1))
            return 0;
        // lua_equal may call an __eq metamethod; the first element equal to the value wins, so
        // duplicates give the lowest position.
        if (lua_equal(L, 3, -1)) {
            q->result = i;
            return 0;
        }
        lua_pop(L, 1);
    }
}

} // namespace

int Environment::indexOf(const wxString& name, const TableRef& table)
{
    const std::string key = toLuaText(name);
    IndexOfQuery query{ref, table.getRef(), &key, 0};
    QuestionContext question(questionGlobals());
    CurrentScope scope(this);
    luaEngine.runProtected(findIndex, &query, true);
    return query.result;
}

LuaCall Environment::call(int nargs, int nresults, int handlerIndex)
{
    CurrentScope scope(this);
    return luaEngine.protectedCall(nargs, nresults, handlerIndex);
}

wxString Environment::run(const wxString& code, const wxString& chunkName)
{
    // Cleared first so the text returned holds only this run's prints; a failed load or call
    // returns empty even if something was printed.
    luaEngine.output().clear();
    QuestionContext question(questionGlobals());
    LuaErrorGuard guard;
    if (!luaEngine.loadChunk(code, chunkName))
        return wxString();
    if (!luaEngine.succeeded(call(0, 0, guard.index())))
        return wxString();
    return takeOutput();
}

wxString Environment::runFile(FileReader& reader, const wxString& fileName)
{
    wxString text;
    {
        std::unique_ptr<wxInputStream> stream = reader.Open(fileName);
        if (!stream) {
            // The "Can't find" warning is logged only when the reader gives no reason of its own
            // for refusing.
            if (reader.Refusal(fileName).empty()) // the reader has said why it refused
                wxLogWarning("Can't find file '%s'!", fileName);
            return wxString();
        }
        if (!readSourceText(*stream, text)) {
            wxLogWarning("File '%s' is too large to run", fileName);
            return wxString();
        }
    }
    // The "@" prefix makes Lua treat the chunk name as a file name in its error messages.
    return run(text, "@" + fileName);
}

bool Environment::evaluate(const wxString& expression, int results)
{
    QuestionContext question(questionGlobals());
    LuaErrorGuard guard;
    // An expression such as "x+1" is compiled as "return x+1", and `results` values are kept on
    // success.
    if (!luaEngine.loadChunk("return " + expression, "<eval>"))
        return false;
    return luaEngine.succeeded(call(0, results, guard.index()));
}

bool Environment::evalBool(const wxString& expression)
{
    if (!evaluate(expression, 1))
        return false;
    lua_State* L = state();
    // Only nil and false read as false; 0 and "" are true.
    const bool value = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return value;
}

wxString Environment::evalString(const wxString& expression)
{
    if (!evaluate(expression, 1))
        return wxString();
    wxString text = luaEngine.toString(-1);
    lua_pop(state(), 1);
    return text;
}

double Environment::evalNumber(const wxString& expression)
{
    if (!evaluate(expression, 1))
        return 0;
    lua_State* L = state();
    // A result that is neither a number nor a numeric string gives 0.
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

wxString Environment::evalTexForm(const wxString& expression)
{
    if (!evaluate("texform(" + expression + ")", 1))
        return wxString();
    lua_State* L = state();
    wxString text;
    size_t length = 0;
    // The copy is converted, and both the copy and the original are popped; a result that is
    // neither a string nor a number gives empty text.
    lua_pushvalue(L, -1);
    if (const char* s = lua_tolstring(L, -1, &length))
        text = fromLuaText(s, length);
    lua_pop(L, 2);
    return text;
}

std::unique_ptr<TableRef> Environment::evalTable(const wxString& expression)
{
    if (!evaluate(expression, 1))
        return nullptr;
    lua_State* L = state();
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    // luaL_ref pops the table and holds it until the TableRef is destroyed.
    return std::make_unique<TableRef>(luaL_ref(L, LUA_REGISTRYINDEX));
}

wxString Environment::callFunction(int functionRef)
{
    luaEngine.output().clear();
    lua_State* L = state();
    QuestionContext question(questionGlobals());
    LuaErrorGuard guard;
    lua_rawgeti(L, LUA_REGISTRYINDEX, functionRef);
    if (!luaEngine.succeeded(call(0, 0, guard.index())))
        return wxString();
    return takeOutput();
}

wxString Environment::callFunction(int functionRef, lua_CFunction argument)
{
    luaEngine.output().clear();
    lua_State* L = state();
    QuestionContext question(questionGlobals());
    LuaErrorGuard guard;
    lua_rawgeti(L, LUA_REGISTRYINDEX, functionRef);
    lua_pushcfunction(L, argument);
    if (!luaEngine.succeeded(call(1, 0, guard.index())))
        return wxString();
    return luaEngine.output();
}

wxString Environment::callFunction(int functionRef, const wxString& arguments)
{
    lua_State* L = state();
    QuestionContext question(questionGlobals());
    LuaErrorGuard guard;
    lua_rawgeti(L, LUA_REGISTRYINDEX, functionRef);
    // The arguments are counted as the values evaluate left above the function: "1, 'a'" gives 2.
    // A failed evaluation calls the function with no arguments.
    const int base = lua_gettop(L);
    int nargs = 0;
    if (evaluate(arguments, LUA_MULTRET))
        nargs = lua_gettop(L) - base;
    // Cleared after the arguments are evaluated, so anything printed while evaluating them is
    // dropped from the result.
    luaEngine.output().clear();
    if (!luaEngine.succeeded(call(nargs, 0, guard.index())))
        return wxString();
    return takeOutput();
}

} // namespace qm
