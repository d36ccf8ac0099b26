#include "quizmint/ui/key_filter.h"

#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/quizmint_frame_base.h"

#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/event.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

namespace Quizmint {

namespace {

wxWindow* main_window()
{
    if (PlenkApp* app = GetPlenkApp(); app != nullptr && app->GetMainFrame() != nullptr)
        return app->GetMainFrame();
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

const wxKeyEvent* key_down(const wxEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN)
        return nullptr;
    return dynamic_cast<const wxKeyEvent*>(&event);
}

// The window that has the focus and receives the key.
wxWindow* key_window(const wxKeyEvent& key)
{
    if (auto* window = dynamic_cast<wxWindow*>(key.GetEventObject()))
        return window;
    return wxWindow::FindFocus();
}

// F1 outside the main window: the focused window's help topic (or its parents').
bool show_context_help(const wxKeyEvent& key)
{
    if (key.GetKeyCode() != WXK_F1 || key.GetModifiers() != wxMOD_NONE)
        return false;
    wxWindow* focus = key_window(key);
    if (focus == nullptr || wxGetTopLevelParent(focus) == main_window())
        return false; // the main window's own F1 is the Show Help File accelerator
    wxHelpProvider* provider = wxHelpProvider::Get();
    if (provider == nullptr)
        return false;
    provider->ShowHelp(focus);
    return true;
}

} // namespace

int KeyFilterCommand(int keyCode, int modifiers)
{
    if (keyCode == WXK_DELETE)
        return ID_REMOVE_QUESTION;
    if (keyCode != WXK_INSERT)
        return 0;
    switch (modifiers) {
    case wxMOD_NONE: return ID_INSERT_QUESTION;
    case wxMOD_SHIFT: return ID_INSERT_AT_BEGINNING;
    case wxMOD_CONTROL: return ID_INSERT_AT;
    default: return 0;
    }
}

int NavigationKeyCommand(int keyCode, int modifiers)
{
    struct Accelerator {
        int key, modifiers, command;
    };
    static const Accelerator accelerators[] = {
        {WXK_PAGEUP, wxMOD_NONE, ID_PREVIOUS_QUESTION},
        {WXK_PAGEDOWN, wxMOD_NONE, ID_NEXT_QUESTION},
        {WXK_PAGEUP, wxMOD_CONTROL, ID_PREVIOUS_IN_TEST},
        {WXK_PAGEDOWN, wxMOD_CONTROL, ID_NEXT_IN_TEST},
        {WXK_UP, wxMOD_CONTROL, ID_SHIFT_UP},
        {WXK_DOWN, wxMOD_CONTROL, ID_SHIFT_DOWN},
    };
    for (const Accelerator& a : accelerators)
        if (a.key == keyCode && a.modifiers == modifiers)
            return a.command;
    return 0;
}

bool IsTextEntry(const wxWindow* window)
{
    // On GTK neither the spin controls nor the rich-text control are text controls, and
    // an editable combo box is one only through wxTextEntry.
    if (const auto* entry = dynamic_cast<const wxTextEntryBase*>(window))
        return entry->IsEditable(); // a read-only combo box only chooses
    return dynamic_cast<const wxSpinCtrl*>(window) != nullptr ||
           dynamic_cast<const wxSpinCtrlDouble*>(window) != nullptr;
}

int HelpKeyFilter(wxEvent& event)
{
    const wxKeyEvent* key = key_down(event);
    if (key != nullptr && show_context_help(*key))
        return 1;
    return -1;
}

int MainKeyFilter(wxEvent& event)
{
    const wxKeyEvent* key = key_down(event);
    if (key == nullptr)
        return -1;
    if (show_context_help(*key))
        return 1;
    wxWindow* focus = key_window(*key);
    if (focus == nullptr || IsTextEntry(focus))
        return -1;
    const int command = KeyFilterCommand(key->GetKeyCode(), key->GetModifiers());
    if (command == 0)
        return -1;
    wxWindow* mainWindow = main_window();
    if (mainWindow == nullptr || wxGetTopLevelParent(focus) != mainWindow)
        return -1; // dialogs and other windows keep their own Delete and Insert
    wxQueueEvent(mainWindow, new wxCommandEvent(wxEVT_MENU, command));
    return 1;
}

} // namespace Quizmint
