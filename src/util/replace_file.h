#pragma once
// Replacing a file's contents without ever leaving it half written, and without
// changing what kind of file it was.
#include <cstddef>
#include <wx/string.h>

// Writes the bytes to a new file beside the file `path` names, flushes it to the disk
// and renames it over that file. The earlier file is untouched unless the rename
// succeeds. What the old file was is kept:
// - its permission bits, and its owner and group as far as the system allows;
// - a symbolic link stays a link: the file it leads to (through any number of links)
//   is the one replaced, beside itself;
// - a file that may not be written (no write permission for this user, or no write
//   bit at all, which binds even the administrator here) is not replaced.
// A new file gets the permissions an ordinary new file would get. On failure `why`
// holds the reason, as a phrase ("the file is read-only", "Permission denied"), and
// false is returned.
bool replace_file_contents(const wxString& path, const void* data, std::size_t size, wxString& why);
