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
// - The library's tables held in globals (string, math, table, dec, the library's own)
//   are copied, one level deep, into the environment the first time the question reads
//   them, so writing their fields changes the question's copy only. A table held inside
//   such a table is the library's own, shared by every question, and so is a table of
//   more than a thousand fields (copies of it would cost each question its size).
// - Strings have a metatable of the question's own, copied from the library's, whose
//   __index is the question's copy of `string`; it is in force while the question's
//   code runs.
// - `_G` is the environment itself; getfenv answers it where Lua would answer the
//   globals table, and setfenv refuses to change the environment of the library's
//   functions or of the thread.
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

    // Registry references to the environment and to the question's string metatable
    // (-2 when there is none).
    int environmentRef() const { return environment; }
    int stringMetatableRef() const { return stringMetatable; }

private:
    int environment = -2;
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
// global, a table copied as above); at library level the raw global.
void pushRawGlobal(lua_State* L, int keyIndex);

} // namespace qm
