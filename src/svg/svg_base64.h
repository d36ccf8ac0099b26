#pragma once
// Decoding the base64 payload of an image reference (a data URI).
#include <string_view>
#include <vector>

namespace SVG {

// Standard base64 (A-Z a-z 0-9 + /). Every other character, "=" signs, white space and
// bytes of 128 or more included, is skipped, so line breaks and padding anywhere are
// harmless. A single left-over character adds nothing.
std::vector<unsigned char> base64_decode_buffer(std::string_view text);

} // namespace SVG
