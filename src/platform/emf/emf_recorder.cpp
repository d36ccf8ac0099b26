/*
 * Turns drawing calls into EMF records that are appended to one growing buffer. The constructor
 * writes the header and a mapping that makes one logical unit a hundredth of a millimetre on the
 * 96 dpi reference device. Each Draw call checks its numbers and then appends records, and finish
 * closes the metafile and hands over the bytes. Fonts, pens and brushes are created once for each
 * distinct key and then reused by handle. The selected handles and the text colour are remembered,
 * so SELECTOBJECT and SETTEXTCOLOR are written only when they change. SetClip brackets drawing
 * with SAVEDC and RESTOREDC, and it keeps that remembered selection in step with what the player
 * restores.
 */
#include "platform/emf/emf_recorder.h"

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_record_buffer.h"
#include "platform/emf/emf_writer.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"

#include <algorithm>
#include <cmath>
#include <wx/string.h>

namespace gfx {

namespace {

constexpr uint32_t kAnisotropic = 8;   // MM_ANISOTROPIC
constexpr uint32_t kTransparent = 1;   // SETBKMODE
constexpr uint32_t kBaselineLeft = 24; // TA_BASELINE | TA_LEFT | TA_NOUPDATECP
constexpr uint32_t kDefaultCharset = 1;
constexpr uint32_t kCompatibleMode = 1; // GM_COMPATIBLE
constexpr size_t kLogFontBytes = 92;
constexpr size_t kFaceChars = 32; // with the terminating zero
constexpr size_t kTextOutFixedBytes = 76;
constexpr uint32_t kSolidPen = 0;
constexpr uint32_t kSolidBrush = 0;       // BS_SOLID
// The high bit marks a stock object, so this pen needs no create record and takes none of our
// handles.
constexpr uint32_t kNullPen = 0x80000008; // the stock NULL_PEN
// Texts up to this long have every prefix measured (kerning and all).
constexpr size_t kExactPrefixChars = 64;

double em_millimetres(const Font& font)
{
    const double size = font.GetSize();
    switch (font.GetUnit()) {
    case Unit::Millimeter: return size;
    case Unit::Inch: return size * 25.4;
    case Unit::Document: return size * 25.4 / 300;
    case Unit::Pixel:
    case Unit::World:
    case Unit::Display: return size * 25.4 / 96;
    case Unit::Point:
    default: return size * 25.4 / 72;
    }
}

// COLORREF order, with red in the low byte and alpha dropped: pure red gives 0x0000FF.
uint32_t colorref(Color c)
{
    return uint32_t(c.GetR()) | (uint32_t(c.GetG()) << 8) | (uint32_t(c.GetB()) << 16);
}

// Keeping magnitudes below 1e6 mm keeps hundredths (at most 1e8) and device pixels inside int32.
bool finite(double v)
{
    return std::isfinite(v) && std::fabs(v) < 1e6;
}

// 960 / 254 ≈ 3.78 pixels a millimetre, so 10 mm gives 38.
int32_t device(double mm)
{
    return int32_t(std::lround(mm * kEmfDevicePixelsPerMm));
}

void append_utf16(std::u16string& out, char32_t c)
{
    // Values beyond Unicode and surrogate values become U+FFFD. A code point above 0xFFFF is split
    // into a pair: U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and then 0xDE00.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x10000) {
        out.push_back(char16_t(c));
        return;
    }
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
}

// The pixels a picture is embedded with: a bitmap's own, anything else drawn at the
// raster resolution at the size it is shown.
bool picture_pixels(const Image& image, double width_mm, double height_mm, int& width, int& height,
                    std::vector<uint32_t>& argb)
{
    if (const auto* bitmap = dynamic_cast<const Bitmap*>(&image)) {
        width = bitmap->GetWidth();
        height = bitmap->GetHeight();
    } else {
        // This is the area in square inches; the dpi is the lower of kEmfRasterDpi and the
        // resolution at which this area holds kMaxEmfRasterPixels.
        const double inches = (width_mm / 25.4) * (height_mm / 25.4);
        const double dpi = std::min(kEmfRasterDpi, std::sqrt(double(kMaxEmfRasterPixels) / inches));
        width = std::max(1, int(std::ceil(width_mm / 25.4 * dpi)));
        height = std::max(1, int(std::ceil(height_mm / 25.4 * dpi)));
    }
    // Rounding up can still go past the cap, and then nothing is embedded.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxEmfRasterPixels)
        return false;
    // A bitmap is also redrawn through a canvas at its own size, so every kind of picture yields
    // its ARGB the same way.
    ImageCanvas canvas(width, height);
    Graphics& g = canvas.graphics();
    if (!g.IsValid())
        return false;
    g.SetPageUnit(Unit::Pixel);
    if (g.DrawImage(image, 0, 0, width, height) != Status::Ok)
        return false;
    // Rows follow each other with the top row first, the order write_stretch_dibits takes.
    argb.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb[size_t(y) * width + x] = canvas.pixel(x, y).GetValue();
    return true;
}

} // namespace

