// Big-endian reading of DVI bytes that never goes past the end of the buffer: a command
// that needs more bytes than remain ends the pass with a DviError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace texwx {

class DviReader {
public:
    // The bytes are not copied: they must outlive the reader.
    explicit DviReader(std::string_view bytes) : bytes_(bytes) {}
    explicit DviReader(std::string&&) = delete;

    bool at_end() const { return pos_ >= bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

    // Unsigned and signed (sign-extended) integers of 1 to 4 bytes.
    std::uint32_t u(int n);
    std::int32_t s(int n);
    std::uint32_t u1() { return u(1); }
    std::uint32_t u2() { return u(2); }
    std::uint32_t u3() { return u(3); }
    std::uint32_t u4() { return u(4); }
    std::int32_t s1() { return s(1); }
    std::int32_t s2() { return s(2); }
    std::int32_t s3() { return s(3); }
    std::int32_t s4() { return s(4); }
    // A TFM-style fixed-point number: u4 / 2^20.
    double fix_word() { return u4() / 1048576.0; }

    // count bytes as a string; a count beyond the remaining bytes is a truncated command
    // (checked before anything is allocated).
    std::string bytes(std::uint64_t count);
    void skip(std::uint64_t count);

private:
    void need(std::uint64_t count) const;

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

} // namespace texwx
