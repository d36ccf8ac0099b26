#include "tex/dvi/dvi_label_scan.h"

#include "tex/dvi/dvi_opcodes.h"

#include <cstdint>
#include <set>
#include <vector>

namespace texwx {

namespace {

// Parameter bytes of a command that only moves, selects or sets; -1 for any other.
int parameter_bytes(std::uint32_t op)
{
    if (op < dvi::set1)
        return 0;
    if (op < dvi::set_rule)
        return static_cast<int>(op - dvi::set1 + 1);
    if (op == dvi::set_rule || op == dvi::put_rule)
        return 8;
    if (op < dvi::put_rule)
        return static_cast<int>(op - dvi::put1 + 1);
    if (op >= dvi::right1 && op < dvi::fnt_num_0) {
        // right1..4, w0..4, x0..4, down1..4, y0..4, z0..4.
        if (op < dvi::w0)
            return static_cast<int>(op - dvi::right1 + 1);
        if (op < dvi::x0)
            return static_cast<int>(op - dvi::w0);
        if (op < dvi::down1)
            return static_cast<int>(op - dvi::x0);
        if (op < dvi::y0)
            return static_cast<int>(op - dvi::down1 + 1);
        if (op < dvi::z0)
            return static_cast<int>(op - dvi::y0);
        return static_cast<int>(op - dvi::z0);
    }
    if (op < dvi::fnt1)
        return 0; // fnt_num
    if (op < dvi::xxx1)
        return static_cast<int>(op - dvi::fnt1 + 1); // fnt1..fnt4
    return -1;
}

// A walk over the bytes themselves: it runs over every DVI the engine makes, so it
// stays a tight loop. there(count) says whether count more bytes follow. True at the
// first special (with after_glyphs: the first label reached where a character has moved
// the position since the page began, counting only the levels of push still open) and
// for anything the measuring pass would refuse.
bool scan_for_labels(std::string_view dvi, bool after_glyphs)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(dvi.data());
    const std::size_t size = dvi.size();
    std::size_t pos = 0;
    auto there = [&](std::uint64_t count) { return count <= size - pos; };
    auto number = [&](int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | bytes[pos++];
        return v;
    };
    std::set<std::uint32_t> fonts;
    long depth = 0;
    // Whether a character has moved the position, at each open level of push.
    bool moved = false;
    std::vector<bool> moved_outside;
    while (pos < size) {
        const std::uint32_t op = bytes[pos++];
        if (op < dvi::set1) {
            // A run of characters, the bulk of every page.
            while (pos < size && bytes[pos] < dvi::set1)
                ++pos;
            moved = true;
            continue;
        }
        if (op >= dvi::set1 && op < dvi::set_rule)
            moved = true;
        if (op >= dvi::xxx1 && op < dvi::fnt_def1) {
            if (!after_glyphs || moved)
                return true;
            const int n = static_cast<int>(op - dvi::xxx1 + 1);
            if (!there(static_cast<std::uint64_t>(n)))
                return true;
            const std::uint32_t length = number(n);
            if (!there(length))
                return true;
            // Drawing specials ("!...") are no labels.
            pos += length;
            continue;
        }
        if (op >= dvi::fnt_def1 && op < dvi::pre) {
            const int n = static_cast<int>(op - dvi::fnt_def1 + 1);
            if (!there(static_cast<std::uint64_t>(n) + 14))
                return true; // truncated
            const std::uint32_t font_number = number(n);
            pos += 12;
            const std::uint32_t area = bytes[pos++];
            const std::uint32_t name = bytes[pos++];
            if (!there(area + name))
                return true;
            pos += area + name;
            if (!fonts.insert(font_number).second)
                return true; // a redefinition is refused
            continue;
        }
        switch (op) {
        case dvi::nop:
        case dvi::eop: continue;
        case dvi::bop:
            depth = 0;
            moved = false;
            moved_outside.clear();
            if (!there(44))
                return true;
            pos += 44;
            continue;
        case dvi::push:
            ++depth;
            if (after_glyphs)
                moved_outside.push_back(moved);
            continue;
        case dvi::pop:
            if (depth == 0)
                return true; // refused
            --depth;
            if (after_glyphs) {
                moved = moved_outside.back();
                moved_outside.pop_back();
            }
            continue;
        case dvi::pre: {
            if (!there(14))
                return true;
            if (bytes[pos++] != 2)
                return true;
            const std::uint32_t num = number(4), den = number(4), mag = number(4);
            if (num == 0 || den == 0 || mag == 0)
                return true;
            const std::uint32_t comment = bytes[pos++];
            if (!there(comment))
                return true;
            pos += comment;
            continue;
        }
        case dvi::post:
        case dvi::post_post: return false;
        default: break;
        }
        const int n = parameter_bytes(op);
        if (n < 0)
            return true; // an unknown command is refused
        if (!there(static_cast<std::uint64_t>(n)))
            return true;
        pos += static_cast<std::size_t>(n);
    }
    return false;
}

} // namespace

bool dvi_may_have_labels(std::string_view dvi)
{
    return scan_for_labels(dvi, false);
}

bool dvi_labels_follow_glyphs(std::string_view dvi)
{
    return scan_for_labels(dvi, true);
}

} // namespace texwx
