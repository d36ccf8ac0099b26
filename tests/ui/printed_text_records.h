#pragma once
// What print draws of a rich-text document, read back from the text records of its
// enhanced metafile: the tests compare the editor's screen with it.
#include "platform/emf/emf_reader.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/utf8_append.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rtftest {

// UTF-8 of the characters.
inline std::string utf8(const std::u32string& characters)
{
    std::string out;
    for (const char32_t c : characters)
        gfx::append_utf8(out, c);
    return out;
}

// What print draws of a document laid out `width_mm` wide: each text it draws (its
// characters as drawn, left to right), where it starts and where its ink ends (x in
// hundredths of a millimetre from the picture's left: its blanks left out), and on which
// baseline.
struct PrintedText {
    std::string text;
    int32_t left;
    int32_t ink_right;
    int32_t baseline;
};

inline std::vector<PrintedText> printed_texts(const richtext::Document& document, double width_mm)
{
    double height = 0;
    const std::vector<uint8_t> emf = richtext::render_to_emf(document, width_mm, &height);
    std::vector<PrintedText> texts;
    gfx::EmfRecordReader reader(emf.data(), emf.size());
    gfx::EmfRecord r;
    while (reader.next(r)) {
        if (r.type != gfx::emr::EXTTEXTOUTW)
            continue;
        // (after the bounds, the graphics mode and the scales: the reference point, the count
        // of UTF-16 units and where they start, the options, a box, where each unit's advance
        // starts; offsets from the record's start)
        const uint32_t count = r.u32(36), offset = r.u32(40), advances = r.u32(64);
        const auto unit = [&](uint32_t i) -> uint32_t {
            return offset >= 8 && r.has(offset - 8 + 2 * i, 2) ? r.u16(offset - 8 + 2 * i) : 0;
        };
        const auto advance = [&](uint32_t i) -> int32_t {
            return advances >= 8 && r.has(advances - 8 + 4 * i, 4) ? r.i32(advances - 8 + 4 * i) : 0;
        };
        std::u32string drawn;
        std::vector<int32_t> widths; // of each character
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t c = unit(i);
            int32_t width = advance(i);
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
                width += advance(++i);
            }
            drawn.push_back(char32_t(c));
            widths.push_back(width);
        }
        PrintedText text{utf8(drawn), r.i32(28), r.i32(28), r.i32(32)};
        int32_t x = r.i32(28);
        for (size_t i = 0; i < drawn.size(); ++i) {
            x += widths[i];
            if (drawn[i] != U' ')
                text.ink_right = x;
        }
        texts.push_back(text);
    }
    return texts;
}

} // namespace rtftest
