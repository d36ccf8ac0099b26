/*
 * Compares where print breaks a paragraph's lines with where LibreOffice Writer breaks the same
 * RTF. Print's lines come from the layout's metafile, whose strings are grouped into lines by
 * baseline. LibreOffice's lines come from pdftotext's word boxes of the converted PDF, grouped
 * into bands by height. Both sides fold each line to comparable letters, and line_ends maps each
 * side's lines back onto the paragraph's shown text, so the first differing line becomes a place
 * in that text. A difference that goes away when print's width is nudged is reported as "width",
 * and any other is looked up in the parsed list of known differences.
 */
#include "line_differences.h"

#include "platform/emf/emf_reader.h"
#include "platform/program_launcher.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/utf8_append.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace qmtest {

namespace fs = std::filesystem;

namespace {

// The page LibreOffice is given: a text 120 mm wide between margins of 20 mm.
constexpr int kTextTwips = 6804;
// Both programs lay out at kTextTwips: print directly, converted to millimetres, and LibreOffice
// through the width and margins given to paged_document.
constexpr int kMarginTwips = 1134;

// A code point counts as right-to-left when it lies in one of these half-open ranges; same_line
// uses this to decide whether a line's letters may be compared in any order.
bool right_to_left_letter(char32_t c)
{
    return (c >= 0x0590 && c < 0x0900) || (c >= 0xFB1D && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00);
}

// Every code point in these ranges folds to one letter, so any joined form matches any other;
// pdf_page_lines also uses this to strip the other characters from a word that holds one.
bool arabic_letter(char32_t c)
{
    return (c >= 0x0600 && c < 0x0700) || (c >= 0x0750 && c < 0x0780) || (c >= 0xFB50 && c < 0xFE00) ||
           (c >= 0xFE70 && c < 0xFF00);
}

// A letter as the lines compare it; blanks, direction marks and what the two programs draw
// as nothing give an empty string.
std::u32string comparable(char32_t c)
{
    // These characters fold to nothing, so spacing and invisible marks take no place in a line's
    // letters.
    static constexpr std::u32string_view kDrawnAsNothing = U" \t\f\n\r\u00A0\u200B\u200E\u200F\uFEFF\uFFFC";
    // (a bracket in right-to-left text is drawn mirrored: LibreOffice's PDF says which
    // bracket the text holds, our metafile which one is drawn)
    static constexpr std::pair<char32_t, std::u32string_view> kComparedAs[] = {
        {U'\u00AD', U"-"},  {U'\u2010', U"-"},  {U'\u2011', U"-"},  {U')', U"("},        {U']', U"["},
        {U'\uFB00', U"ff"}, {U'\uFB01', U"fi"}, {U'\uFB02', U"fl"}, {U'\uFB03', U"ffi"}, {U'\uFB04', U"ffl"}};
    // The tests run in order, so a character is changed by one rule at most. For example, U+FB03
    // gives "ffi", adding three letters to the line, and line_ends counts them through
    // comparable(c).size().
    if (kDrawnAsNothing.find(c) != std::u32string_view::npos)
        return {};
    for (const auto& [from, as] : kComparedAs)
        if (c == from)
            return std::u32string(as);
    // Directional embedding, override and isolate controls are dropped as well, since they change
    // order and draw nothing.
    if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return {};
    if (arabic_letter(c))
        return U"\u0627";
    return std::u32string(1, c);
}

// Folds one character onto the end of a line that is being built.
void append_comparable(std::u32string& line, char32_t c)
{
    line += comparable(c);
}

// Decodes the metafile's UTF-16 by joining a high surrogate with the unit after it: D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate in the last unit is kept as it
// stands.
std::u32string from_utf16(const std::u16string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            out.push_back(char32_t(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00)));
        else
            out.push_back(c);
    }
    return out;
}

