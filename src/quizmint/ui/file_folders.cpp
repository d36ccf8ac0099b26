/*
 * Chooses the folder a file selector opens in. For each kind, the folder last chosen in this run
 * is kept in a function-local static that lives until ForgetUsedFolders resets it, and StartFolder
 * falls back from that folder to the preference and then to the documents folder.
 */
#include "quizmint/ui/file_folders.h"

#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"

#include <wx/filename.h>

namespace Quizmint {

namespace {

struct UsedFolders {
    wxString test;
    wxString templates;
};

UsedFolders& used_folders()
{
    static UsedFolders folders;
    return folders;
}

wxString& used_folder(FileKind kind)
{
    return kind == FileKind::Test ? used_folders().test : used_folders().templates;
}

// Both paths are made absolute and cleared of "." and ".." before comparing, so a preference
// written as "prog/./" still matches the program folder "prog".
bool same_folder(const wxString& a, const wxString& b)
{
    wxFileName first = wxFileName::DirName(a);
    wxFileName second = wxFileName::DirName(b);
    first.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    second.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return first.SameAs(second);
}

} // namespace

wxString StartFolder(FileKind kind)
{
    const wxString& used = used_folder(kind);
    if (!used.empty() && wxFileName::DirExists(used))
        return used;
    if (const AppState* state = GetAppState()) {
        const wxString preferred = kind == FileKind::Test ? state->saveDir : state->templateDir;
        if (!preferred.empty() && wxFileName::DirExists(preferred) && !same_folder(preferred, state->GetProgramDir()))
            return preferred;
    }
    return wxString(platform::documents_dir().string());
}

void RememberFolder(FileKind kind, const wxString& chosenPath)
{
    if (chosenPath.empty())
        return;
    wxFileName name(chosenPath);
    name.MakeAbsolute();
    // Only the folder is kept. A relative path is first resolved against the current working
    // directory.
    used_folder(kind) = name.GetPath();
}

void ForgetUsedFolders()
{
    used_folders() = UsedFolders();
}

wxString WithDefaultExtension(const wxString& path, const wxString& extension)
{
    wxString ext = extension;
    // "*.tst" is reduced to "tst". "*.*" is reduced to "*", which still holds a star, so the path
    // is returned unchanged.
    if (ext.StartsWith("*"))
        ext.Remove(0, 1);
    if (ext.StartsWith("."))
        ext.Remove(0, 1);
    if (path.empty() || ext.empty() || ext.Contains("*"))
        return path;
    const wxFileName name(path);
    // A path that names only a folder (empty file name) is left alone, as is "exam.v2", whose
    // extension is "v2".
    if (name.GetFullName().empty() || name.HasExt())
        return path;
    return path + "." + ext;
}

} // namespace Quizmint
