// Line breaking and drawing of the rich-text model. Text is measured with the drawing
// layer's typographic string format in millimetres; a line's height is the largest line
// spacing of its fonts (pictures stand on the baseline).
#include "platform/richtext/rich_text_layout.h"

#include "platform/richtext/bidi_order.h"
#include "platform/richtext/line_breaks.h"
#include "platform/richtext/line_justification.h"

#include "platform/emf/emf_recorder.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_path.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/emf/emf_symbol_fonts.h"
#include "platform/richtext/letter_case.h"
#include "platform/richtext/paragraph_boxes.h"
#include "platform/richtext/picture_decoder.h"
#include "platform/richtext/rtf_codepage.h"
#include "platform/richtext/script_placement.h"
#include "platform/richtext/tab_stops.h"
#include "platform/richtext/table_layout.h"
#include "platform/richtext/text_decorations.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace richtext {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kMaxWidthMm = 10000;
// Text that reaches past its line's end by less than this fits in it: its width is measured
// in single precision ("." 50 times in 150 points).
constexpr double kFitMm = 1e-4;

double mm(double twips)
{
    return twips / kTwipsPerMm;
}

// The face a name of one of its scripts stands for ("Times New Roman Cyr", "Arial
// Greek", "Courier New CE"), or the name itself.
std::string_view without_script_suffix(std::string_view face)
{
    for (const std::string_view suffix :
         {" Cyr", " Greek", " CE", " Baltic", " Tur", " (Hebrew)", " (Arabic)", " (Vietnamese)"})
        if (face.size() > suffix.size() && face.ends_with(suffix))
            return face.substr(0, face.size() - suffix.size());
    return face;
}

// The generic family a face is replaced by when neither it nor a face known to stand for it
// is installed. A text face's is a text face's by its kind and pitch: a monospace for a
// fixed pitch or \fmodern, a sans for \fswiss, a serif for \froman and the display kinds
// (\fdecor, \fscript), whose generic families may be dingbats; fontconfig's default face
// for the others. Only a symbol face may become a symbol font.
std::string_view generic_family(FaceFamily family, int pitch, bool symbol)
{
    if (symbol)
        return family == FaceFamily::Decor ? "fantasy" : std::string_view{};
    if (pitch == 1 || family == FaceFamily::Modern)
        return "monospace";
    switch (family) {
    case FaceFamily::Roman:
    case FaceFamily::Decor:
    case FaceFamily::Script: return "serif";
    case FaceFamily::Swiss: return "sans-serif";
    default: return {};
    }
}

struct FaceChoice {
    gfx::FontFamily family;
    bool installed = false; // the face itself, not a stand-in
};

const FaceChoice& face_choice(const CharFormat& f)
{
    static std::map<std::tuple<std::string, FaceFamily, int, bool>, FaceChoice> cache;
    // (a layout asks for the same face for each piece of its text, often several times)
    static decltype(cache)::const_iterator last = cache.end();
    const bool symbol = symbol_face(f);
    if (last != cache.end() && std::get<0>(last->first) == f.face && std::get<1>(last->first) == f.family &&
        std::get<2>(last->first) == f.pitch && std::get<3>(last->first) == symbol)
        return last->second;
    const std::tuple key{f.face, f.family, f.pitch, symbol};
    auto it = cache.find(key);
    if (it == cache.end()) {
        FaceChoice choice{gfx::FontFamily(f.face), false};
        choice.installed = choice.family.IsAvailable();
        const std::string_view base = without_script_suffix(f.face);
        if (!choice.family.IsAvailable())
            choice.family = gfx::FontFamily(base);
        if (!choice.family.IsAvailable())
            choice.family = gfx::FontFamily::Substitute(base, {}, generic_family(f.family, f.pitch, symbol));
        if (!choice.family.IsAvailable())
            choice.family = gfx::FontFamily("Times New Roman");
        it = cache.emplace(key, choice).first;
    }
    last = it;
    return it->second;
}

// Text in a dingbat font (Wingdings) keeps the font's own codes; where the font is not
// installed its characters are drawn from another dingbat font at their Unicode places,
// not as the letters that share their codes.
bool drawn_as_dingbats(const CharFormat& f)
{
    return gfx::needs_dingbat_mapping(f.face, unsigned(f.charset)) && !symbol_encoded(f.face, f.charset) &&
           !face_choice(f).installed;
}

gfx::FontFamily family_of(const CharFormat& f)
{
    if (drawn_as_dingbats(f)) {
        static const gfx::FontFamily dingbats = [] {
            for (const char* name : gfx::kDingbatFamilies)
                if (gfx::FontFamily family(name); family.IsAvailable())
                    return family;
            return gfx::FontFamily("Times New Roman");
        }();
        return dingbats;
    }
    return face_choice(f).family;
}

int style_of(const CharFormat& f)
{
    return (f.bold ? gfx::FontStyleBold : 0) | (f.italic ? gfx::FontStyleItalic : 0);
}

double drawn_points(const CharFormat& f)
{
    return script_points(f);
}

// The run's font; `scale` of its size for the small letters of small capitals.
gfx::Font font_of(const CharFormat& f, double scale = 1.0)
{
    return gfx::Font(family_of(f), float(drawn_points(f) * scale), style_of(f));
}

double span_scale(const CaseSpan& span)
{
    return span.small ? kSmallCapitalsScale : 1.0;
}

gfx::Color rgb(int32_t color)
{
    return gfx::Color(uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color));
}

// Line height and ascent of a format in millimetres (of the full size: super- and
// subscripts keep the line's height), by the font's typographic values where it asks
// for them, as word processors space lines.
void metrics(const CharFormat& f, double& height, double& ascent)
{
    const gfx::FontFamily family = family_of(f);
    const int style = style_of(f);
    const double em = family.GetEmHeight(style);
    const double size = f.points() * kMmPerPoint;
    uint16_t typo_ascent = 0, typo_descent = 0, typo_gap = 0;
    if (em > 0 && family.GetTypoLineMetrics(style, typo_ascent, typo_descent, typo_gap)) {
        height = size * (double(typo_ascent) + typo_descent + typo_gap) / em;
        ascent = size * typo_ascent / em;
    } else if (em > 0) {
        height = size * family.GetLineSpacing(style) / em;
        ascent = size * family.GetCellAscent(style) / em;
    } else {
        height = size * 1.15;
        ascent = size * 0.9;
    }
}

// How far the text's baseline is moved up (mm): by \up and \dn alone (which make room for
// themselves in the line), or with a superscript's or subscript's shift too (`scripts`),
// from the full-size font's ascent (its line gap included) and descent.
double raise_mm(const CharFormat& f, bool scripts = false)
{
    if (f.raise == 0 && (!scripts || f.script == 0))
        return 0;
    double height = 0, ascent = 0;
    metrics(f, height, ascent);
    const gfx::FontFamily family = family_of(f);
    const int style = style_of(f);
    const double em = family.GetEmHeight(style);
    const double size = f.points() * kMmPerPoint;
    uint16_t typo_ascent = 0, typo_descent = 0, typo_gap = 0;
    double descent = height - ascent;
    if (em > 0 && family.GetTypoLineMetrics(style, typo_ascent, typo_descent, typo_gap))
        descent = size * typo_descent / em;
    else if (em > 0)
        descent = size * family.GetCellDescent(style) / em;
    CharFormat moved = f;
    if (!scripts)
        moved.script = 0;
    return script_raise(moved, height - descent, descent);
}