// pdftotext's escapes of a word's text.
std::string unescaped(const std::string& text)
{
    // Each '&' is tried against these entities in order, and one that matches none is copied as a
    // plain '&'. For example, "a&amp;b&x" gives "a&b&x".
    static const std::pair<const char*, char> kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},    {"&gt;", '>'},
                                                             {"&quot;", '"'}, {"&apos;", '\''}, {"&#39;", '\''}};
    std::string out;
    // i moves past the whole entity on a match and by one character otherwise, so every byte is
    // read exactly once.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto& [entity, c] : kEntities)
                if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    out += c;
                    i += std::char_traits<char>::length(entity);
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Reads the number that follows name=" in the tag with atof; a missing attribute gives 0. For
// <word xMin="72.5" ...> and "xMin" it gives 72.5.
double attribute(const std::string& tag, const char* name)
{
    const std::string key = std::string(name) + "=\"";
    const size_t at = tag.find(key);
    return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + key.size());
}

// True when any of the line's letters falls in a right-to-left range.
bool holds_right_to_left(const std::u32string& line)
{
    return std::any_of(line.begin(), line.end(), right_to_left_letter);
}

// Two lines hold the same letters: in the same order, or in any order where one holds
// right-to-left letters or the paragraph reads from the right (the two programs give a
// mixed line's parts in either order; the order is not what is compared here).
bool same_line(const std::u32string& a, const std::u32string& b, bool right_to_left_paragraph)
{
    // Equal lines match in any paragraph. Otherwise, unless the paragraph or either line is
    // right-to-left, they are a mismatch.
    if (a == b)
        return true;
    if (!right_to_left_paragraph && !holds_right_to_left(a) && !holds_right_to_left(b))
        return false;
    // Sorted copies compare only which letters appear and how often. In a right-to-left paragraph
    // "abc" matches "cab", but it does not match "abd".
    std::u32string x = a, y = b;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

// Where each line ends in the paragraph's shown text: after as many of its letters as the
// line shows (an optional hyphen counted where the line ends on a drawn hyphen).
std::vector<size_t> line_ends(const std::u32string& shown, const LineLetters& lines)
{
    std::vector<size_t> ends;
    size_t at = 0;
    for (const std::u32string& line : lines) {
        const size_t wanted = line.size();
        const bool ends_on_hyphen = line.find(U'-') != std::u32string::npos;
        size_t taken = 0;
        while (at < shown.size() && taken < wanted) {
            const char32_t c = shown[at];
            // An optional hyphen takes no letter unless it is the last letter wanted by a line
            // that holds a hyphen.
            if (c == U'\u00AD') {
                ++at;
                if (ends_on_hyphen && taken + 1 == wanted)
                    ++taken;
                continue;
            }
            // Blanks take zero letters and ligatures take several, the same way the line's letters
            // were folded. If shown runs out first, the end is shown.size().
            taken += comparable(c).size();
            ++at;
        }
        // (an optional hyphen where the line ends is its end, drawn or not)
        while (at < shown.size() && shown[at] == U'\u00AD')
            ++at;
        ends.push_back(at);
    }
    return ends;
}

// Gives the text around position at: up to 16 characters on each side, joined by "|". Optional
// hyphens are removed after the cut, so a side may keep fewer than 16, and near the start from is
// clamped to 0.
std::string text_round(const std::u32string& shown, size_t at)
{
    constexpr size_t kSide = 16;
    const size_t from = at > kSide ? at - kSide : 0;
    std::u32string before = shown.substr(from, at - from), after = shown.substr(at, kSide);
    std::erase(before, U'\u00AD');
    std::erase(after, U'\u00AD');
    return to_utf8(before) + "|" + to_utf8(after);
}

// Drops leading blanks and tabs, and trailing blanks, tabs and '\r', so a list saved with CRLF
// line ends reads the same. An all-blank line gives "".
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Succeeds only when the program started and exited with status 0. Otherwise error, when given,
// gets the program's name with its exit status or with the launcher's message.
bool run(const std::vector<std::string>& argv, std::string* error)
{
    const platform::LaunchResult r = platform::launch_program({argv, true, false});
    if (r.started && r.exit_status == 0)
        return true;
    if (error)
        *error = argv.front() + (r.started ? " failed with status " + std::to_string(r.exit_status) : ": " + r.error);
    return false;
}

} // namespace

