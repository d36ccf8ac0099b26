// The XML tree window and the Lua variables window.
#include "quizmint/panels/debug_windows.h"

#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/lua_decimal.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"

#include <cmath>
#include <cstdio>
#include <wx/sizer.h>
#include <wx/xml/xml.h>

#include <lua.h>

namespace qm {

// Lists an XML document in a tree control, one item per element or text, with the hidden root as
// its only parent.
XmlWindow::XmlWindow(const wxXmlDocument& document)
    : wxFrame(nullptr, wxID_ANY, "XML Preview", wxDefaultPosition, wxSize(500, 500), wxDEFAULT_FRAME_STYLE, "frame")
{
    tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT, wxDefaultValidator, "treeCtrl");
    const wxTreeItemId root = tree->AddRoot("(root)");
    // A document that is not ok gives a null node, leaving the tree empty.
    addNode(root, document.IsOk() ? document.GetRoot() : nullptr);
    tree->ExpandAll();
}

void XmlWindow::addNode(const wxTreeItemId& parent, const wxXmlNode* node)
{
    if (node == nullptr)
        return;
    // Text and CDATA nodes are shown as leaves without recursing.
    if (node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE) {
        tree->AppendItem(parent, "text=" + node->GetContent());
        return;
    }
    wxString attributes;
    if (node->GetAttributes() != nullptr) {
        // Attributes are wrapped in spaces, e.g. `<a x="1" >`.
        attributes = " ";
        for (const wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
            attributes += a->GetName() + "=\"" + a->GetValue() + "\" ";
    }
    const wxTreeItemId item = tree->AppendItem(parent, "<" + node->GetName() + attributes + ">");
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
        addNode(item, child);
}

// Builds one branch per Lua scope, skipping null scopes. The entry count and visited set are
// shared across every branch, so maxEntries limits the whole window.
DebugWindow::DebugWindow(Environment* baseScope, Environment* questionScope,
                         const std::vector<Environment*>& partScopes, int maxEntries)
    : wxFrame(nullptr, wxID_ANY, "Variables", wxDefaultPosition, wxSize(500, 500), wxDEFAULT_FRAME_STYLE, "frame"),
      maxEntries(maxEntries)
{
    tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT,
                          wxDefaultValidator, "treeCtrl");
    const wxTreeItemId root = tree->AddRoot("(question)");
    if (baseScope != nullptr)
        addScope(root, "(constant)", *baseScope);
    if (questionScope != nullptr)
        addScope(root, "(before)", *questionScope);
    for (std::size_t i = 0; i < partScopes.size(); ++i)
        if (partScopes[i] != nullptr)
            addScope(root, wxString::Format("(part %d)", static_cast<int>(i + 1)), *partScopes[i]);
    tree->Expand(root);
}

namespace {

struct ScopeWalk {
    DebugWindow* window;
    wxTreeItemId item;
    int scopeRef;
};

} // namespace

void DebugWindow::addScope(const wxTreeItemId& root, const wxString& label, const Environment& scope)
{
    const wxTreeItemId item = tree->AppendItem(root, label);
    if (luaEngine.state() == nullptr)
        return;
    // The walk runs in protected mode, so a Lua error stops listing but not the program.
    ScopeWalk walk{this, item, scope.getRef()};
    // A failure (logged) leaves what was listed so far.
    if (!luaEngine.runProtected(walkScope, &walk))
        tree->AppendItem(item, "(not all listed)");
    tree->Expand(item);
}

int DebugWindow::walkScope(lua_State* L)
{
    auto* walk = static_cast<ScopeWalk*>(lua_touserdata(L, 1));
    // walkScope pushes the scope's registry table; a value that is not a table lists nothing.
    lua_rawgeti(L, LUA_REGISTRYINDEX, walk->scopeRef);
    if (lua_istable(L, -1))
        walk->window->addTable(walk->item, 0);
    return 0;
}

// Expects the table to list at the top of the stack and leaves the stack at that table.
void DebugWindow::addTable(const wxTreeItemId& parent, int depth)
{
    lua_State* L = luaEngine.state();
    if (depth >= kMaxDepth) {
        tree->AppendItem(parent, "(deeper tables not listed)");
        return;
    }
    // Three slots are needed for the key, the value and the nil that starts a nested walk.
    if (!lua_checkstack(L, 3)) {
        tree->AppendItem(parent, "(stack overflow)");
        return;
    }
    // A table met again (it holds itself, or two entries share it) is listed once.
    if (!visited.insert(lua_topointer(L, -1)).second) {
        tree->AppendItem(parent, "(listed above)");
        return;
    }
    const int table = lua_gettop(L);
    lua_pushnil(L);
    // lua_next leaves the key at -2 and the value at -1.
    while (lua_next(L, table) != 0) {
        if (entries >= maxEntries) {
            tree->AppendItem(parent, "(more entries not listed)");
            // Both the key and the value are popped so the stack ends at the table.
            lua_pop(L, 2);
            break;
        }
        ++entries;
        // The value text is taken before the key's; neither call changes the stack.
        const wxString value = valueText(L, -1);
        const wxTreeItemId item = tree->AppendItem(parent, valueText(L, -2) + " = " + value);
        // The nested table is the value still on top, so it is walked before the pop.
        if (value == "(table)")
            addTable(item, depth + 1);
        // Only the value is popped; the key stays for the next lua_next.
        lua_pop(L, 1);
    }
    lua_settop(L, table);
}

wxString DebugWindow::valueText(lua_State* L, int index)
{
    switch (lua_type(L, index)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
    // Numbers are read before strings, so lua_tolstring never sees a number key; converting one in
    // place would break lua_next.
    case LUA_TNUMBER: {
        const double number = lua_tonumber(L, index);
        // Both 0 and -0 print as "0".
        if (number == 0)
            return "0";
        char text[400];
        const double whole = std::trunc(number);
        // Whole numbers that fit in long long print without decimals, e.g. 3.00000000000001 gives
        // "3"; 0.5 has a whole part of 0 and gives "0.500000".
        if (whole != 0 && std::fabs(whole) < 9e18 && std::fabs(number - whole) < 1e-13)
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(whole));
        else
            std::snprintf(text, sizeof text, "%lf", number);
        return wxString::FromAscii(text);
    }
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return "'" + fromLuaText(text, length) + "'";
    }
    default: break;
    }
    // Only values that are not nil, booleans, numbers or strings reach the decimal test; anything
    // else shows its type name in brackets.
    if (luaextra::isDecimal(L, index))
        return wxString::FromAscii(luaextra::getDecimal(L, index).toString().c_str());
    return "(" + wxString::FromAscii(lua_typename(L, lua_type(L, index))) + ")";
}

} // namespace qm
