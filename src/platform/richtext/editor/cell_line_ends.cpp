#include "platform/richtext/editor/cell_line_ends.h"

#include "platform/richtext/bidi_order.h"
#include "platform/richtext/editor/printed_row_lines.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/rich_text_layout.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace richtext {

namespace {

// A word in a format.
struct WordKey {
    std::u32string text;
    CharFormat format;
    bool operator==(const WordKey&) const = default;
};

struct WordKeyHash {
    size_t operator()(const WordKey& key) const noexcept
    {
        const CharFormat& f = key.format;
        size_t h = std::hash<std::u32string>()(key.text);
        h = h * 1000003u ^ std::hash<std::string>()(f.face);
        h = h * 1000003u ^ size_t(f.half_points);
        return h * 1000003u ^ size_t(f.bold) ^ size_t(f.italic) << 1 ^ size_t(f.caps) << 2 ^ size_t(f.small_caps) << 3 ^
               size_t(f.script) << 4;
    }
};

// Print's width of a piece of text, kept: a list label's text is measured again whenever a
// row's lines are read anew (after each edit of the row), and labels repeat from paragraph
// to paragraph and from row to row.
double kept_printed_width(const std::u32string& text, const CharFormat& format)
{
    static std::unordered_map<WordKey, double, WordKeyHash> kept;
    if (text.empty())
        return 0;
    WordKey key{text, format};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    // (the words of a few long headers; a teacher who types on for days starts again)
    if (kept.size() > 200000)
        kept.clear();
    const double width = printed_width(text, format);
    kept.emplace(std::move(key), width);
    return width;
}

} // namespace

double printed_words_width(const std::u32string& text, const CharFormat& format)
{
    const std::u32string t = with_joining_forms(text);
    double width = 0;
    size_t start = 0;
    while (start < t.size()) {
        size_t end = start;
        while (end < t.size() && t[end] != U' ')
            ++end;
        while (end < t.size() && t[end] == U' ')
            ++end;
        width += kept_printed_width(t.substr(start, end - start), format);
        start = end;
    }
    return width;
}

std::vector<long> cell_line_ends(const wxRichTextParagraph& row, const RowModel& model)
{
    // Each line of a cell's paragraph after its first starts where print wraps the one before.
    std::vector<long> ends;
    const std::vector<PrintedRowLine>& lines = model.printed_lines(row);
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].paragraph == lines[i - 1].paragraph && lines[i].start > lines[i - 1].start &&
            lines[i - 1].start >= 0)
            ends.push_back(lines[i].start - 1);
    return ends;
}

} // namespace richtext