// Where the drawing layer puts the baseline below a string's origin, in millimetres: the
// font's own cell ascent, which differs from the line's ascent of a font spaced by its
// typographic values.
double drawing_ascent(const CharFormat& f)
{
    const gfx::FontFamily family = family_of(f);
    const double em = family.GetEmHeight(style_of(f));
    return em > 0 ? drawn_points(f) * kMmPerPoint * family.GetCellAscent(style_of(f)) / em : 0;
}

const gfx::StringFormat& typographic()
{
    static const gfx::StringFormat format = [] {
        gfx::StringFormat f = gfx::StringFormat::GenericTypographic();
        f.SetFormatFlags(f.GetFormatFlags() | gfx::StringFormatFlagsMeasureTrailingSpaces);
        return f;
    }();
    return format;
}

// Combining marks, variation selectors and joiners: they belong to the letter before them.
bool combines_with_previous(char32_t c)
{
    return gfx::is_combining_mark(c) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || (c >= 0xE0100 && c <= 0xE01EF);
}

// The characters drawn for text of a format: dingbat codes at their Unicode places
// (a space for those we know no place of). Optional hyphens are not drawn (a line that
// ends at one holds a "-" in its place); a non-breaking hyphen is drawn as a hyphen.
std::wstring shown(const std::u32string& s, const CharFormat& f)
{
    if (!drawn_as_dingbats(f)) {
        std::wstring out;
        out.reserve(s.size());
        for (const char32_t c : s)
            if (c != kOptionalHyphen)
                out.push_back(wchar_t(c == kNonBreakingHyphen ? U'-' : c));
        return out;
    }
    std::wstring out;
    for (const char32_t c : s) {
        if (c == kOptionalHyphen)
            continue;
        const char32_t u = gfx::dingbat_to_unicode(f.face, c);
        out.push_back(wchar_t(u ? u : U' '));
    }
    return out;
}

// The text's width as drawn, measured on `g` (page unit millimetres): in capitals or small
// capitals where the format says so.
double measured_width(gfx::Graphics& g, const std::u32string& text, const CharFormat& f)
{
    double width = 0;
    for (const CaseSpan& span : case_spans(text, f.caps, f.small_caps)) {
        gfx::RectF box;
        g.MeasureString(shown(span.text, f), font_of(f, span_scale(span)), gfx::PointF(0, 0), typographic(), &box);
        width += box.Width;
    }
    return width;
}

// One piece of a line: a word with its trailing blanks, a tab, or a picture.
struct Piece {
    const Run* run = nullptr;
    std::u32string text;
    double x = 0;
    double width = 0;     // with trailing blanks
    double ink_width = 0; // without them
    double ascent = 0, descent = 0;
    bool tab = false;
    TabLeader leader = TabLeader::None; // of a tab: what fills it
    // Where its text starts in its paragraph's runs' text, one run after another (a picture
    // one character); npos for a list label's.
    size_t at = std::u32string::npos;
    // Whether it starts a word on its line, rather than going on with the letters of the
    // piece before it (a part of a word in another format, or after hidden text).
    bool starts_word = true;
    // Whether a line may end after it inside a word (after a hyphen or a dash, or at an
    // optional hyphen).
    bool ends_inside_word = false;
};

struct Line {
    std::vector<Piece> pieces;
    double left = 0, right = 0; // the line's box, mm from the picture's left
    double y = 0, ascent = 0, height = 0;
    Align align = Align::Left;
    bool last_of_paragraph = false;
    const Paragraph* bullet_of = nullptr;
    double bullet_x = 0;
    // Where its text starts in its paragraph's runs' text (as Piece::at); npos for a line
    // that holds none of it.
    size_t first = std::u32string::npos;
    // The paragraph it is of: its number among those laid out, a table cell's paragraphs
    // each one of them.
    size_t paragraph = 0;
    // Nothing of it below (in a table row of an exact height, the row's foot).
    double clip_bottom = std::numeric_limits<double>::infinity();
    // Of a table cell's line: where its row starts, and where what follows the row starts.
    double row_top = 0, row_end = 0;
};

// Where what is shown of a line ends: its bottom, or its clip's foot above that.
double line_foot(const Line& line)
{
    return std::min(line.y + line.height, line.clip_bottom);
}

// The canvas text is measured on, one for each thread that measures: a layout of one short
// paragraph (the editor lays each of its paragraphs out so) makes no canvas of its own.
gfx::Graphics& measuring_graphics()
{
    thread_local const std::unique_ptr<gfx::ImageCanvas> canvas = [] {
        auto made = std::make_unique<gfx::ImageCanvas>(1, 1, 96.0);
        made->graphics().SetPageUnit(gfx::Unit::Millimeter);
        return made;
    }();
    return canvas->graphics();
}

class Layout {
public:
    Layout(const Document& doc, double width) : doc_(doc), width_(width) {}

    void run()
    {
        double y = 0;
        const std::vector<Paragraph>& paragraphs = doc_.paragraphs;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            const Paragraph& p = paragraphs[i];
            if (takes_no_line(p))
                continue;
            // What starts below the cap is never drawn (spacing only ever goes down): a
            // header metres tall costs what its first metre does.
            if (y > kMaxRenderHeightMm + 1e-9) {
                stopped_below_cap_ = true;
                break;
            }
            y += mm(p.format.space_before);
            if (p.format.row.cells.empty())
                paragraph(p, y);
            else
                row(p, y, i > 0 ? row_of(paragraphs[i - 1]) : nullptr,
                    i + 1 < paragraphs.size() ? row_of(paragraphs[i + 1]) : nullptr);
            y += mm(p.format.space_after);
        }
        height_ = y;
    }

    const std::vector<Line>& lines() const { return lines_; }
    // Lines that are no text's: the borders of table cells.
    const std::vector<BorderSide>& rules() const { return rules_; }
    double height() const { return height_; }

    // Whether the text reaches below the cap on its height.
    bool beyond_cap() const
    {
        size_t count = 0;
        capped_height(&count);
        return count < lines_.size() || height_ > kMaxRenderHeightMm + 1e-9 ||
               (count > 0 && line_foot(lines_[count - 1]) > kMaxRenderHeightMm + 1e-9);
    }

    // The height of the lines that fit within the cap. A line taller than the cap itself
    // (a picture of more than the cap) fits on no page: it is drawn down to the cap.
    double capped_height(size_t* line_count) const
    {
        double h = 0;
        size_t n = 0;
        for (const Line& line : lines_) {
            if (line_foot(line) > kMaxRenderHeightMm + 1e-9) {
                if (line_foot(line) - line.y > kMaxRenderHeightMm && line.y < kMaxRenderHeightMm) {
                    ++n;
                    h = kMaxRenderHeightMm;
                }
                break;
            }
            ++n;
            h = std::max(h, line_foot(line));
        }
        if (n == lines_.size() && !stopped_below_cap_)
            h = std::min(height_, kMaxRenderHeightMm);
        // A table row whose lines all fit is there down to its foot (its borders, the
        // height it says), as far as the cap.
        for (const RowExtent& row : row_extents_)
            if (row.end_line <= n && row.top < kMaxRenderHeightMm)
                h = std::max(h, std::min(row.foot, kMaxRenderHeightMm));
        if (line_count)
            *line_count = n;
        return h;
    }

