#include "platform/emf/wmf_reader.h"

#include "platform/byte_reader.h"
#include "platform/emf/emf_reader.h"

namespace gfx {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18; // nine words
// The largest metafile we read; the pictures of headers and the clipboard are far smaller.
constexpr size_t kMaxWmfBytes = size_t(64) * 1024 * 1024;

} // namespace

uint16_t WmfRecord::u16(size_t at) const
{
    if (!has(at, 2)) {
        ok = false;
        return 0;
    }
    return read_le16(params + at);
}

uint32_t WmfRecord::u32(size_t at) const
{
    if (!has(at, 4)) {
        ok = false;
        return 0;
    }
    return read_le32(params + at);
}

uint8_t WmfRecord::u8(size_t at) const
{
    if (!has(at, 1)) {
        ok = false;
        return 0;
    }
    return params[at];
}

std::optional<WmfHeader> parse_wmf_header(const uint8_t* data, size_t size)
{
    if (!data || size < kHeaderSize || size > kMaxWmfBytes)
        return std::nullopt;
    WmfHeader h;
    size_t at = 0;
    if (read_le32(data) == kPlaceableKey) {
        if (size < kPlaceableSize + kHeaderSize)
            return std::nullopt;
        WmfPlaceable p;
        p.left = int16_t(read_le16(data + 6));
        p.top = int16_t(read_le16(data + 8));
        p.right = int16_t(read_le16(data + 10));
        p.bottom = int16_t(read_le16(data + 12));
        p.units_per_inch = read_le16(data + 14);
        // The checksum is not checked: writers get it wrong, and nothing depends on it.
        h.placeable = p;
        at = kPlaceableSize;
    }
    // type (1 in memory, 2 on disk), header size in words (9), version, size in words
    // (not trusted), object count, largest record (not trusted), a zero
    uint16_t type = read_le16(data + at), words = read_le16(data + at + 2);
    if ((type != 1 && type != 2) || words != kHeaderSize / 2)
        return std::nullopt;
    h.object_count = read_le16(data + at + 10);
    h.records_offset = at + kHeaderSize;
    return h;
}

bool WmfRecordReader::next(WmfRecord& out)
{
    if (done_ || !data_)
        return false;
    if (pos_ >= size_ || size_ - pos_ < 6) {
        done_ = true;
        return false;
    }
    uint64_t bytes = uint64_t(read_le32(data_ + pos_)) * 2;
    uint16_t function = read_le16(data_ + pos_ + 4);
    if (bytes < 6 || bytes > size_ - pos_) {
        malformed_ = true;
        done_ = true;
        return false;
    }
    out = WmfRecord();
    out.function = function;
    out.params = data_ + pos_ + 6;
    out.param_size = size_t(bytes) - 6;
    pos_ += size_t(bytes);
    if (function == meta::EOF_)
        done_ = true;
    return true;
}

} // namespace gfx
