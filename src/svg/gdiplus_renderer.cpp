/*
 * Implements the renderer over a gfx::Graphics. The Create methods hand out this renderer's own
 * path, style and image objects. The draw methods cast them back, so they accept only objects made
 * by a GdiplusRenderer. Drawing is skipped when CanDraw fails, the path is unusable, or the style
 * has no pen, brush or font. Text is converted to UTF-16, measured, and placed by its baseline. A
 * transform that is not finite or not invertible is never applied; it is only remembered for
 * GetTransform.
 */
#include "svg/gdiplus_renderer.h"

#include "platform/finite_numbers.h"
#include "svg/gdiplus_data.h"

#include "tex/dvi/tex_result.h"

#include <wx/string.h>

#include <cmath>
#include <string>

namespace SVG {

namespace {

const gfx::PrivateFontCollection* g_font_collection = nullptr;

// UTF-8 model text as UTF-16 for the drawing layer; invalid UTF-8 gives nothing.
std::u16string to_utf16(const std::string& text)
{
    const wxString wide = wxString::FromUTF8(text.data(), text.size());
    std::u16string out;
    out.reserve(wide.length());
    for (const wxUniChar c : wide) {
        const auto code = static_cast<char32_t>(c.GetValue());
        // Code points above the basic plane become surrogate pairs: U+1F600 gives 0xD800 + 0x3D =
        // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// The box of the text from the origin (generic typographic) and the descent below the
// baseline: size x cell descent / em height of the family in the font's style.
bool measure(const gfx::Graphics& graphics, const std::u16string& text, const GdiplusStyleData& style, gfx::RectF& box,
             double& descent)
{
    const gfx::Font& font = *style.font();
    if (graphics.MeasureString(text, font, gfx::PointF(0, 0), gfx::StringFormat::GenericTypographic(), &box) !=
        gfx::Status::Ok)
        return false;
    const double em = style.family()->GetEmHeight(font.GetStyle());
    if (em <= 0.0)
        return false;
    // Example: size 12, cell descent 434 and em height 2048 give 12 × 434 / 2048 ≈ 2.54.
    descent = font.GetSize() * style.family()->GetCellDescent(font.GetStyle()) / em;
    return true;
}

// Puts the page unit and world transform back when a DVI image is done, also when it
// throws.
class PageStateGuard {
public:
    // Saves the unit and transform at construction; the destructor restores both.
    explicit PageStateGuard(gfx::Graphics& graphics)
        : graphics_(graphics), unit_(graphics.GetPageUnit()), transform_(graphics.GetTransform())
    {
    }
    ~PageStateGuard()
    {
        graphics_.SetPageUnit(unit_);
        graphics_.SetTransform(transform_);
    }
    PageStateGuard(const PageStateGuard&) = delete;
    PageStateGuard& operator=(const PageStateGuard&) = delete;

    const gfx::Matrix& saved_transform() const { return transform_; }

private:
    gfx::Graphics& graphics_;
    gfx::Unit unit_;
    gfx::Matrix transform_;
};

} // namespace

// Stores the pointer only. The collection is not owned here, so it must stay alive while styles
// are set from it.
void set_svg_font_collection(const gfx::PrivateFontCollection* collection)
{
    g_font_collection = collection;
}

const gfx::PrivateFontCollection* svg_font_collection()
{
    return g_font_collection;
}

GdiplusRenderer::GdiplusRenderer(gfx::Graphics* graphics) : graphics_(graphics) {}

std::unique_ptr<PathData> GdiplusRenderer::CreatePathData()
{
    return std::make_unique<GdiplusPathData>();
}

std::unique_ptr<StyleData> GdiplusRenderer::CreateStyleData()
{
    return std::make_unique<GdiplusStyleData>();
}

std::unique_ptr<ImageData> GdiplusRenderer::CreateImageData()
{
    return std::make_unique<GdiplusImageData>();
}

void GdiplusRenderer::StrokePath(PathData& path, const StyleData& style)
{
    // The casts assume objects created by this renderer's Create methods.
    const auto& data = static_cast<GdiplusPathData&>(path);
    const auto& paint = static_cast<const GdiplusStyleData&>(style);
    if (CanDraw() && data.IsUsable() && paint.pen())
        graphics_->DrawPath(*paint.pen(), data.path());
}

void GdiplusRenderer::FillPath(PathData& path, const StyleData& style)
{
    auto& data = static_cast<GdiplusPathData&>(path);
    const auto& paint = static_cast<const GdiplusStyleData&>(style);
    // The fill rule is put on the path before the check, so it changes even when nothing is
    // filled.
    data.path().SetFillMode(paint.fill_mode());
    if (CanDraw() && data.IsUsable() && paint.brush())
        graphics_->FillPath(*paint.brush(), data.path());
}

void GdiplusRenderer::DrawText(const std::string& text, double x, double y, const StyleData& style)
{
    const auto& paint = static_cast<const GdiplusStyleData&>(style);
    if (!CanDraw() || !paint.brush() || !paint.font() || !platform::all_finite({x, y}))
        return;
    const std::u16string wide = to_utf16(text);
    if (wide.empty())
        return;
    gfx::RectF box;
    double descent = 0.0;
    if (!measure(*graphics_, wide, paint, box, descent))
        return;
    // y is the baseline; the drawing layer places the top of the text cell.
    const double top = y - (box.Height - descent);
    graphics_->DrawString(wide, *paint.font(), gfx::PointF(static_cast<float>(x), static_cast<float>(top)),
                          gfx::StringFormat::GenericTypographic(), *paint.brush());
}

void GdiplusRenderer::MeasureText(const std::string& text, double& width, double& height, double& descent,
                                  const StyleData& style)
{
    const auto& paint = static_cast<const GdiplusStyleData&>(style);
    // On failure the outputs keep whatever values the caller gave them.
    if (!graphics_ || !paint.brush() || !paint.font())
        return;
    const std::u16string wide = to_utf16(text);
    gfx::RectF box;
    double below = 0.0;
    if (!measure(*graphics_, wide, paint, box, below))
        return;
    width = box.Width;
    height = box.Height;
    descent = below;
}

void GdiplusRenderer::DrawImage(const ImageData& image, double x, double y, double width, double height,
                                const StyleData&)
{
    if (!CanDraw())
        return;
    const auto& data = static_cast<const GdiplusImageData&>(image);
    // A bitmap takes precedence; typeset text is drawn only when there is no bitmap.
    if (data.image()) {
        graphics_->DrawImage(*data.image(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                             static_cast<float>(height));
        return;
    }
    if (!data.typeset())
        return;
    // Typeset text is drawn in millimetres at the origin of the current user space: the
    // linear part of the transform stays, its translation is converted from points.
    PageStateGuard guard(*graphics_);
    const gfx::Matrix& saved = guard.saved_transform();
    graphics_->SetPageUnit(gfx::Unit::Millimeter);
    // A translation of 72 points becomes 25.4 millimetres, matching the millimetre page unit set
    // above.
    const gfx::Matrix in_mm(saved.M11(), saved.M12(), saved.M21(), saved.M22(),
                            static_cast<float>(saved.OffsetX() * 25.4 / 72.0),
                            static_cast<float>(saved.OffsetY() * 25.4 / 72.0));
    graphics_->SetTransform(in_mm);
    data.typeset()->draw(graphics_, 1.0, false);
}

void GdiplusRenderer::SetClip(double x, double y, double width, double height)
{
    if (graphics_)
        graphics_->SetClip(gfx::RectF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height)));
}

void GdiplusRenderer::GetClipBounds(double& x, double& y, double& width, double& height)
{
    if (!graphics_)
        return;
    const gfx::RectF box = graphics_->GetClipBounds();
    x = box.X;
    y = box.Y;
    width = box.Width;
    height = box.Height;
}

void GdiplusRenderer::SetTransform(const Matrix2D& m)
{
    if (!graphics_)
        return;
    const gfx::Matrix matrix(m.a, m.b, m.c, m.d, m.e, m.f);
    // A rejected matrix leaves the graphics' previous transform in place.
    transform_usable_ = matrix.IsFinite() && matrix.IsInvertible();
    if (transform_usable_)
        graphics_->SetTransform(matrix);
    else
        unusable_transform_ = m;
}

Matrix2D GdiplusRenderer::GetTransform()
{
    if (!graphics_)
        return {};
    // Nested elements build on the unusable transform too, so they are skipped as well.
    if (!transform_usable_)
        return unusable_transform_;
    const gfx::Matrix m = graphics_->GetTransform();
    // The graphics keeps float entries, so the returned values carry float precision.
    return Matrix2D(m.M11(), m.M12(), m.M21(), m.M22(), m.OffsetX(), m.OffsetY());
}

} // namespace SVG