private:
    // The text's width as drawn: in capitals or small capitals where the format says so.
    // Measured once for each format and text in a layout (words come back, in runs of a
    // few formats by turns).
    double text_width(const std::u32string& text, const CharFormat& f)
    {
        constexpr size_t kKeptFormats = 8, kMaxKeptTexts = 4096;
        auto format = std::find_if(widths_.rbegin(), widths_.rend(),
                                   [&f](const FormatWidths& kept) { return kept.format == f; });
        if (format == widths_.rend()) {
            if (widths_.size() >= kKeptFormats)
                widths_.erase(widths_.begin());
            widths_.push_back({f, {}});
            format = widths_.rbegin();
        }
        std::unordered_map<std::u32string, double>& known = format->widths;
        if (const auto found = known.find(text); found != known.end())
            return found->second;
        const double width = measured_width(measuring_graphics(), text, f);
        if (known.size() < kMaxKeptTexts)
            known.emplace(text, width);
        return width;
    }

    struct FormatWidths {
        CharFormat format;
        std::unordered_map<std::u32string, double> widths;
    };
    std::vector<FormatWidths> widths_;

    // The width of the text after the tab at pieces[i], up to the next tab or line break;
    // for a decimal stop only up to its decimal point.
    double tab_segment(const std::vector<Piece>& pieces, size_t i, TabKind kind)
    {
        size_t end = i + 1;
        while (end < pieces.size() && !pieces[end].tab && pieces[end].text != U"\n")
            ++end;
        if (kind == TabKind::Decimal) {
            std::u32string text;
            for (size_t j = i + 1; j < end; ++j)
                if (!pieces[j].run->is_picture)
                    text += pieces[j].text;
            double width = 0;
            if (const char32_t point = decimal_point(text))
                for (size_t j = i + 1; j < end; ++j) {
                    const Piece& piece = pieces[j];
                    const size_t at = piece.run->is_picture ? std::u32string::npos : piece.text.find(point);
                    if (at != std::u32string::npos)
                        return width + text_width(piece.text.substr(0, at), piece.run->format);
                    width += piece.width;
                }
        }
        double width = 0;
        for (size_t j = i + 1; j < end; ++j)
            width += j + 1 == end ? pieces[j].ink_width : pieces[j].width;
        return width;
    }

    // The paragraph's lines from y down; its tab stops are measured from `tab_origin` (mm
    // from the picture's left: a cell's text's left edge, `in_cell`).
    void paragraph(const Paragraph& p, double& y, double tab_origin = 0, bool in_cell = false)
    {
        const ParaFormat& f = p.format;
        ParaFormat tab_format;
        if (tab_origin != 0) {
            tab_format.tabs = f.tabs;
            tab_format.first_indent = f.first_indent;
            tab_format.left_indent = f.left_indent - int(std::lround(tab_origin * kTwipsPerMm));
        }
        const ParaFormat& stops = tab_origin != 0 ? tab_format : f;
        // A right-to-left paragraph's indents and tab stops count from the right (not yet
        // in a table's cell, whose indents are its edges).
        const bool mirrored = f.rtl && !in_cell;

        // A list item's label starts the first line (or stands centred on its start, or
        // ends there), and its tab reaches to the text.
        std::vector<Piece> pieces;
        const std::vector<bool> label_ends = line_ends_inside_words(shown_text(p.label));
        size_t label_at = 0;
        for (const Run& run : p.label)
            split(run, pieces, label_ends, label_at);
        double label_width = 0;
        for (const Piece& piece : pieces) {
            if (piece.tab)
                break;
            label_width += piece.width;
        }
        const std::vector<bool> ends = line_ends_inside_words(shown_text(p.runs));
        size_t at = 0, shown_at = 0;
        for (const Run& run : p.runs) {
            split(run, pieces, ends, shown_at, at);
            at += run.is_picture ? 1 : run.text.size();
        }
        // A hanging first line may reach into the margin, past the picture's edge. (A label
        // leads the first line as its box is laid out: a cell's right-to-left paragraph's box
        // is not mirrored, so its label leads as a left-to-right one's, and stays in the cell.)
        const ParagraphBoxes boxes = paragraph_boxes(f, width_, label_lead(p.label_align, mirrored, label_width),
                                                     mirrored);
        const double left = boxes.other.left;
        const double right = boxes.other.right;

        const size_t paragraph_number = laid_paragraphs_++;
        Line line;
        line.paragraph = paragraph_number;
        line.left = boxes.first.left;
        line.right = boxes.first.right;
        line.align = f.align;
        if (f.bullet) {
            line.bullet_of = &p;
            line.bullet_x = bullet_position(f, width_, mirrored);
        }
        double x = 0;
        size_t word_end = 0; // one past the last piece of the word being placed
        // Lines of a justified paragraph fill their box, but the last one: those ended by a
        // line break too, as word processors spread them.
        auto finish = [&](bool last, bool spread = false) {
            line.last_of_paragraph = last;
            show_in_visual_order(line, f);
            size_line(line, f, p.end_format);
            if (spread && f.align == Align::Justify)
                justify(line);
            line.y = y;
            y += line.height;
            lines_.push_back(std::move(line));
            line = Line{};
            line.paragraph = paragraph_number;
            line.left = left;
            line.right = right;
            line.align = f.align;
            x = 0;
        };
        // A line that ends where the next no longer fits shows an optional hyphen it ends at.
        auto wrap = [&] {
            show_hyphen_at_end(line);
            finish(false, true);
        };
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].text == U"\n") {
                if (line.first == std::u32string::npos)
                    line.first = pieces[i].at;
                finish(false, true);
                line.first = pieces[i].at + 1;
                continue;
            }
            // A tab reaches to the next stop after where the line has come to. A tab to a
            // left (or default) stop goes with the word after it: where the stop, or that word
            // after it (one that fits on a line), lies past the line's end, the tab goes on the
            // next line, to the first stop there.
            for (bool wrapped = false; pieces[i].tab;) {
                Piece& tab = pieces[i];
                // (in the reading direction: a right-to-left line's x runs from its right end)
                const double at = reading_position(mirrored ? line.right : line.left, width_, mirrored) + x;
                const double end = reading_position(mirrored ? line.left : line.right, width_, mirrored);
                const TabStop stop = next_tab_stop(stops, at - tab_origin, doc_.default_tab);
                if (stop.kind == TabKind::Left && !wrapped && holds_text(line)) {
                    const double word =
                        i + 1 < pieces.size() && is_text(pieces[i + 1])
                            ? word_from(i + 1, pieces.size(), [&](size_t k) { return line_piece(pieces[k]); }).ink
                            : 0;
                    // (a word wider than a whole line stays after the tab, to be broken where
                    // the line is full)
                    if (mm(stop.position) + tab_origin > end + kFitMm ||
                        (mm(stop.position) + tab_origin + word > end + kFitMm && word <= right - left + kFitMm)) {
                        wrap();
                        wrapped = true;
                        continue;
                    }
                }
                const double whole = stop.kind == TabKind::Left ? 0 : tab_segment(pieces, i, TabKind::Right);
                const double before_point = stop.kind == TabKind::Decimal ? tab_segment(pieces, i, TabKind::Decimal)
                                                                          : whole;
                tab.width = tab_gap(stop.kind, mm(stop.position) + tab_origin, at, whole, before_point, end);
                tab.ink_width = 0;
                tab.leader = stop.leader;
                break;
            }
            // A picture wider than its line is shrunk to the line's width, keeping its
            // shape, so that none of it falls outside the text.
            auto place = [&](Piece& piece) {
                if (piece.run != nullptr && piece.run->is_picture) {
                    const double room = line.right - line.left;
                    if (piece.width > room && room > 0) {
                        piece.ascent *= room / piece.width;
                        piece.width = piece.ink_width = room;
                    }
                }
                piece.x = x;
                x += piece.width;
                // (words part at blanks: a tab, a picture or a label stands apart)
                const Piece* before = line.pieces.empty() ? nullptr : &line.pieces.back();
                piece.starts_word = !before || !is_text(piece) || !is_text(*before) ||
                                    before->at == std::u32string::npos || before->text.empty() ||
                                    before->text.back() == U' ';
                if (line.first == std::u32string::npos)
                    line.first = piece.at;
                line.pieces.push_back(piece);
            };
            // A word goes on the next line whole when it does not fit after what the line
            // holds, whatever formats its letters are in; but where the line is full at blanks
            // inside it (before punctuation that holds to them), the line ends there, and a tab
            // stays where it is measured from, the marks after it going on after it.
            if (i >= word_end) {
                const WordSpan next = word_from(i, pieces.size(), [&](size_t k) { return line_piece(pieces[k]); });
                word_end = next.end;
                // (what a tab ends at the right edge stays on the line, whatever the rounding)
                const bool tab_before_marks = pieces[i].tab && word_end > i + 1;
                if (!line.pieces.empty() && !tab_before_marks && x + next.ink > line.right - line.left + kFitMm) {
                    if (const size_t full = full_at_blanks(pieces, i, word_end, line.right - line.left - x))
                        word_end = full;
                    else
                        wrap();
                }
            }
            // A word wider than a whole line is broken after its last letter that fits (at
            // least one), but never before the punctuation that closes it: the last letter
            // goes on with it where the two fit on a line. The rest goes on as a word of its
            // own. Advances add up, and a letter keeps its marks: the rest is as wide as the
            // word less its head.
            Piece& word = pieces[i];
            size_t from = 0; // the piece's letters put on lines before
            for (;;) {
                if (!is_text(word) || word.ink_width <= line.right - line.left - x + kFitMm)
                    break;
                const size_t cut = cut_before_punctuation(
                    word, from, fitting_prefix(word, from, line.right - line.left - x + kFitMm), right - left);
                Piece head;
                head.run = word.run;
                head.ascent = word.ascent;
                head.descent = word.descent;
                head.text = word.text.substr(from, cut);
                head.at = word.at + from;
                head.width = head.ink_width = text_width(head.text, head.run->format);
                // (after the part of the word a line holds, not even a letter fits)
                if (!line.pieces.empty() && x + head.width > line.right - line.left + kFitMm) {
                    wrap();
                    continue;
                }
                if (from + cut >= word.text.size())
                    break;
                word.width -= head.width;
                word.ink_width -= head.width;
                from += cut;
                place(head);
                wrap();
            }
            word.text.erase(0, from);
            word.at += from;
            place(word);
        }
        finish(true);
    }

    // Where the part of a word from `from` on is cut after `cut` letters that fit: before
    // them where the letters after it are punctuation that closes the word, so that its last
    // letter goes on with that punctuation, if the two fit on a line `room` wide. A run made
    // only of marks, or one that has begun on the line, is cut where the line is full.
    size_t cut_before_punctuation(const Piece& word, size_t from, size_t cut, double room)
    {
        const std::u32string& t = word.text;
        auto mark = [&](size_t k) { return closes_word(t[k]) || combines_with_previous(t[k]); };
        const size_t at = from + cut;
        if (at >= t.size() || !mark(at))
            return cut;
        size_t letter = at; // one past the last letter before the marks
        while (letter > from && mark(letter - 1))
            --letter;
        if (letter < from + 2 || (letter < at && closes_word(t[at - 1])))
            return cut;
        --letter;
        size_t marks_end = at;
        while (marks_end < t.size() && mark(marks_end))
            ++marks_end;
        if (text_width(t.substr(letter, marks_end - letter), word.run->format) > room + kFitMm)
            return cut;
        return letter - from;
    }

    // Where the line, `room` wide from the word at pieces[first] on (up to `end`), is full at
    // blanks inside the word: one past the piece they end, after which the line ends; 0 where
    // it is full elsewhere.
    static size_t full_at_blanks(const std::vector<Piece>& pieces, size_t first, size_t end, double room)
    {
        double reach = 0; // the widths of the pieces before pieces[k]
        for (size_t k = first; k + 1 < end; ++k) {
            const Piece& piece = pieces[k];
            if (reach + piece.ink_width > room + kFitMm)
                return 0;
            if (reach + piece.width > room + kFitMm)
                return k + 1;
            reach += piece.width;
        }
        return 0;
    }

    // Whether the line holds more than tabs.
    static bool holds_text(const Line& line)
    {
        return std::any_of(line.pieces.begin(), line.pieces.end(), [](const Piece& piece) { return !piece.tab; });
    }

    // A line that ends after an optional hyphen shows it: a "-" in its place.
    void show_hyphen_at_end(Line& line)
    {
        if (line.pieces.empty() || !is_text(line.pieces.back()))
            return;
        Piece& last = line.pieces.back();
        if (last.text.empty() || last.text.back() != kOptionalHyphen)
            return;
        last.text.back() = U'-';
        last.width = last.ink_width = text_width(last.text, last.run->format);
    }

    // The row a paragraph is, or null.
    static const TableRow* row_of(const Paragraph& p) { return p.format.row.cells.empty() ? nullptr : &p.format.row; }

    // A table row (standing on the row `above` and under the row `below`, null for none):
    // each cell's paragraphs laid out in its column, below the room of the row's top border
    // and its padding, but for those that take no line; the row is as tall as its tallest
    // cell, at least or exactly the height it says (its text cut at its foot), and then the
    // room of its bottom border. A shorter cell's lines then go to the middle or the bottom
    // of the row where the cell says so.
    void row(const Paragraph& p, double& y, const TableRow* above, const TableRow* below)
    {
        const TableRow& definition = p.format.row;
        if (!above)
            table_first_row_ = &definition;
        std::vector<RowCell> cells = split_row(p, width_, table_first_row_);
        const BorderRoom room = border_room(definition, above, below);
        const double top = y;
        double bottom = top + room.above;
        struct Placed {
            size_t first_line, end_line;
            double bottom;
        };
        std::vector<Placed> placed;
        for (RowCell& cell : cells) {
            const size_t first_line = lines_.size();
            double cell_y = top + room.above + cell.top_padding;
            for (Paragraph& paragraph_of_cell : cell.paragraphs) {
                if (takes_no_line(paragraph_of_cell))
                    continue;
                cells_.push_back(std::move(paragraph_of_cell));
                const Paragraph& laid = cells_.back();
                cell_y += mm(laid.format.space_before);
                paragraph(laid, cell_y, cell.text_left, true);
                cell_y += mm(laid.format.space_after);
            }
            cell_y += cell.bottom_padding;
            placed.push_back({first_line, lines_.size(), cell_y});
            bottom = std::max(bottom, cell_y);
        }
        const double said = top + mm(std::abs(definition.height));
        const bool exact = definition.height < 0;
        bottom = exact ? said : std::max(bottom, said);
        for (size_t i = 0; i < cells.size(); ++i) {
            const double spare = std::max(0.0, bottom - placed[i].bottom);
            const double down = cells[i].vertical == VerticalAlign::Center   ? spare / 2
                                : cells[i].vertical == VerticalAlign::Bottom ? spare
                                                                             : 0;
            for (size_t l = placed[i].first_line; l < placed[i].end_line; ++l) {
                lines_[l].y += down;
                if (exact)
                    lines_[l].clip_bottom = bottom;
            }
        }
        if (exact)
            drop_lines_below(placed.empty() ? lines_.size() : placed.front().first_line, bottom);
        // The lines of a row's top hang from its top, those of its bottom from its foot (in the
        // room above the row that follows, or below the last).
        const RowRules rules{top, bottom + room.below, top, bottom, above == nullptr, below == nullptr};
        for (const BorderSide& border : cell_borders(definition, cells, rules))
            rules_.push_back(border);
        y = bottom + room.below;
        for (size_t l = placed.empty() ? lines_.size() : placed.front().first_line; l < lines_.size(); ++l) {
            lines_[l].row_top = top;
            lines_[l].row_end = y;
        }
        row_extents_.push_back({lines_.size(), top, y});
    }

    // Of the lines from `first` on, those that start at or below `foot` (cut off in a row of
    // an exact height) go.
    void drop_lines_below(size_t first, double foot)
    {
        const auto from = lines_.begin() + std::ptrdiff_t(first);
        lines_.erase(std::remove_if(from, lines_.end(), [foot](const Line& line) { return line.y >= foot - 1e-9; }),
                     lines_.end());
    }

    // The line's height by its fonts and the paragraph's spacing rule. A multiple of the
    // single height adds its extra space below the text, an at-least height above it; a
    // shorter line loses it at the top.
    static void size_line(Line& line, const ParaFormat& f, const CharFormat& end_format)
    {
        double ascent = 0, descent = 0;
        if (line.pieces.empty()) {
            double height = 0;
            metrics(end_format, height, ascent);
            descent = height - ascent;
        }
        for (const Piece& piece : line.pieces) {
            ascent = std::max(ascent, piece.ascent);
            descent = std::max(descent, piece.descent);
        }
        line.ascent = ascent;
        line.height = ascent + descent;
        double height = line.height;
        if (f.line_spacing > 0 && f.line_multiple)
            height = line.height * std::min(f.line_spacing, 240 * 100) / 240.0;
        else if (f.line_spacing > 0)
            height = std::max(line.height, mm(f.line_spacing));
        else if (f.line_spacing < 0)
            height = mm(-f.line_spacing);
        if (f.line_spacing < 0)
            line.ascent = height * 0.8; // an exact height keeps four fifths above the baseline
        else if (!f.line_multiple || height < line.height)
            line.ascent = std::max(0.0, ascent + height - line.height);
        line.height = height;
    }

    // Spreads the room left on a line over its spaces after the last tab, so that the
    // line ends at the box's right edge.
    static void justify(Line& line)
    {
        if (line.pieces.empty())
            return;
        size_t from = 0;
        for (size_t i = 0; i < line.pieces.size(); ++i)
            if (line.pieces[i].tab)
                from = i + 1;
        const Piece& last = line.pieces.back();
        const double used = last.x + last.ink_width;
        const double room = (line.right - line.left) - used;
        auto spaces_of = [](const Piece& piece) {
            size_t n = 0;
            for (size_t k = piece.text.size(); k > 0 && piece.text[k - 1] == ' '; --k)
                ++n;
            return n;
        };
        size_t spaces = 0;
        for (size_t i = from; i + 1 < line.pieces.size(); ++i)
            spaces += spaces_of(line.pieces[i]);
        if (spaces == 0 || room <= 0)
            return;
        size_t spread = 0; // spaces widened so far
        for (size_t i = from; i < line.pieces.size(); ++i) {
            Piece& piece = line.pieces[i];
            const double shift = spread_widening(room, spaces, spread);
            piece.x += shift;
            if (i + 1 < line.pieces.size()) {
                spread += spaces_of(piece);
                piece.width += spread_widening(room, spaces, spread) - shift;
            }
        }
    }

    // A line with right-to-left text: its pieces from left to right, each split where its
    // direction changes. The blanks after a right-to-left word, which stand before it now,
    // go with the piece on their left, so that every piece is letters and then blanks.
    // Right-to-left paragraphs justify towards the right.
    void show_in_visual_order(Line& line, const ParaFormat& f)
    {
        if (f.rtl && line.align == Align::Justify)
            line.align = Align::Right;
        std::vector<LinePart> parts;
        parts.reserve(line.pieces.size());
        for (const Piece& piece : line.pieces)
            parts.push_back({piece.run->is_picture ? std::u32string(1, U'\uFFFC') : piece.text, piece.run->format.rtl});
        const std::vector<ShownPart> shown = visual_order(parts, f.rtl);
        if (shown.empty())
            return;
        std::vector<Piece> pieces;
        for (const ShownPart& part : shown) {
            Piece piece = line.pieces[part.part];
            if (is_text(piece) && (part.rtl || part.end - part.begin != piece.text.size())) {
                const CharFormat& format = piece.run->format;
                std::u32string text = part.text;
                const size_t ink = std::min(text.find_first_not_of(U' '), text.size());
                // (a part of a piece starts where its own text does: its letters' first in
                // reading order, which a right-to-left part shows after its blanks)
                const size_t at = piece.at == std::u32string::npos ? piece.at : piece.at + part.begin;
                const size_t blanks_at = at == std::u32string::npos || !part.rtl ? at : at + text.size() - ink;
                piece.at = at == std::u32string::npos || part.rtl ? at : at + ink;
                // (a part after the first of a piece goes on with its word's letters)
                if (part.begin > 0)
                    piece.starts_word = false;
                if (ink > 0) {
                    const std::u32string blanks = text.substr(0, ink);
                    const double blanks_width = text_width(blanks, format);
                    if (!pieces.empty() && is_text(pieces.back())) {
                        pieces.back().text += blanks;
                        pieces.back().width += blanks_width;
                    } else {
                        Piece blank = piece;
                        blank.at = blanks_at;
                        blank.text = blanks;
                        blank.width = blanks_width;
                        blank.ink_width = 0;
                        blank.starts_word = false;
                        pieces.push_back(std::move(blank));
                    }
                    text.erase(0, ink);
                    if (text.empty())
                        continue;
                }
                piece.text = std::move(text);
                piece.width = text_width(piece.text, format);
                const size_t ink_end = piece.text.find_last_not_of(U' ') + 1;
                piece.ink_width = ink_end == piece.text.size() ? piece.width
                                                               : text_width(piece.text.substr(0, ink_end), format);
            }
            pieces.push_back(std::move(piece));
        }
        // The blanks that end a right-to-left line stand at its left edge, past the text's
        // box, as those of a left-to-right line stand past its right edge.
        if (f.rtl && pieces.size() > 1 && is_text(pieces.front()) && pieces.front().ink_width == 0)
            pieces.erase(pieces.begin());
        double x = 0;
        for (Piece& piece : pieces) {
            piece.x = x;
            x += piece.width;
        }
        line.pieces = std::move(pieces);
    }

    // The runs' text one after another as lines are broken in it: hidden text left out, a
    // picture one character.
    static std::u32string shown_text(const std::vector<Run>& runs)
    {
        std::u32string text;
        for (const Run& run : runs)
            if (!run.format.hidden)
                text += run.is_picture ? std::u32string(1, U'\uFFFC') : run.text;
        return text;
    }

    // Hidden text takes no room and draws nothing. `at` is where the run's text starts in
    // its paragraph's (npos for a label's); `ends` says where a line may end inside a word in
    // the runs' shown text, of which the run's starts at `shown_at` (moved past it).
    void split(const Run& run, std::vector<Piece>& out, const std::vector<bool>& ends, size_t& shown_at,
               size_t at = std::u32string::npos)
    {
        const auto offset = [at](size_t i) { return at == std::u32string::npos ? at : at + i; };
        if (run.format.hidden)
            return;
        const size_t first = shown_at;
        shown_at += run.is_picture ? 1 : run.text.size();
        if (run.is_picture) {
            Piece piece;
            piece.run = &run;
            piece.width = piece.ink_width = std::min(mm(run.picture.width_twips()), kMaxWidthMm);
            piece.ascent = std::min(mm(run.picture.height_twips()), kMaxRenderHeightMm * 2);
            piece.at = at;
            out.push_back(piece);
            return;
        }
        const std::u32string t = with_joining_forms(run.text);
        size_t start = 0;
        while (start < t.size()) {
            if (t[start] == '\t' || t[start] == '\n') {
                Piece piece = with_metrics(run);
                piece.text = t.substr(start, 1);
                piece.tab = t[start] == '\t';
                piece.at = offset(start);
                ++start;
                out.push_back(piece);
                continue;
            }
            // (a word ends at a blank, or where a line may end inside it)
            size_t end = start;
            bool inside = false;
            while (end < t.size() && t[end] != ' ' && t[end] != '\t' && t[end] != '\n') {
                inside = ends[first + end];
                ++end;
                if (inside)
                    break;
            }
            while (end < t.size() && t[end] == ' ')
                ++end;
            out.push_back(word(run, t.substr(start, end - start)));
            out.back().at = offset(start);
            out.back().ends_inside_word = inside;
            start = end;
        }
    }

    // A piece of a run with the run's ascent and descent; raised and lowered text makes
    // room for itself in its line.
    static Piece with_metrics(const Run& run)
    {
        Piece piece;
        piece.run = &run;
        double h = 0, a = 0;
        metrics(run.format, h, a);
        const double raise = raise_mm(run.format);
        piece.ascent = a + std::max(0.0, raise);
        piece.descent = h - a + std::max(0.0, -raise);
        return piece;
    }

    // A word of a run with the blanks after it.
    Piece word(const Run& run, std::u32string text)
    {
        Piece piece = with_metrics(run);
        piece.text = std::move(text);
        piece.width = text_width(piece.text, run.format);
        const size_t ink_end = piece.text.find_last_not_of(U' ') + 1;
        piece.ink_width = ink_end == piece.text.size() ? piece.width
                                                       : text_width(piece.text.substr(0, ink_end), run.format);
        return piece;
    }

    static bool is_text(const Piece& piece) { return !piece.tab && !piece.run->is_picture && piece.text != U"\n"; }

    // The piece as lines are broken between pieces; a line that ends after its optional
    // hyphen shows the hyphen.
    LinePiece line_piece(const Piece& piece)
    {
        LinePiece made;
        made.kind = piece.text == U"\n" ? LinePiece::Kind::LineEnd
                    : is_text(piece)    ? LinePiece::Kind::Letters
                                        : LinePiece::Kind::Object;
        made.ends_in_blank = !piece.text.empty() && piece.text.back() == U' ';
        made.starts_holding_blanks = !piece.text.empty() && holds_to_blanks_before(piece.text.front());
        made.starts_right_to_left = !piece.text.empty() && is_right_to_left_letter(piece.text.front());
        if (const size_t ink_end = piece.text.find_last_not_of(U' ');
            made.ends_in_blank && ink_end != std::u32string::npos)
            made.ends_holding_blanks = holds_to_blanks_after(piece.text[ink_end]);
        made.width = piece.width;
        made.ink = piece.ink_width;
        if (made.kind != LinePiece::Kind::Letters || piece.text.empty())
            return made;
        const std::u32string& t = piece.text;
        if (!piece.ends_inside_word)
            return made;
        if (t.back() == kOptionalHyphen) {
            made.hyphen = LinePiece::Hyphen::Optional;
            made.ink += text_width(U"-", piece.run->format);
        } else {
            made.hyphen = LinePiece::Hyphen::Hard;
        }
        return made;
    }

    size_t fitting_prefix(const Piece& piece, size_t from, double room)
    {
        return richtext::fitting_prefix(
            piece.text, from, room, [&](const std::u32string& part) { return text_width(part, piece.run->format); });
    }

    const Document& doc_;
    double width_;
    std::vector<Line> lines_;
    std::deque<Paragraph> cells_; // the paragraphs of table cells, which lines point into
    size_t laid_paragraphs_ = 0;
    std::vector<BorderSide> rules_;
    const TableRow* table_first_row_ = nullptr; // the first row of the table being laid out
    // Where each table row stands: the end of its lines in lines_, its top and its foot.
    struct RowExtent {
        size_t end_line = 0;
        double top = 0, foot = 0;
    };
    std::vector<RowExtent> row_extents_;
    double height_ = 0;
    bool stopped_below_cap_ = false; // the paragraphs from one that starts below the cap on are not laid out
};