// Decodes UTF-8 by its lead byte without validating it. For C3 A9 the length is 2; 0xC3 & 0x1F
// gives 3, and (3 << 6) | 0x29 gives 0xE9. A sequence cut short by the end of the text keeps the
// bits read so far, and i then passes the end, which ends the loop.
std::u32string from_utf8(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // 0x3F >> (length - 1) keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two,
        // three or four bytes.
        char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        out.push_back(c);
    }
    return out;
}

std::string to_utf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text)
        gfx::append_utf8(out, c);
    return out;
}

// When optional_hyphens is false, U+00AD is dropped before folding, so it cannot become the "-"
// that comparable would give it.
std::u32string comparable_letters(std::u32string_view text, bool optional_hyphens)
{
    std::u32string out;
    for (const char32_t c : text)
        if (optional_hyphens || c != U'\u00AD')
            append_comparable(out, c);
    return out;
}

// Cuts the shown text at the ends line_ends finds for the given lines, so the pieces run from the
// start of shown up to the last line's end, and text past that is left out.
LineLetters shown_text_on_lines(const GeneratedParagraph& paragraph, const LineLetters& lines)
{
    LineLetters out;
    size_t from = 0;
    for (const size_t end : line_ends(paragraph.shown, lines)) {
        out.push_back(comparable_letters(std::u32string_view(paragraph.shown).substr(from, end - from), false));
        from = end;
    }
    return out;
}

// Reads three kinds of record. Font creation stores the face name under the index in the record's
// first field. Selecting a stored index makes that face current, and selecting any other index
// leaves the face unchanged. Each text record takes the face that is current when it is read.
std::vector<PlacedText> placed_texts_of_emf(const std::vector<uint8_t>& emf, bool* malformed)
{
    std::map<uint32_t, std::u16string> fonts;
    std::u16string face;
    std::vector<PlacedText> placed;
    gfx::EmfRecordReader reader(emf.data(), emf.size());
    gfx::EmfRecord r;
    while (reader.next(r)) {
        if (r.type == gfx::emr::EXTCREATEFONTINDIRECTW) {
            std::u16string name;
            // The face name is read as UTF-16 units starting 32 bytes into the record's fields,
            // and stops at a zero or after 32 units.
            for (size_t i = 0; i < 32 && r.u16(32 + 2 * i) != 0; ++i)
                name.push_back(char16_t(r.u16(32 + 2 * i)));
            fonts[r.u32(0)] = name;
        } else if (r.type == gfx::emr::SELECTOBJECT && fonts.count(r.u32(0))) {
            face = fonts[r.u32(0)];
        } else if (r.type == gfx::emr::EXTTEXTOUTW) {
            PlacedText t;
            t.face = face;
            t.left = r.i32(28) / 100.0;
            t.baseline = r.i32(32) / 100.0;
            double advance = 0;
            // count units of text are read and their advances summed, so right is left plus the
            // whole string's advance.
            const uint32_t count = r.u32(36), text_at = r.u32(40) - 8, dx_at = r.u32(64) - 8;
            for (uint32_t i = 0; i < count; ++i) {
                t.text.push_back(char16_t(r.u16(text_at + 2 * i)));
                advance += r.i32(dx_at + 4 * i) / 100.0;
            }
            t.right = t.left + advance;
            placed.push_back(t);
        }
    }
    // malformed is set after the loop, so the strings read before a broken record are still
    // returned.
    if (malformed)
        *malformed = reader.malformed();
    return placed;
}

