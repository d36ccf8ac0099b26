#pragma once
// The template file of a picture item: read through the database, compiled once as Lua
// that prints the expanded text.
#include "util/xml_reader.h"

#include <string>
#include <wx/string.h>

class wxXmlNode;

namespace SVG {
class Document;
}

namespace qm {

class FileReader;

// Reads the "file" attribute's file and compiles it; returns the Lua reference (-2 when
// the template did not compile). Throws LoadError "<kind> element has no file attribute",
// "Could not find FILE" or the reader's refusal of a file too large.
int compilePictureTemplate(FileReader* reader, const wxXmlNode& node, const wxString& kind);

// Releases a reference made above (nothing for -2).
void releasePictureTemplate(int reference);

// Reads the text a template printed. Text that is no XML gives a tree that is not ok (the
// picture is left out); text past a bound of the reader (a runaway loop of the template)
// throws PictureError with the reader's reason, so that the question fails whole rather
// than print without its picture.
qmutil::XmlTree readPictureXml(const std::string& utf8Text, const qmutil::XmlLimits& limits = {});

// Throws PictureError when the picture's SVG text goes past a bound of the XML reader: a
// test that kept it could not be read again, so the question fails whole rather than
// print a picture it cannot keep.
void checkPictureKept(const SVG::Document& picture);
// The same for a graph's picture, whose size is that of its points: the message says so
// and asks for fewer.
void checkGraphKept(const SVG::Document& picture);

} // namespace qm
