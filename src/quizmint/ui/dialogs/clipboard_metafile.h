#pragma once
// A custom question's picture from the clipboard: an enhanced metafile on offer is taken
// byte for byte, a Windows metafile converted to one; anything else the rich-text editor
// can paste (rich text, a picture, plain text) is laid out at a width and kept as a
// metafile of vector records (text in its fonts, lines, embedded pictures), that width
// wide and as tall as its lines.
#include "quizmint/app/questions/metafile.h"

#include <memory>

class wxWindow;

namespace Quizmint {

// Null when the clipboard holds nothing that makes a picture. `parent` hosts the hidden
// editor used for the layout.
std::unique_ptr<Metafile> MetafileFromClipboard(wxWindow* parent, double widthMm);

} // namespace Quizmint
