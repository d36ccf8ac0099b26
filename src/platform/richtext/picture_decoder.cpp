#include "platform/richtext/picture_decoder.h"

#include "platform/graphics/image.h"

namespace richtext {

std::unique_ptr<gfx::Image> decode_picture(const Picture& picture)
{
    switch (picture.kind) {
    case Picture::Kind::Emf:
        return gfx::Metafile::FromEmf(picture.data);
    case Picture::Kind::Png:
        return gfx::Bitmap::FromPng(picture.data.data(), picture.data.size());
    default:
        return nullptr;
    }
}

} // namespace richtext