// A text's width, measured as the layout measures text (a metafile recorder has no
// measuring of its own).
double width_of(const std::wstring& text, const gfx::Font& font)
{
    gfx::ImageCanvas canvas(1, 1, 96.0);
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    gfx::RectF box;
    canvas.graphics().MeasureString(text, font, gfx::PointF(0, 0), typographic(), &box);
    return box.Width;
}

double width_of(const std::wstring& mark, const CharFormat& f)
{
    return width_of(mark, font_of(f));
}

// The text in its spans of capitals and small capitals, each on the baseline; the width
// of the whole is the layout's.
template <class Canvas>
void draw_text(Canvas& g, const std::u32string& text, const CharFormat& f, double x, double baseline,
               const gfx::SolidBrush& brush)
{
    const double ascent = drawing_ascent(f);
    if (!f.caps && !f.small_caps) {
        g.DrawString(shown(text, f), font_of(f), gfx::PointF(float(x), float(baseline - ascent)), typographic(), brush);
        return;
    }
    const std::vector<CaseSpan> spans = case_spans(text, f.caps, f.small_caps);
    for (size_t i = 0; i < spans.size(); ++i) {
        const gfx::Font font = font_of(f, span_scale(spans[i]));
        const std::wstring drawn = shown(spans[i].text, f);
        g.DrawString(drawn, font, gfx::PointF(float(x), float(baseline - ascent * span_scale(spans[i]))), typographic(),
                     brush);
        if (i + 1 < spans.size())
            x += width_of(drawn, font);
    }
}

