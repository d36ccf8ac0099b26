// Fuzz entry: bytes are read as RTF, written again, and laid out into a picture.
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/graphics/image.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const richtext::Document doc = richtext::read_rtf_bytes(
        std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string out = richtext::write_rtf(doc);
    for (unsigned char c : out)
        if (c >= 0x80)
            __builtin_trap();
    // What the writer wrote reads back to the same text, and written again is what it was:
    // nothing it kept as it stood is taken for something else when read back.
    const richtext::Document again = richtext::read_rtf_bytes(out);
    if (again.plain_text() != doc.plain_text() || richtext::write_rtf(again) != out)
        __builtin_trap();
    double height = 0;
    richtext::render_to_picture(doc, 50, &height);
    if (height < 0 || height > richtext::kMaxRenderHeightMm)
        __builtin_trap();
    return 0;
}
