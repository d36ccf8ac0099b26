/*
 * Decodes base64 in two passes: the first counts the digits to size the output, and the second
 * packs six bits per digit and emits a byte whenever eight are pending.
 */
#include "svg/svg_base64.h"

#include "util/plain_text.h"

namespace SVG {

std::vector<unsigned char> base64_decode_buffer(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if (base64_digit(static_cast<unsigned char>(c)) >= 0)
            ++count;
    // Four digits make three bytes; a tail of three digits adds two and a tail of two adds one. So
    // 6 digits give 3 + 1 = 4 bytes.
    std::size_t size = count / 4 * 3;
    if (count % 4 == 3)
        size += 2;
    else if (count % 4 == 2)
        size += 1;

    std::vector<unsigned char> out;
    out.reserve(size);
    unsigned accumulator = 0;
    int pending_bits = 0;
    for (const char c : text) {
        const int value = base64_digit(static_cast<unsigned char>(c));
        if (value < 0)
            continue;
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        pending_bits += 6;
        if (pending_bits >= 8) {
            pending_bits -= 8;
            out.push_back(static_cast<unsigned char>((accumulator >> pending_bits) & 0xffu));
        }
    }
    out.resize(size);
    return out;
}

} // namespace SVG
