#include "quizmint/app/database/tex_format_handoff.h"

#include <string>

#include "tex/runner/tex_runner.h"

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
    // The TeX runner typesets every following run on this format.
    texwx::load_format_bytes(std::string(bytes.begin(), bytes.end()));
    format_bytes() = std::move(bytes);
}

const std::vector<std::uint8_t>& HandedTexFormat()
{
    return format_bytes();
}

} // namespace Quizmint