// Lays the document out to a metafile and groups its strings into lines in the order they are
// drawn. A string whose baseline lies more than kRaisedMm from its line's first baseline starts a
// new line. With a line at 10 mm, a raised piece at 8.5 mm stays on it, and one at 15 mm starts
// the next line.
LineLetters printed_line_letters(const richtext::Document& document, double width_mm)
{
    // A line starts where the baseline moves by more than a raised or lowered text's does.
    constexpr double kRaisedMm = 2.0;
    double height = 0;
    LineLetters lines;
    std::vector<std::pair<double, std::u32string>> pieces; // each line's pieces by where they start
    double line_baseline = 0;
    const auto close_line = [&] {
        // Pieces are ordered left to right before folding. The sort is stable, so pieces with the
        // same left edge keep their drawing order.
        std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::u32string line;
        for (const auto& [left, text] : pieces)
            for (const char32_t c : text)
                append_comparable(line, c);
        // A line that folds to nothing, such as one of blanks only, is not kept, just as
        // pdf_page_lines skips empty bands.
        if (!line.empty())
            lines.push_back(line);
        pieces.clear();
    };
    for (const PlacedText& t : placed_texts_of_emf(richtext::render_to_emf(document, width_mm, &height))) {
        if (!pieces.empty() && std::abs(t.baseline - line_baseline) > kRaisedMm)
            close_line();
        // line_baseline comes from a line's first piece only, so raised pieces do not move the
        // threshold.
        if (pieces.empty())
            line_baseline = t.baseline;
        pieces.emplace_back(t.left, from_utf16(t.text));
    }
    // The last line has no following string to close it.
    close_line();
    return lines;
}

std::vector<LineLetters> pdf_page_lines(const fs::path& pdf, std::string* error)
{
    // pdftotext writes its word boxes as HTML beside the PDF, named after the PDF's stem. If the
    // run fails, no pages are returned and run has set error.
    const fs::path words_file = pdf.parent_path() / (pdf.stem().string() + "-words.html");
    if (!run({"pdftotext", "-bbox", "-enc", "UTF-8", pdf.string(), words_file.string()}, error))
        return {};
    std::ifstream in(words_file);
    std::stringstream all;
    all << in.rdbuf();
    const std::string html = all.str();
    struct Word {
        // A word's left edge, top and bottom as pdftotext gives them.
        double left, top, bottom;
        std::u32string text;
    };
    // A page's words make lines by their heights, in whatever order pdftotext reads them
    // (it reads the text after a tab as a column of its own): a word is on a line whose
    // height holds at least half of its own, or of the line's first word's, so that a
    // raised, lowered or larger word stays on its line.
    const auto page_lines = [](std::vector<Word>& words) {
        // Words are sorted by their vertical middle (top + bottom, halved), so bands are started
        // from the highest words first.
        std::stable_sort(words.begin(), words.end(),
                         [](const Word& a, const Word& b) { return a.top + a.bottom < b.top + b.bottom; });
        struct Band {
            double top, bottom, first_height;
            std::vector<const Word*> words;
        };
        std::vector<Band> bands;
        for (const Word& w : words) {
            Band* on = nullptr;
            for (Band& band : bands) {
                // Take a band started by a word at 100–112, so first_height is 12, and a raised
                // word at 96–104. They share 4, and half the smaller height, 8, is 4, so the word
                // joins and the band grows to 96–112. A word joins the first band it fits.
                const double shared = std::min(band.bottom, w.bottom) - std::max(band.top, w.top);
                if (shared >= 0.5 * std::min(band.first_height, w.bottom - w.top)) {
                    on = &band;
                    break;
                }
            }
            if (!on) {
                // A new band records its first word's height, which stays fixed while its top and
                // bottom grow.
                bands.push_back({w.top, w.bottom, w.bottom - w.top, {}});
                on = &bands.back();
            }
            on->top = std::min(on->top, w.top);
            on->bottom = std::max(on->bottom, w.bottom);
            // The pointers stay valid because words is not changed again before the lambda
            // returns.
            on->words.push_back(&w);
        }
        // Bands are read top to bottom and each band's words left to right. Both sorts are stable,
        // so equal keys keep pdftotext's order.
        std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.top < b.top; });
        LineLetters lines;
        for (Band& band : bands) {
            std::stable_sort(band.words.begin(), band.words.end(),
                             [](const Word* a, const Word* b) { return a->left < b->left; });
            std::u32string letters;
            for (const Word* w : band.words)
                for (const char32_t c : w->text)
                    append_comparable(letters, c);
            if (!letters.empty())
                lines.push_back(letters);
        }
        return lines;
    };
    std::vector<LineLetters> pages;
    std::vector<Word> words;
    bool in_page = false;
    // Tags are scanned one '<' at a time. Each "<page " turns the words collected so far into the
    // previous page's lines. A tag with no '>', or a word with no "</word>", ends the scan and
    // keeps what was read.
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const size_t tag_end = html.find('>', at);
        if (tag_end == std::string::npos)
            break;
        const std::string tag = html.substr(at, tag_end - at + 1);
        if (tag.starts_with("<page ")) {
            if (in_page)
                pages.push_back(page_lines(words));
            words.clear();
            in_page = true;
        } else if (tag.starts_with("<word ")) {
            const size_t text_end = html.find("</word>", tag_end);
            if (text_end == std::string::npos)
                break;
            // The word's text lies between its tag and "</word>"; entities are undone before it is
            // decoded.
            std::u32string text = from_utf8(unescaped(html.substr(tag_end + 1, text_end - tag_end - 1)));
            // (pdftotext gives some of LibreOffice's joined Arabic letters as "*" or digits: a
            // word of Arabic letters keeps only those)
            if (std::any_of(text.begin(), text.end(), arabic_letter))
                std::erase_if(text, [](char32_t c) { return !arabic_letter(c); });
            // A missing coordinate reads as 0.
            words.push_back({attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "yMax"), std::move(text)});
        }
    }
    // The last page has no following page tag to flush it.
    if (in_page)
        pages.push_back(page_lines(words));
    return pages;
}

