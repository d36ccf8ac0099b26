#pragma once
// A variable scope of question code: a Lua table held in the registry plus the
// enclosing scope. Lua code reaches the scope chain through _TOP; the operations here
// run code with this scope current and read or write its own variables. The root scope
// of a question also holds the question's Lua environment (lua_question_globals.h),
// which the code of every scope under it runs in.
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_question_globals.h"

#include <memory>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace qm {

class FileReader;

// A held reference to a Lua table (lists of input controls); released on destruction.
class TableRef {
public:
    explicit TableRef(int ref) : ref(ref) {}
    ~TableRef();
    TableRef(const TableRef&) = delete;
    TableRef& operator=(const TableRef&) = delete;
    int getRef() const { return ref; }
    // Appends elements 1, 2, ... as text, stopping before the first nil.
    void toStrings(wxArrayString& out) const;

private:
    int ref;
};

class Environment {
public:
    explicit Environment(Environment* parent = nullptr);
    // A new table holding a shallow copy of other's (and its metatable); the parent is
    // the given one, else other's.
    Environment(const Environment& other, Environment* parent = nullptr);
    Environment& operator=(const Environment&) = delete;
    ~Environment();

    int getRef() const { return ref; }
    Environment* getParent() const { return parent; }
    // Gives this scope a Lua environment of its own for the code run under it.
    void makeQuestionGlobals();
    // The environment of the nearest scope up the chain that has one, else the one of
    // the question whose code is running (null: the library's globals).
    const QuestionGlobals* questionGlobals() const;

    // Variables of this scope's own table (raw access, no parent lookup).
    double getInteger(const wxString& name) const;
    bool isNil(const wxString& name) const;
    wxString getString(const wxString& name) const;
    void declare(const wxString& name);
    void set(const wxString& name, const TableRef& table, int index);
    // The position of the variable's value in the list (1, 2, ...; 0: not in it),
    // compared as Lua's == does, with this scope current.
    int indexOf(const wxString& name, const TableRef& table);

    // Running code with this scope current. Failures are logged as warnings and give
    // the empty result.
    wxString run(const wxString& code, const wxString& chunkName);
    wxString runFile(FileReader& reader, const wxString& fileName);
    // Leaves the results on the Lua stack on success.
    bool evaluate(const wxString& expression, int results);
    bool evalBool(const wxString& expression);
    wxString evalString(const wxString& expression);
    double evalNumber(const wxString& expression);
    wxString evalTexForm(const wxString& expression);
    std::unique_ptr<TableRef> evalTable(const wxString& expression);
    wxString callFunction(int functionRef);
    wxString callFunction(int functionRef, const wxString& arguments);
    // Calls the function with one C function as its argument.
    wxString callFunction(int functionRef, lua_CFunction argument);

private:
    // Pushes the scope's table.
    void push() const;
    // Calls the function below nargs arguments on the stack with this scope current.
    [[nodiscard]] LuaCall call(int nargs, int nresults, int handlerIndex);

    int ref;
    Environment* parent;
    std::unique_ptr<QuestionGlobals> globals;
};

} // namespace qm
