/*
 * Converts doubles to and from C-notation text whatever the process locale: strtod_l with a shared
 * "C" locale reads them, and std::to_chars writes the shortest round-trip form.
 */
#include "mathcore/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {
locale_t c_locale()
{
    // Created once on first call and kept for the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}
} // namespace

std::size_t read_c_double(std::string_view text, double& value)
{
    // Copied because strtod_l needs a NUL-terminated string.
    std::string copy(text);
    char* end = nullptr;
    value = strtod_l(copy.c_str(), &end, c_locale());
    return static_cast<std::size_t>(end - copy.c_str());
}

std::string format_c_double(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