// Lines are walked while both sides have one and the two match. If both sides run out together,
// there is no difference.
std::optional<LineDifference> first_line_difference(const GeneratedParagraph& paragraph, const LineLetters& ours,
                                                    const LineLetters& theirs)
{
    size_t line = 0;
    while (line < ours.size() && line < theirs.size() && same_line(ours[line], theirs[line], paragraph.right_to_left))
        ++line;
    if (line == ours.size() && line == theirs.size())
        return std::nullopt;
    // A side with no line at that index ends it at the end of the text. The earlier end tells who
    // broke first: if ours ends the line at 40 and LibreOffice's at 37, then b < a gives
    // "libreoffice" with the text around 37. Equal ends mean "letters".
    const std::vector<size_t> ours_end = line_ends(paragraph.shown, ours);
    const std::vector<size_t> theirs_end = line_ends(paragraph.shown, theirs);
    const size_t end = paragraph.shown.size();
    const size_t a = line < ours_end.size() ? ours_end[line] : end;
    const size_t b = line < theirs_end.size() ? theirs_end[line] : end;
    if (b < a)
        return LineDifference{"libreoffice", text_round(paragraph.shown, b), line};
    if (a < b)
        return LineDifference{"ours", text_round(paragraph.shown, a), line};
    return LineDifference{"letters", text_round(paragraph.shown, a), line};
}

// Entries are kept in file order. A blank line or the end of the text closes the current block,
// and comment lines do not. Only the first problem is written to error, and an entry is kept even
// when it has a problem.
std::vector<KnownDifference> read_known_differences(const std::string& text, std::string* error)
{
    std::vector<KnownDifference> known;
    KnownDifference entry;
    bool open = false;
    int line_number = 0;
    // The checks run when a block closes, so an error names the line that closed it. The patterns
    // are compiled here only to find errors; an empty pattern compiles.
    const auto close = [&] {
        if (!open)
            return;
        if (entry.reason.empty() && error && error->empty())
            *error = "the entry ending on line " + std::to_string(line_number) + " gives no reason";
        for (const std::string* pattern : {&entry.at, &entry.paragraph})
            try {
                std::regex compiled(*pattern);
            } catch (const std::regex_error&) {
                if (error && error->empty())
                    *error = "line " + std::to_string(line_number) + ": the pattern " + *pattern + " does not compile";
            }
        known.push_back(entry);
        entry = {};
        open = false;
    };
    std::string* last = nullptr; // the field a line starting with a blank goes on with
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        const std::string content = trimmed(line);
        if (content.empty()) {
            close();
            last = nullptr;
            continue;
        }
        if (content.starts_with("#"))
            continue;
        // An indented line adds to the last field after a space: "reason: a" followed by "  b"
        // gives "a b". An indented line with no field before it is read as a field of its own.
        if (last && (line[0] == ' ' || line[0] == '\t')) {
            *last += " " + content;
            continue;
        }
        // A line without ':' takes the whole line as its key, with an empty value.
        const size_t colon = content.find(':');
        const std::string key = content.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : trimmed(content.substr(colon + 1));
        // The fields point into entry, which close resets in place rather than replacing.
        std::string* field = key == "breaks"      ? &entry.breaks
                             : key == "at"        ? &entry.at
                             : key == "paragraph" ? &entry.paragraph
                             : key == "reason"    ? &entry.reason
                                                  : nullptr;
        // An unknown key is reported and its value dropped. last is left as it was.
        if (!field) {
            if (error && error->empty())
                *error = "line " + std::to_string(line_number) + ": no such field: " + key;
            continue;
        }
        *field = value;
        // A key repeated within one block replaces the earlier value.
        last = field;
        open = true;
    }
    close();
    return known;
}

