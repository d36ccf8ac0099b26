#include "quizmint/quizmintcore/error_message.h"

#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/string_format.h"

#include <vector>

namespace qm {

namespace {

// 9-point fixed-pitch letters are 5.4 points (1.9 mm) wide: 78 of them fill the 150 mm of a
// question's text.
constexpr std::size_t kLettersInALine = 78;
constexpr double kLineMm = 4.0;
// Under the last line: the marks and the code a page writes 6 mm above a question's foot.
constexpr double kFootMm = 4.0;

// The message's lines: broken at spaces where it can, within a line's letters.
std::vector<wxString> messageLines(const wxString& text)
{
    std::vector<wxString> lines;
    wxString rest = text;
    while (rest.length() > kLettersInALine) {
        std::size_t cut = rest.rfind(' ', kLettersInALine);
        if (cut == wxString::npos || cut == 0)
            cut = kLettersInALine;
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(cut).Trim(false);
    }
    lines.push_back(rest);
    return lines;
}

} // namespace

void drawErrorMessage(wxGraphicsContext* gc, const wxString& text)
{
    if (gc == nullptr)
        return;
    // wxGraphicsContext::SetFont sizes a wxFont in the context's own units, which on a
    // millimetre page makes 9 points 9 mm; the drawing layer keeps points as points.
    gfx::Graphics graphics = gfx::Graphics::FromContext(gc);
    static const gfx::Font font("Courier New", 9.0f);
    float y = 0; // a question draws in millimetres
    for (const wxString& line : messageLines(text)) {
        graphics.DrawString(line.ToStdWstring(), font, gfx::PointF(0, y), gfx::StringFormat::GenericTypographic(),
                            gfx::SolidBrush(gfx::Color(0, 0, 0)));
        y += float(kLineMm);
    }
}

double errorMessageHeight(const wxString& text)
{
    return double(messageLines(text).size()) * kLineMm + kFootMm;
}

} // namespace qm
