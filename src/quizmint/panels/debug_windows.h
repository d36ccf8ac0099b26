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

    DebugWindow(Environment* baseScope, Environment* questionScope, const std::vector<Environment*>& partScopes,
                int maxEntries = kMaxEntries);

    // Lists the entries of the table on top of the Lua stack below parent.
    void addTable(const wxTreeItemId& parent);
    // The text of the Lua value at index.
    static wxString valueText(lua_State* L, int index);

    wxTreeCtrl* tree = nullptr;

private:
    void addScope(const wxTreeItemId& root, const wxString& label, const Environment& scope);

    std::set<const void*> visited; // tables listed already (a table may hold itself)
    int entries = 0;
    int maxEntries;
};

} // namespace qm