const KnownDifference* known_difference(const std::vector<KnownDifference>& known, const LineDifference& difference,
                                        const GeneratedParagraph& paragraph)
{
    // Entries are tried in list order, and the first that matches every non-empty field wins.
    // breaks must be equal. The at and paragraph patterns are searched anywhere in the text around
    // the place and in the description. Each pattern is compiled anew on every call.
    const std::string description = paragraph.description();
    for (const KnownDifference& k : known) {
        if (!k.breaks.empty() && k.breaks != difference.breaks)
            continue;
        try {
            if (!k.at.empty() && !std::regex_search(difference.at, std::regex(k.at)))
                continue;
            if (!k.paragraph.empty() && !std::regex_search(description, std::regex(k.paragraph)))
                continue;
        } catch (const std::regex_error&) {
            // A pattern that does not compile makes its entry match nothing.
            continue;
        }
        return &k;
    }
    return nullptr;
}

namespace {

// Print's lines of the paragraph with its lines `widen` (a share) wider.
LineLetters our_lines(GeneratedParagraph paragraph, double widen)
{
    // The paragraph is a copy, so only this one is widened: 6000 twips widened by 0.01 gives 6060.
    // The layout width stays kTextTwips, in millimetres.
    paragraph.width_twips = int(std::lround(paragraph.width_twips * (1 + widen)));
    return printed_line_letters(richtext::read_rtf_bytes(paragraph_document(paragraph, kTextTwips)),
                                kTextTwips / richtext::kTwipsPerMm);
}

// The difference, unless print's lines a little wider or narrower (up to kWidthTie) end
// where LibreOffice's do as far as the line that differs: then a "width" difference there.
// (The lines after it are not judged: the two programs' measures put them elsewhere.)
std::optional<LineDifference> unless_width_tie(const GeneratedParagraph& paragraph, const LineDifference& difference,
                                               const LineLetters& theirs)
{
    // Shares of kWidthTie are tried from the smallest up, each first wider and then narrower: 0.25
    // % wider, 0.25 % narrower, and so on up to 1 %. The first layout that agrees fully, or that
    // first differs on a later line, turns the difference into "width" at the same place and line.
    for (const double share : {0.25, 0.5, 0.75, 1.0})
        for (const double sign : {1.0, -1.0}) {
            const std::optional<LineDifference> d = first_line_difference(
                paragraph, our_lines(paragraph, sign * share * kWidthTie), theirs);
            if (!d || d->line > difference.line)
                return LineDifference{"width", difference.at, difference.line};
        }
    return difference;
}

} // namespace

