#include "generated_paragraphs.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qmtest {

namespace {

// The generator's own draws (splitmix64), so that a seed names the same paragraphs whatever
// the standard library's distributions do.
class Draws {
public:
    explicit Draws(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : int(next() % uint64_t(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    template <typename T, size_t N>
    const T& pick(const std::array<T, N>& from)
    {
        return from[size_t(below(int(N)))];
    }

private:
    uint64_t state_;
};

constexpr std::array<std::string_view, 4> kFaces = {"Times New Roman", "Arial", "Carlito", "DejaVu Sans"};

constexpr std::array<std::u32string_view, 32> kWords = {
    U"Answer",   U"every", U"question", U"in",    U"the",        U"space", U"provided", U"show",
    U"all",      U"your",  U"working",  U"marks", U"are",        U"given", U"for",      U"a",
    U"correct",  U"final", U"Name",     U"Class", U"Date",       U"Total", U"area",     U"volume",
    U"triangle", U"of",    U"integer",  U"self",  U"assessment", U"well",  U"known",    U"Calculators"};

constexpr std::array<std::u32string_view, 3> kLongWords = {U"Pneumonoultramicroscopicsilicovolcanoconiosis",
                                                           U"0123456789012345678901234567890123456789",
                                                           U"Antidisestablishmentarianismcounterrevolutionaries"};

// Numbers and units as a header writes them, hyphens and dashes beside digits among them.
constexpr std::array<std::u32string_view, 18> kUnits = {
    U"12 cm",  U"m/s\u00B2",      U"3-4-5",    U"x-2=y",       U"ABC-123",    U"1990s-2000s",
    U"3-by-4", U"2000\u20132010", U"10--20",   U"ten--twenty", U"x \u2014 y", U"5\u00A0kg",
    U"-3",     U"\u22127",        U"(2.5 mm)", U"cm\u00B3",    U"45\u00B0",   U"100%"};

constexpr std::array<std::u32string_view, 8> kHebrew = {U"מבחן", U"במתמטיקה", U"ענו",   U"על",
                                                        U"כל",   U"שאלה",     U"במקום", U"המיועד"};
// (no lam before alef: the two make one ligature, which the PDFs give as one letter or two)
constexpr std::array<std::u32string_view, 6> kArabic = {U"سؤال", U"اختبار", U"رياضيات", U"كتاب", U"مدرسة", U"قلم"};

constexpr std::array<char32_t, 10> kMarks = {U'.', U',', U'(', U')', U'[', U']', U'_', U'!', U'?', U':'};

// A hyphen or dash as RTF writes it, and what it shows.
struct Hyphen {
    std::string_view rtf;
    std::u32string_view shown;
};
constexpr std::array<Hyphen, 8> kHyphens = {{{"-", U"-"},
                                             {"\\-", U"\u00AD"},
                                             {"\\u173?", U"\u00AD"},
                                             {"\\_", U"\u2011"},
                                             {"\\u8211?", U"\u2013"},
                                             {"\\u8212?", U"\u2014"},
                                             {"--", U"--"},
                                             {"-\\-", U"-\u00AD"}}};

// A format that changes inside a word, as the control words opening its group; hidden text
// (its letters not shown) is drawn on its own.
constexpr std::array<std::string_view, 11> kFormats = {"\\b",     "\\i",   "\\cf1", "\\fs16", "\\fs32", "\\ul",
                                                       "\\super", "\\sub", "\\up6", "\\dn6",  "\\b\\i"};

std::string rtf_of(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c == U'\\' || c == U'{' || c == U'}') {
            out += '\\';
            out += char(c);
        } else if (c == U'\u00A0') {
            out += "\\~";
        } else if (c < 0x80) {
            out += char(c);
        } else if (c < 0x10000) {
            out += "\\u" + std::to_string(int16_t(uint16_t(c))) + "?";
        }
    }
    return out;
}

// The kinds of text a paragraph draws beside plain words.
enum class Theme { Marks, Hyphens, Units, Formats, RightToLeft, LongWords, Spaces };
constexpr int kThemes = 7;

// A paragraph's text as it is drawn: RTF and shown letters side by side.
class TextBuilder {
public:
    explicit TextBuilder(Draws& draws, GeneratedParagraph& paragraph) : draws_(draws), p_(paragraph) {}

    void kind(const char* name)
    {
        if (std::find(p_.kinds.begin(), p_.kinds.end(), name) == p_.kinds.end())
            p_.kinds.push_back(name);
    }
    void plain(std::u32string_view text)
    {
        p_.runs += rtf_of(text);
        p_.shown += text;
    }
    void raw(std::string_view rtf, std::u32string_view shown)
    {
        p_.runs += rtf;
        p_.shown += shown;
    }
    void formatted(std::u32string_view text, std::string_view format)
    {
        p_.runs += "{" + std::string(format) + " " + rtf_of(text) + "}";
        p_.shown += text;
    }
    std::u32string_view word() { return draws_.pick(kWords); }