// What fills a tab up to its stop: dots or hyphens of the tab's font, ending at the stop,
// or a rule.
template <class Canvas>
void draw_leader(Canvas& g, const Piece& piece, double x, double baseline, double ascent, double stroke,
                 const gfx::SolidBrush& brush)
{
    const CharFormat& f = piece.run->format;
    const gfx::Pen pen(brush.GetColor(), float(stroke));
    switch (piece.leader) {
    case TabLeader::None: return;
    case TabLeader::Dots:
    case TabLeader::Hyphens: {
        const LeaderMarks marks = leader_marks(piece.leader, f, piece.width);
        if (marks.count <= 0)
            return;
        const std::wstring drawn(size_t(marks.count), piece.leader == TabLeader::Dots ? L'.' : L'-');
        g.DrawString(
            drawn, font_of(f),
            gfx::PointF(float(x + piece.width - marks.count * marks.step), float(baseline - drawing_ascent(f))),
            typographic(), brush);
        return;
    }
    case TabLeader::Underline:
        g.DrawLine(pen, x, baseline + stroke * 2, x + piece.width, baseline + stroke * 2);
        return;
    case TabLeader::Thick:
        g.DrawLine(gfx::Pen(brush.GetColor(), float(stroke * 3)), x, baseline + stroke * 2, x + piece.width,
                   baseline + stroke * 2);
        return;
    case TabLeader::Equals:
        g.DrawLine(pen, x, baseline - ascent * 0.25, x + piece.width, baseline - ascent * 0.25);
        g.DrawLine(pen, x, baseline - ascent * 0.25 - stroke * 3, x + piece.width,
                   baseline - ascent * 0.25 - stroke * 3);
        return;
    }
}

