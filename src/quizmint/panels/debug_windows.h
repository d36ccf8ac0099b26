#pragma once
// Two windows for question authors: an XML document as a tree (a question's saved input
// states) and the Lua variables of a question's scopes as a tree.
#include <set>
#include <vector>
#include <wx/frame.h>
#include <wx/treectrl.h>

class wxXmlDocument;
class wxXmlNode;
struct lua_State;

namespace qm {

class Environment;

class XmlWindow : public wxFrame {
public:
    explicit XmlWindow(const wxXmlDocument& document);
    void addNode(const wxTreeItemId& parent, const wxXmlNode* node);

    wxTreeCtrl* tree = nullptr;
};

class DebugWindow : public wxFrame {
public:
    // Entries listed at most, over the whole window: a table may hold millions.
    static constexpr int kMaxEntries = 20000;
    // Levels of tables listed below a scope; a table deeper down is marked, not listed.
    static constexpr int kMaxDepth = 100;

    DebugWindow(Environment* baseScope, Environment* questionScope, const std::vector<Environment*>& partScopes,
                int maxEntries = kMaxEntries);

    // The text of the Lua value at index.
    static wxString valueText(lua_State* L, int index);

    wxTreeCtrl* tree = nullptr;

private:
    // Lists a scope's variables in a protected call: nothing the walk meets can reach
    // Lua's panic handler.
    void addScope(const wxTreeItemId& root, const wxString& label, const Environment& scope);
    static int walkScope(lua_State* L);
    // Lists the entries of the table on top of the Lua stack below parent, which is
    // `depth` levels below its scope.
    void addTable(const wxTreeItemId& parent, int depth);

    std::set<const void*> visited; // tables listed already (a table may hold itself)
    int entries = 0;
    int maxEntries;
};

} // namespace qm