// Sizes that are not finite, are out of range or are not positive become 0 before anything is
// written; the 1x1 canvas serves only MeasureString, in millimetres.
EmfRecorder::EmfRecorder(double width_mm, double height_mm)
    : out_(std::make_unique<EmfOut>()),
      measure_(std::make_unique<ImageCanvas>(1, 1, 96.0)),
      width_mm_(finite(width_mm) && width_mm > 0 ? width_mm : 0),
      height_mm_(finite(height_mm) && height_mm > 0 ? height_mm : 0)
{
    measure_->graphics().SetPageUnit(Unit::Millimeter);
    begin_emf(*out_, width_mm_, height_mm_);
    // Logical units of a hundredth of a millimetre over the reference device.
    out_->record(emr::SETMAPMODE, {kAnisotropic});
    // The window extent is in hundredths and the viewport in reference pixels, so 100 mm maps
    // 10000 logical units onto 378 pixels.
    out_->record(emr::SETWINDOWEXTEX, {uint32_t(emf_hundredths(width_mm_)), uint32_t(emf_hundredths(height_mm_))});
    out_->record(emr::SETVIEWPORTEXTEX,
                 {uint32_t(emf_device_pixels(width_mm_)), uint32_t(emf_device_pixels(height_mm_))});
    // A transparent background keeps text from painting its cell, and baseline alignment matches
    // the reference point DrawString computes.
    out_->record(emr::SETBKMODE, {kTransparent});
    out_->record(emr::SETTEXTALIGN, {kBaselineLeft});
    out_->record(emr::SETSTRETCHBLTMODE, {kHalftone});
}

EmfRecorder::~EmfRecorder() = default;

void EmfRecorder::Select(uint32_t handle, uint32_t& selected)
{
    // font_, pen_ and brush_ start at 0, which no created object uses, so the first real selection
    // is always written.
    if (handle == selected)
        return;
    out_->record(emr::SELECTOBJECT, {handle});
    selected = handle;
}

