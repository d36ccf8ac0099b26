#pragma once
// The drawing layer of Quizmint: a small GDI+-like interface over Cairo (drawing),
// FreeType (fonts from memory, design metrics) and fontconfig (system families).
// Everything lives in namespace gfx and keeps the GDI+ names and conventions the rest of
// the program is written against: world -> page -> device transforms, page units,
// y-down coordinates, angles in degrees turning clockwise, pen widths in world units.
// Nothing outside src/platform includes Cairo, FreeType or fontconfig headers.
#include <cmath>
#include <cstdint>

namespace gfx {

enum class Status {
    Ok = 0,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    ObjectBusy,
    NotImplemented,
    FontFamilyNotFound,
    FontStyleNotFound,
    NotTrueTypeFont,
    FileNotFound,
    UnknownImageFormat
};

enum class Unit { World = 0, Display = 1, Pixel = 2, Point = 3, Inch = 4, Document = 5, Millimeter = 6 };

enum class MatrixOrder { Prepend = 0, Append = 1 };
enum class FillMode { Alternate = 0, Winding = 1 };
enum class CombineMode { Replace = 0, Intersect = 1 };
enum class SmoothingMode { Default = 0, HighSpeed, HighQuality, None, AntiAlias };
enum class TextRenderingHint {
    SystemDefault = 0,
    SingleBitPerPixelGridFit,
    SingleBitPerPixel,
    AntiAliasGridFit,
    AntiAlias,
    ClearTypeGridFit
};

enum class LineCap {
    Flat = 0,
    Square = 1,
    Round = 2,
    Triangle = 3,
    NoAnchor = 0x10,
    SquareAnchor = 0x11,
    RoundAnchor = 0x12,
    DiamondAnchor = 0x13,
    ArrowAnchor = 0x14,
    Custom = 0xff
};
enum class DashCap { Flat = 0, Round = 2, Triangle = 3 };
enum class LineJoin { Miter = 0, Bevel = 1, Round = 2, MiterClipped = 3 };
enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };

// Font style bits as GDI+ has them.
enum FontStyle : int { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3 };

struct PointF {
    float X = 0, Y = 0;
    PointF() = default;
    PointF(float x, float y) : X(x), Y(y) {}
};

struct SizeF {
    float Width = 0, Height = 0;
    SizeF() = default;
    SizeF(float w, float h) : Width(w), Height(h) {}
};

struct RectF {
    float X = 0, Y = 0, Width = 0, Height = 0;
    RectF() = default;
    RectF(float x, float y, float w, float h) : X(x), Y(y), Width(w), Height(h) {}
    float GetLeft() const { return X; }
    float GetTop() const { return Y; }
    float GetRight() const { return X + Width; }
    float GetBottom() const { return Y + Height; }
};

// 32-bit ARGB colour.
class Color {
public:
    Color() = default;
    Color(uint8_t r, uint8_t g, uint8_t b) : argb_(0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b) {}
    Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
        : argb_((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b)
    {
    }
    static Color FromArgb(uint32_t argb)
    {
        Color c;
        c.argb_ = argb;
        return c;
    }
    uint8_t GetA() const { return uint8_t(argb_ >> 24); }
    uint8_t GetR() const { return uint8_t(argb_ >> 16); }
    uint8_t GetG() const { return uint8_t(argb_ >> 8); }
    uint8_t GetB() const { return uint8_t(argb_); }
    uint32_t GetValue() const { return argb_; }
    bool operator==(const Color& o) const { return argb_ == o.argb_; }
private:
    uint32_t argb_ = 0xff000000u;
};

} // namespace gfx
