#pragma once
// How often each control was used, by control identifier and event kind, and the text
// of it that customer feedback carries. Nothing feeds the table yet, so the text holds
// only the system and the screen size.
#include <functional>
#include <map>
#include <wx/event.h>
#include <wx/string.h>

class UsageStatistics {
public:
    // The table of the running program.
    static UsageStatistics& Global();

    // Counts one handled event under its identifier: the class name of its source, or
    // the event name when it has no source. Events without a name are not counted.
    void Count(const wxEvent& event);
    void Count(int controlId, const wxString& key);

    // "button", "checkbox", "menu", "slider", "radio", "choice", "combobox", "char";
    // empty for any other event type.
    static wxString EventTypeName(wxEventType type);

    // The statistics text, with this system's description and screen size; controlLabel
    // answers the menu text of an identifier, or empty when there is none (the identifier
    // is then written in decimal).
    wxString ToXml(const wxString& osDescription, int screenWidth, int screenHeight,
                   const std::function<wxString(int)>& controlLabel) const;

    void Clear() { m_counts.clear(); }

private:
    std::map<int, std::map<wxString, int>> m_counts;
};
