#include "platform/richtext/rtf_writer.h"

#include "platform/hex_digits.h"
#include "platform/richtext/label_number.h"
#include "platform/richtext/rtf_codepage.h"

#include <algorithm>
#include <cstdio>
#include <map>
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
        const WrittenFont entry{f.face, f.charset, f.family, f.pitch};
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == entry)
                return int(i);
        fonts.push_back(entry);
        return int(fonts.size() - 1);
    }
    int color(int32_t c)
    {
        if (c < 0)
            return 0;
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c)
                return int(i + 1);
        colors.push_back(c);
        return int(colors.size());
    }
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

    // The row definition before a row's paragraph.
    static void row_definition(std::string& out, const TableRow& row)
    {
        static const char* const row_aligns[] = {"", "\\trqc", "\\trqr", ""};
        out += "\\trowd" + std::string(row_aligns[int(row.align)]) + "\\trgaph" + num(row.gap) + "\\trleft" +
               num(row.left);
        static const std::pair<uint8_t, const char*> sides[] = {{kBorderTop, "\\clbrdrt"},
                                                                {kBorderLeft, "\\clbrdrl"},
                                                                {kBorderBottom, "\\clbrdrb"},
                                                                {kBorderRight, "\\clbrdrr"}};
        for (const TableCell& cell : row.cells) {
            for (const auto& [side, word] : sides)
                if (cell.borders & side)
                    out += std::string(word) + "\\brdrs\\brdrw" + num(cell.border_width);
            out += "\\cellx" + num(cell.right);
        }
        out += "\r\n";
    }

    void paragraph(std::string& out, const Paragraph& p)
    {
        const ParaFormat& f = p.format;
        const std::vector<TableCell>& cells = f.row.cells;
        if (!cells.empty())
            row_definition(out, f.row);
        out += cells.empty() ? "\\pard" : "\\pard\\intbl";
        need_space_ = true;
        if (!p.label.empty()) {
            label(out, p.label, p.label_align);
        } else if (f.bullet) {
            CharFormat symbol;
            symbol.face = "Symbol";
            symbol.charset = 2;
            const int sf = tables_.font(symbol);
            out += "{\\pntext\\f" + num(sf) + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + num(sf) +
                   "\\pnindent0{\\pntxtb\\'b7}}";
        }
        // A row's cells each have their own stops: a cell with stops other than the cell
        // before it starts a paragraph of its own.
        const auto indents_and_stops = [&](const std::vector<TabStop>& tabs) {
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
            for (const TabStop& tab : tabs) {
                static const char* const kinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
                static const char* const leaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
                out += kinds[int(tab.kind)];
                out += leaders[int(tab.leader)];
                out += "\\tx" + num(tab.position);
            }
        };
        indents_and_stops(cells.empty() ? f.tabs : cells.front().tabs);
        static const char* const aligns[] = {"", "\\qc", "\\qr", "\\qj"};
        out += aligns[int(f.align)];
        if (f.rtl)
            out += "\\rtlpar";
        need_space_ = out.back() != '}';
        // Each cell of a row says how its text is aligned before its text.
        size_t cell = 0;
        const auto cell_align = [&]() {
            if (cell < cells.size() && cells[cell].align != Align::Left) {
                out += aligns[int(cells[cell].align)];
                need_space_ = true;
            }
        };
        const auto end_cell = [&]() {
            out += "\\cell";
            need_space_ = true;
            ++cell;
            if (cell < cells.size() && cells[cell].tabs != cells[cell - 1].tabs) {
                out += "\\pard\\intbl";
                indents_and_stops(cells[cell].tabs);
            } else if (cell < cells.size()) {
                out += "\\ql";
            }
            cell_align();
        };
        if (!cells.empty())
            cell_align();
        for (const Run& run : p.runs)
            text_run(out, run, end_cell);
        format(out, p.end_format);
        out += cells.empty() ? "\\par\r\n" : "\\row\r\n";
        need_space_ = false;
    }

    template <class EndCell>
    void text_run(std::string& out, const Run& run, const EndCell& end_cell)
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
            if (c == kCellEnd)
                end_cell();
            else if (symbol)
                escape_symbol_char(out, c, need_space_);
            else
                escape_char(out, c, need_space_, codepage_for_font(run.format.face, charset, 1252));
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
            text_run(out, run, [] {});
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
