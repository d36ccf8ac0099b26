// Fuzz entry: the bytes are offered on a clipboard of memory under every format the
// program reads, and as a PNG and a BMP whose headers claim sizes taken from the bytes;
// every reader must answer within its bounds.
#include "platform/clipboard/clipboard_formats.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void check_image(const std::vector<uint8_t>& bytes, const char* format)
{
    platform::MemoryClipboard clipboard;
    clipboard.Put(format, bytes);
    if (auto image = platform::read_clipboard_image(clipboard))
        if (int64_t(image->GetWidth()) * image->GetHeight() > platform::kMaxClipboardImagePixels)
            __builtin_trap();
}

std::vector<uint8_t> with_png_header(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    png.insert(png.end(), data, data + size);
    return png;
}

std::vector<uint8_t> with_bmp_header(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bmp = {'B', 'M'};
    bmp.insert(bmp.end(), data, data + size);
    return bmp;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    platform::MemoryClipboard clipboard;
    for (const auto* family : {&platform::metafile_formats(), &platform::rtf_formats(), &platform::text_formats()})
        for (const std::string& format : *family)
            clipboard.Put(format, bytes);
    if (auto metafile = platform::read_clipboard_metafile(clipboard))
        if (*metafile != bytes)
            __builtin_trap();
    platform::read_clipboard_rtf(clipboard);
    if (auto text = platform::read_clipboard_text(clipboard))
        if (text->empty())
            __builtin_trap();
    check_image(bytes, "image/png");
    check_image(with_png_header(data, size), "image/png");
    check_image(with_bmp_header(data, size), "image/bmp");
    return 0;
}
