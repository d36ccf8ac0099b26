#pragma once
// Merging a database update archive into an installed database archive. The update's
// entries replace those of the same name, entries it marks with the zip comment "delete"
// are removed, new ones are added and all others kept; the update's entries come first.
// Entries are copied as they stand (compressed bytes, CRCs), never deciphered.
#include <functional>
#include <wx/string.h>

struct MergeResult {
    bool committed = false;
    wxString error; // why the installed archive was left as it was
};

// Builds the merged archive and puts it in the installed one's place (keeping what that
// file was: permissions, links) only when every entry was copied, every copied entry
// reads whole with its checksum, the update deletes none of database.xml, quizmint.lua
// and quizmint.fmt, and the result opens as a database; otherwise the installed archive
// is unchanged. progress is told each entry's name and a position
// out of 100.
MergeResult MergeDatabaseUpdate(const wxString& databasePath, const wxString& updatePath,
                                const std::function<void(const wxString& name, int position)>& progress = {});
