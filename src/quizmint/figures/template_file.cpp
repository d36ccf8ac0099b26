/*
 * Loads a picture template and checks the picture it produces. The template file is read through
 * the reader and compiled as one Lua chunk, and the chunk's reference is kept until
 * releasePictureTemplate frees it. The text the chunk prints is parsed under XML limits: a limit
 * breach throws, but any other parse failure is returned as a tree that is not ok. The two check
 * functions measure a finished SVG document's saved text against the default limits.
 */
#include "quizmint/figures/template_file.h"

#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/layout_items.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"
#include "svg/svg_document.h"

#include <memory>
#include <wx/stream.h>
#include <wx/xml/xml.h>

namespace qm {

int compilePictureTemplate(FileReader* reader, const wxXmlNode& node, const wxString& kind)
{
    const wxString file = node.GetAttribute("file", wxString());
    if (file.empty())
        throw LoadError("<%s> element has no file attribute", kind);
    // A null reader gives no stream, so it fails with the same not-opened error as a missing file.
    std::unique_ptr<wxInputStream> stream = reader != nullptr ? reader->Open(file) : nullptr;
    if (!stream)
        throw LoadError(notOpenedMessage(reader, file));
    wxString text;
    if (!readSourceText(*stream, text))
        throw LoadError("%s is too large to read", file);
    // The stream is closed before compiling, so it is not held open while Lua runs.
    stream.reset();
    return luaEngine.compileChunk(ImageData::compileTemplate(text), "<" + file + ">");
}

void releasePictureTemplate(int reference)
{
    // -2 means nothing was compiled, so there is no reference to release.
    if (reference != -2)
        luaEngine.unref(reference);
}

qmutil::XmlTree readPictureXml(const std::string& utf8Text, const qmutil::XmlLimits& limits)
{
    qmutil::XmlTree tree = qmutil::read_xml(utf8Text, limits);
    // Only a limit breach throws; malformed XML comes back as a tree that is not ok, and the
    // caller leaves the picture out.
    if (!tree.IsOk() && tree.ExceedsLimit())
        throw PictureError("The figure cannot be read: " + tree.GetError());
    return tree;
}

void checkPictureKept(const SVG::Document& picture)
{
    // An empty refusal means every bound of the default limits holds.
    const wxString refusal = qmutil::limit_refusal(picture.CountSavedText(), qmutil::XmlLimits());
    if (!refusal.empty())
        throw PictureError("The figure is too large to keep: " + refusal);
}

void checkGraphKept(const SVG::Document& picture)
{
    const qmutil::XmlLimits limits;
    const qmutil::XmlCounts counts = picture.CountSavedText();
    wxString why;
    // The checks run in this order, and only the first bound exceeded is named in the message.
    if (counts.longestToken > limits.maxTokenBytes)
        why = "the line through them would take more than " + qmutil::size_text(limits.maxTokenBytes);
    else if (counts.nodes > limits.maxNodes)
        why = wxString::Format("their drawing would have more than %zu parts", limits.maxNodes);
    else if (counts.textBytes > limits.maxTextBytes)
        why = "their drawing would take more than " + qmutil::size_text(limits.maxTextBytes);
    if (!why.empty())
        throw PictureError("The graph has too many points to keep: " + why + ". Draw it with fewer points.");
    // This still runs after the graph-specific checks pass, so any other bound the picture text
    // breaks is still refused.
    checkPictureKept(picture);
}

} // namespace qm