    // A blank, or with `spaces` now and then a non-breaking space or a tab.
    void separator(bool spaces)
    {
        const int d = spaces ? draws_.below(100) : 100;
        if (d < 15) {
            kind("non-breaking space");
            raw("\\~", U"\u00A0");
        } else if (d < 30) {
            kind("tab");
            raw("\\tab ", U"\t");
        } else {
            raw(" ", U" ");
        }
    }

    void marks()
    {
        kind("marks");
        const char32_t mark = draws_.pick(kMarks);
        const int tier = draws_.below(100);
        int count = tier < 40 ? draws_.between(1, 3) : tier < 75 ? draws_.between(4, 40) : draws_.between(41, 400);
        // (a paragraph holds at most a few long runs: each stays on one page)
        count = std::min(count, std::max(1, marks_left_));
        marks_left_ -= count;
        const std::u32string run(size_t(count), mark);
        switch (draws_.below(4)) {
        case 0: // after a word: "Name:....."
            plain(word());
            plain(run);
            break;
        case 1: // a run alone
            plain(run);
            break;
        case 2: // a word's full stop or comma
            plain(word());
            plain(std::u32string(size_t(draws_.between(1, 3)), draws_.percent(50) ? U'.' : U','));
            break;
        default: // a word in brackets, the closing one part of a run
            plain(U"(");
            plain(word());
            plain(U")");
            plain(run);
            break;
        }
    }

    void hyphenated()
    {
        kind("hyphens");
        const Hyphen& h = draws_.pick(kHyphens);
        const bool digits = draws_.percent(25);
        const std::u32string left = digits ? std::u32string(U"19") + char32_t(U'0' + draws_.below(10))
                                           : std::u32string(word());
        const std::u32string right = draws_.percent(25) ? std::u32string(U"2") + char32_t(U'0' + draws_.below(10))
                                                        : std::u32string(word());
        switch (draws_.below(6)) {
        case 0: // between letters (or digits) of one run
            plain(left);
            raw(h.rtf, h.shown);
            plain(right);
            break;
        case 1: // the left part in another format
            kind("format change");
            formatted(left, draws_.percent(50) ? "\\b" : "\\i");
            raw(h.rtf, h.shown);
            plain(right);
            break;
        case 2: // the hyphen in another format
            kind("format change");
            plain(left);
            p_.runs += "{\\b " + std::string(h.rtf) + "}";
            p_.shown += h.shown;
            plain(right);
            break;
        case 3: // the right part in another format
            kind("format change");
            plain(left);
            raw(h.rtf, h.shown);
            formatted(right, "\\cf1");
            break;
        case 4: // at a word's start
            raw(h.rtf, h.shown);
            plain(right);
            break;
        default: // at a word's end
            plain(left);
            raw(h.rtf, h.shown);
            break;
        }
    }

    void format_change()
    {
        kind("format change");
        const std::u32string w = std::u32string(word()) + std::u32string(word());
        const size_t cut = size_t(draws_.between(1, int(w.size()) - 1));
        if (draws_.percent(15)) {
            kind("hidden text");
            plain(w.substr(0, cut));
            p_.runs += "{\\v " + rtf_of(word()) + "}";
            plain(w.substr(cut));
            return;
        }
        const std::string_view format = draws_.pick(kFormats);
        if (format == "\\super" || format == "\\sub" || format == "\\up6" || format == "\\dn6")
            kind("raised");
        const size_t end = draws_.percent(50) ? w.size() : size_t(draws_.between(int(cut), int(w.size())));
        plain(w.substr(0, cut));
        formatted(w.substr(cut, end - cut), format);
        plain(w.substr(end));
    }

    // A Hebrew or Arabic word; in a face without its letters, in DejaVu Sans, which has them:
    // the two programs would each fill in from a face of their own choosing.
    void right_to_left_word()
    {
        const bool hebrew = draws_.percent(65);
        kind(hebrew ? "hebrew" : "arabic");
        std::u32string word(hebrew ? draws_.pick(kHebrew) : draws_.pick(kArabic));
        if (hebrew && draws_.percent(20)) { // Hebrew letters and a hyphen
            kind("hyphens");
            word += U"-";
            word += draws_.pick(kHebrew);
        }
        const bool has_letters = p_.face == "DejaVu Sans" || (hebrew && p_.face != "Carlito");
        if (has_letters)
            plain(word);
        else
            formatted(word, "\\rtlch\\af3\\ltrch\\f3");
    }

