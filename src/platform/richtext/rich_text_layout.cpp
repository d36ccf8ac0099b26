// Line breaking and drawing of the rich-text model. Text is measured with the drawing
// layer's typographic string format in millimetres; a line's height is the largest line
// spacing of its fonts (pictures stand on the baseline).
#include "platform/richtext/rich_text_layout.h"

#include "platform/emf/emf_recorder.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/letter_case.h"
#include "platform/richtext/picture_decoder.h"
#include "platform/richtext/table_layout.h"
#include "platform/richtext/text_decorations.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace richtext {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kTabMm = 720 / kTwipsPerMm; // default tab stops every half inch
constexpr double kMaxWidthMm = 10000;

double mm(double twips)
{
    return twips / kTwipsPerMm;
}

gfx::FontFamily family_of(const std::string& face)
{
    static std::map<std::string, gfx::FontFamily> cache;
    auto it = cache.find(face);
    if (it == cache.end()) {
        gfx::FontFamily family(face);
        if (!family.IsAvailable())
            family = gfx::FontFamily::Substitute(face);
        if (!family.IsAvailable())
            family = gfx::FontFamily("Times New Roman");
        it = cache.emplace(face, family).first;
    }
    return it->second;
}

int style_of(const CharFormat& f)
{
    return (f.bold ? gfx::FontStyleBold : 0) | (f.italic ? gfx::FontStyleItalic : 0);
}

double drawn_points(const CharFormat& f)
{
    return f.script != 0 ? f.points() * 2 / 3 : f.points();
}

// The run's font; `scale` of its size for the small letters of small capitals.
gfx::Font font_of(const CharFormat& f, double scale = 1.0)
{
    return gfx::Font(family_of(f.face), float(drawn_points(f) * scale), style_of(f));
}

double span_scale(const CaseSpan& span)
{
    return span.small ? kSmallCapitalsScale : 1.0;
}

// How far \up and \dn move the text's baseline up, in millimetres.
double raise_mm(const CharFormat& f)
{
    return f.raise * 0.5 * kMmPerPoint;
}

gfx::Color rgb(int32_t color)
{
    return gfx::Color(uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color));
}