// A picture of the text; only its part above `bottom` when it reaches below (a picture
// taller than the cap).
template <class Canvas>
void draw_picture(Canvas& g, const Picture& picture, double x, double top, double width, double height, double bottom)
{
    const std::unique_ptr<gfx::Image> image = decode_picture(picture);
    if (!image)
        return;
    if (top + height <= bottom) {
        g.DrawImage(*image, x, top, width, height);
        return;
    }
    const double shown = bottom - top;
    if (!(shown > 0))
        return;
    const std::unique_ptr<gfx::Metafile> part = gfx::Metafile::CreateRecording(width, shown);
    if (!part)
        return;
    gfx::Graphics& pg = part->recording_graphics();
    pg.SetPageUnit(gfx::Unit::Millimeter);
    pg.SetClip(gfx::RectF(0, 0, float(width), float(shown)));
    pg.DrawImage(*image, 0, 0, width, height);
    g.DrawImage(*part, x, top, width, shown);
}

// Whether the piece is text (no tab, line break or picture).
bool is_text_piece(const Piece& piece)
{
    return !piece.tab && piece.run != nullptr && !piece.run->is_picture && piece.text != U"\n";
}

// Where the line's pieces start: its box's left, or in its box as it is aligned.
double text_left(const Line& line)
{
    double used = 0;
    for (const Piece& piece : line.pieces)
        used = std::max(used, piece.x + piece.ink_width);
    const double box = line.right - line.left;
    double x0 = line.left;
    if (line.align == Align::Center)
        x0 += (box - used) / 2;
    else if (line.align == Align::Right)
        x0 += box - used;
    return x0;
}

