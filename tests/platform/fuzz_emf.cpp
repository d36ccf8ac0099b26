// Fuzz entry: EMF bytes are read and played onto a small image surface.
#include "platform/emf/emf_reader.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::EmfRecordReader reader(data, size);
    gfx::EmfRecord r;
    while (reader.next(r)) {
    }
    auto picture = gfx::Metafile::FromEmf(std::vector<uint8_t>(data, data + size));
    if (!picture)
        return 0;
    static gfx::ImageCanvas canvas(48, 48);
    gfx::Graphics& g = canvas.graphics();
    g.ResetTransform();
    g.DrawImage(*picture, 2, 2, 44, 44);
    // The surface must still draw after any input.
    if (g.FillRectangle(gfx::SolidBrush(gfx::Color(0, 0, 0)), 0, 0, 1, 1) != gfx::Status::Ok)
        __builtin_trap();
    return 0;
}