uint32_t EmfRecorder::FontHandle(const FontKey& key)
{
    if (auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    const auto& [face, height, weight, italic] = key;
    const uint32_t handle = next_handle_++;
    EmfOut& out = *out_;
    out.u32(emr::EXTCREATEFONTINDIRECTW);
    // The size counts the type, size and handle words plus the 92-byte LOGFONTW: 28 fixed bytes
    // and then 32 UTF-16 units for the face.
    out.u32(uint32_t(12 + kLogFontBytes));
    out.u32(handle);
    out.i32(-height);                   // the em, not the cell
    out.i32(0), out.i32(0), out.i32(0); // width, escapement, orientation
    out.i32(weight);
    out.bytes.push_back(italic ? 1 : 0);
    out.bytes.push_back(0); // underline and strike-out are drawn as lines
    out.bytes.push_back(0);
    out.bytes.push_back(uint8_t(kDefaultCharset));
    out.u32(0); // precisions, quality, pitch and family: defaults
    std::u16string name;
    const std::wstring wide_face = wxString::FromUTF8(face.c_str()).ToStdWstring();
    for (wchar_t c : wide_face)
        append_utf16(name, char32_t(c));
    // The face is cut to 31 units and padded with zeros to exactly 32.
    name.resize(std::min(name.size(), kFaceChars - 1));
    name.resize(kFaceChars, u'\0');
    for (char16_t c : name)
        out.u16(uint16_t(c));
    // The record is written by hand rather than through record(), so it is counted here.
    ++out.records;
    fonts_.emplace(key, handle);
    return handle;
}

uint32_t EmfRecorder::PenHandle(const PenKey& key)
{
    if (auto found = pens_.find(key); found != pens_.end())
        return found->second;
    const uint32_t handle = next_handle_++;
    // The parameters are handle, style, width as x, an unused y and colour, with the width in
    // hundredths.
    out_->record(emr::CREATEPEN, {handle, kSolidPen, uint32_t(key.second), 0, key.first});
    pens_.emplace(key, handle);
    return handle;
}

uint32_t EmfRecorder::BrushHandle(uint32_t color)
{
    if (auto found = brushes_.find(color); found != brushes_.end())
        return found->second;
    const uint32_t handle = next_handle_++;
    out_->record(emr::CREATEBRUSHINDIRECT, {handle, kSolidBrush, color, 0});
    brushes_.emplace(color, handle);
    return handle;
}

Status EmfRecorder::DrawString(std::wstring_view text, const Font& font, PointF origin, const StringFormat& format,
                               const Brush& brush)
{
    if (finished_)
        return Status::InvalidParameter;
    if (!font.IsAvailable())
        return Status::FontFamilyNotFound;
    const double em = em_millimetres(font);
    if (!finite(origin.X) || !finite(origin.Y) || !(em > 0) || !finite(em))
        return Status::InvalidParameter;
    if (text.empty())
        return Status::Ok;

    // Each character's advance as the drawing layer lays it out: the prefix widths,
    // rounded as they add up so that the error does not grow along the line. A long
    // text takes its characters one by one, fitted to its measured width.
    auto measure = [&](std::wstring_view part) {
        RectF box;
        measure_->graphics().MeasureString(part, font, PointF(0, 0), format, &box);
        return double(box.Width);
    };
    std::vector<double> ends(text.size());
    // Measuring every prefix costs time that grows with the square of the length, hence the cap.
    if (text.size() <= kExactPrefixChars) {
        for (size_t i = 0; i < text.size(); ++i)
            ends[i] = measure(text.substr(0, i + 1));
    } else {
        double sum = 0;
        for (size_t i = 0; i < text.size(); ++i)
            ends[i] = sum += measure(text.substr(i, 1));
        // Scaling makes the last end equal the measured whole: characters of 1.0 mm that sum to
        // 100 but measure 98 together each end at 0.98 times their sum.
        const double whole = measure(text);
        if (sum > 0)
            for (double& end : ends)
                end *= whole / sum;
    }
    std::u16string units;
    std::vector<int32_t> dx;
    int32_t placed = 0;
    // Each advance is the difference of two rounded ends, so rounding never accumulates: ends of
    // 1.004, 2.008 and 3.012 mm give 100, 201 and 301, and advances of 100, 101 and 100.
    for (size_t i = 0; i < text.size(); ++i) {
        const int32_t end = emf_hundredths(ends[i]);
        const size_t before = units.size();
        append_utf16(units, char32_t(text[i]));
        dx.push_back(end - placed);
        // The second unit of a surrogate pair gets advance 0, so dx has one entry for each UTF-16
        // unit.
        if (units.size() - before == 2)
            dx.push_back(0);
        placed = end;
    }

    const FontFamily& family = font.GetFamily();
    const int style = font.GetStyle();
    const double em_units = family.GetEmHeight(style);
    // When the family reports no em height, 0.9 and 0.2 em stand in for the ascent and the
    // descent.
    const double ascent = em_units > 0 ? em * family.GetCellAscent(style) / em_units : em * 0.9;
    const double descent = em_units > 0 ? em * family.GetCellDescent(style) / em_units : em * 0.2;
    const FontKey key{family.GetFamilyName(), emf_hundredths(em), (style & FontStyleBold) ? 700 : 400,
                      (style & FontStyleItalic) != 0};
    Select(FontHandle(key), font_);
    const uint32_t color = colorref(brush.GetColor());
    // text_color_ starts at -1, which no COLORREF equals, so the first string always writes its
    // colour.
    if (text_color_ != int64_t(color)) {
        out_->record(emr::SETTEXTCOLOR, {color});
        text_color_ = color;
    }

    // The origin is the top of the cell, while the text is aligned at its baseline, so the
    // reference point moves down by the ascent.
    const int32_t x = emf_hundredths(origin.X), baseline = emf_hundredths(origin.Y + ascent);
    // The string is padded to a multiple of 4 bytes: 3 units (6 bytes) take 8.
    const size_t string_bytes = (units.size() * 2 + 3) & ~size_t(3);
    EmfOut& out = *out_;
    out.u32(emr::EXTTEXTOUTW);
    // 76 fixed bytes: type, size, bounds, graphics mode and two scales (36), then the text block
    // of reference point, count, string offset, options, rectangle and dx offset (40).
    out.u32(uint32_t(kTextOutFixedBytes + string_bytes + 4 * dx.size()));
    // The bounds in reference pixels cover the laid-out width and the ascent plus the descent.
    out.rect(device(origin.X), device(origin.Y), device(origin.X + placed / 100.0),
             device(origin.Y + ascent + descent));
    out.u32(kCompatibleMode);
    out.u32(0), out.u32(0); // no scaling
    out.i32(x), out.i32(baseline);
    out.u32(uint32_t(units.size()));
    out.u32(uint32_t(kTextOutFixedBytes));
    out.u32(0); // no options: no clipping, no opaque box
    // An empty rectangle, since the options use none.
    out.rect(0, 0, -1, -1);
    out.u32(uint32_t(kTextOutFixedBytes + string_bytes));
    for (char16_t c : units)
        out.u16(uint16_t(c));
    // A zero unit pads an odd count to the 4-byte boundary.
    if (units.size() % 2 != 0)
        out.u16(0);
    for (int32_t d : dx)
        out.i32(d);
    ++out.records;
    return Status::Ok;
}

Status EmfRecorder::DrawLine(const Pen& pen, double x1, double y1, double x2, double y2)
{
    if (finished_)
        return Status::InvalidParameter;
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2) || !finite(pen.GetWidth()))
        return Status::InvalidParameter;
    // The width is at least one hundredth, so a very thin pen does not round to zero.
    const int32_t width = std::max<int32_t>(1, emf_hundredths(pen.GetWidth()));
    Select(PenHandle({colorref(pen.GetColor()), width}), pen_);
    out_->record(emr::MOVETOEX, {uint32_t(emf_hundredths(x1)), uint32_t(emf_hundredths(y1))});
    out_->record(emr::LINETO, {uint32_t(emf_hundredths(x2)), uint32_t(emf_hundredths(y2))});
    return Status::Ok;
}

