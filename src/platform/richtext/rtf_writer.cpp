#include "platform/richtext/rtf_writer.h"

#include "platform/hex_digits.h"
#include "platform/richtext/cell_paragraphs.h"
#include "platform/richtext/label_number.h"
#include "platform/richtext/rtf_codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace richtext {

namespace {

// RichEdit's bullet indents: the text at 990 twips, the bullet 495 twips left of it.
constexpr int kBulletIndent = 990;
constexpr int kBulletHang = -495;

struct WrittenFont {
    std::string face;
    int charset = 0;
    FaceFamily family = FaceFamily::Nil;
    int pitch = 0;
    bool operator==(const WrittenFont&) const = default;
};

struct Tables {
    std::vector<WrittenFont> fonts; // in order of use
    std::vector<int32_t> colors;    // \cf1 onwards

    int font(const CharFormat& f)
    {
        const auto [at, added] = font_numbers.try_emplace(std::tuple(f.face, f.charset, f.family, f.pitch),
                                                          int(fonts.size()));
        if (added)
            fonts.push_back(WrittenFont{f.face, f.charset, f.family, f.pitch});
        return at->second;
    }
    int color(int32_t c)
    {
        if (c < 0)
            return 0;
        const auto [at, added] = color_numbers.try_emplace(c, int(colors.size() + 1));
        if (added)
            colors.push_back(c);
        return at->second;
    }

private:
    // The entries' numbers, found in time that grows with the log of the entries: a text
    // may use a font or colour of its own in every run.
    std::map<std::tuple<std::string, int, FaceFamily, int>, int> font_numbers;
    std::map<int32_t, int> color_numbers;
};

std::string num(long v)
{
    return std::to_string(v);
}

// Text of a face name or of the document: 7-bit, with the RTF specials escaped. \'hh is
// read in the current font's code page, so it is written only for fonts of code page 1252
// and for the dingbat fonts, whose bytes are their characters.
void escape_char(std::string& out, char32_t c, bool& need_space, int codepage = 1252)
{
    auto word = [&](const std::string& w) {
        out += w;
        need_space = true;
    };
    auto plain = [&](char ch) {
        if (need_space)
            out += ' ';
        need_space = false;
        out += ch;
    };
    if (c == '\\' || c == '{' || c == '}') {
        need_space = false;
        out += '\\';
        out += char(c);
    } else if (c == '\t') {
        word("\\tab");
    } else if (c == '\n') {
        word("\\line");
    } else if (c == kOptionalHyphen) {
        need_space = false;
        out += "\\-";
    } else if (c >= 0x20 && c < 0x7F) {
        plain(char(c));
    } else if (c < 0x20) {
        // other control characters are dropped
    } else if (const int b = codepage_byte(c, codepage); b >= 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "\\'%02x", b);
        out += hex;
        need_space = false;
    } else {
        auto unit = [&](unsigned u) {
            out += "\\u" + num(u >= 0x8000 ? long(u) - 65536 : long(u)) + "?";
            need_space = false;
        };
        if (c >= 0x10000 && c < 0x110000) {
            const unsigned v = unsigned(c - 0x10000);
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else if (c < 0x110000 && !(c >= 0xD800 && c < 0xE000)) {
            unit(unsigned(c));
        }
    }
}

// Text in the Symbol font goes back in that font's codes, as RichEdit writes it (its Greek
// as the Latin letters they stand on); characters the font has no code for are written as
// Unicode, which the reader keeps as they are.
void escape_symbol_char(std::string& out, char32_t c, bool& need_space)
{
    const int b = symbol_byte(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
        escape_char(out, char32_t(b), need_space);
    } else if (b >= 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "\\'%02x", b);
        out += hex;
        need_space = false;
    } else if (c >= 0x20 && c < 0x7F) {
        out += "\\u" + num(long(c)) + "?";
        need_space = false;
    } else {
        escape_char(out, c, need_space, kSymbolCodePage);
    }
}

std::string hex_picture(const Picture& p)
{
    static const char* const kinds[] = {"\\emfblip", "\\wmetafile8", "\\pngblip", "\\jpegblip", "\\pngblip"};
    std::string out = "{\\pict";
    out += kinds[int(p.kind)];
    out += "\\picw" + num(p.picw) + "\\pich" + num(p.pich);
    if (p.goal_w > 0)
        out += "\\picwgoal" + num(p.goal_w);
    if (p.goal_h > 0)
        out += "\\pichgoal" + num(p.goal_h);
    if (p.scale_x != 100)
        out += "\\picscalex" + num(p.scale_x);
    if (p.scale_y != 100)
        out += "\\picscaley" + num(p.scale_y);
    for (size_t i = 0; i < p.data.size(); ++i) {
        if (i % 64 == 0)
            out += "\r\n";
        platform::append_hex_byte(out, p.data[i]);
    }
    out += "}";
    return out;
}

