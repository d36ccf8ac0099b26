#pragma once
// Turns a picture of the rich text into something the drawing layer can draw.
#include "platform/richtext/rich_text_model.h"

#include <memory>

namespace gfx {
class Image;
}

namespace richtext {

// Enhanced and Windows metafiles, PNG and JPEG; null for what cannot be read (the space the
// picture takes stays empty then).
std::unique_ptr<gfx::Image> decode_picture(const Picture& picture);

} // namespace richtext
