#pragma once
// Each question's Lua code runs in an environment of its own: a table whose misses fall
// through to the library's globals (and, by the globals' metatable, to the scopes).
// The question's chunks get it with lua_setfenv, so its functions keep it; the
// library's functions keep the globals table.
//
// What the environment does for a question:
// - Writing a name the library holds as a global sets it in the environment (the
//   library's value stays); any other name goes where the globals table sends it (the
//   library's forwarding to _TOP), or into the environment when the library sends it
//   nowhere.
// - The tables the library made are the library's own, shared by every question: a
//   class, its metatable and its methods are the same in question code and in the
//   library's functions, and what a question writes into such a table stays there for
//   the questions after it.
// - The tables the system installs (Lua's string, math, table and coroutine, the
//   program's dec and _TOP) are copied, one level deep, the first time the question
//   reads them, whatever name leads to them, so writing their fields changes the
//   question's copy only.
// - Strings have a metatable of the question's own, copied from the library's, whose
//   __index is the question's copy of `string`; it is in force while the question's
//   code runs.
// - `_G` is the environment itself; getfenv answers it where Lua would answer the
//   globals table, and setfenv refuses to change the environment of the library's
//   functions or of the thread. The environment's metatable is out of reach:
//   getmetatable(_G) answers a copy of the globals' metatable (or what its
//   __metatable field says, or nil when they have none), and setmetatable(_G, ...)
//   is refused.
// Nothing is copied per question from the globals table itself, so a question costs
// the same whatever the size of the library.

struct lua_State;

namespace qm {

class QuestionGlobals {
public:
    // Made in the engine's state as the library has left it.
    QuestionGlobals();
    ~QuestionGlobals();
    QuestionGlobals(const QuestionGlobals&) = delete;
    QuestionGlobals& operator=(const QuestionGlobals&) = delete;

    // Registry references to the environment, to the question's copies of the system's
    // tables (keyed by the originals) and to the question's string metatable (-2 when
    // there is none).
    int environmentRef() const { return environment; }
    int copiesRef() const { return copies; }
    int stringMetatableRef() const { return stringMetatable; }

private:
    int environment = -2;
    int copies = -2;
    int stringMetatable = -2;
};

// While it lives, the code of one question runs (null: library level, the globals
// table): chunks loaded get its environment, strings its metatable. Contexts nest.
class QuestionContext {
public:
    explicit QuestionContext(const QuestionGlobals* globals);
    ~QuestionContext();
    QuestionContext(const QuestionContext&) = delete;
    QuestionContext& operator=(const QuestionContext&) = delete;

private:
    const QuestionGlobals* previous;
};

// Gives the function at the top of the stack the environment of the question whose
// code is running; at library level it keeps the globals table. For every loader.
void setChunkEnvironment(lua_State* L);
// Pushes the value of the global named by the key at keyIndex as the running question
// sees it without the globals' metatable (its own value, else the library's raw
// global, a system table copied as above); at library level the raw global.
void pushRawGlobal(lua_State* L, int keyIndex);
// Records the tables the system has installed as globals so far, before the library
// runs: those are the ones each question gets copies of.
void registerSystemTables(lua_State* L);

} // namespace qm
