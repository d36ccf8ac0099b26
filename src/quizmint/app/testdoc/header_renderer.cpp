#include "quizmint/app/testdoc/header_renderer.h"

#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <wx/strconv.h>

namespace {

std::unique_ptr<HeaderRenderer>& installed()
{
    static std::unique_ptr<HeaderRenderer> renderer = std::make_unique<PlainHeaderRenderer>();
    return renderer;
}

struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double points = 12.0;
    bool skip = false;
    int unicodeSkip = 1;
};

bool is_skipped_destination(const wxString& word)
{
    static const char* const names[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer",
                                        "headerl", "headerr", "headerf", "footerl", "footerr", "footerf", "object",
                                        "listtable", "listoverridetable", "rsidtbl", "generator", "themedata",
                                        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "fldinst"};
    for (const char* name : names)
        if (word == name)
            return true;
    return false;
}

wxString cp1252_char(unsigned char byte)
{
    const char bytes[2] = {char(byte), 0};
    wxString text(bytes, wxCSConv("CP1252"));
    if (text.empty())
        text = wxString(wxUniChar(byte));
    return text;
}

constexpr size_t kMaxDepth = 256;

} // namespace

HeaderRenderer& header_renderer()
{
    return *installed();
}

std::unique_ptr<HeaderRenderer> set_header_renderer(std::unique_ptr<HeaderRenderer> renderer)
{
    std::unique_ptr<HeaderRenderer> old = std::move(installed());
    installed() = renderer ? std::move(renderer) : std::make_unique<PlainHeaderRenderer>();
    return old;
}

