#pragma once
// What a drawing recorded as SVG comes to: the document's text, and a 64-bit fingerprint
// (FNV-1a) of a text, so that a test can pin a whole recording, or a window's layout
// written out, in one number.
#include "svg/svg_context.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <wx/mstream.h>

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

// The SVG document a recording context holds, as saved.
inline std::string saved_recording(SVG::SVGContext& context)
{
    wxMemoryOutputStream out;
    context.GetDocument().Save(out);
    std::string text(out.GetLength(), '\0');
    if (!text.empty())
        out.CopyTo(text.data(), text.size());
    return text;
}

} // namespace qmtest
