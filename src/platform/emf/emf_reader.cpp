/*
 * Reads the fixed part of an EMF header and steps through records without reading past the buffer.
 * parse_emf_header checks the size, the record type, the declared record size and the signature
 * before it takes the rectangles, totals and reference-device sizes at their fixed offsets. next
 * hands out each record as a view into the caller's buffer, so the buffer must outlive every
 * EmfRecord it fills.
 */
#include "platform/emf/emf_reader.h"

#include "platform/byte_reader.h"

#include <cstring>

namespace gfx {

namespace {

// Nothing we read is larger than this; refuse absurd inputs up front.
constexpr size_t kMaxEmfBytes = size_t(256) * 1024 * 1024;

} // namespace

uint32_t EmfRecord::u32(size_t at) const
{
    // has() compares bytes with param_size - at rather than adding them, so a huge offset cannot
    // wrap around and pass; a failed read leaves ok false, so a handler can read every field and
    // check ok once.
    if (!has(at, 4)) {
        ok = false;
        return 0;
    }
    return read_le32(params + at);
}

uint16_t EmfRecord::u16(size_t at) const
{
    if (!has(at, 2)) {
        ok = false;
        return 0;
    }
    return read_le16(params + at);
}

float EmfRecord::f32(size_t at) const
{
    uint32_t bits = u32(at);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

std::optional<EmfHeader> parse_emf_header(const uint8_t* data, size_t size)
{
    // type, size, bounds(16), frame(16), signature, version, bytes, records, handles(2),
    // reserved(2), description length and offset, palette entries, device(8), mm(8)
    if (!data || size < 88 || size > kMaxEmfBytes)
        return std::nullopt;
    if (read_le32(data) != emr::HEADER)
        return std::nullopt;
    uint32_t record_size = read_le32(data + 4);
    // The declared size must cover the 88 fixed bytes and lie inside the buffer, or the header is
    // refused.
    if (record_size < 88 || record_size % 4 != 0 || record_size > size)
        return std::nullopt;
    if (read_le32(data + 40) != kEmfSignature)
        return std::nullopt;
    EmfHeader h;
    auto rect = [&](size_t at) {
        EmfRectL r;
        r.left = int32_t(read_le32(data + at));
        r.top = int32_t(read_le32(data + at + 4));
        r.right = int32_t(read_le32(data + at + 8));
        r.bottom = int32_t(read_le32(data + at + 12));
        return r;
    };
    h.bounds = rect(8);
    h.frame = rect(24);
    h.total_bytes = read_le32(data + 48);
    h.record_count = read_le32(data + 52);
    h.device_px_w = int32_t(read_le32(data + 72));
    h.device_px_h = int32_t(read_le32(data + 76));
    h.device_mm_w = int32_t(read_le32(data + 80));
    h.device_mm_h = int32_t(read_le32(data + 84));
    return h;
}

bool EmfRecordReader::next(EmfRecord& out)
{
    if (done_ || !data_)
        return false;
    // Fewer than 8 bytes left ends the walk quietly, without marking it malformed.
    if (size_ - pos_ < 8) {
        done_ = true;
        return false;
    }
    uint32_t type = read_le32(data_ + pos_);
    uint32_t size = read_le32(data_ + pos_ + 4);
    // Comparing with the bytes that remain, not pos_ + size, keeps the test free of overflow.
    if (size < 8 || size % 4 != 0 || size > size_ - pos_) {
        malformed_ = true;
        done_ = true;
        return false;
    }
    out = EmfRecord();
    out.type = type;
    out.params = data_ + pos_ + 8;
    out.param_size = size - 8;
    out.offset = pos_;
    pos_ += size;
    // Anything after EMR_EOF is never read.
    if (type == emr::EOF_)
        done_ = true;
    return true;
}

} // namespace gfx
