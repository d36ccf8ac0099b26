#pragma once
// The table of a metafile player from record types to the member functions that handle
// them; types without an entry have no handler. Other keys (the RTF reader's keywords)
// work the same way.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace gfx {

template <typename Handler, typename Key = uint32_t>
class RecordTable {
public:
    struct Entry {
        Key key;
        Handler handler;
    };

    RecordTable(std::initializer_list<Entry> entries) : entries_(entries)
    {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }

    // The handler of a key, or null.
    Handler find(const Key& key) const
    {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, const Key& k) { return e.key < k; });
        return it != entries_.end() && it->key == key ? it->handler : nullptr;
    }

private:
    std::vector<Entry> entries_;
};

} // namespace gfx
