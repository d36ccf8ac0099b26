#pragma once
// What print draws of a rich-text document, read back from the text records of its
// enhanced metafile: the tests compare the editor's screen with it.
#include "platform/emf/emf_reader.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/utf8_append.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>
#include <wx/wxcrt.h>

namespace rtftest {

// UTF-8 of the characters.
inline std::string utf8(const std::u32string& characters)
{
    std::string out;
    for (const char32_t c : characters)
        gfx::append_utf8(out, c);
    return out;
}

// What print draws of a document laid out `width_mm` wide: each text it draws (its
// characters as drawn, left to right), where it starts and where its ink ends (x in
// hundredths of a millimetre from the picture's left: its blanks left out), and on which
// baseline.
struct PrintedText {
    std::string text;
    int32_t left;
    int32_t ink_right;
    int32_t baseline;
};

inline std::vector<PrintedText> printed_texts(const richtext::Document& document, double width_mm)
{
    double height = 0;
    const std::vector<uint8_t> emf = richtext::render_to_emf(document, width_mm, &height);
    std::vector<PrintedText> texts;
    gfx::EmfRecordReader reader(emf.data(), emf.size());
    gfx::EmfRecord r;
    while (reader.next(r)) {
        if (r.type != gfx::emr::EXTTEXTOUTW)
            continue;
        // (after the bounds, the graphics mode and the scales: the reference point, the count
        // of UTF-16 units and where they start, the options, a box, where each unit's advance
        // starts; offsets from the record's start)
        const uint32_t count = r.u32(36), offset = r.u32(40), advances = r.u32(64);
        const auto unit = [&](uint32_t i) -> uint32_t {
            return offset >= 8 && r.has(offset - 8 + 2 * i, 2) ? r.u16(offset - 8 + 2 * i) : 0;
        };
        const auto advance = [&](uint32_t i) -> int32_t {
            return advances >= 8 && r.has(advances - 8 + 4 * i, 4) ? r.i32(advances - 8 + 4 * i) : 0;
        };
        std::u32string drawn;
        std::vector<int32_t> widths; // of each character
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t c = unit(i);
            int32_t width = advance(i);
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
                width += advance(++i);
            }
            drawn.push_back(char32_t(c));
            widths.push_back(width);
        }
        PrintedText text{utf8(drawn), r.i32(28), r.i32(28), r.i32(32)};
        int32_t x = r.i32(28);
        for (size_t i = 0; i < drawn.size(); ++i) {
            x += widths[i];
            if (drawn[i] != U' ')
                text.ink_right = x;
        }
        texts.push_back(text);
    }
    return texts;
}

// Whether the text has a right-to-left letter (Hebrew).
inline bool has_right_to_left_letter(const wxString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](wxUniChar c) { return c.GetValue() >= 0x590 && c.GetValue() < 0x900; });
}

// Where the text holds the word as a whole word (after a blank or at its start, before a
// blank, a comma or its end); npos for nowhere.
inline size_t whole_word(const wxString& text, const wxString& word)
{
    for (size_t at = text.find(word); at != wxString::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || wxIsspace(text[at - 1])) && (end == text.size() || wxIsspace(text[end]) || text[end] == ','))
            return at;
    }
    return wxString::npos;
}

// Each text print draws of `document` laid out `width_mm` wide that starts with a word of
// the editor's text `value` (one character a position: `positions` gives each its
// position; no list label, no run of another format inside a word): where that word stands
// in the editor, and print's x for it (pixels from the text's left at 96 pixels an inch),
// that of its first letter's right for a word read from the right. Print draws a line's
// texts read left to right in the order of its text, so each is looked for after the one
// before; a text with right-to-left words holds each word once, and each is looked for
// anywhere (those read from the right drawn with their letters reversed). `missing`
// receives the words print draws that the editor does not hold.
struct PrintedWord {
    wxString text;
    long position = -1;
    double x = 0;
    bool rtl = false;
};
inline std::vector<PrintedWord> printed_words(const richtext::Document& document, double width_mm,
                                              const wxString& value, const std::vector<long>& positions,
                                              std::vector<wxString>& missing)
{
    const bool each_once = has_right_to_left_letter(value);
    std::vector<PrintedWord> words;
    size_t from = 0;
    for (const PrintedText& drawn : printed_texts(document, width_mm)) {
        wxString word = wxString::FromUTF8(drawn.text);
        word.Trim(true);
        // (a list label: a bullet, or a number and its point, drawn apart from right to left)
        const bool label = word == "1." || word == "1" || word == "." || word == wxString(wxUniChar(0x2022)) ||
                           word == wxString(wxUniChar(0xB7));
        if (word.empty() || label)
            continue;
        // (a word print ends a line with at an optional hyphen: the text holds the hyphen,
        // U+00AD, which shows "-" there only)
        if (word.Last() == '-' && value.find(word.Left(word.length() - 1) + wxUniChar(0xAD), from) != wxString::npos)
            word = word.Left(word.length() - 1) + wxUniChar(0xAD);
        const bool rtl = has_right_to_left_letter(word);
        if (rtl) {
            std::wstring letters = word.ToStdWstring();
            std::reverse(letters.begin(), letters.end());
            word = wxString(letters);
        }
        // (a line read from the right shows its runs read left to right in the other order)
        const size_t at = rtl || each_once ? whole_word(value, word) : value.find(word, from);
        if (at == wxString::npos) {
            missing.push_back(word);
            continue;
        }
        if (!rtl)
            from = at + word.size();
        // (a word starts after a blank, a tab, a cell's end or a line break)
        if (at > 0 && !wxIsspace(value[at - 1]) && value[at - 1] != wxRichTextLineBreakChar)
            continue;
        words.push_back({word, positions[at], (rtl ? drawn.ink_right : drawn.left) / 100.0 * 96 / 25.4, rtl});
    }
    return words;
}

} // namespace rtftest