std::vector<HeaderParagraph> parse_simple_rtf(const wxString& rtf)
{
    std::vector<HeaderParagraph> paragraphs;
    std::vector<CharState> stack;
    CharState state;
    HeaderParagraph current;
    size_t extraDepth = 0; // groups beyond the depth bound, only counted
    int pendingSkip = 0;   // characters still to drop after a \u
    bool sawRtf = false;

    auto add_text = [&](const wxString& text) {
        if (state.skip || text.empty())
            return;
        if (!current.runs.empty()) {
            HeaderRun& last = current.runs.back();
            if (last.bold == state.bold && last.italic == state.italic && last.underline == state.underline &&
                last.points == state.points) {
                last.text += text;
                return;
            }
        }
        current.runs.push_back(HeaderRun{text, state.bold, state.italic, state.underline, state.points});
    };
    auto end_paragraph = [&]() {
        current.endPoints = state.points;
        paragraphs.push_back(current);
        const int align = current.align;
        current = HeaderParagraph{};
        current.align = align;
    };

    const size_t n = rtf.length();
    size_t i = 0;
    while (i < n) {
        const wxUniChar c = rtf[i];
        if (c == '{') {
            if (stack.size() < kMaxDepth)
                stack.push_back(state);
            else
                ++extraDepth;
            ++i;
            continue;
        }
        if (c == '}') {
            if (extraDepth > 0)
                --extraDepth;
            else if (!stack.empty()) {
                state = stack.back();
                stack.pop_back();
            }
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (pendingSkip > 0)
                --pendingSkip;
            else
                add_text(wxString(c));
            ++i;
            continue;
        }
        // A control word or symbol.
        ++i;
        if (i >= n)
            break;
        const wxUniChar s = rtf[i];
        if (!(s.IsAscii() && std::isalpha(int(s.GetValue())))) {
            ++i;
            if (s == '\'') {
                unsigned value = 0;
                int digits = 0;
                while (digits < 2 && i < n && rtf[i].IsAscii() && std::isxdigit(int(rtf[i].GetValue()))) {
                    const int d = int(rtf[i].GetValue());
                    value = value * 16 + unsigned(std::isdigit(d) ? d - '0' : std::tolower(d) - 'a' + 10);
                    ++digits;
                    ++i;
                }
                if (pendingSkip > 0)
                    --pendingSkip;
                else if (digits > 0)
                    add_text(cp1252_char(static_cast<unsigned char>(value)));
            } else if (s == '*') {
                state.skip = true;
            } else if (s == '~') {
                add_text(wxString(wxUniChar(0xA0)));
            } else if (s == '\\' || s == '{' || s == '}') {
                add_text(wxString(s));
            }
            continue;
        }
        wxString word;
        while (i < n && rtf[i].IsAscii() && std::isalpha(int(rtf[i].GetValue())) && word.length() < 32)
            word += rtf[i++];
        bool hasValue = false;
        bool negative = false;
        long value = 0;
        if (i < n && rtf[i] == '-') {
            negative = true;
            ++i;
        }
        int digits = 0;
        while (i < n && rtf[i].IsAscii() && std::isdigit(int(rtf[i].GetValue()))) {
            if (digits < 9)
                value = value * 10 + (rtf[i].GetValue() - '0');
            ++digits;
            ++i;
            hasValue = true;
        }
        if (negative)
            value = -value;
        if (i < n && rtf[i] == ' ')
            ++i;

        if (word == "rtf")
            sawRtf = true;
        else if (is_skipped_destination(word))
            state.skip = true;
        else if (word == "par")
            end_paragraph();
        else if (word == "line")
            end_paragraph();
        else if (word == "pard")
            current.align = 0;
        else if (word == "plain") {
            state.bold = state.italic = state.underline = false;
            state.points = 12.0;
        } else if (word == "b")
            state.bold = !hasValue || value != 0;
        else if (word == "i")
            state.italic = !hasValue || value != 0;
        else if (word == "ul")
            state.underline = !hasValue || value != 0;
        else if (word == "ulnone")
            state.underline = false;
        else if (word == "fs" && hasValue && value > 0)
            state.points = std::clamp(value / 2.0, 1.0, 400.0);
        else if (word == "qc")
            current.align = 1;
        else if (word == "qr")
            current.align = 2;
        else if (word == "ql" || word == "qj")
            current.align = 0;
        else if (word == "tab")
            add_text("    ");
        else if (word == "emdash")
            add_text(wxString(wxUniChar(0x2014)));
        else if (word == "endash")
            add_text(wxString(wxUniChar(0x2013)));
        else if (word == "uc" && hasValue)
            state.unicodeSkip = int(std::clamp<long>(value, 0, 8));
        else if (word == "u" && hasValue) {
            long code = value < 0 ? value + 65536 : value;
            if (code > 0 && code < 0x110000 && !(code >= 0xD800 && code < 0xE000))
                add_text(wxString(wxUniChar(unsigned(code))));
            pendingSkip = state.unicodeSkip;
        }
    }
    if (!sawRtf) {
        // Not RTF at all: the text itself, one paragraph per line.
        paragraphs.clear();
        HeaderParagraph plain;
        wxString line;
        for (size_t k = 0; k <= n; ++k) {
            if (k == n || rtf[k] == '\n') {
                line.Trim();
                plain.runs.clear();
                if (!line.empty())
                    plain.runs.push_back(HeaderRun{line});
                paragraphs.push_back(plain);
                line.clear();
            } else if (rtf[k] != '\r') {
                line += rtf[k];
            }
        }
        while (!paragraphs.empty() && paragraphs.back().runs.empty())
            paragraphs.pop_back();
        return paragraphs;
    }
    if (!current.runs.empty())
        end_paragraph();
    return paragraphs;
}

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

struct Piece {
    wxString text;
    const HeaderRun* run = nullptr;
    double width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    double width = 0;
    double height = 0;
    double ascent = 0;
    int align = 0;
};

gfx::StringFormat with_trailing_spaces()
{
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    format.SetFormatFlags(format.GetFormatFlags() | gfx::StringFormatFlagsMeasureTrailingSpaces);
    return format;
}

int style_of(const HeaderRun& run)
{
    return (run.bold ? gfx::FontStyleBold : 0) | (run.italic ? gfx::FontStyleItalic : 0);
}

gfx::Font font_of(const HeaderRun& run)
{
    return gfx::Font("Times New Roman", float(run.points), style_of(run));
}

// Line height and ascent of a size in millimetres, from the family's design metrics.
void line_metrics(double points, int style, double& height, double& ascent)
{
    static const gfx::FontFamily family("Times New Roman");
    const double em = family.GetEmHeight(style);
    const double size = points * kMmPerPoint;
    if (em > 0) {
        height = size * family.GetLineSpacing(style) / em;
        ascent = size * family.GetCellAscent(style) / em;
    } else {
        height = size * 1.15;
        ascent = size * 0.9;
    }
}

