/*
 * Turns the document model into text: RTF control words for underline, border and face-family
 * styles, picture sizes in twips, a plain-text copy, and a readable dump of every paragraph, row,
 * cell, tab, label and run. The keyword tables are indexed by each enum's value and fall back to
 * their first word when a value lies out of range. The dump builds each line with snprintf into a
 * 256-byte buffer and adds optional flags by dropping the line's newline and appending after it,
 * so the flags share their paragraph's line.
 */
#include "platform/richtext/rich_text_model.h"

#include "platform/utf8_append.h"

#include <algorithm>
#include <cstdio>

namespace richtext {

namespace {

// The picture's own size in twips when no goal size is given: metafiles count their
// \picw in hundredths of a millimetre, bitmaps in pixels at 96 dpi.
double own_twips(const Picture& p, int size)
{
    // A metafile's size counts hundredths of a millimetre: 2540 becomes 25.4 mm, then kTwipsPerMm
    // twips for each millimetre.
    if (p.kind == Picture::Kind::Emf || p.kind == Picture::Kind::Wmf)
        return size / 100.0 * kTwipsPerMm;
    // A bitmap's size is in pixels at 96 dpi, and 1440 twips to the inch over 96 gives 15 twips a
    // pixel: 200 pixels become 3000 twips.
    return size * 15.0;
}

// The lines of the sides in `sides` (CellBorder bits), each by the last letter of its RTF
// word: " t=10", " h=60 dot #ff0000" and so on, a line's width in twips.
template <size_t N>
std::string border_lines_text(uint8_t sides, const std::array<BorderLine, N>& lines)
{
    // Bit i of `sides` selects lines[i] and the name names[i], so bit 0 is the top line and bit 4
    // the horizontal inner line.
    static const char* const names[] = {"t", "l", "b", "r", "h", "v"};
    std::string out;
    for (size_t i = 0; i < N; ++i) {
        if (!(sides & (1u << i)))
            continue;
        const BorderLine& l = lines[i];
        out += std::string(" ") + names[i] + "=" + std::to_string(l.width);
        // A single line writes no style. Any other style writes its keyword without the leading
        // "brdr", so "brdrdot" appears as " dot".
        if (l.style != BorderStyle::Single)
            out += std::string(" ") + (border_keyword(l.style) + 4);
        // A negative colour means none is set; otherwise it is written as six hex digits, so
        // 0xff0000 becomes " #ff0000".
        if (l.color >= 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " #%06x", unsigned(l.color));
            out += hex;
        }
    }
    return out;
}

} // namespace

