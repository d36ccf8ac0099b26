/*
 * Bounds-checked big-endian reads: each read first passes its byte count to need, so a short
 * buffer throws DviError before pos_ moves or a string is allocated.
 */
#include "tex/dvi/dvi_reader.h"

#include "tex/files/tex_exceptions.h"

namespace texwx {

void DviReader::need(std::uint64_t count) const
{
    if (count > remaining())
        throw DviError("truncated DVI command");
}

std::uint32_t DviReader::u(int n)
{
    need(static_cast<std::uint64_t>(n));
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes_[pos_++]);
    return value;
}

std::int32_t DviReader::s(int n)
{
    std::uint32_t value = u(n);
    // Sign extension: for n = 2 and bytes FF FE, u gives 0xFFFE and bit 15 is set, so the upper
    // bits are filled, giving -2. n = 4 is skipped because a shift by 32 would be undefined.
    if (n < 4 && (value & (1u << (8 * n - 1))) != 0)
        value |= ~((1u << (8 * n)) - 1u);
    return static_cast<std::int32_t>(value);
}

std::string DviReader::bytes(std::uint64_t count)
{
    need(count);
    std::string text(bytes_.substr(pos_, static_cast<std::size_t>(count)));
    pos_ += static_cast<std::size_t>(count);
    return text;
}

void DviReader::skip(std::uint64_t count)
{
    need(count);
    pos_ += static_cast<std::size_t>(count);
}

} // namespace texwx