std::vector<Line> lay_out(gfx::Graphics& g, const std::vector<HeaderParagraph>& paragraphs, double width)
{
    std::vector<Line> lines;
    for (const HeaderParagraph& paragraph : paragraphs) {
        Line line;
        line.align = paragraph.align;
        auto finish = [&]() {
            if (line.pieces.empty())
                line_metrics(paragraph.endPoints, 0, line.height, line.ascent);
            lines.push_back(line);
            line = Line{};
            line.align = paragraph.align;
        };
        for (const HeaderRun& run : paragraph.runs) {
            const gfx::Font font = font_of(run);
            double h = 0, a = 0;
            line_metrics(run.points, style_of(run), h, a);
            // Words with their following blanks.
            size_t start = 0;
            const size_t n = run.text.length();
            while (start < n) {
                size_t end = start;
                while (end < n && run.text[end] != ' ')
                    ++end;
                while (end < n && run.text[end] == ' ')
                    ++end;
                const wxString word = run.text.Mid(start, end - start);
                start = end;
                gfx::RectF box;
                g.MeasureString(word.ToStdWstring(), font, gfx::PointF(0, 0), with_trailing_spaces(), &box);
                wxString trimmed = word;
                trimmed.Trim();
                gfx::RectF inkBox;
                g.MeasureString(trimmed.ToStdWstring(), font, gfx::PointF(0, 0),
                                gfx::StringFormat::GenericTypographic(), &inkBox);
                if (!line.pieces.empty() && line.width + inkBox.Width > width)
                    finish();
                line.pieces.push_back(Piece{word, &run, box.Width});
                line.width += box.Width;
                line.height = std::max(line.height, h);
                line.ascent = std::max(line.ascent, a);
            }
        }
        finish();
    }
    return lines;
}

} // namespace

std::unique_ptr<gfx::Metafile> PlainHeaderRenderer::Render(const wxString& rtf, double widthMm, double& heightMm)
{
    heightMm = 0;
    if (!(widthMm > 0) || widthMm > 10000)
        return nullptr;
    const std::vector<HeaderParagraph> paragraphs = parse_simple_rtf(rtf);
    gfx::ImageCanvas scratch(1, 1, 96.0);
    gfx::Graphics& measure = scratch.graphics();
    measure.SetPageUnit(gfx::Unit::Millimeter);
    const std::vector<Line> lines = lay_out(measure, paragraphs, widthMm);
    double height = 0;
    for (const Line& line : lines)
        height += line.height;
    heightMm = height;
    std::unique_ptr<gfx::Metafile> picture = gfx::Metafile::CreateRecording(widthMm, std::max(height, 0.01));
    if (!picture)
        return nullptr;
    picture->SetFrameMillimetres(widthMm, height);
    gfx::Graphics& g = picture->recording_graphics();
    g.SetPageUnit(gfx::Unit::Millimeter);
    const gfx::SolidBrush black(gfx::Color(0, 0, 0));
    double y = 0;
    for (const Line& line : lines) {
        double x = 0;
        double used = line.width;
        if (!line.pieces.empty()) {
            wxString last = line.pieces.back().text;
            const double full = line.pieces.back().width;
            last.Trim();
            gfx::RectF box;
            g.MeasureString(last.ToStdWstring(), font_of(*line.pieces.back().run), gfx::PointF(0, 0),
                            gfx::StringFormat::GenericTypographic(), &box);
            used -= full - box.Width;
        }
        if (line.align == 1)
            x = (widthMm - used) / 2;
        else if (line.align == 2)
            x = widthMm - used;
        for (const Piece& piece : line.pieces) {
            const gfx::Font font = font_of(*piece.run);
            double h = 0, a = 0;
            line_metrics(piece.run->points, style_of(*piece.run), h, a);
            g.DrawString(piece.text.ToStdWstring(), font, gfx::PointF(float(x), float(y + line.ascent - a)),
                         gfx::StringFormat::GenericTypographic(), black);
            if (piece.run->underline) {
                const double baseline = y + line.ascent + 0.4;
                g.DrawLine(gfx::Pen(gfx::Color(0, 0, 0), 0.2f), x, baseline, x + piece.width, baseline);
            }
            x += piece.width;
        }
        y += line.height;
    }
    return picture;
}