bool lines_beside_libreoffice(const std::vector<GeneratedParagraph>& paragraphs,
                              const std::vector<KnownDifference>& known, const fs::path& dir, size_t batch,
                              std::vector<ParagraphVerdict>* verdicts, std::string* error)
{
    // Paragraphs go in batches of at most batch, with 0 read as 1. Each batch's RTF is named by
    // its index, and all of them go to one soffice run that uses a profile under dir and writes
    // its PDFs into dir.
    batch = std::max<size_t>(batch, 1);
    std::vector<std::string> convert = {"soffice",    "-env:UserInstallation=file://" + (dir / "profile").string(),
                                        "--headless", "--convert-to",
                                        "pdf",        "--outdir",
                                        dir.string()};
    std::vector<fs::path> pdfs;
    for (size_t from = 0; from < paragraphs.size(); from += batch) {
        const std::vector<GeneratedParagraph> part(
            paragraphs.begin() + long(from), paragraphs.begin() + long(std::min(paragraphs.size(), from + batch)));
        const fs::path rtf = dir / ("batch" + std::to_string(from / batch) + ".rtf");
        std::ofstream(rtf, std::ios::binary) << paged_document(part, kTextTwips, kMarginTwips);
        convert.push_back(rtf.string());
        pdfs.push_back(dir / (rtf.stem().string() + ".pdf"));
    }
    // A failed conversion returns before any verdict is made.
    if (!run(convert, error))
        return false;
    bool any = false;
    for (size_t b = 0; b < pdfs.size(); ++b) {
        std::string why;
        std::vector<LineLetters> pages;
        // A missing PDF, or a pdftotext failure, sets why for every paragraph of the batch. The
        // init-statement fills pages before why is tested.
        if (!fs::exists(pdfs[b]))
            why = "LibreOffice wrote no " + pdfs[b].filename().string();
        else if (pages = pdf_page_lines(pdfs[b], &why); why.empty())
            any = true;
        for (size_t i = b * batch; i < std::min(paragraphs.size(), (b + 1) * batch); ++i) {
            ParagraphVerdict v;
            v.paragraph = paragraphs[i];
            // Print's lines are made at the paragraph's own width even when LibreOffice's lines
            // are missing.
            v.ours = our_lines(v.paragraph, 0);
            v.missing = why;
            // The batch's PDF must have exactly one page per paragraph in the batch, so that page
            // i - b * batch belongs to paragraph i. Otherwise each of those paragraphs reports the
            // page count.
            if (why.empty() && pages.size() != std::min(paragraphs.size(), (b + 1) * batch) - b * batch)
                v.missing = "LibreOffice's PDF has " + std::to_string(pages.size()) + " pages for its paragraphs";
            if (v.missing.empty()) {
                v.theirs = pages[i - b * batch];
                v.difference = first_line_difference(v.paragraph, v.ours, v.theirs);
                // Only line-end differences are tried against nudged widths; a "letters"
                // difference keeps its kind.
                if (v.difference && v.difference->breaks != "letters")
                    v.difference = unless_width_tie(v.paragraph, *v.difference, v.theirs);
                if (v.difference)
                    v.known = known_difference(known, *v.difference, v.paragraph);
            }
            // A verdict is appended for every paragraph, in order, whatever its outcome.
            verdicts->push_back(std::move(v));
        }
    }
    // any becomes true once one batch's PDF is read. After that, a batch that is missing shows
    // only in its own verdicts.
    if (!any && error)
        *error = "LibreOffice converted none of the paragraphs";
    return any;
}

std::string describe_verdict(const ParagraphVerdict& v)
{
    // Any breaks value other than the three named ones is described as LibreOffice ending a line
    // first.
    std::string out = v.paragraph.description() + "\n";
    if (!v.missing.empty())
        out += "  LibreOffice's lines are missing: " + v.missing + "\n";
    if (v.difference)
        out += "  " +
               std::string(v.difference->breaks == "letters" ? "other letters on a line at"
                           : v.difference->breaks == "ours"  ? "print ends a line where LibreOffice does not:"
                           : v.difference->breaks == "width" ? "the two measures of the text differ, first at"
                                                             : "LibreOffice ends a line where print does not:") +
               " \"" + v.difference->at + "\"\n";
    if (v.known)
        out += "  known: " + v.known->reason + "\n";
    // Lines are written as UTF-8, indented under each program's name.
    out += "  RTF: " + paragraph_document(v.paragraph, kTextTwips) + "\n";
    const auto list = [&](const char* who, const LineLetters& lines) {
        out += std::string("  ") + who + ":\n";
        for (const std::u32string& line : lines)
            out += "    " + to_utf8(line) + "\n";
    };
    list("print", v.ours);
    list("LibreOffice", v.theirs);
    return out;
}

bool program_on_path(const char* program)
{
    // Splits PATH at ':' and checks each non-empty entry for an executable file with that name; an
    // unset PATH gives false.
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace qmtest