Status EmfRecorder::FillRectangle(const Brush& brush, double x, double y, double width, double height)
{
    if (finished_)
        return Status::InvalidParameter;
    if (!finite(x) || !finite(y) || !finite(width) || !finite(height) || !(width > 0) || !(height > 0))
        return Status::InvalidParameter;
    Select(BrushHandle(colorref(brush.GetColor())), brush_);
    // With the null pen the rectangle gets no outline.
    Select(kNullPen, pen_);
    out_->record(emr::RECTANGLE, {uint32_t(emf_hundredths(x)), uint32_t(emf_hundredths(y)),
                                  uint32_t(emf_hundredths(x + width)), uint32_t(emf_hundredths(y + height))});
    return Status::Ok;
}

Status EmfRecorder::DrawImage(const Image& image, double x, double y, double width, double height)
{
    if (finished_)
        return Status::InvalidParameter;
    if (!finite(x) || !finite(y) || !finite(width) || !finite(height) || !(width > 0) || !(height > 0))
        return Status::InvalidParameter;
    int pixels_w = 0, pixels_h = 0;
    std::vector<uint32_t> argb;
    if (!picture_pixels(image, width, height, pixels_w, pixels_h, argb))
        return Status::InvalidParameter;
    // The same box is written twice: in logical hundredths for drawing, and in reference pixels
    // for the bounds, each side at least 1.
    const EmfBox dest{emf_hundredths(x), emf_hundredths(y), std::max<int32_t>(1, emf_hundredths(width)),
                      std::max<int32_t>(1, emf_hundredths(height))};
    const EmfBox box{device(x), device(y), std::max<int32_t>(1, device(width)), std::max<int32_t>(1, device(height))};
    return write_stretch_dibits(*out_, dest, box, pixels_w, pixels_h, argb, width) ? Status::Ok
                                                                                   : Status::InvalidParameter;
}

Status EmfRecorder::SetClip(const RectF& rect)
{
    if (finished_)
        return Status::InvalidParameter;
    if (!finite(rect.X) || !finite(rect.Y) || !finite(rect.Width) || !finite(rect.Height))
        return Status::InvalidParameter;
    // Ending any earlier clip first keeps only one save outstanding, so a new rectangle replaces
    // the old clip rather than narrowing it.
    ResetClip();
    out_->record(emr::SAVEDC, {});
    // The selection as it is when saved, which the restore brings back.
    clipped_ = Selection{font_, pen_, brush_, text_color_};
    out_->record(emr::INTERSECTCLIPRECT,
                 {uint32_t(emf_hundredths(rect.X)), uint32_t(emf_hundredths(rect.Y)),
                  uint32_t(emf_hundredths(rect.X + rect.Width)), uint32_t(emf_hundredths(rect.Y + rect.Height))});
    return Status::Ok;
}

Status EmfRecorder::ResetClip()
{
    if (finished_)
        return Status::InvalidParameter;
    if (!clipped_)
        return Status::Ok;
    // -1 restores the latest save; the remembered handles and colour roll back to match, or Select
    // would skip a SELECTOBJECT the player needs.
    out_->record(emr::RESTOREDC, {uint32_t(-1)});
    font_ = clipped_->font;
    pen_ = clipped_->pen;
    brush_ = clipped_->brush;
    text_color_ = clipped_->text_color;
    clipped_.reset();
    return Status::Ok;
}

std::vector<uint8_t> EmfRecorder::finish()
{
    if (finished_)
        return {};
    finished_ = true;
    // The handle count includes index 0 and is clamped to the 16 bits the header field holds; the
    // bytes are moved out, so a second call returns an empty vector.
    finish_emf(*out_, uint16_t(std::min<uint32_t>(next_handle_, 0xFFFF)));
    return std::move(out_->bytes);
}

} // namespace gfx