// Line height and ascent of a format in millimetres (of the full size: super- and
// subscripts keep the line's height).
void metrics(const CharFormat& f, double& height, double& ascent)
{
    const gfx::FontFamily family = family_of(f.face);
    const int style = style_of(f);
    const double em = family.GetEmHeight(style);
    const double size = f.points() * kMmPerPoint;
    if (em > 0) {
        height = size * family.GetLineSpacing(style) / em;
        ascent = size * family.GetCellAscent(style) / em;
    } else {
        height = size * 1.15;
        ascent = size * 0.9;
    }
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

std::wstring wide(const std::u32string& s)
{
    return std::wstring(s.begin(), s.end());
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
};

struct Line {
    std::vector<Piece> pieces;
    double left = 0, right = 0; // the line's box, mm from the picture's left
    double y = 0, ascent = 0, height = 0;
    Align align = Align::Left;
    bool last_of_paragraph = false;
    const Paragraph* bullet_of = nullptr;
    double bullet_x = 0;
};

class Layout {
public:
    Layout(const Document& doc, double width) : doc_(doc), width_(width)
    {
        measure_ = std::make_unique<gfx::ImageCanvas>(1, 1, 96.0);
        measure_->graphics().SetPageUnit(gfx::Unit::Millimeter);
    }

    void run()
    {
        double y = 0;
        for (const Paragraph& p : doc_.paragraphs) {
            y += mm(p.format.space_before);
            if (p.format.row.cells.empty())
                paragraph(p, y);
            else
                row(p, y);
            y += mm(p.format.space_after);
        }
        height_ = y;
    }

    const std::vector<Line>& lines() const { return lines_; }
    // Lines that are no text's: the borders of table cells.
    const std::vector<Stroke>& rules() const { return rules_; }
    double height() const { return height_; }

    // The height of the lines that fit within the cap.
    double capped_height(size_t* line_count) const
    {
        double h = 0;
        size_t n = 0;
        for (const Line& line : lines_) {
            if (line.y + line.height > kMaxRenderHeightMm + 1e-9)
                break;
            ++n;
            h = std::max(h, line.y + line.height);
        }
        if (n == lines_.size())
            h = std::min(height_, kMaxRenderHeightMm);
        if (line_count)
            *line_count = n;
        return h;
    }

private:
    // The text's width as drawn: in capitals or small capitals where the format says so.
    double text_width(const std::u32string& text, const CharFormat& f)
    {
        double width = 0;
        for (const CaseSpan& span : case_spans(text, f.caps, f.small_caps)) {
            gfx::RectF box;
            measure_->graphics().MeasureString(wide(span.text), font_of(f, span_scale(span)), gfx::PointF(0, 0),
                                               typographic(), &box);
            width += box.Width;
        }
        return width;
    }

    // The stop a tab at x (mm from the picture's left) goes to: the paragraph's next stop,
    // the left indent of a hanging first line, or the next default stop.
    TabStop next_stop(const ParaFormat& f, double x, double left) const
    {
        TabStop stop;
        stop.position = -1;
        for (const TabStop& tab : f.tabs)
            if (mm(tab.position) > x + 1e-6) {
                stop = tab;
                break;
            }
        if (f.first_indent < 0 && left > x + 1e-6 && (stop.position < 0 || left < mm(stop.position))) {
            stop = TabStop{};
            stop.position = f.left_indent;
        }
        if (stop.position >= 0)
            return stop;
        // Default stops every half inch, after the last stop of the paragraph's own.
        double from = x;
        if (!f.tabs.empty())
            from = std::max(from, mm(f.tabs.back().position));
        stop.position = int(std::lround((std::floor(from / kTabMm + 1e-6) + 1) * kTabMm * kTwipsPerMm));
        return stop;
    }

    // The width of the text after the tab at pieces[i], up to the next tab or line break;
    // for a decimal stop only up to the decimal point.
    double tab_segment(const std::vector<Piece>& pieces, size_t i, TabKind kind)
    {
        double width = 0;
        for (size_t j = i + 1; j < pieces.size() && !pieces[j].tab && pieces[j].text != U"\n"; ++j) {
            const Piece& piece = pieces[j];
            if (kind == TabKind::Decimal && !piece.run->is_picture) {
                const size_t point = piece.text.find_first_of(U".,");
                if (point != std::u32string::npos)
                    return width + text_width(piece.text.substr(0, point), piece.run->format);
            }
            const bool last = j + 1 == pieces.size() || pieces[j + 1].tab || pieces[j + 1].text == U"\n";
            width += last ? piece.ink_width : piece.width;
        }
        return width;
    }

    void paragraph(const Paragraph& p, double& y)
    {
        const ParaFormat& f = p.format;
        const double left = mm(f.left_indent);
        const double right = std::max(left + 1.0, width_ - mm(f.right_indent));
        double first = left + (f.bullet ? 0 : mm(f.first_indent));
        first = std::clamp(first, 0.0, right - 1.0);

        std::vector<Piece> pieces;
        for (const Run& run : p.runs)
            split(run, pieces);

        Line line;
        line.left = first;
        line.right = right;
        line.align = f.align;
        if (f.bullet) {
            line.bullet_of = &p;
            line.bullet_x = std::max(0.0, left + mm(f.first_indent));
        }
        double x = 0;
        // Lines of a justified paragraph fill their box, but the last one and those ended
        // by a line break.
        auto finish = [&](bool last, bool wrapped = false) {
            line.last_of_paragraph = last;
            size_line(line, f, p.end_format);
            if (wrapped && f.align == Align::Justify)
                justify(line);
            line.y = y;
            y += line.height;
            lines_.push_back(std::move(line));
            line = Line{};
            line.left = left;
            line.right = right;
            line.align = f.align;
            x = 0;
        };
        for (size_t i = 0; i < pieces.size(); ++i) {
            Piece& piece = pieces[i];
            if (piece.text == U"\n") {
                finish(false);
                continue;
            }
            if (piece.tab) {
                const double at = line.left + x;
                const TabStop stop = next_stop(f, at, left);
                double gap = mm(stop.position) - at;
                if (stop.kind == TabKind::Right || stop.kind == TabKind::Decimal)
                    gap -= tab_segment(pieces, i, stop.kind);
                else if (stop.kind == TabKind::Center)
                    gap -= tab_segment(pieces, i, stop.kind) / 2;
                piece.width = std::max(0.0, gap);
                piece.ink_width = 0;
                piece.leader = stop.leader;
            }
            const double available = line.right - line.left;
            if (!line.pieces.empty() && x + piece.ink_width > available)
                finish(false, true);
            // A picture wider than its line is shrunk to the line's width, keeping its
            // shape, so that none of it falls outside the text.
            if (piece.run != nullptr && piece.run->is_picture) {
                const double room = line.right - line.left;
                if (piece.width > room && room > 0) {
                    piece.ascent *= room / piece.width;
                    piece.width = piece.ink_width = room;
                }
            }
            piece.x = x;
            x += piece.width;
            line.pieces.push_back(piece);
        }
        finish(true);
    }

    // A table row: each cell laid out in its column from the row's top; the row is as tall
    // as its tallest cell.
    void row(const Paragraph& p, double& y)
    {
        RowCells cells = split_row(p, width_);
        const double top = y;
        double bottom = y;
        for (Paragraph& cell : cells.paragraphs) {
            cells_.push_back(std::move(cell));
            double cell_y = top;
            paragraph(cells_.back(), cell_y);
            bottom = std::max(bottom, cell_y);
        }
        for (const Stroke& border : cell_borders(p.format.row, cells.edges, top, bottom))
            rules_.push_back(border);
        y = bottom;
    }

    // The line's height by its fonts and the paragraph's spacing rule. A multiple of the
    // single height puts the extra space above the text, as the word processors do.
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
        if (f.line_spacing > 0 && f.line_multiple) {
            const double height = line.height * std::min(f.line_spacing, 240 * 100) / 240.0;
            line.ascent = std::max(0.0, ascent + height - line.height);
            line.height = height;
        } else if (f.line_spacing > 0) {
            line.height = std::max(line.height, mm(f.line_spacing));
        } else if (f.line_spacing < 0) {
            line.height = mm(-f.line_spacing);
        }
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
        const double per_space = room / double(spaces);
        double shift = 0;
        for (size_t i = from; i < line.pieces.size(); ++i) {
            Piece& piece = line.pieces[i];
            piece.x += shift;
            if (i + 1 < line.pieces.size()) {
                const double added = per_space * double(spaces_of(piece));
                piece.width += added;
                shift += added;
            }
        }
    }

    void split(const Run& run, std::vector<Piece>& out)
    {
        if (run.is_picture) {
            Piece piece;
            piece.run = &run;
            piece.width = piece.ink_width = std::min(mm(run.picture.width_twips()), kMaxWidthMm);
            piece.ascent = std::min(mm(run.picture.height_twips()), kMaxRenderHeightMm * 2);
            out.push_back(piece);
            return;
        }
        double h = 0, a = 0;
        metrics(run.format, h, a);
        // Raised and lowered text makes room for itself in its line.
        const double raise = raise_mm(run.format);
        const std::u32string& t = run.text;
        size_t start = 0;
        while (start < t.size()) {
            Piece piece;
            piece.run = &run;
            piece.ascent = a + std::max(0.0, raise);
            piece.descent = h - a + std::max(0.0, -raise);
            if (t[start] == '\t' || t[start] == '\n') {
                piece.text = t.substr(start, 1);
                piece.tab = t[start] == '\t';
                ++start;
                out.push_back(piece);
                continue;
            }
            size_t end = start;
            while (end < t.size() && t[end] != ' ' && t[end] != '\t' && t[end] != '\n')
                ++end;
            const size_t word_end = end;
            while (end < t.size() && t[end] == ' ')
                ++end;
            piece.text = t.substr(start, end - start);
            piece.width = text_width(piece.text, run.format);
            piece.ink_width = word_end == end ? piece.width : text_width(t.substr(start, word_end - start), run.format);
            out.push_back(piece);
            start = end;
        }
    }

    const Document& doc_;
    double width_;
    std::unique_ptr<gfx::ImageCanvas> measure_;
    std::vector<Line> lines_;
    std::deque<Paragraph> cells_; // the paragraphs of table cells, which lines point into
    std::vector<Stroke> rules_;
    double height_ = 0;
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
void draw_text(Canvas& g, const std::u32string& text, const CharFormat& f, double x, double baseline, double ascent,
               const gfx::SolidBrush& brush)
{
    if (!f.caps && !f.small_caps) {
        g.DrawString(wide(text), font_of(f), gfx::PointF(float(x), float(baseline - ascent)), typographic(), brush);
        return;
    }
    const std::vector<CaseSpan> spans = case_spans(text, f.caps, f.small_caps);
    for (size_t i = 0; i < spans.size(); ++i) {
        const gfx::Font font = font_of(f, span_scale(spans[i]));
        const std::wstring shown = wide(spans[i].text);
        g.DrawString(shown, font, gfx::PointF(float(x), float(baseline - ascent * span_scale(spans[i]))), typographic(),
                     brush);
        if (i + 1 < spans.size())
            x += width_of(shown, font);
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
        const std::wstring mark = piece.leader == TabLeader::Dots ? L"." : L"-";
        const double mark_width = width_of(mark, f);
        if (!(mark_width > 0))
            return;
        const int count = int(std::floor(piece.width / mark_width)) - 1;
        if (count <= 0)
            return;
        std::wstring marks;
        for (int i = 0; i < count && i < 2000; ++i)
            marks += mark;
        double h = 0, a = 0;
        metrics(f, h, a);
        g.DrawString(marks, font_of(f), gfx::PointF(float(x + piece.width - count * mark_width), float(baseline - a)),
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

// Onto the drawing layer or into metafile records.
template <class Canvas>
void draw_line(Canvas& g, const Line& line, double width)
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
    const double baseline = line.y + line.ascent;
    if (line.bullet_of) {
        CharFormat f = line.pieces.empty() ? line.bullet_of->end_format : line.pieces.front().run->format;
        f.underline = f.strike = false;
        f.script = 0;
        double h = 0, a = 0;
        metrics(f, h, a);
        g.DrawString(std::wstring(1, L'\x2022'), font_of(f), gfx::PointF(float(line.bullet_x), float(baseline - a)),
                     typographic(), gfx::SolidBrush(gfx::Color(0, 0, 0)));
    }
    (void)width;
    for (const Piece& piece : line.pieces) {
        const Run& run = *piece.run;
        const double x = x0 + piece.x;
        if (run.is_picture) {
            if (auto image = decode_picture(run.picture))
                g.DrawImage(*image, x, baseline - piece.ascent, piece.width, piece.ascent);
            continue;
        }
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
        double small_ascent = a;
        double shift = 0;
        if (f.script != 0) {
            small_ascent = a * 2 / 3;
            shift = f.script == 1 ? -a / 3 : a / 5;
        }
        shift -= raise_mm(f);
        draw_text(g, piece.text, f, x, baseline + shift, small_ascent, brush);
        if (f.underline) {
            // Words alone leave the blanks after a word without a line.
            const double end = x + (f.underline_style == UnderlineStyle::Words ? piece.ink_width : piece.width);
            draw_strokes(g, underline_strokes(f.underline_style, x, end, baseline + stroke * 2, stroke), color);
        }
        if (f.strike || f.double_strike)
            draw_strokes(g, strike_strokes(f.double_strike, x, x + piece.width, baseline - raise_mm(f) - a / 3, stroke),
                         color);
    }
}

// The rules that lie within the picture's height.
template <class Canvas>
void draw_rules(Canvas& g, const std::vector<Stroke>& rules, double height)
{
    std::vector<Stroke> shown;
    for (const Stroke& rule : rules)
        if (std::max(rule.y1, rule.y2) <= height + 1e-6)
            shown.push_back(rule);
    draw_strokes(g, shown, gfx::Color(0, 0, 0));
}

} // namespace

double layout_height(const Document& document, double width_mm)
{
    if (!(width_mm > 0) || width_mm > kMaxWidthMm)
        return 0;
    Layout layout(document, width_mm);
    layout.run();
    return layout.capped_height(nullptr);
}

std::unique_ptr<gfx::Metafile> render_to_picture(const Document& document, double width_mm, double* height_mm)
{
    if (height_mm)
        *height_mm = 0;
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
        draw_line(g, layout.lines()[i], width_mm);
    draw_rules(g, layout.rules(), height);
    if (height_mm)
        *height_mm = height;
    return picture;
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
        draw_line(recorder, layout.lines()[i], width_mm);
    draw_rules(recorder, layout.rules(), height);
    if (height_mm)
        *height_mm = height;
    return recorder.finish();
}

} // namespace richtext
