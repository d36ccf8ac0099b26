/*
 * Keeps a per-process table of use counts, keyed by control identifier and then by an event key,
 * and renders it as the XML text sent with feedback. Count(event) reduces an event to a key,
 * either its source's class name or a short event name, and drops event types that have no name.
 * ToXml walks the table in map order, ascending identifier and then key.
 */
#include "quizmint/app/online/usage_statistics.h"

#include "util/text_helpers.h"

UsageStatistics& UsageStatistics::Global()
{
    // Function-local static: constructed on the first call and shared by every later caller.
    static UsageStatistics table;
    return table;
}

// wxEventType values are compared one after another; the first match wins.
wxString UsageStatistics::EventTypeName(wxEventType type)
{
    if (type == wxEVT_BUTTON)
        return "button";
    if (type == wxEVT_CHECKBOX)
        return "checkbox";
    if (type == wxEVT_MENU)
        return "menu";
    if (type == wxEVT_SLIDER)
        return "slider";
    if (type == wxEVT_RADIOBUTTON)
        return "radio";
    if (type == wxEVT_CHOICE)
        return "choice";
    if (type == wxEVT_COMBOBOX)
        return "combobox";
    if (type == wxEVT_CHAR)
        return "char";
    return wxString();
}

void UsageStatistics::Count(const wxEvent& event)
{
    const wxString name = EventTypeName(event.GetEventType());
    if (name.empty())
        return;
    const wxObject* source = event.GetEventObject();
    const wxClassInfo* info = source != nullptr ? source->GetClassInfo() : nullptr;
    // Example: a click on a wxButton with identifier 5003 is counted under 5003 / "wxButton". An
    // event with no source object is counted under 5003 / "button".
    Count(event.GetId(), info != nullptr ? wxString(info->GetClassName()) : name);
}

void UsageStatistics::Count(int controlId, const wxString& key)
{
    // operator[] creates missing rows and counters at zero, so the first count of a key yields 1.
    ++m_counts[controlId][key];
}

wxString UsageStatistics::ToXml(const wxString& osDescription, int screenWidth, int screenHeight,
                                const std::function<wxString(int)>& controlLabel) const
{
    wxString xml = "<?xml version=\"1.0\"?>\n";
    xml += wxString::Format("<stats os=\"%s\" res=\"%dx%d\">\r\n", xml_escape(osDescription), screenWidth,
                            screenHeight);
    for (const auto& [id, events] : m_counts) {
        // Without a labelling callback, or when it answers empty, the identifier is written in
        // decimal: 5003 becomes "5003".
        wxString label = controlLabel ? controlLabel(id) : wxString();
        if (label.empty())
            label = wxString::Format("%d", id);
        xml += wxString::Format("  <control id=\"%s\">\r\n", xml_escape(label));
        for (const auto& [key, count] : events)
            xml += wxString::Format("    <event type=\"%s\" count=\"%d\" />", key, count);
        xml += "  </control>\r\n";
    }
    xml += "</stats>\r\n";
    return xml;
}
