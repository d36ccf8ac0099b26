// Bidirectional ordering and Arabic joining with FriBidi.
#include "platform/richtext/bidi_order.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace richtext {

namespace {

// Equal sizes let the u32string buffers go to FriBidi in place, with no copy.
static_assert(sizeof(FriBidiChar) == sizeof(char32_t));

const FriBidiChar* fribidi_chars(const std::u32string& text)
{
    return reinterpret_cast<const FriBidiChar*>(text.data());
}

FriBidiChar* fribidi_chars(std::u32string& text)
{
    return reinterpret_cast<FriBidiChar*>(text.data());
}

bool is_bidi_number(FriBidiCharType type)
{
    return type == FRIBIDI_TYPE_EN || type == FRIBIDI_TYPE_AN;
}

// Punctuation of a right-to-left run reads right to left, as the run's letters do; the
// separators of a number keep their part in it ("3.5", "10%").
void mark_run_neutrals(const std::vector<bool>& rtl_run, std::vector<FriBidiCharType>& types)
{
    const size_t n = types.size();
    for (size_t i = 0; i < n; ++i) {
        if (!rtl_run[i])
            continue;
        const FriBidiCharType t = types[i];
        const bool separator = t == FRIBIDI_TYPE_CS || t == FRIBIDI_TYPE_ES || t == FRIBIDI_TYPE_ET;
        // A separator counts as part of a number only when a European or Arabic number sits right
        // beside it: in "3.5" the '.' has a number on both sides and keeps its type, while a lone
        // '.' in a right-to-left run becomes RTL.
        const bool by_number = (i > 0 && is_bidi_number(types[i - 1])) || (i + 1 < n && is_bidi_number(types[i + 1]));
        if (t == FRIBIDI_TYPE_ON || (separator && !by_number))
            types[i] = FRIBIDI_TYPE_RTL;
    }
}

} // namespace

// Joins the parts into one string, recording for each character its run flag and owning part, so
// that levels computed over the whole line can be cut back into parts.
std::vector<ShownPart> visual_order(const std::vector<LinePart>& parts, bool rtl_paragraph)
{
    std::u32string text;
    std::vector<bool> rtl_run;
    std::vector<size_t> part_of;
    for (size_t i = 0; i < parts.size(); ++i) {
        text += parts[i].text;
        rtl_run.insert(rtl_run.end(), parts[i].text.size(), parts[i].rtl_run);
        part_of.insert(part_of.end(), parts[i].text.size(), i);
    }
    const auto n = FriBidiStrIndex(text.size());
    // Empty text, or a length that does not fit FriBidiStrIndex, gives the empty result that means
    // "shown as it stands".
    if (n == 0 || size_t(n) != text.size())
        return {};
    // Nothing can read right to left here, so the FriBidi work is skipped.
    if (!rtl_paragraph && std::none_of(rtl_run.begin(), rtl_run.end(), [](bool rtl) { return rtl; }) &&
        std::none_of(text.begin(), text.end(), may_read_right_to_left))
        return {};
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(fribidi_chars(text), n, types.data());
    // This runs between typing and levelling, so the changed types steer both bracket pairing and
    // the embedding levels.
    mark_run_neutrals(rtl_run, types);
    std::vector<FriBidiBracketType> brackets(text.size());
    fribidi_get_bracket_types(fribidi_chars(text), n, types.data(), brackets.data());
    FriBidiParType base = rtl_paragraph ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    std::vector<FriBidiLevel> levels(text.size());
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
        return {};
    std::u32string shown = text;
    // Mirroring uses the levels before reordering and works on the copy, so `text` keeps the
    // characters as written.
    fribidi_shape_mirroring(levels.data(), n, fribidi_chars(shown));
    std::vector<FriBidiStrIndex> map(text.size());
    // The map starts as the identity; reordering permutes it so that map[v] is the logical index
    // shown at visual position v.
    std::iota(map.begin(), map.end(), 0);
    // (the line's trailing blanks take the paragraph's level here)
    if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, base, levels.data(), fribidi_chars(shown),
                             map.data()) == 0)
        return {};
    // All levels at 0 in a left-to-right paragraph means nothing moved.
    if (!rtl_paragraph && std::all_of(levels.begin(), levels.end(), [](FriBidiLevel l) { return l == 0; }))
        return {};
    std::vector<size_t> position(text.size());
    // Inverts the map: position[logical index] is the visual column.
    for (size_t v = 0; v < map.size(); ++v)
        position[size_t(map[v])] = v;

    // Stretches of one part at one level are shown together, their characters side by side.
    std::vector<std::pair<size_t, ShownPart>> stretches; // by where each starts from the left
    size_t part_start = 0;
    for (size_t begin = 0; begin < text.size();) {
        if (begin == 0 || part_of[begin] != part_of[begin - 1])
            part_start = begin;
        size_t end = begin + 1;
        // A stretch ends where the part or the level changes: "abc" at level 0 followed by Hebrew
        // at level 1 in the same part gives two stretches.
        while (end < text.size() && part_of[end] == part_of[begin] && levels[end] == levels[begin])
            ++end;
        // The stretch is one logical run at one level, so its shown characters lie between its
        // leftmost and rightmost visual positions: logical 5..7 shown at 2..4 gives substr(2, 3).
        const auto [first, last] = std::minmax_element(position.begin() + std::ptrdiff_t(begin),
                                                       position.begin() + std::ptrdiff_t(end));
        stretches.emplace_back(*first, ShownPart{part_of[begin], begin - part_start, end - part_start,
                                                 shown.substr(*first, *last - *first + 1),
                                                 FRIBIDI_LEVEL_IS_RTL(levels[begin]) != 0});
        begin = end;
    }
    // Sorting by leftmost visual position puts the stretches in left-to-right order.
    std::sort(stretches.begin(), stretches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShownPart> out;
    out.reserve(stretches.size());
    for (auto& stretch : stretches)
        out.push_back(std::move(stretch.second));
    return out;
}

std::u32string with_joining_forms(const std::u32string& text)
{
    const auto n = FriBidiStrIndex(text.size());
    if (n == 0 || size_t(n) != text.size() ||
        std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x0600; }))
        return text;
    std::vector<FriBidiCharType> types(text.size());
    fribidi_get_bidi_types(fribidi_chars(text), n, types.data());
    if (std::none_of(types.begin(), types.end(), [](FriBidiCharType t) { return t == FRIBIDI_TYPE_AL; }))
        return text;
    std::vector<FriBidiBracketType> brackets(text.size());
    fribidi_get_bracket_types(fribidi_chars(text), n, types.data(), brackets.data());
    // The levels come from a right-to-left paragraph; join_arabic uses them together with the
    // types.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    std::vector<FriBidiLevel> levels(text.size());
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
        return text;
    std::vector<FriBidiArabicProp> joining(text.size());
    fribidi_get_joining_types(fribidi_chars(text), n, joining.data());
    // Joining is decided from types, levels and joining types, and then the shaping below writes
    // the presentation forms into a copy.
    fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
    std::u32string shaped = text;
    fribidi_shape_arabic(FRIBIDI_FLAGS_ARABIC, levels.data(), n, joining.data(), fribidi_chars(shaped));
    return shaped;
}

} // namespace richtext