class Writer {
public:
    explicit Writer(const Document& doc) : doc_(doc) {}

    std::string run()
    {
        // The default font first, then the others in order of use; Symbol for bullets.
        tables_.font(CharFormat{});
        std::string body;
        for (const Paragraph& p : doc_.paragraphs)
            paragraph(body, p);

        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (size_t i = 0; i < tables_.fonts.size(); ++i) {
            const WrittenFont& font = tables_.fonts[i];
            out += "{\\f" + num(long(i)) + "\\" + face_family_keyword(font.family) + "\\fcharset" + num(font.charset);
            if (font.pitch != 0)
                out += "\\fprq" + num(font.pitch);
            out += " ";
            bool space = false;
            for (char32_t c : utf8_to_u32(font.face))
                escape_char(out, c, space);
            out += ";}";
        }
        out += "}\r\n";
        if (!tables_.colors.empty()) {
            out += "{\\colortbl ;";
            for (int32_t c : tables_.colors)
                out += "\\red" + num((c >> 16) & 255) + "\\green" + num((c >> 8) & 255) + "\\blue" + num(c & 255) + ";";
            out += "}\r\n";
        }
        if (doc_.default_tab != kDefaultTabTwips)
            out += "\\deftab" + num(doc_.default_tab);
        out += "\\viewkind4\\uc1";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    static std::u32string utf8_to_u32(const std::string& s)
    {
        std::u32string out;
        for (size_t i = 0; i < s.size();) {
            const unsigned char b = static_cast<unsigned char>(s[i]);
            int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
            char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
            ++i;
            for (; extra > 0 && i < s.size(); --extra, ++i)
                c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
            out += c;
        }
        return out;
    }

    // A cell's or the row's padding, each side the text says: \clpad or \trpadd with its
    // unit, twips. Word's \clpadl is a cell's top and its \clpadt the cell's left.
    static void padding(std::string& out, const CellPadding& padding, bool cell)
    {
        const std::pair<int, const char*> sides[] = {{padding.left, cell ? "t" : "l"},
                                                     {padding.top, cell ? "l" : "t"},
                                                     {padding.right, "r"},
                                                     {padding.bottom, "b"}};
        const std::string word = cell ? "\\clpad" : "\\trpadd";
        for (const auto& [value, side] : sides)
            if (value != CellPadding::kUnsaid)
                out += word + "f" + side + "3" + word + side + num(value);
    }

    // The lines of the sides in `sides` (CellBorder bits), each after its word in `words`.
    template <size_t N>
    void border_lines(std::string& out, uint8_t sides, const std::array<BorderLine, N>& lines,
                      const char* const (&words)[N])
    {
        for (size_t i = 0; i < N; ++i) {
            if (!(sides & (1u << i)))
                continue;
            const BorderLine& line = lines[i];
            out += std::string(words[i]) + "\\" + border_keyword(line.style) + "\\brdrw" + num(line.width);
            if (line.color >= 0)
                out += "\\brdrcf" + num(tables_.color(line.color));
        }
    }

    // The row definition before a row's paragraph.
    void row_definition(std::string& out, const TableRow& row)
    {
        static const char* const row_aligns[] = {"", "\\trqc", "\\trqr", ""};
        out += "\\trowd" + std::string(row_aligns[int(row.align)]) + "\\trgaph" + num(row.gap) + "\\trleft" +
               num(row.left);
        if (row.rtl)
            out += "\\rtlrow";
        if (row.height != 0)
            out += "\\trrh" + num(row.height);
        padding(out, row.padding, false);
        static const char* const row_words[] = {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb",
                                                "\\trbrdrr", "\\trbrdrh", "\\trbrdrv"};
        border_lines(out, row.borders, row.lines, row_words);
        static const char* const cell_words[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
        static const char* const verticals[] = {"", "\\clvertalc", "\\clvertalb"};
        for (const TableCell& cell : row.cells) {
            border_lines(out, cell.borders, cell.lines, cell_words);
            padding(out, cell.padding, true);
            out += verticals[int(cell.vertical)];
            out += "\\cellx" + num(cell.right);
        }
        out += "\r\n";
    }

    // A paragraph's indents, spacing and stops.
    void indents_and_stops(std::string& out, const ParaFormat& f)
    {
        if (f.first_indent != 0)
            out += "\\fi" + num(f.first_indent);
        // (a right-to-left paragraph's from the right, as \lin and \rin say for Word)
        if (f.left_indent != 0)
            out += (f.rtl ? "\\li" + num(f.left_indent) + "\\lin" : "\\li") + num(f.left_indent);
        if (f.right_indent != 0)
            out += (f.rtl ? "\\ri" + num(f.right_indent) + "\\rin" : "\\ri") + num(f.right_indent);
        if (f.space_before != 0)
            out += "\\sb" + num(f.space_before);
        if (f.space_after != 0)
            out += "\\sa" + num(f.space_after);
        if (f.line_spacing != 0)
            out += "\\sl" + num(f.line_spacing) + (f.line_multiple ? "\\slmult1" : "\\slmult0");
        for (const TabStop& tab : f.tabs) {
            static const char* const kinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
            static const char* const leaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
            out += kinds[int(tab.kind)];
            out += leaders[int(tab.leader)];
            out += "\\tx" + num(tab.position);
        }
    }

    // A list item's label, or a plain bullet.
    void label_or_bullet(std::string& out, const std::vector<Run>& label_runs, Align label_align, bool bullet)
    {
        if (!label_runs.empty()) {
            label(out, label_runs, label_align);
        } else if (bullet) {
            CharFormat symbol;
            symbol.face = "Symbol";
            symbol.charset = 2;
            const int sf = tables_.font(symbol);
            out += "{\\pntext\\f" + num(sf) + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + num(sf) +
                   "\\pnindent0{\\pntxtb\\'b7}}";
        }
    }

    // The format words of a paragraph from \pard on: its label, indents, stops, alignment
    // and direction.
    void paragraph_start(std::string& out, const ParaFormat& f, const std::vector<Run>& label_runs, Align label_align)
    {
        out += f.row.cells.empty() && !in_row_ ? "\\pard" : "\\pard\\intbl";
        need_space_ = true;
        label_or_bullet(out, label_runs, label_align, f.bullet);
        indents_and_stops(out, f);
        static const char* const aligns[] = {"", "\\qc", "\\qr", "\\qj"};
        out += aligns[int(f.align)];
        if (f.rtl)
            out += "\\rtlpar";
        need_space_ = out.back() != '}';
    }

    void paragraph(std::string& out, const Paragraph& p)
    {
        if (!p.format.row.cells.empty()) {
            row(out, p);
            return;
        }
        paragraph_start(out, p.format, p.label, p.label_align);
        for (const Run& run : p.runs)
            text_run(out, run);
        format(out, p.end_format);
        out += "\\par\r\n";
        need_space_ = false;
    }

    // A table row: its definition, then each cell's paragraphs with their own formats, the
    // last of each ended by \cell, and \row.
    void row(std::string& out, const Paragraph& p)
    {
        const TableRow& definition = p.format.row;
        row_definition(out, definition);
        in_row_ = true;
        const std::vector<std::vector<Run>> cells = cell_runs(p.runs);
        size_t ended_cells = 0;
        for (const Run& run : p.runs)
            if (!run.is_picture)
                ended_cells += size_t(std::count(run.text.begin(), run.text.end(), kCellEnd));
        for (size_t i = 0; i < cells.size(); ++i) {
            const TableCell cell = i < definition.cells.size() ? definition.cells[i] : TableCell{};
            const std::vector<Paragraph> paragraphs = cell_paragraphs(cell, p, cells[i]);
            for (size_t k = 0; k < paragraphs.size(); ++k) {
                const Paragraph& cp = paragraphs[k];
                paragraph_start(out, cp.format, cp.label, cp.label_align);
                for (const Run& run : cp.runs)
                    text_run(out, run);
                format(out, cp.end_format);
                if (k + 1 < paragraphs.size())
                    out += "\\par\r\n";
                else if (i < ended_cells)
                    out += "\\cell\r\n";
                need_space_ = false;
            }
        }
        in_row_ = false;
        // The row's own end mark, which need not be its last cell's (Word ends a cell in the
        // cell's group and the row outside it).
        format(out, p.end_format);
        out += "\\row\r\n";
        need_space_ = false;
    }

    // A run's text; cell ends outside a row's cells stay \cell (read as tabs), their
    // paragraphs' ends line breaks.
    void text_run(std::string& out, const Run& run)
    {
        format(out, run.format);
        if (run.is_picture) {
            out += picture_rtf(run.picture);
            need_space_ = false;
            return;
        }
        const int charset = run.format.charset;
        const bool symbol = symbol_encoded(run.format.face, charset);
        for (char32_t c : run.text) {
            if (c == kCellEnd) {
                out += "\\cell";
                need_space_ = true;
            } else if (c == kCellParagraphEnd) {
                out += "\\line";
                need_space_ = true;
            } else if (symbol) {
                escape_symbol_char(out, c, need_space_);
            } else {
                escape_char(out, c, need_space_, codepage_for_font(run.format.face, charset, 1252));
            }
        }
    }

    // A list item's label as text for every reader ("{\pntext 2.\tab}"), and for those
    // that number lists themselves the old numbering that gives its number (decimal, roman
    // or a letter), the characters around it and how the label is aligned. (A bullet of
    // old numbering would make it a plain bullet again.)
    void label(std::string& out, const std::vector<Run>& runs, Align align)
    {
        const CharFormat outside = current_;
        out += "{\\pntext";
        need_space_ = true;
        std::u32string text;
        for (const Run& run : runs) {
            text_run(out, run);
            text += run.text;
        }
        out += "}";
        current_ = outside;
        need_space_ = false;
        while (!text.empty() && (text.back() == '\t' || text.back() == ' '))
            text.pop_back();
        const LabelNumber number = label_number(text);
        if (!number.kind)
            return;
        static const char* const aligns[] = {"", "\\pnqc", "\\pnqr", ""};
        out += "{\\*\\pn\\pnlvlbody" + std::string(number.kind) + aligns[int(align)] + "\\pnstart" + num(number.value) +
               "\\pnindent0";
        const auto affix = [&](const char* word, const std::u32string& characters) {
            out += word;
            bool space = true;
            for (const char32_t c : characters)
                escape_char(out, c, space);
            out += "}";
        };
        if (!number.before.empty())
            affix("{\\pntxtb", number.before);
        affix("{\\pntxta", number.after);
        out += "}";
    }

    void format(std::string& out, const CharFormat& f)
    {
        const size_t before = out.size();
        const CharFormat& c = current_;
        if (f.face != c.face || f.charset != c.charset || f.family != c.family || f.pitch != c.pitch)
            out += "\\f" + num(tables_.font(f));
        if (f.half_points != c.half_points)
            out += "\\fs" + num(f.half_points);
        if (f.bold != c.bold)
            out += f.bold ? "\\b" : "\\b0";
        if (f.italic != c.italic)
            out += f.italic ? "\\i" : "\\i0";
        if (f.underline != c.underline || (f.underline && f.underline_style != c.underline_style))
            out += f.underline ? std::string("\\") + underline_keyword(f.underline_style) : "\\ulnone";
        if (f.strike != c.strike)
            out += f.strike ? "\\strike" : "\\strike0";
        if (f.double_strike != c.double_strike)
            out += f.double_strike ? "\\striked1" : "\\striked0";
        if (f.caps != c.caps)
            out += f.caps ? "\\caps" : "\\caps0";
        if (f.small_caps != c.small_caps)
            out += f.small_caps ? "\\scaps" : "\\scaps0";
        if (f.script != c.script)
            out += f.script == 1 ? "\\super" : f.script == 2 ? "\\sub" : "\\nosupersub";
        if (f.raise != c.raise)
            out += f.raise < 0 ? "\\dn" + num(-f.raise) : "\\up" + num(f.raise);
        if (f.color != c.color)
            out += "\\cf" + num(tables_.color(f.color));
        if (f.highlight != c.highlight)
            out += "\\highlight" + num(tables_.color(f.highlight));
        if (f.hidden != c.hidden)
            out += f.hidden ? "\\v" : "\\v0";
        if (f.rtl != c.rtl)
            out += f.rtl ? "\\rtlch" : "\\ltrch";
        if (out.size() != before)
            need_space_ = true;
        current_ = f;
    }

    const Document& doc_;
    Tables tables_;
    CharFormat current_;
    bool need_space_ = false;
    bool in_row_ = false; // writing a row's cells
};

} // namespace

std::string picture_rtf(const Picture& picture)
{
    if (picture.source.empty())
        return hex_picture(picture);
    std::string out;
    for (char c : picture.source)
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
    return out;
}

std::string write_rtf(const Document& document)
{
    return Writer(document).run();
}

} // namespace richtext