    // A word of the paragraph: mostly a plain one, else one of the kinds of text drawn for it.
    void item(Theme theme)
    {
        if (draws_.percent(55)) {
            plain(word());
            return;
        }
        switch (theme) {
        case Theme::Marks: marks(); break;
        case Theme::Hyphens: hyphenated(); break;
        case Theme::Units:
            kind("units");
            plain(draws_.pick(kUnits));
            break;
        case Theme::Formats: format_change(); break;
        case Theme::RightToLeft: right_to_left_word(); break;
        case Theme::LongWords:
            kind("long word");
            plain(draws_.pick(kLongWords));
            break;
        case Theme::Spaces: plain(word()); break;
        }
    }

private:
    Draws& draws_;
    GeneratedParagraph& p_;
    int marks_left_ = 600;
};

GeneratedParagraph draw_paragraph(Draws& draws, uint64_t seed, int index)
{
    GeneratedParagraph p;
    p.seed = seed;
    p.index = index;
    p.face = std::string(draws.pick(kFaces));
    p.half_points = 2 * draws.between(9, 14);
    p.align = std::array{'l', 'c', 'j'}[size_t(draws.below(3))];
    p.right_to_left = draws.percent(15);
    p.in_cell = draws.percent(35);
    p.width_twips = draws.between(30, 136) * 50; // 1500 to 6800
    if (p.right_to_left)
        p.kinds.push_back("right to left");
    // One or two kinds of text beside plain words, so that a difference points at its rule;
    // a right-to-left paragraph holds right-to-left words.
    std::vector<Theme> themes = {Theme(draws.below(kThemes))};
    if (draws.percent(50))
        themes.push_back(Theme(draws.below(kThemes)));
    if (p.right_to_left)
        themes.push_back(Theme::RightToLeft);
    const bool spaces = std::find(themes.begin(), themes.end(), Theme::Spaces) != themes.end();
    TextBuilder text(draws, p);
    const int items = draws.between(6, 36);
    for (int i = 0; i < items; ++i) {
        if (i > 0)
            text.separator(spaces);
        text.item(themes[size_t(draws.below(int(themes.size())))]);
    }
    return p;
}

int face_number(const std::string& face)
{
    return int(std::find(kFaces.begin(), kFaces.end(), face) - kFaces.begin());
}

} // namespace

const std::string kGeneratedParagraphTables =
    "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fswiss\\fcharset0 "
    "Carlito;}{\\f3\\fswiss\\fcharset0 DejaVu Sans;}}{\\colortbl;\\red200\\green0\\blue0;}";

std::string GeneratedParagraph::description() const
{
    std::string out = "seed " + std::to_string(seed) + " paragraph " + std::to_string(index) + ": " + face + " " +
                      std::to_string(half_points / 2) + " pt, " +
                      (align == 'c'   ? "centred"
                       : align == 'j' ? "justified"
                                      : "left") +
                      (in_cell ? ", in a cell " : ", lines ") + std::to_string(width_twips) + " twips wide";
    for (const std::string& k : kinds)
        out += ", " + k;
    return out;
}

std::string GeneratedParagraph::rtf_body(int text_twips) const
{
    // (the face and size of right-to-left letters too, which LibreOffice takes from \\af and
    // \\afs after \\rtlch)
    const std::string face_rtf = std::to_string(face_number(face)), size_rtf = std::to_string(half_points);
    const std::string format = std::string(right_to_left ? "\\rtlpar" : "") + "\\q" + align + "\\rtlch\\af" + face_rtf +
                               "\\afs" + size_rtf + "\\ltrch\\f" + face_rtf + "\\fs" + size_rtf + " ";
    if (in_cell)
        return "\\trowd\\trgaph108\\cellx" + std::to_string(width_twips) + "\\pard\\plain\\intbl" + format + runs +
               "\\cell\\row\n";
    return "\\pard\\plain\\ri" + std::to_string(std::max(0, text_twips - width_twips)) + format + runs + "\\par\n";
}

std::vector<GeneratedParagraph> generate_paragraphs(uint64_t seed, int count)
{
    Draws draws(seed);
    std::vector<GeneratedParagraph> out;
    for (int i = 0; i < count; ++i)
        out.push_back(draw_paragraph(draws, seed, i));
    return out;
}

std::string paragraph_document(const GeneratedParagraph& paragraph, int text_twips)
{
    return "{\\rtf1\\ansi\\deff0" + kGeneratedParagraphTables + "\n" + paragraph.rtf_body(text_twips) + "}";
}

std::string paged_document(const std::vector<GeneratedParagraph>& paragraphs, int text_twips, int margin_twips)
{
    const std::string m = std::to_string(margin_twips);
    std::string rtf = "{\\rtf1\\ansi\\deff0\\paperw" + std::to_string(text_twips + 2 * margin_twips) +
                      "\\paperh31680\\margl" + m + "\\margr" + m + "\\margt" + m + "\\margb" + m +
                      kGeneratedParagraphTables + "\n";
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            rtf += "\\pard\\plain\\pagebb\\par\n";
        rtf += paragraphs[i].rtf_body(text_twips);
    }
    return rtf + "}";
}

} // namespace qmtest
