#pragma once
// What the reader keeps of an RTF list table (\listtable, \listoverridetable): how each
// level of each list aligns its labels (\leveljc), found for a paragraph by its list
// (\ls, an override's number) and level (\ilvl).
#include "platform/richtext/rich_text_model.h"

#include <vector>

namespace richtext {

class ListTable {
public:
    // In the list table: a list starts, one of its levels starts, the level's labels are
    // aligned so (\leveljc: 0 left, 1 centred, 2 right), the list's id is given.
    void start_list();
    void start_level();
    void set_level_alignment(long jc);
    void set_list_id(long id);

    // In the override table: an override starts, names its list, and is given its number.
    void start_override();
    void set_override_list(long id);
    void set_override_number(long number);

    // How the labels of a paragraph of the list `ls` at `level` are aligned: Left for a
    // list or level the tables do not give.
    Align label_alignment(long ls, long level) const;

private:
    struct List {
        long id = 0;
        std::vector<Align> levels;
    };
    struct Override {
        long list = 0;
        long number = 0;
    };
    std::vector<List> lists_;
    std::vector<Override> overrides_;
};

} // namespace richtext
