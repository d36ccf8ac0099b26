// Reading and writing "prefs.dat" for the application state.
#include "quizmint/app/app_state.h"
#include "quizmint/app/prefs_file.h"

#include "platform/user_paths.h"
#include "util/c_locale_number.h"
#include "util/replace_file.h"
#include "util/log_level_scope.h"
#include "util/text_helpers.h"
#include "util/xml_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace {

// The same name is read from the program folder, for the shipped defaults, and from the user's
// data folder.
const char* kPrefsFileName = "prefs.dat";

bool parse_bool(const wxString& text)
{
    return text == "true"; // exactly; anything else is off
}

// Four numbers "x,y,width,height"; a part that is no number counts 0. False unless
// there are exactly four parts.
bool parse_rect(const wxString& text, wxRect& rect)
{
    // wxTOKEN_RET_EMPTY_ALL keeps empty parts, so "1,,3,4" has four parts, its empty one counting
    // 0. "1,2,3" and "1,2,3,4,5" fail and leave the rect unchanged.
    wxArrayString parts = wxStringTokenize(text, ",", wxTOKEN_RET_EMPTY_ALL);
    if (parts.size() != 4)
        return false;
    int values[4];
    for (size_t i = 0; i < 4; ++i) {
        long v = 0;
        // A value outside int counts 0 like a non-number: "10,x,5000000000,20" gives (10, 0, 0,
        // 20).
        if (!qmutil::parse_long(parts[i], v) || v < INT_MIN || v > INT_MAX)
            v = 0;
        values[i] = static_cast<int>(v);
    }
    rect = wxRect(values[0], values[1], values[2], values[3]);
    return true;
}

std::string narrow(const wxString& s)
{
    return text_to_std_string(s);
}

std::string bool_text(bool value)
{
    return value ? "true" : "false";
}

std::string rect_text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

} // namespace

wxString AppState::GetUserDataDir() const
{
    return wxString(platform::user_data_dir().string());
}

wxString AppState::GetUserPrefsPath() const
{
    return GetUserDataDir() + "/" + kPrefsFileName;
}

bool AppState::LoadPrefs()
{
    // Defaults first, then the program folder's file, then the user's. Each file overrides only
    // the elements it holds, so with no user file the shipped values stand.
    databaseDir = m_programDir;
    templateDir = wxString(platform::documents_dir().string());
    saveDir = templateDir;
    showCodes = true;
    showMarks = true;
    wizard = true;
    tooltips = true;
    autospace = false;
    zoom = 1.3;
    maximized = false;
    online = OnlineSettings();

    ReadPrefsFile(m_programDir + "/" + kPrefsFileName);
    // The online settings as the program folder gives them, kept to be passed with the current
    // ones to OnlineSettingsElement when writing.
    m_inheritedOnline = online;

    const std::filesystem::path userDir = platform::user_data_dir();
    std::error_code ec;
    // The folder is created, and restricted to its owner with 0700, only when missing; the mode of
    // an existing folder is left alone.
    if (!std::filesystem::is_directory(userDir, ec)) {
        std::filesystem::create_directories(userDir, ec);
        if (!ec)
            ::chmod(userDir.c_str(), 0700);
    }
    // Checked again after the attempt to create it. An unusable folder is only reported: loading
    // goes on, and the user file is still read if it exists.
    if (!std::filesystem::is_directory(userDir, ec) || ::access(userDir.c_str(), R_OK | W_OK | X_OK) != 0) {
        Report(wxString::Format("Can't use the folder '%s' for your settings and custom questions.\n"
                                "Changed preferences will not be kept.",
                                wxString(userDir.string())));
    }
    ReadPrefsFile(GetUserPrefsPath());
    return true;
}

qmutil::XmlTree ReadPrefsTree(const wxString& path)
{
    // A missing file, one that cannot be opened or one read_xml rejects gives a tree that is not
    // OK, which ReadPrefsFile ignores.
    if (!wxFileExists(path))
        return {};
    LogLevelScope quiet(wxLOG_FatalError);
    wxFileInputStream in(path);
    if (!in.IsOk())
        return {};
    return qmutil::read_xml(in, qmutil::XmlLimits::SmallFile());
}

