// Fuzz entry: WMF bytes are read, converted to EMF and played onto a small image surface.
#include "platform/emf/wmf_reader.h"
#include "platform/emf/wmf_to_emf.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (auto header = gfx::parse_wmf_header(data, size)) {
        gfx::WmfRecordReader reader(data, size, header->records_offset);
        gfx::WmfRecord r;
        while (reader.next(r)) {
        }
    }
    // Sizes from the caller too, as RTF gives them.
    auto picture = gfx::Metafile::FromWmf(std::vector<uint8_t>(data, data + size), size % 7 ? 0 : 30,
                                          size % 7 ? 0 : 20);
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
