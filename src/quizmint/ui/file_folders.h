#pragma once
// Where the file selectors for tests and templates open, and the extension a name typed
// without one receives. The program's working folder is its program folder, so a selector
// left to start "nowhere" would show an installed copy's system folder.
#include <wx/string.h>

namespace Quizmint {

enum class FileKind { Test, Template };

// The folder last used this run for the kind when it still exists; else the preference
// for the kind (the save folder, the template folder) when it is an existing folder other
// than the program folder; else the user's documents folder.
wxString StartFolder(FileKind kind);
// The folder of a path chosen in a selector becomes the kind's last used folder.
void RememberFolder(FileKind kind, const wxString& chosenPath);
// Forgets the folders used this run.
void ForgetUsedFolders();

// The path with "." and the extension appended when its file name has no extension;
// `extension` may be given as "tst", ".tst" or "*.tst".
wxString WithDefaultExtension(const wxString& path, const wxString& extension);

} // namespace Quizmint
