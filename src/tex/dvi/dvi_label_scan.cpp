#include "tex/dvi/dvi_label_scan.h"

#include <cstdint>
#include <set>

#include "tex/dvi/dvi_reader.h"
#include "tex/files/tex_exceptions.h"

namespace texwx {

namespace {

// The commands by their first byte, as the renderer reads them.
constexpr std::uint32_t set1 = 128, set_rule = 132, put1 = 133, put_rule = 137, nop = 138, bop = 139,
                        eop = 140, push = 141, pop = 142, right1 = 143, w0 = 147, x0 = 152, down1 = 157,
                        y0 = 161, z0 = 166, fnt_num_0 = 171,
                        fnt1 = 235, xxx1 = 239, fnt_def1 = 243, pre = 247, post = 248, post_post = 249;

// Parameter bytes of a command that only moves, selects or sets; -1 for any other.
int parameter_bytes(std::uint32_t op)
{
    if (op < set1) return 0;
    if (op < set_rule) return static_cast<int>(op - set1 + 1);
    if (op == set_rule || op == put_rule) return 8;
    if (op < put_rule) return static_cast<int>(op - put1 + 1);
    if (op >= right1 && op < fnt_num_0) {
        // right1..4, w0..4, x0..4, down1..4, y0..4, z0..4.
        if (op < w0) return static_cast<int>(op - right1 + 1);
        if (op < x0) return static_cast<int>(op - w0);
        if (op < down1) return static_cast<int>(op - x0);
        if (op < y0) return static_cast<int>(op - down1 + 1);
        if (op < z0) return static_cast<int>(op - y0);
        return static_cast<int>(op - z0);
    }
    if (op < fnt1) return 0;                                 // fnt_num
    if (op < xxx1) return static_cast<int>(op - fnt1 + 1);  // fnt1..fnt4
    return -1;
}

}  // namespace

bool dvi_may_have_labels(std::string_view dvi)
{
    try {
        DviReader in(dvi);
        std::set<std::uint32_t> fonts;
        long depth = 0;
        while (!in.at_end()) {
            const std::uint32_t op = in.u1();
            if (op >= xxx1 && op < fnt_def1) return true;
            if (op >= fnt_def1 && op < pre) {
                const std::uint32_t number = in.u(static_cast<int>(op - fnt_def1 + 1));
                in.skip(12);
                const std::uint32_t area = in.u1();
                const std::uint32_t name = in.u1();
                in.skip(static_cast<std::uint64_t>(area) + name);
                if (!fonts.insert(number).second) return true;  // a redefinition is refused
                continue;
            }
            switch (op) {
            case nop:
            case eop:
                continue;
            case bop:
                depth = 0;
                in.skip(44);
                continue;
            case push:
                ++depth;
                continue;
            case pop:
                if (depth == 0) return true;  // refused
                --depth;
                continue;
            case pre: {
                if (in.u1() != 2) return true;
                const std::uint32_t num = in.u4(), den = in.u4(), mag = in.u4();
                if (num == 0 || den == 0 || mag == 0) return true;
                in.skip(in.u1());
                continue;
            }
            case post:
            case post_post:
                return false;
            default:
                break;
            }
            const int n = parameter_bytes(op);
            if (n < 0) return true;  // an unknown command is refused
            in.skip(static_cast<std::uint64_t>(n));
        }
        return false;
    } catch (const DviError&) {
        return true;  // truncated: let the measuring pass report it
    }
}

}  // namespace texwx