// Onto the drawing layer or into metafile records; nothing below `bottom`.
template <class Canvas>
void draw_line_pieces(Canvas& g, const Line& line, double bottom)
{
    const double x0 = text_left(line);
    const double baseline = line.y + line.ascent;
    if (line.bullet_of) {
        CharFormat f = line.pieces.empty() ? line.bullet_of->end_format : line.pieces.front().run->format;
        f.underline = f.strike = false;
        f.script = 0;
        g.DrawString(std::wstring(1, L'\x2022'), font_of(f),
                     gfx::PointF(float(line.bullet_x), float(baseline - drawing_ascent(f))), typographic(),
                     gfx::SolidBrush(gfx::Color(0, 0, 0)));
    }
    for (const Piece& piece : line.pieces) {
        const Run& run = *piece.run;
        const double x = x0 + piece.x;
        if (run.is_picture) {
            draw_picture(g, run.picture, x, baseline - piece.ascent, piece.width, piece.ascent, bottom);
            continue;
        }
        if (baseline - piece.ascent >= bottom)
            continue;
        const CharFormat& f = run.format;
        const gfx::Color color = f.color >= 0 ? rgb(f.color) : gfx::Color(0, 0, 0);
        const gfx::SolidBrush brush(color);
        double h = 0, a = 0;
        metrics(f, h, a);
        const double stroke = std::max(0.05, f.points() * kMmPerPoint / 18);
        if (f.highlight >= 0 && piece.width > 0)
            g.FillRectangle(gfx::SolidBrush(rgb(f.highlight)), x, baseline - raise_mm(f) - a, piece.width, h);
        if (piece.tab || piece.text == U"\n") {
            // An underlined tab draws its line: "Name: ____".
            if (piece.tab && f.underline && f.underline_style != UnderlineStyle::Words)
                draw_strokes(g, underline_strokes(f.underline_style, x, x + piece.width, baseline + stroke * 2, stroke),
                             color);
            if (piece.tab)
                draw_leader(g, piece, x, baseline, a, stroke, brush);
            continue;
        }
        const double shift = -raise_mm(f, true);
        draw_text(g, piece.text, f, x, baseline + shift, brush);
        if (f.underline) {
            // Under the raised or lowered text; words alone leave the blanks after a word
            // without a line.
            const double end = x + (f.underline_style == UnderlineStyle::Words ? piece.ink_width : piece.width);
            draw_strokes(g, underline_strokes(f.underline_style, x, end, baseline + shift + stroke * 2, stroke), color);
        }
        if (f.strike || f.double_strike)
            draw_strokes(g, strike_strokes(f.double_strike, x, x + piece.width, baseline - raise_mm(f) - a / 3, stroke),
                         color);
    }
}

// The line, cut at its clip's foot where it reaches below it; nothing below `bottom`.
template <class Canvas>
void draw_line(Canvas& g, const Line& line, double bottom)
{
    if (!(line.y + line.height > line.clip_bottom)) {
        draw_line_pieces(g, line, bottom);
        return;
    }
    const double foot = std::min(bottom, line.clip_bottom);
    g.SetClip(gfx::RectF(float(-kMaxWidthMm), float(line.y - kMaxRenderHeightMm), float(3 * kMaxWidthMm),
                         float(foot - line.y + kMaxRenderHeightMm)));
    draw_line_pieces(g, line, foot);
    g.ResetClip();
}

// A border's pen on the drawing layer: its dashes as the pen's pattern (in pen widths),
// however long the strokes it draws.
gfx::Pen border_pen(const BorderStroke& border, const gfx::Color& color)
{
    const double width = border.stroke.width;
    gfx::Pen pen(color, float(width));
    if (!border.dashes.empty() && width > 0) {
        std::vector<float> pattern;
        for (double length : border.dashes)
            pattern.push_back(float(length / width));
        pen.SetDashPattern(pattern.data(), int(pattern.size()));
    }
    return pen;
}

// In metafile records: its dashes as strokes of their own, down to `bottom`.
void draw_border_stroke(gfx::EmfRecorder& g, const BorderStroke& border, const gfx::Color& color, double bottom)
{
    const Stroke& s = border.stroke;
    if (border.dashes.empty()) {
        draw_strokes(g, {s}, color);
        return;
    }
    // Laid along x from the stroke's start, then put where the stroke lies.
    const bool vertical = s.x1 == s.x2;
    const double length = vertical ? std::min(s.y2, bottom) - s.y1 : s.x2 - s.x1;
    std::vector<Stroke> dashes;
    broken_line(dashes, border.dashes, 0, length, 0, 1);
    for (Stroke& d : dashes)
        d = vertical ? Stroke{s.x1, s.y1 + d.x1, s.x1, s.y1 + d.x2, s.width}
                     : Stroke{s.x1 + d.x1, s.y1, s.x1 + d.x2, s.y1, s.width};
    draw_strokes(g, dashes, color);
}

// The rules that lie within the picture's height, each in its colour and its own width,
// however thin; none that starts at or below `shown_to`.
template <class Canvas>
void draw_rules(Canvas& g, const std::vector<BorderSide>& rules, double height,
                double shown_to = std::numeric_limits<double>::infinity())
{
    std::vector<BorderSide> shown;
    for (const BorderSide& rule : rules)
        if ((rule.horizontal ? rule.at : rule.to) <= height + 1e-6 &&
            (rule.horizontal ? rule.at : rule.from) < shown_to)
            shown.push_back(rule);
    const std::vector<BorderStroke> strokes = border_strokes(shown);
    for (size_t i = 0; i < strokes.size();) {
        const BorderStroke& stroke = strokes[i];
        const gfx::Color color = stroke.color >= 0 ? rgb(stroke.color) : gfx::Color(0, 0, 0);
        if constexpr (std::is_same_v<Canvas, gfx::Graphics>) {
            // Strokes one after another in one width, colour and pattern: one path (each of
            // its figures starts its dashes anew), of lines some metres long at most, so that
            // the dashes of one path stay few.
            constexpr double kPathMm = 2000;
            gfx::GraphicsPath path;
            double length = 0;
            size_t end = i;
            for (; end < strokes.size() && length < kPathMm; ++end) {
                const BorderStroke& next = strokes[end];
                if (next.color != stroke.color || next.stroke.width != stroke.stroke.width ||
                    next.dashes != stroke.dashes)
                    break;
                const Stroke& s = next.stroke;
                path.StartFigure();
                path.AddLine(s.x1, s.y1, s.x2, s.y2);
                length += std::abs(s.x2 - s.x1) + std::abs(s.y2 - s.y1);
            }
            g.SetThinLinesKept(true);
            g.DrawPath(border_pen(stroke, color), path);
            g.SetThinLinesKept(false);
            i = end;
        } else {
            draw_border_stroke(g, stroke, color, height);
            ++i;
        }
    }
}

