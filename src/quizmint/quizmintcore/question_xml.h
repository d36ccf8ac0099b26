#pragma once
// The question engine's use of the program's bounded XML reader (included item files,
// definitions in tools and tests, saved layouts), and helpers on the toolkit's nodes.
#include "util/xml_reader.h"

#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

namespace qm {

// Bounds for one question file: far beyond any real question, small enough that a
// hostile database cannot exhaust memory through one.
qmutil::XmlLimits questionXmlLimits();

// The tree of a whole stream or text; not ok when it is too large or does not parse.
qmutil::XmlTree parseQuestionXml(wxInputStream& stream);
qmutil::XmlTree parseQuestionXml(const wxString& text);
// All text and CDATA content directly below node, concatenated.
wxString nodeText(const wxXmlNode& node);

} // namespace qm
