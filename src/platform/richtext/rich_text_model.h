#pragma once
// Rich text as the editor and the header pictures see it: paragraphs of runs, each run
// with its character format, some runs being pictures. Read from and written to RTF
// (rtf_reader.h, rtf_writer.h), laid out into a picture (rich_text_layout.h) and
// converted to and from the editor's buffer.
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace richtext {

// Twips: 1440 per inch, 56.69 per millimetre.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// How an underlined run is underlined: \ul, \ulw (words only), \uldb, \ulth, \uld, \uldash,
// \uldashd, \uldashdd, \ulldash, \ulwave, \ulhwave, \ululdbwave and the thick broken lines
// \ulthd, \ulthdash, \ulthdashd, \ulthdashdd, \ulthldash.
enum class UnderlineStyle {
    Single,
    Words,
    Double,
    Thick,
    Dotted,
    Dash,
    DashDot,
    DashDotDot,
    LongDash,
    Wave,
    HeavyWave,
    DoubleWave,
    ThickDotted,
    ThickDash,
    ThickDashDot,
    ThickDashDotDot,
    ThickLongDash,
};
constexpr int kUnderlineStyles = int(UnderlineStyle::ThickLongDash) + 1;

// The RTF control word of an underline style, without its backslash.
const char* underline_keyword(UnderlineStyle style);

// The kind of face a font table entry names (\fnil, \froman, \fswiss, \fmodern, \fscript,
// \fdecor, \ftech, \fbidi): what a face that is not installed is drawn in instead.
enum class FaceFamily { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };
constexpr int kFaceFamilies = int(FaceFamily::Bidi) + 1;

// The RTF control word of a face family, without its backslash.
const char* face_family_keyword(FaceFamily family);

struct CharFormat {
    std::string face = "Times New Roman";
    int charset = 0;                     // of the face's font table entry (2: Symbol)
    FaceFamily family = FaceFamily::Nil; // of the face's font table entry
    int pitch = 0;                       // of the entry (\fprq): 0 not said, 1 fixed, 2 variable
    int half_points = 24;                // \fs: size in half points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    UnderlineStyle underline_style = UnderlineStyle::Single; // Single when not underlined
    bool strike = false;
    bool double_strike = false; // \striked1
    bool caps = false;          // \caps: drawn in capitals
    bool small_caps = false;    // \scaps: small letters drawn as smaller capitals
    int script = 0;             // 0 normal, 1 superscript, 2 subscript
    int raise = 0;              // \up (> 0) or \dn (< 0): the baseline moved, in half points
    int32_t color = -1;         // 0xRRGGBB, or -1 for the automatic colour
    int32_t highlight = -1;     // \highlight: 0xRRGGBB behind the text, or -1 for none
    bool hidden = false;        // \v: kept, neither drawn nor measured
    bool rtl = false;           // \rtlch: right-to-left text; its neutral characters read that way

    double points() const { return half_points / 2.0; }
    bool operator==(const CharFormat&) const = default;
};

enum class Align { Left, Center, Right, Justify };

// A tab stop: where the text after a tab is put (\tx, with \tqc, \tqr or \tqdec before
// it) and what fills the gap (\tldot, \tlhyph, \tlul, \tlth, \tleq).
enum class TabKind { Left, Center, Right, Decimal };
enum class TabLeader { None, Dots, Hyphens, Underline, Thick, Equals };

struct TabStop {
    int position = 0; // twips from the text's left edge
    TabKind kind = TabKind::Left;
    TabLeader leader = TabLeader::None;
    bool operator==(const TabStop&) const = default;
};

// Default tab stops are this far apart (\deftab) where a text does not say (half an inch).
constexpr int kDefaultTabTwips = 720;

// More stops than this in one paragraph are not read (RichEdit keeps 32).
constexpr size_t kMaxTabStops = 64;

// An optional hyphen in a word (\-): where a line may end, showing "-" only there.
constexpr char32_t kOptionalHyphen = U'\u00AD';

// A non-breaking hyphen (\_): no line ends after it; it is drawn as a hyphen of its text's
// face (which most faces have, and few have this one).
constexpr char32_t kNonBreakingHyphen = U'\u2011';

// The end of a table cell in a row's text (\cell).
constexpr char32_t kCellEnd = 0x07;
// A row holds at most this many cells (Word's tables have at most 63 columns).
constexpr size_t kMaxTableCells = 64;
// The end of a paragraph inside a table cell (\par in a cell: Word's paragraph mark); a
// '\n' in a cell stays a line break of its paragraph.
constexpr char32_t kCellParagraphEnd = U'\r';

// Sides of a cell that have a border; a row's borders have two more, between its cells and
// between it and the rows beside it.
enum CellBorder : uint8_t {
    kBorderTop = 1,
    kBorderLeft = 2,
    kBorderBottom = 4,
    kBorderRight = 8,
    kBorderBetweenRows = 16,
    kBorderBetweenCells = 32
};
// The index of a side's line in a cell's or a row's lines (0 top, 1 left, 2 bottom, 3 right,
// 4 between rows, 5 between cells).
constexpr size_t border_index(CellBorder side)
{
    size_t i = 0;
    while (i < 5 && !(side & (1u << i)))
        ++i;
    return i;
}

// How a border's line is drawn, by the word that says it: \brdrs, \brdrth, \brdrsh,
// \brdrdb, \brdrdot, \brdrdash, \brdrhair, \brdrdashsm, \brdrdashd, \brdrdashdd,
// \brdrtriple, \brdrwavy, \brdrwavydb, \brdrinset, \brdroutset, \brdremboss, \brdrengrave,
// \brdrframe, \brdrdashdotstr and Word's lines of a thin and a thick part (\brdrtnthsg ...).
enum class BorderStyle : uint8_t {
    Single,
    Thick,
    Shadowed,
    Double,
    Dotted,
    Dashed,
    Hairline,
    SmallDashes,
    DashDot,
    DashDotDot,
    Triple,
    Wavy,
    DoubleWavy,
    Inset,
    Outset,
    Emboss,
    Engrave,
    Frame,
    Striped,
    ThinThickSmall,
    ThickThinSmall,
    ThinThickThinSmall,
    ThinThickMedium,
    ThickThinMedium,
    ThinThickThinMedium,
    ThinThickLarge,
    ThickThinLarge,
    ThinThickThinLarge,
};
constexpr int kBorderStyles = int(BorderStyle::ThinThickThinLarge) + 1;

// The RTF control word of a border style, without its backslash.
const char* border_keyword(BorderStyle style);

// One side's border line.
struct BorderLine {
    int width = 0; // twips (\brdrw); 0 the thinnest line
    BorderStyle style = BorderStyle::Single;
    int32_t color = -1; // \brdrcf: 0xRRGGBB, or -1 for the automatic colour
    bool operator==(const BorderLine&) const = default;
};

// Where a cell's text stands in a row taller than it (\clvertalt, \clvertalc, \clvertalb).
enum class VerticalAlign { Top, Center, Bottom };

// Room between a cell's edges and its text, twips; kUnsaid where the text does not say
// (\clpadl.., \trpaddl..: the cell's own over the row's, the row's over \trgaph).
struct CellPadding {
    static constexpr int kUnsaid = -1;
    int left = kUnsaid, top = kUnsaid, right = kUnsaid, bottom = kUnsaid;
    bool operator==(const CellPadding&) const = default;
};

struct CellParagraph;

// A table cell holds paragraphs whose format may hold a row of cells again. clang (14 to at
// least 16) crashes on defaulted comparisons that recurse through such types, so TableCell,
// TableRow, ParaFormat and CellParagraph compare every member through members(): a member
// added to one of them is added to its members() too.
// A cell of a table row: where it ends (\cellx, twips from the text's left edge), its
// borders, how its text is aligned and its text's tab stops (twips from the left edge of
// the cell's text, the padding inside the cell).
struct TableCell {
    int right = 0;
    uint8_t borders = 0; // CellBorder bits of the sides that have a border
    // Each side's line (\clbrdrt, \clbrdrl, \clbrdrb, \clbrdrr), by border_index(); a side
    // without a border has the default line.
    std::array<BorderLine, 4> lines;
    Align align = Align::Left;
    std::vector<TabStop> tabs;
    // Each of the cell's paragraphs (kCellParagraphEnd ends all but the last), in order; a
    // paragraph past them has the cell's align and tabs.
    std::vector<CellParagraph> paragraphs;
    CellPadding padding;
    VerticalAlign vertical = VerticalAlign::Top;

    const BorderLine& line(CellBorder side) const { return lines[border_index(side)]; }
    auto members() const { return std::tie(right, borders, lines, align, tabs, paragraphs, padding, vertical); }
    bool operator==(const TableCell& other) const;
};

// A paragraph that is a table row holds its cells' texts one after another, each ended by
// kCellEnd, the paragraphs of a cell by kCellParagraphEnd.
struct TableRow {
    std::vector<TableCell> cells; // none: the paragraph is no row
    int gap = 0;                  // \trgaph: from a cell's edges to its text (twips), where no padding says
    int left = 0;                 // \trleft: the first cell's left edge
    Align align = Align::Left;    // \trqc, \trqr: the row centred or to the right between the margins
    CellPadding padding;          // \trpaddl..: of every cell that does not say its own
    bool rtl = false;             // \rtlrow: the first cell on the right, the others leftwards
    // \trrh: > 0 the row at least so tall, < 0 exactly so tall (twips; its text cut at its
    // foot), 0 as tall as its text; its top border's room included, a table's last bottom
    // border's not.
    int height = 0;
    // The row's own borders (\trbrdrt, \trbrdrl, \trbrdrb, \trbrdrr, \trbrdrh, \trbrdrv):
    // CellBorder bits and each side's line by border_index(). Kept and written back; like
    // LibreOffice, the layout draws the cells' borders only.
    uint8_t borders = 0;
    std::array<BorderLine, 6> lines;

    auto members() const { return std::tie(cells, gap, left, align, padding, rtl, height, borders, lines); }
    bool operator==(const TableRow& other) const { return members() == other.members(); }
};

struct ParaFormat {
    Align align = Align::Left;
    // Twips, of every line, from the left and the right; of a right-to-left paragraph (rtl)
    // from the right and the left, the side its lines start at first.
    int left_indent = 0;
    int right_indent = 0;
    int first_indent = 0; // twips, of the first line relative to left_indent
    int space_before = 0;
    int space_after = 0;
    int line_spacing = 0;       // \sl: 0 single, > 0 at least, < 0 exactly (twips)
    bool line_multiple = false; // \slmult1: a positive line_spacing is in 240ths of a single line
    std::vector<TabStop> tabs;  // by position
    bool bullet = false;
    bool rtl = false; // \rtlpar: lines read from the right; a justified paragraph's last line ends there
    TableRow row;

    auto members() const
    {
        return std::tie(align, left_indent, right_indent, first_indent, space_before, space_after, line_spacing,
                        line_multiple, tabs, bullet, rtl, row);
    }
    bool operator==(const ParaFormat& other) const { return members() == other.members(); }
};

// A picture inside the text: the original RTF group (written back unchanged) and what
// is needed to draw it.
struct Picture {
    enum class Kind { Emf, Wmf, Png, Jpeg, Other };
    Kind kind = Kind::Other;
    std::vector<uint8_t> data;  // the picture's bytes (hex or \bin decoded)
    int picw = 0, pich = 0;     // \picw, \pich (pixels or 0.01 mm, by kind)
    int goal_w = 0, goal_h = 0; // \picwgoal, \pichgoal (twips)
    int scale_x = 100, scale_y = 100;
    std::string source; // the RTF group that held the picture, "{\pict...}"

    // The displayed size in twips: goal size (or the picture's own) times the scale.
    double width_twips() const;
    double height_twips() const;
    bool operator==(const Picture&) const = default;
};

// Text with one format, or one picture (text empty then). Text may hold '\t' (tab) and
// '\n' (line break inside the paragraph).
struct Run {
    std::u32string text;
    CharFormat format;
    bool is_picture = false;
    Picture picture;
    bool operator==(const Run&) const = default;
};

// A paragraph of a table cell: its format (of no row) and list label, as a paragraph
// outside tables has them; its text is in the row's runs.
struct CellParagraph {
    ParaFormat format;
    std::vector<Run> label;
    Align label_align = Align::Left;
    CharFormat end_format; // the format at its mark (height of an empty one)

    auto members() const { return std::tie(format, label, label_align, end_format); }
    bool operator==(const CellParagraph& other) const { return members() == other.members(); }
};

// Here, where CellParagraph is complete.
inline bool TableCell::operator==(const TableCell& other) const
{
    return members() == other.members();
}

struct Paragraph {
    ParaFormat format;
    // The label of a list item as the text gives it (\listtext, \pntext: "2." and the tab
    // after it), drawn at the start of the first line; none for a plain bullet.
    std::vector<Run> label;
    // How the label stands at the first line's start (\leveljc, \pnqc, \pnqr): from it,
    // centred on it or ending at it (on a right-to-left line, as LibreOffice does, the
    // other way round).
    Align label_align = Align::Left;
    std::vector<Run> runs;
    CharFormat end_format; // the format at the paragraph mark (height of an empty one)
    bool operator==(const Paragraph&) const = default;
};

struct Document {
    std::vector<Paragraph> paragraphs;
    // False when the reader stopped at one of its bounds: what was read is kept, but the
    // text should not be written back in place of the original.
    bool complete = true;
    int default_tab = kDefaultTabTwips; // \deftab: twips between the default tab stops
    // The whole text as UTF-8, paragraphs ended by '\n' (tests and the dump).
    std::string plain_text() const;
};

// A paragraph whose mark is hidden and whose text is all hidden takes no line (nor its
// label, nor its spacing), as in Word and LibreOffice; one with visible text keeps its line.
bool takes_no_line(const Paragraph& paragraph);

// A short readable listing of the model (qmtool rtf dump, test messages).
std::string dump(const Document& document);

} // namespace richtext
