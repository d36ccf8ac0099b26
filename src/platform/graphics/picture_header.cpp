#include "platform/graphics/picture_header.h"

#include "platform/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

// Frame headers (SOF0 to SOF15) are the markers C0 to CF but for C4 (Huffman tables),
// C8 (reserved) and CC (arithmetic coding conditions).
bool is_frame_marker(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments up to the first scan: the frame header gives the size, and
// the first scan header tells whether the picture is one scan of all its components.
// The scan data after it is never reached.
void read_jpeg_size(const uint8_t* p, size_t size, PictureHeader& header)
{
    size_t at = 2;
    uint8_t frame = 0, components = 0;
    while (at + 4 <= size) {
        if (p[at] != 0xFF)
            return;
        const uint8_t marker = p[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9) // end of image
            return;
        if (marker == 0xDA) { // start of scan: its count of components follows the length
            // Only a sequential picture read in one scan can be decoded at a fraction of
            // its size without the decoder holding all of it.
            header.scalable = (frame == 0xC0 || frame == 0xC1) && at + 4 < size && p[at + 4] == components;
            return;
        }
        const size_t length = read_be16(p + at + 2);
        if (length < 2)
            return;
        if (is_frame_marker(marker) && frame == 0) {
            if (length < 8 || at + 10 > size)
                return;
            header.height = read_be16(p + at + 5);
            header.width = read_be16(p + at + 7);
            frame = marker;
            components = p[at + 9];
        }
        at += 2 + length;
    }
}

// Skips a run of data sub-blocks (a length byte, then that many bytes, up to a 0 length);
// false when the bytes end first.
bool skip_sub_blocks(const uint8_t* p, size_t size, size_t& at)
{
    while (at < size) {
        const size_t n = p[at];
        at += 1 + n;
        if (n == 0)
            return true;
    }
    return false;
}

// The logical screen, then every image descriptor: a decoder makes room for the larger.
void read_gif_size(const uint8_t* p, size_t size, PictureHeader& header)
{
    if (size < 13)
        return;
    uint32_t width = read_le16(p + 6), height = read_le16(p + 8);
    size_t at = 13;
    if (p[10] & 0x80)
        at += size_t(3) << ((p[10] & 7) + 1); // global colour table
    while (at < size) {
        const uint8_t block = p[at];
        if (block == 0x3B) // trailer
            break;
        if (block == 0x21) { // extension: its label, then sub-blocks
            at += 2;
            if (!skip_sub_blocks(p, size, at))
                break;
        } else if (block == 0x2C) { // image: position, size, flags, then LZW data
            if (at + 10 > size)
                break;
            width = std::max<uint32_t>(width, uint32_t(read_le16(p + at + 1)) + read_le16(p + at + 5));
            height = std::max<uint32_t>(height, uint32_t(read_le16(p + at + 3)) + read_le16(p + at + 7));
            const uint8_t flags = p[at + 9];
            at += 10;
            if (flags & 0x80)
                at += size_t(3) << ((flags & 7) + 1); // local colour table
            at += 1;                                  // LZW code size
            if (!skip_sub_blocks(p, size, at))
                break;
        } else {
            break;
        }
    }
    header.width = width;
    header.height = height;
}

} // namespace

bool png_header_size(const void* data, size_t size, uint32_t& width, uint32_t& height)
{
    // Signature, then the IHDR chunk: length, "IHDR", width and height (big-endian).
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || size < 24 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
        return false;
    width = read_be32(p + 16);
    height = read_be32(p + 20);
    return true;
}

bool PictureHeader::decodable() const
{
    const int64_t limit = format == PictureFormat::Jpeg && scalable ? kMaxDecodedPicturePixels * kJpegScaleDownFactor
                                                                    : kMaxDecodedPicturePixels;
    return format != PictureFormat::None && width > 0 && height > 0 && int64_t(width) * int64_t(height) <= limit;
}

PictureHeader read_picture_header(const void* data, size_t size)
{
    PictureHeader header;
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || size < 4)
        return header;
    if (png_header_size(data, size, header.width, header.height)) {
        header.format = PictureFormat::Png;
    } else if (p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        header.format = PictureFormat::Jpeg;
        read_jpeg_size(p, size, header);
    } else if (std::memcmp(p, "GIF8", 4) == 0) {
        header.format = PictureFormat::Gif;
        read_gif_size(p, size, header);
    }
    return header;
}

} // namespace gfx
