/*
 * Reads and writes the "online" preferences element through one table that pairs each child
 * element name with an OnlineSettings member pointer, so reading, writing and loading all walk the
 * same list of settings. LoadOnlineSettings takes the running application's settings when there
 * are any. Otherwise it starts from the defaults and applies the program folder's prefs.dat and
 * then the user's, so the user's values win.
 */
#include "quizmint/app/online/online_settings.h"

#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/prefs_file.h"
#include "util/log_level_scope.h"
#include "util/text_helpers.h"
#include "util/xml_reader.h"

#include <wx/filefn.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace {

// A pointer-to-member lets one loop read or write any string setting without naming it.
struct Field {
    const char* name;
    wxString OnlineSettings::*value;
};

// A new setting needs only a row here; the row order is the order in which OnlineSettingsElement
// writes the lines.
const Field kFields[] = {
    {"ServerUrl", &OnlineSettings::serverUrl},
    {"ReportServerUrl", &OnlineSettings::reportServerUrl},
    {"UpdatesPublicKey", &OnlineSettings::updatesPublicKey},
    {"CaFile", &OnlineSettings::caFile},
};

void read_prefs_file(const wxString& path, OnlineSettings& settings)
{
    const qmutil::XmlTree doc = ReadPrefsTree(path);
    // A missing or unreadable file leaves the settings as they were.
    if (!doc.IsOk())
        return;
    // Each "online" element under the root is applied in turn, so a later one overrides values set
    // by an earlier one.
    for (const wxXmlNode* node = doc.GetRoot()->GetChildren(); node != nullptr; node = node->GetNext())
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == kOnlinePrefsElement)
            ReadOnlineSettings(*node, settings);
}

} // namespace

void ReadOnlineSettings(const wxXmlNode& online, OnlineSettings& settings)
{
    for (const wxXmlNode* child = online.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // Children whose names match no row are ignored; a repeated child overwrites the earlier
        // value, and an empty element sets an empty string.
        for (const Field& field : kFields)
            if (child->GetName() == field.name)
                settings.*field.value = child->GetNodeContent();
    }
}

std::string OnlineSettingsElement(const OnlineSettings& settings, const OnlineSettings& inherited, const char* eol)
{
    std::string lines;
    for (const Field& field : kFields) {
        const wxString& value = settings.*field.value;
        // A value equal to the inherited one is left out, so the defaults from the program folder
        // can still change it later.
        if (value == inherited.*field.value)
            continue;
        lines += std::string("  <") + field.name + ">" + text_to_std_string(xml_escape_attribute(value)) + "</" +
                 field.name + ">" + eol;
    }
    if (lines.empty())
        return lines;
    return std::string("<") + kOnlinePrefsElement + ">" + eol + lines + "</" + kOnlinePrefsElement + ">" + eol;
}

OnlineSettings LoadOnlineSettings()
{
    if (const AppState* state = GetAppState())
        return state->online;
    OnlineSettings settings;
    // The program folder is read first so that the user's file, read next, overrides it.
    read_prefs_file(wxString::FromUTF8((platform::program_dir() / "prefs.dat").string()), settings);
    read_prefs_file(wxString::FromUTF8((platform::user_data_dir() / "prefs.dat").string()), settings);
    return settings;
}
