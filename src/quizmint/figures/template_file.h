#pragma once
// The template file of a picture item: read through the database, compiled once as Lua
// that prints the expanded text.
#include <wx/string.h>

class wxXmlNode;

namespace qm {

class FileReader;

// Reads the "file" attribute's file and compiles it; returns the Lua reference (-2 when
// the template did not compile). Throws LoadError "<kind> element has no file attribute",
// "Could not find FILE" or the reader's refusal of a file too large.
int compilePictureTemplate(FileReader* reader, const wxXmlNode& node, const wxString& kind);

// Releases a reference made above (nothing for -2).
void releasePictureTemplate(int reference);

} // namespace qm
