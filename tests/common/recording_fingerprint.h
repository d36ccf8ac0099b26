#pragma once
// A 64-bit fingerprint (FNV-1a) of a text, so that a test can pin a whole recording, or a
// window's layout written out, in one number.
#include <cstdint>
#include <string_view>

namespace qmtest {

inline std::uint64_t fingerprint(std::string_view text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace qmtest
