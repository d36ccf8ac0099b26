#pragma once
// A zip of stored entries, written byte by byte so that it can hold what no packer makes:
// empty names, extra directory records that point at an earlier entry, and sizes claimed
// beyond what the file holds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dbtest {

struct RawEntry {
    std::string name;
    std::string data;
    int sameDataAs = -1;                       // >= 0: only a directory record, for that entry's data
    std::optional<std::uint32_t> claimed = {}; // the size its headers claim, when not its data's
};

std::string raw_zip(const std::vector<RawEntry>& entries);

} // namespace dbtest
