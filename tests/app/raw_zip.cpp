/*
 * Builds a zip archive in memory with every entry stored uncompressed. A first pass writes a local
 * header, name and data for each entry that has data of its own; a second pass writes one central
 * directory record per entry, and the end record closes the archive. The offsets recorded in the
 * first pass let each directory record point at the right local header.
 */
#include "raw_zip.h"

namespace dbtest {

namespace {

// The bitwise CRC-32 that zip uses: it starts from all ones and is inverted at the end. 0u - (crc
// & 1u) is all ones when the low bit is set, so the polynomial is XORed in only then.
std::uint32_t crc32_of(const std::string& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

std::string raw_zip(const std::vector<RawEntry>& entries)
{
    std::string out;
    // Appends the low bytes of value, least significant first, as zip requires; put(0x1234, 2)
    // adds 0x34 and then 0x12.
    auto put = [&out](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    std::vector<std::uint32_t> offsets;
    for (const RawEntry& e : entries) {
        // The offset is recorded even for a directory-only entry, so that offsets stays indexed by
        // entry position.
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        if (e.sameDataAs >= 0)
            continue;
        put(0x04034b50, 4), put(20, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 2);
        // The compressed size is always the real data length, while the uncompressed size may be
        // the claimed one.
        put(crc32_of(e.data), 4), put(e.data.size(), 4), put(e.claimed.value_or(e.data.size()), 4);
        put(e.name.size(), 2), put(0, 2);
        out += e.name + e.data;
    }
    const std::size_t directory = out.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RawEntry& e = entries[i];
        // A directory-only entry repeats the CRC, sizes and offset of the entry it names, but
        // under its own name.
        const RawEntry& data = e.sameDataAs >= 0 ? entries[e.sameDataAs] : e;
        const std::uint32_t offset = e.sameDataAs >= 0 ? offsets[e.sameDataAs] : offsets[i];
        put(0x02014b50, 4), put(20, 2), put(20, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 2);
        put(crc32_of(data.data), 4), put(data.data.size(), 4), put(data.claimed.value_or(data.data.size()), 4);
        put(e.name.size(), 2), put(0, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 4), put(offset, 4);
        out += e.name;
    }
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(entries.size(), 2), put(entries.size(), 2);
    // Size and start offset of the directory; the count fields above are 2 bytes wide, so more
    // than 65535 entries would wrap.
    put(out.size() - directory, 4), put(directory, 4), put(0, 2);
    return out;
}

} // namespace dbtest
