#pragma once
// The table of a metafile player from record types to the member functions that handle
// them; types without an entry have no handler.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace gfx {

template <typename Handler>
class RecordTable {
public:
    struct Entry {
        uint32_t type;
        Handler handler;
    };

    RecordTable(std::initializer_list<Entry> entries) : entries_(entries)
    {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.type < b.type; });
    }

    // The handler of a type, or null.
    Handler find(uint32_t type) const
    {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), type,
                                   [](const Entry& e, uint32_t t) { return e.type < t; });
        return it != entries_.end() && it->type == type ? it->handler : nullptr;
    }

private:
    std::vector<Entry> entries_;
};

} // namespace gfx
