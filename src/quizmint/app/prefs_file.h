#pragma once
// Reading one prefs.dat, shared by the preferences and the online settings kept in it.
#include "util/xml_reader.h"

#include <wx/string.h>

// The file's XML; a tree that is not IsOk() when the file is missing, unreadable or
// malformed, so that such a file changes nothing.
qmutil::XmlTree ReadPrefsTree(const wxString& path);