void AppState::ReadPrefsFile(const wxString& path)
{
    qmutil::XmlTree doc = ReadPrefsTree(path);
    if (!doc.IsOk())
        return;
    // Only element children of the root count, and unknown names are skipped. If an element
    // repeats, the last wins for single values, while each "recent" element adds its files.
    for (wxXmlNode* node = doc.GetRoot()->GetChildren(); node != nullptr; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = node->GetName();
        const wxString text = node->GetNodeContent();
        if (name == "databasedir")
            databaseDir = text;
        else if (name == "templatedir")
            templateDir = text;
        else if (name == "savedir")
            saveDir = text;
        else if (name == "showcodes")
            showCodes = parse_bool(text);
        else if (name == "showmarks")
            showMarks = parse_bool(text);
        else if (name == "autospace")
            autospace = parse_bool(text);
        else if (name == "wizard")
            wizard = parse_bool(text);
        else if (name == "tooltips")
            tooltips = parse_bool(text);
        else if (name == "maximized")
            maximized = parse_bool(text);
        else if (name == "zoom") {
            // A zoom that is no number or lies outside what the display can show keeps the
            // previous value; a zoom of 0 would draw nothing.
            double value = 0;
            // "0" clamps to kMinZoom, while "abc" and "nan" leave zoom unchanged.
            if (qmutil::parse_double(text, value) && std::isfinite(value))
                zoom = std::clamp(value, kMinZoom, kMaxZoom);
        } else if (name == "windowSize") {
            // parse_rect fails before assigning, so a malformed rect keeps the earlier value.
            parse_rect(text, windowRect);
        } else if (name == "messageWindowSize") {
            parse_rect(text, messageWindowRect);
        } else if (name == kOnlinePrefsElement) {
            ReadOnlineSettings(*node, online);
        } else if (name == "recent") {
            // The file lists the most recent first; adding puts a file on top, so add
            // them last to first to keep that order.
            std::vector<wxString> files;
            // Only element children count; their text is the path, and empty ones are skipped
            // below.
            for (wxXmlNode* f = node->GetChildren(); f != nullptr; f = f->GetNext())
                if (f->GetType() == wxXML_ELEMENT_NODE)
                    files.push_back(f->GetNodeContent());
            for (auto it = files.rbegin(); it != files.rend(); ++it)
                if (!it->empty())
                    fileHistory.AddFileToHistory(*it);
        }
    }
}

bool AppState::WritePrefsFile(const wxString& path)
{
    // Lines end in CR LF.
    const char* eol = "\r\n";
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    out += eol;
    out += "<config>";
    out += eol;
    // The three folders are escaped before narrowing, so characters such as & and < survive the
    // round trip.
    out += "<databasedir>" + narrow(xml_escape_attribute(databaseDir)) + "</databasedir>" + eol;
    out += "<templatedir>" + narrow(xml_escape_attribute(templateDir)) + "</templatedir>" + eol;
    out += "<savedir>" + narrow(xml_escape_attribute(saveDir)) + "</savedir>" + eol;
    out += "<showmarks>" + bool_text(showMarks) + "</showmarks>" + eol;
    out += "<showcodes>" + bool_text(showCodes) + "</showcodes>" + eol;
    out += "<autospace>" + bool_text(autospace) + "</autospace>" + eol;
    out += "<wizard>" + bool_text(wizard) + "</wizard>" + eol;
    out += "<tooltips>" + bool_text(tooltips) + "</tooltips>" + eol;
    // Six decimals: 1.3 is written as "1.300000".
    out += "<zoom>" + qmutil::format_fixed(zoom, 6) + "</zoom>" + eol;
    out += "<windowSize>" + rect_text(windowRect) + "</windowSize>" + eol;
    out += "<maximized>" + bool_text(maximized) + "</maximized>" + eol;
    out += "<messageWindowSize>" + rect_text(messageWindowRect) + "</messageWindowSize>" + eol;
    out += "<recent>";
    out += eol;
    // Written in index order; ReadPrefsFile adds them back last to first, which restores this
    // order.
    for (size_t i = 0; i < fileHistory.GetCount(); ++i)
        out += "  <file>" + narrow(xml_escape_attribute(fileHistory.GetHistoryFile(i))) + "</file>" + eol;
    out += "</recent>";
    out += eol;
    out += OnlineSettingsElement(online, m_inheritedOnline, eol);
    out += "</config>";
    out += eol;

    // Write beside the target and rename, so a failed write never leaves half a file.
    wxString why;
    // On failure the reason goes to stderr and false is returned; the settings in memory stay as
    // they were.
    if (!replace_file_contents(path, out.data(), out.size(), why)) {
        std::fprintf(stderr, "quizmint: cannot write %s: %s\n", narrow(path).c_str(), narrow(why).c_str());
        return false;
    }
    return true;
}

bool AppState::SavePrefs()
{
    // Only the user's file is written; the program folder's file is only read.
    return WritePrefsFile(GetUserPrefsPath());
}
