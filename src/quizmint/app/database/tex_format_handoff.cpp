#include "quizmint/app/database/tex_format_handoff.h"

namespace Quizmint {

namespace {
std::vector<std::uint8_t>& format_bytes()
{
    static std::vector<std::uint8_t> bytes;
    return bytes;
}
} // namespace

void HandOverTexFormat(std::vector<std::uint8_t> bytes)
{
    format_bytes() = std::move(bytes);
}

const std::vector<std::uint8_t>& HandedTexFormat()
{
    return format_bytes();
}

} // namespace Quizmint