// Whether anything of the line may show above `shown_to`: its ink reaches no higher than
// its tallest piece above its baseline (with room to spare for marks above the letters and
// for a line spaced shorter than its text).
bool shows_above(const Line& line, double shown_to)
{
    double tallest = line.height;
    for (const Piece& piece : line.pieces)
        tallest = std::max(tallest, piece.ascent + piece.descent);
    return line.y + line.ascent - 2 * tallest < shown_to;
}

// The heights at which nothing of the first `count` lines is cut: the bottom of a run of
// lines (cells side by side overlap) when the next line starts at or below it.
std::vector<double> cuts_between_lines(const std::vector<Line>& lines, size_t count)
{
    std::vector<std::pair<double, double>> spans;
    for (size_t i = 0; i < count && i < lines.size(); ++i)
        spans.emplace_back(lines[i].y, line_foot(lines[i]));
    std::sort(spans.begin(), spans.end());
    constexpr double kTolerance = 1e-6;
    std::vector<double> cuts;
    double bottom = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        bottom = std::max(bottom, spans[i].second);
        if (i + 1 == spans.size() || spans[i + 1].first >= bottom - kTolerance)
            cuts.push_back(bottom);
    }
    return cuts;
}

} // namespace

bool symbol_face(const CharFormat& f)
{
    return f.charset == 2 || symbol_encoded(f.face, f.charset) ||
           gfx::needs_dingbat_mapping(f.face, unsigned(f.charset));
}

std::string stand_in_face(const CharFormat& format)
{
    if (drawn_as_dingbats(format) || face_choice(format).installed)
        return {};
    return face_choice(format).family.GetFamilyName();
}

size_t fitting_prefix(const std::u32string& text, size_t from, double room,
                      const std::function<double(const std::u32string&)>& width)
{
    const size_t size = text.size() - from;
    auto whole = [&](size_t n) {
        while (n < size && combines_with_previous(text[from + n]))
            ++n;
        return n;
    };
    auto fits = [&](size_t n) { return width(text.substr(from, whole(n))) <= room; };
    // Doubling from one letter, then halving, measures about as much as the line
    // holds, however long the word: lo fits, hi does not (the whole word does not).
    size_t lo = 1, hi = 2;
    if (!fits(lo))
        return whole(lo);
    while (hi < size && fits(hi)) {
        lo = hi;
        hi *= 2;
    }
    hi = std::min(hi, size);
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    return whole(lo);
}

double printed_width(const std::u32string& text, const CharFormat& format)
{
    return measured_width(measuring_graphics(), text, format);
}

double printed_raise(const CharFormat& format, bool scripts)
{
    return raise_mm(format, scripts);
}

LeaderMarks leader_marks(TabLeader leader, const CharFormat& format, double width)
{
    LeaderMarks marks;
    if (leader != TabLeader::Dots && leader != TabLeader::Hyphens)
        return marks;
    marks.step = width_of(leader == TabLeader::Dots ? L"." : L"-", format);
    if (marks.step > 0)
        marks.count = std::clamp(int(std::floor(width / marks.step + 1e-6)), 0, 2000);
    return marks;
}

double layout_height(const Document& document, double width_mm)
{
    if (!(width_mm > 0) || width_mm > kMaxWidthMm)
        return 0;
    Layout layout(document, width_mm);
    layout.run();
    return layout.capped_height(nullptr);
}

std::unique_ptr<gfx::Metafile> render_to_picture(const Document& document, double width_mm, double* height_mm,
                                                 std::vector<double>* cuts, double shown_to_mm, bool* beyond_cap)
{
    if (height_mm)
        *height_mm = 0;
    if (cuts)
        cuts->clear();
    if (beyond_cap)
        *beyond_cap = false;
    if (!(width_mm > 0) || width_mm > kMaxWidthMm)
        return nullptr;
    Layout layout(document, width_mm);
    layout.run();
    size_t count = 0;
    const double height = layout.capped_height(&count);
    std::unique_ptr<gfx::Metafile> picture = gfx::Metafile::CreateRecording(width_mm, std::max(height, 0.01));
    if (!picture)
        return nullptr;
    picture->SetFrameMillimetres(width_mm, height);
    gfx::Graphics& g = picture->recording_graphics();
    g.SetPageUnit(gfx::Unit::Millimeter);
    for (size_t i = 0; i < count; ++i)
        if (shows_above(layout.lines()[i], shown_to_mm))
            draw_line(g, layout.lines()[i], height);
    draw_rules(g, layout.rules(), height, shown_to_mm);
    if (height_mm)
        *height_mm = height;
    if (cuts)
        *cuts = cuts_between_lines(layout.lines(), count);
    if (beyond_cap)
        *beyond_cap = layout.beyond_cap();
    return picture;
}

std::vector<PrintedLine> printed_lines(const Document& document, double width_mm)
{
    std::vector<PrintedLine> lines;
    if (!(width_mm > 0) || width_mm > kMaxWidthMm)
        return lines;
    Layout layout(document, width_mm);
    layout.run();
    for (const Line& line : layout.lines()) {
        PrintedLine printed;
        printed.first = line.first;
        printed.paragraph = line.paragraph;
        printed.text_left = text_left(line);
        printed.text_right = printed.text_left;
        printed.top = line.y;
        printed.height = line.height;
        printed.ascent = line.ascent;
        printed.row_top = line.row_top;
        printed.row_end = line.row_end;
        for (const Piece& piece : line.pieces) {
            printed.places.push_back({piece.at, printed.text_left + piece.x,
                                      printed.text_left + piece.x + piece.ink_width, piece.starts_word, piece.width,
                                      piece.tab ? std::optional<TabLeader>(piece.leader) : std::nullopt});
            if (piece.at != std::u32string::npos && !piece.tab)
                printed.text_right = std::max(printed.text_right, printed.text_left + piece.x + piece.ink_width);
            if (piece.at != std::u32string::npos || piece.tab || !is_text_piece(piece))
                continue;
            if (printed.label.empty())
                printed.label_left = printed.text_left + piece.x;
            printed.label += piece.text;
        }
        while (!printed.label.empty() && printed.label.back() == U' ')
            printed.label.pop_back();
        if (line.bullet_of) {
            printed.label.assign(1, U'\u2022');
            printed.label_left = line.bullet_x;
        }
        lines.push_back(std::move(printed));
    }
    return lines;
}

std::vector<uint8_t> render_to_emf(const Document& document, double width_mm, double* height_mm)
{
    if (height_mm)
        *height_mm = 0;
    if (!(width_mm > 0) || width_mm > kMaxWidthMm)
        return {};
    Layout layout(document, width_mm);
    layout.run();
    size_t count = 0;
    const double height = layout.capped_height(&count);
    gfx::EmfRecorder recorder(width_mm, height);
    for (size_t i = 0; i < count; ++i)
        draw_line(recorder, layout.lines()[i], height);
    draw_rules(recorder, layout.rules(), height);
    if (height_mm)
        *height_mm = height;
    return recorder.finish();
}

} // namespace richtext
