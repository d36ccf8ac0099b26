#include "platform/richtext/picture_decoder.h"

#include "platform/emf/emf_bitmap.h"
#include "platform/graphics/image.h"

namespace richtext {

std::unique_ptr<gfx::Image> decode_picture(const Picture& picture)
{
    switch (picture.kind) {
    case Picture::Kind::Emf: return gfx::Metafile::FromEmf(picture.data);
    case Picture::Kind::Wmf:
        // \picw and \pich give the size of a metafile picture in hundredths of a millimetre.
        return gfx::Metafile::FromWmf(picture.data, picture.picw / 100.0, picture.pich / 100.0);
    case Picture::Kind::Png: return gfx::Bitmap::FromPng(picture.data.data(), picture.data.size());
    case Picture::Kind::Jpeg: return gfx::decode_compressed_image(picture.data.data(), picture.data.size());
    default: return nullptr;
    }
}

} // namespace richtext