const char* underline_keyword(UnderlineStyle style)
{
    // The entries follow the order of UnderlineStyle's values, and an index outside the table
    // yields plain "ul".
    static const char* const keywords[kUnderlineStyles] = {
        "ul",     "ulw",     "uldb",       "ulth",  "uld",      "uldash",    "uldashd",    "uldashdd", "ulldash",
        "ulwave", "ulhwave", "ululdbwave", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash"};
    const int i = int(style);
    return i >= 0 && i < kUnderlineStyles ? keywords[i] : "ul";
}

const char* border_keyword(BorderStyle style)
{
    // Every entry begins with "brdr", which border_lines_text relies on when it skips the first
    // four characters. An index outside the table yields "brdrs".
    static const char* const keywords[kBorderStyles] = {
        "brdrs",        "brdrth",     "brdrsh",      "brdrdb",       "brdrdot",        "brdrdash",   "brdrhair",
        "brdrdashsm",   "brdrdashd",  "brdrdashdd",  "brdrtriple",   "brdrwavy",       "brdrwavydb", "brdrinset",
        "brdroutset",   "brdremboss", "brdrengrave", "brdrframe",    "brdrdashdotstr", "brdrtnthsg", "brdrthtnsg",
        "brdrtnthtnsg", "brdrtnthmg", "brdrthtnmg",  "brdrtnthtnmg", "brdrtnthlg",     "brdrthtnlg", "brdrtnthtnlg"};
    const int i = int(style);
    return i >= 0 && i < kBorderStyles ? keywords[i] : "brdrs";
}

const char* face_family_keyword(FaceFamily family)
{
    // An index outside the table yields "fnil".
    static const char* const keywords[kFaceFamilies] = {"fnil",    "froman", "fswiss", "fmodern",
                                                        "fscript", "fdecor", "ftech",  "fbidi"};
    const int i = int(family);
    return i >= 0 && i < kFaceFamilies ? keywords[i] : "fnil";
}

double Picture::width_twips() const
{
    // A positive goal width in twips takes precedence over the picture's own size, and scale_x is
    // a percentage: a goal of 1440 at scale 50 gives 720 twips.
    return (goal_w > 0 ? goal_w : own_twips(*this, picw)) * scale_x / 100.0;
}

double Picture::height_twips() const
{
    // The height follows the same rule with goal_h, pich and scale_y.
    return (goal_h > 0 ? goal_h : own_twips(*this, pich)) * scale_y / 100.0;
}

std::string Document::plain_text() const
{
    std::string out;
    // Cell ends become tabs and cell paragraph ends become newlines, and each paragraph ends with
    // one newline, including an empty paragraph.
    for (const Paragraph& p : paragraphs) {
        for (const Run& run : p.runs)
            for (char32_t c : run.text)
                gfx::append_utf8(out, c == kCellEnd ? U'\t' : c == kCellParagraphEnd ? U'\n' : c);
        out += '\n';
    }
    return out;
}

bool takes_no_line(const Paragraph& paragraph)
{
    // Only a hidden paragraph mark outside a table row can make a paragraph take no line.
    if (!paragraph.end_format.hidden || !paragraph.format.row.cells.empty())
        return false;
    // Each run must be hidden or be empty text rather than a picture. A paragraph with no runs and
    // a hidden mark passes, because all_of holds on an empty range.
    return std::all_of(paragraph.runs.begin(), paragraph.runs.end(),
                       [](const Run& run) { return run.format.hidden || (!run.is_picture && run.text.empty()); });
}

std::string dump(const Document& document)
{
    // Paragraph alignment, cell alignment and the label's alignment all index this table, so Align
    // is read as four values in this order.
    static const char* const aligns[] = {"left", "center", "right", "justify"};
    static const char* const kinds[] = {"emf", "wmf", "png", "jpeg", "other"};
    std::string out;
    char line[256];
    // An incomplete document is marked on a first line of its own.
    if (!document.complete)
        out += "(read in part)\n";
    for (const Paragraph& p : document.paragraphs) {
        const ParaFormat& f = p.format;
        // The buffer holds 256 bytes, and snprintf cuts a longer line short, as can happen with a
        // long face name.
        std::snprintf(line, sizeof line, "paragraph %s li=%d ri=%d fi=%d sb=%d sa=%d sl=%d%s end=%gpt\n",
                      aligns[int(f.align)], f.left_indent, f.right_indent, f.first_indent, f.space_before,
                      f.space_after, f.line_spacing, f.bullet ? " bullet" : "", p.end_format.points());
        out += line;
        // Each flag removes the line's newline and puts it back after itself. Multiple, rtl and
        // hidden therefore stay on the paragraph's line in that order.
        if (f.line_multiple) {
            out.pop_back();
            out += " (multiple)\n";
        }
        if (f.rtl) {
            out.pop_back();
            out += " rtl\n";
        }
        if (p.end_format.hidden) {
            out.pop_back();
            // A hidden mark is shown as taking no line only when takes_no_line agrees. Otherwise
            // the paragraph still shows a line.
            out += takes_no_line(p) ? " hidden (no line)\n" : " hidden mark\n";
        }
        if (!f.row.cells.empty()) {
            std::snprintf(line, sizeof line, "  row left=%d gap=%d height=%d padding=%d,%d,%d,%d%s\n", f.row.left,
                          f.row.gap, f.row.height, f.row.padding.left, f.row.padding.top, f.row.padding.right,
                          f.row.padding.bottom, f.row.rtl ? " rtl" : "");
            out += line;
            // Row borders follow on the row's line as the raw bit value and then the line of each
            // set side.
            if (f.row.borders != 0) {
                out.pop_back();
                out += " borders=" + std::to_string(int(f.row.borders)) +
                       border_lines_text(f.row.borders, f.row.lines) + "\n";
            }
            static const char* const verticals[] = {"top", "middle", "bottom"};
            for (const TableCell& cell : f.row.cells) {
                std::snprintf(line, sizeof line, "  cell %s right=%d borders=%d padding=%d,%d,%d,%d %s",
                              aligns[int(cell.align)], cell.right, int(cell.borders), cell.padding.left,
                              cell.padding.top, cell.padding.right, cell.padding.bottom, verticals[int(cell.vertical)]);
                out += line;
                out += border_lines_text(cell.borders, cell.lines) + "\n";
                for (const CellParagraph& cp : cell.paragraphs) {
                    const ParaFormat& cf = cp.format;
                    std::snprintf(line, sizeof line, "    paragraph %s li=%d ri=%d fi=%d sb=%d sa=%d sl=%d%s\n",
                                  aligns[int(cf.align)], cf.left_indent, cf.right_indent, cf.first_indent,
                                  cf.space_before, cf.space_after, cf.line_spacing, cp.label.empty() ? "" : " label");
                    out += line;
                }
            }
        }
        for (const TabStop& tab : f.tabs) {
            static const char* const tab_kinds[] = {"left", "center", "right", "decimal"};
            static const char* const leaders[] = {"", " dots", " hyphens", " underline", " thick", " equals"};
            std::snprintf(line, sizeof line, "  tab %s %d%s\n", tab_kinds[int(tab.kind)], tab.position,
                          leaders[int(tab.leader)]);
            out += line;
        }
        for (const Run& run : p.label) {
            out += "  label \"";
            for (char32_t ch : run.text)
                gfx::append_utf8(out, ch);
            out += "\"";
            // Left alignment is the default and is not written.
            if (p.label_align != Align::Left) {
                out += " ";
                out += aligns[int(p.label_align)];
            }
            out += " [" + run.format.face + "]\n";
        }
        for (const Run& run : p.runs) {
            const CharFormat& c = run.format;
            // Script 1 prints as superscript and script 2 as subscript. Any other value writes
            // nothing.
            std::snprintf(line, sizeof line, "  [%s %gpt%s%s%s%s%s", c.face.c_str(), c.points(), c.bold ? " b" : "",
                          c.italic ? " i" : "", c.underline ? " ul" : "", c.strike ? " strike" : "",
                          c.script == 1   ? " super"
                          : c.script == 2 ? " sub"
                                          : "");
            out += line;
            if (c.family != FaceFamily::Nil) {
                out += " ";
                out += face_family_keyword(c.family);
            }
            // Pitch 1 is written as fixed, and any other nonzero pitch as variable.
            if (c.pitch != 0)
                out += c.pitch == 1 ? " fixed" : " variable";
            // An underline style is written only for underlined text whose style is not single.
            if (c.underline && c.underline_style != UnderlineStyle::Single) {
                out += " ";
                out += underline_keyword(c.underline_style);
            }
            if (c.double_strike)
                out += " striked";
            if (c.caps)
                out += " caps";
            if (c.small_caps)
                out += " scaps";
            if (c.hidden)
                out += " hidden";
            if (c.rtl)
                out += " rtl";
            if (c.raise != 0) {
                std::snprintf(line, sizeof line, " raise=%d", c.raise);
                out += line;
            }
            if (c.highlight >= 0) {
                std::snprintf(line, sizeof line, " highlight=#%06x", unsigned(c.highlight));
                out += line;
            }
            if (c.color >= 0) {
                std::snprintf(line, sizeof line, " #%06x", unsigned(c.color));
                out += line;
            }
            out += "] ";
            if (run.is_picture) {
                const Picture& pic = run.picture;
                // Twips are rounded to whole numbers, and the picture's data is summarised by its
                // byte count.
                std::snprintf(line, sizeof line, "picture %s %zu bytes %.0fx%.0f twips", kinds[int(pic.kind)],
                              pic.data.size(), pic.width_twips(), pic.height_twips());
                out += line;
            } else {
                out += '"';
                // Cell marks are made visible: a cell end as "|" and a cell paragraph end as "\par
                // ".
                for (char32_t ch : run.text) {
                    if (ch == kCellEnd)
                        out += "|";
                    else if (ch == kCellParagraphEnd)
                        out += "\\par ";
                    else
                        gfx::append_utf8(out, ch);
                }
                out += '"';
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace richtext
