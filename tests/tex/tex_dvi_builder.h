// Small DVI files written command by command, for the renderer's tests, its fuzz target
// and the seed corpus.
#pragma once

#include <cstdint>
#include <string>

namespace dvitest {

class DviBuilder {
public:
    // Keeps only the low 8 bits, so byte(0x1F4) appends 0xF4.
    DviBuilder& byte(std::uint32_t b)
    {
        bytes_.push_back(static_cast<char>(b & 0xFF));
        return *this;
    }
    // Writes the low n bytes of value, most significant first: be(0x01020304, 3) appends 02 03 04.
    DviBuilder& be(std::uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            byte(value >> (8 * i));
        return *this;
    }
    DviBuilder& text(const std::string& s)
    {
        bytes_ += s;
        return *this;
    }

    // pre with the engine's units and the given magnification.
    DviBuilder& pre(std::uint32_t mag = 1000, std::uint32_t num = 25400000, std::uint32_t den = 473628672)
    {
        // Standard DVI preamble: id byte 2, num, den and mag as 4-byte values, then a comment
        // length of 0 for an empty comment. The default num/den make one DVI unit one scaled
        // point.
        byte(247).byte(2).be(num, 4).be(den, 4).be(mag, 4).byte(0);
        return *this;
    }
    DviBuilder& bop()
    {
        byte(139);
        for (int i = 0; i < 10; ++i)
            be(0, 4);
        return be(0xFFFFFFFFu, 4);
    }
    DviBuilder& eop() { return byte(140); }
    // Only the post opcode is written, with none of the postamble's parameters.
    DviBuilder& post() { return byte(248); }
    DviBuilder& push() { return byte(141); }
    DviBuilder& pop() { return byte(142); }
    // Negative distances go out as two's complement through the unsigned cast, so right(-1) writes
    // FF FF FF FF.
    DviBuilder& right(std::int32_t d) { return byte(146).be(static_cast<std::uint32_t>(d), 4); }
    DviBuilder& down(std::int32_t d) { return byte(160).be(static_cast<std::uint32_t>(d), 4); }
    DviBuilder& special(const std::string& s)
    {
        // Lengths below 256 use xxx1 with a one-byte length; longer text uses xxx4 with a
        // four-byte length.
        if (s.size() < 256)
            return byte(239).byte(static_cast<std::uint32_t>(s.size())).text(s);
        return byte(242).be(static_cast<std::uint32_t>(s.size()), 4).text(s);
    }
    DviBuilder& set_rule(std::int32_t height, std::int32_t width)
    {
        return byte(132).be(static_cast<std::uint32_t>(height), 4).be(static_cast<std::uint32_t>(width), 4);
    }
    DviBuilder& put_rule(std::int32_t height, std::int32_t width)
    {
        return byte(137).be(static_cast<std::uint32_t>(height), 4).be(static_cast<std::uint32_t>(width), 4);
    }
    // fnt_def1 at a size in points.
    DviBuilder& fnt_def(std::uint32_t number, const std::string& name, double points = 10)
    {
        // fnt_def1 with checksum 0, scaled size points × 65536 (12 points gives 786432), and
        // design size 655360; an area length of 0 and the name length follow.
        byte(243).byte(number).be(0, 4).be(static_cast<std::uint32_t>(points * 65536), 4).be(655360, 4);
        return byte(0).byte(static_cast<std::uint32_t>(name.size())).text(name);
    }
    // 171 is fnt_num_0, so number n becomes the single opcode 171 + n.
    DviBuilder& fnt_num(std::uint32_t number) { return byte(171 + number); }
    // Codes below 128 are their own setchar opcode; larger ones use set1 (128) followed by the
    // code's low byte.
    DviBuilder& set_char(std::uint32_t c) { return c < 128 ? byte(c) : byte(128).byte(c); }
    // put2 draws the code without moving h; the code is written as two bytes.
    DviBuilder& put2(std::uint32_t c) { return byte(134).be(c, 2); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// One point in DVI units of the engine (scaled points).
constexpr std::int32_t kPoint = 65536;

} // namespace dvitest
