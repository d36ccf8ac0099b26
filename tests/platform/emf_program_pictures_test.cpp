// The pictures our writer lays out as Windows programs do are well-formed metafiles, so
// what the player makes of them is about the records and not about broken framing.
#include "emf_program_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

uint32_t u32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

constexpr uint32_t kComment = 70, kEof = 14, kEmfPlus = 0x2B464D45;

// The EMF+ records of a comment fill it exactly, each a whole number of words.
void expect_plus_records_fill(const std::vector<uint8_t>& b, size_t first, size_t end)
{
    size_t at = first;
    while (at < end) {
        ASSERT_LE(at + 12, end);
        uint32_t size = u32(b, at + 4), data = u32(b, at + 8);
        ASSERT_TRUE(size >= 12 && size % 4 == 0 && size == data + 12 && at + size <= end)
            << "EMF+ record of type " << std::hex << (u32(b, at) & 0xffff) << " at " << std::dec << at;
        at += size;
    }
    EXPECT_EQ(at, end);
}

} // namespace

TEST(EmfWriterPictures, HeaderCountsRecordsAndEmfPlusCommentsAreWhole)
{
    for (const auto& [name, bytes] : qmtest::emf_program_pictures()) {
        SCOPED_TRACE(name);
        ASSERT_GE(bytes.size(), 88u);
        EXPECT_EQ(u32(bytes, 0), 1u);
        EXPECT_EQ(u32(bytes, 48), bytes.size());
        size_t at = 0;
        uint32_t records = 0, last = 0;
        while (at + 8 <= bytes.size()) {
            uint32_t type = u32(bytes, at), size = u32(bytes, at + 4);
            ASSERT_TRUE(size >= 8 && size % 4 == 0 && at + size <= bytes.size()) << "record " << records;
            if (type == kComment && size >= 16 && u32(bytes, at + 12) == kEmfPlus) {
                uint32_t data = u32(bytes, at + 8);
                ASSERT_EQ(size, 12 + data);
                expect_plus_records_fill(bytes, at + 16, at + 12 + data);
            }
            last = type;
            at += size;
            ++records;
        }
        EXPECT_EQ(at, bytes.size());
        EXPECT_EQ(records, u32(bytes, 52));
        EXPECT_EQ(last, kEof);
    }
}
