#pragma once
// Replacing a file's contents without ever leaving it half written.
#include <cstddef>
#include <wx/string.h>

// Writes the bytes to a new file beside `path`, flushes it to the disk and renames it
// over `path`. The earlier file is untouched unless the rename succeeds. On failure
// `why` holds the system's reason and false is returned.
bool replace_file_contents(const wxString& path, const void* data, std::size_t size, wxString& why);
