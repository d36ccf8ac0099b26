#pragma once
// What the parts of the EMF+ player share: the record types and flags, the objects a
// picture defines as the player keeps them, and the readers of objects, points and
// rectangles inside records (emf_plus_objects.cpp).
#include "platform/emf/emf_plus_player.h"
#include "platform/graphics/graphics_path.h"
#include "platform/graphics/image.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

namespace emf_plus {

namespace rec {
enum : uint16_t {
    Header = 0x4001,
    EndOfFile = 0x4002,
    GetDC = 0x4004,
    Object = 0x4008,
    Clear = 0x4009,
    FillRects = 0x400A,
    DrawRects = 0x400B,
    FillPolygon = 0x400C,
    DrawLines = 0x400D,
    FillEllipse = 0x400E,
    DrawEllipse = 0x400F,
    FillPie = 0x4010,
    DrawPie = 0x4011,
    DrawArc = 0x4012,
    FillPath = 0x4014,
    DrawPath = 0x4015,
    FillClosedCurve = 0x4016,
    DrawClosedCurve = 0x4017,
    DrawCurve = 0x4018,
    DrawBeziers = 0x4019,
    DrawImage = 0x401A,
    DrawImagePoints = 0x401B,
    DrawString = 0x401C,
    Save = 0x4025,
    Restore = 0x4026,
    BeginContainer = 0x4027,
    BeginContainerNoParams = 0x4028,
    EndContainer = 0x4029,
    SetWorldTransform = 0x402A,
    ResetWorldTransform = 0x402B,
    MultiplyWorldTransform = 0x402C,
    TranslateWorldTransform = 0x402D,
    ScaleWorldTransform = 0x402E,
    RotateWorldTransform = 0x402F,
    SetPageTransform = 0x4030,
    ResetClip = 0x4031,
    SetClipRect = 0x4032,
    SetClipPath = 0x4033,
    DrawDriverString = 0x4036,
};
} // namespace rec

// Flags of records: a colour in place of a brush object, 16-bit points, relative points,
// closed figures (also the winding fill of FillClosedCurve), appending transforms.
enum : uint16_t {
    kFlagColour = 0x8000,
    kFlagCompressed = 0x4000,
    kFlagRelative = 0x0800,
    kFlagClosed = 0x2000,
    kFlagAppend = 0x2000
};

constexpr uint32_t kMaxPoints = 1u << 20;

struct PenObject {
    Color color;
    double width = 1;
    uint32_t unit = 0;
    LineCap start = LineCap::Flat, end = LineCap::Flat;
    LineJoin join = LineJoin::Miter;
    float miter = 10;
    DashStyle dash = DashStyle::Solid;
    std::vector<float> pattern;
};

struct FontObject {
    float em = 0;
    uint32_t unit = 3;
    int style = 0;
    std::string family;
};

struct FormatObject {
    StringAlignment align = StringAlignment::Near, line_align = StringAlignment::Near;
};

// count points at `at`: 16-bit integers (compressed) or floats; empty when they do not fit.
std::vector<PointF> read_points(const EmfRecord& d, size_t at, uint32_t count, bool compressed);
// A rectangle at `at` (x, y, width, height), when it is there and finite.
std::optional<RectF> read_rect(const EmfRecord& d, size_t at, bool compressed);
// Cardinal spline through the points as Beziers (GDI+'s curves; tension 0.5 by default).
GraphicsPath cardinal_spline(const std::vector<PointF>& p, float tension, bool closed);

// The objects of an Object record's data, or nothing when it cannot be read. Brushes are
// kept as their colour, or their mean colour.
std::optional<Color> read_brush(const EmfRecord& d);
std::optional<PenObject> read_pen(const EmfRecord& d);
std::optional<GraphicsPath> read_path(const EmfRecord& d);
std::unique_ptr<Image> read_image(const EmfRecord& d);
std::optional<FontObject> read_font(const EmfRecord& d);

} // namespace emf_plus

struct EmfPlusPlayer::Objects {
    std::map<uint8_t, Color> brushes;
    std::map<uint8_t, emf_plus::PenObject> pens;
    std::map<uint8_t, GraphicsPath> paths;
    std::map<uint8_t, emf_plus::FontObject> fonts;
    std::map<uint8_t, emf_plus::FormatObject> formats;
    std::map<uint8_t, std::shared_ptr<Image>> images;
    // An object that comes in several records: its id, expected size and bytes so far.
    struct Pending {
        size_t total = 0;
        std::vector<uint8_t> bytes;
    };
    std::map<uint8_t, Pending> pending;

    void erase(uint8_t id)
    {
        brushes.erase(id);
        pens.erase(id);
        paths.erase(id);
        fonts.erase(id);
        formats.erase(id);
        images.erase(id);
    }
};

struct EmfPlusPlayer::State {
    Matrix world;
    uint32_t page_unit = 2;
    float page_scale = 1;
    struct Saved {
        Matrix world;
        uint32_t page_unit;
        float page_scale;
        Region clip;
    };
    std::map<uint32_t, Saved> saved;
    Region initial_clip;
};

} // namespace gfx
