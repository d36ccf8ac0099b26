/*
 * Builds the list table as the reader meets its control words. Each setter acts on the last list,
 * level or override started, so it only lands after its start call, and calls made before any
 * start are ignored. label_alignment then looks for the first override with the paragraph's number
 * and the first list with that override's id.
 */
#include "platform/richtext/list_table.h"

namespace richtext {

namespace {

// Word has nine levels; lists and overrides past these bounds are not kept.
constexpr size_t kMaxListLevels = 9;
constexpr size_t kMaxListsKept = 1000;

} // namespace

void ListTable::start_list()
{
    if (lists_.size() < kMaxListsKept)
        lists_.emplace_back();
}

void ListTable::start_level()
{
    if (!lists_.empty() && lists_.back().levels.size() < kMaxListLevels)
        lists_.back().levels.push_back(Align::Left);
}

void ListTable::set_level_alignment(long jc)
{
    if (lists_.empty() || lists_.back().levels.empty())
        return;
    // Any \leveljc value other than 1 or 2, including 0, aligns left.
    lists_.back().levels.back() = jc == 1 ? Align::Center : jc == 2 ? Align::Right : Align::Left;
}

void ListTable::set_list_id(long id)
{
    if (!lists_.empty())
        lists_.back().id = id;
}

void ListTable::start_override()
{
    if (overrides_.size() < kMaxListsKept)
        overrides_.emplace_back();
}

void ListTable::set_override_list(long id)
{
    if (!overrides_.empty())
        overrides_.back().list = id;
}

void ListTable::set_override_number(long number)
{
    if (!overrides_.empty())
        overrides_.back().number = number;
}

Align ListTable::label_alignment(long ls, long level) const
{
    for (const Override& o : overrides_) {
        if (o.number != ls)
            continue;
        for (const List& list : lists_)
            if (list.id == o.list)
                return level >= 0 && size_t(level) < list.levels.size() ? list.levels[size_t(level)] : Align::Left;
        // The first override with a matching number settles it: if its list is missing, later
        // overrides with the same number are not looked at.
        return Align::Left;
    }
    return Align::Left;
}

} // namespace richtext
