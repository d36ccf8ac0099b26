// Helpers of the GUI tests that look at menus and throw windows away.
#pragma once

#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/window.h>

namespace testgui {

// Labels of a menu's items in order; "-" for a separator, "label>" for a submenu.
inline std::vector<std::string> items(wxMenu* menu)
{
    std::vector<std::string> out;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            out.push_back("-");
        else
            out.push_back(std::string(item->GetItemLabel().utf8_str()) + (item->IsSubMenu() ? ">" : ""));
    }
    return out;
}

inline std::vector<std::string> titles(wxMenuBar* bar)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        out.push_back(std::string(bar->GetMenuLabel(i).utf8_str()));
    return out;
}

inline void destroy(wxWindow* window)
{
    window->Destroy();
    wxTheApp->ProcessIdle(); // deletes pending windows
}

} // namespace testgui
