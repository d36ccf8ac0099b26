#pragma once
// The device context that enhanced-metafile records work on: the current pen, brush,
// font, colours and modes, the table of objects the picture creates, the mapping from
// logical units through the reference device to the caller's world, the path being
// built, and saved contexts. The record handlers read and change it; it draws shapes
// with the current pen and brush through a raster operation.
#include "platform/emf/emf_raster_op.h"
#include "platform/emf/emf_reader.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_path.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

// A COLORREF (0x00BBGGRR).
Color emf_colorref(uint32_t v);

struct EmfPen {
    bool null = false;
    Color color;
    double width = 0; // logical units; 0 = one device pixel
    bool cosmetic = true;
    DashStyle dash = DashStyle::Solid;
    std::vector<float> user_dashes; // logical units
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;

    // BLACK_PEN, which the other stock pens are made from.
    static EmfPen stock_black()
    {
        EmfPen p;
        p.color = Color(0, 0, 0);
        return p;
    }
};

struct EmfBrush {
    bool null = false;
    Color color;
};

struct EmfFont {
    int32_t height = 0;
    int32_t escapement = 0;
    int32_t weight = 400;
    bool italic = false;
    uint8_t charset = 0;
    std::string face;

    // The stock fonts: Arial, 12 units high.
    static EmfFont stock()
    {
        EmfFont f;
        f.face = "Arial";
        f.height = -12;
        return f;
    }
};

// One entry of the object table: whichever of pen, brush and font it defines.
struct EmfObject {
    std::optional<EmfPen> pen;
    std::optional<EmfBrush> brush;
    std::optional<EmfFont> font;
};

struct EmfDcState {
    int map_mode = 1; // MM_TEXT
    double win_org_x = 0, win_org_y = 0, win_ext_x = 1, win_ext_y = 1;
    double vp_org_x = 0, vp_org_y = 0, vp_ext_x = 1, vp_ext_y = 1;
    Matrix xform;
    EmfPen pen;
    EmfBrush brush;
    EmfFont font;
    Color text_color = Color(0, 0, 0);
    Color bk_color = Color(255, 255, 255);
    int bk_mode = 2; // OPAQUE
    uint32_t text_align = 0;
    FillMode fill_mode = FillMode::Alternate;
    double cur_x = 0, cur_y = 0;
    bool clockwise = false;
    float miter_limit = 10;
    RasterOp rop2; // how pens and brushes meet the picture
};

class EmfDeviceContext {
public:
    // The picture's frame fills the rectangle x, y, w, h (world units of g).
    EmfDeviceContext(Graphics& g, const EmfHeader& header, double x, double y, double w, double h);

    Graphics& graphics() { return g_; }
    EmfDcState& state() { return dc_; }
    const EmfDcState& state() const { return dc_; }

    // ---- mapping ----
    // logical -> device pixels of the reference device
    Matrix logical_to_device() const;
    Matrix logical_to_world() const;
    // Reference-device pixels -> the caller's world; the caller's own transform.
    Matrix device_to_world() const { return Matrix::Compose(device_to_dest_, world0_); }
    const Matrix& caller_transform() const { return world0_; }
    const RectF& destination() const { return dest_; }
    // Whether the world transform or the extents of the scalable mapping modes mirror
    // logical space on the device (the fixed metric modes' y-up is not counted).
    bool writer_mirrors() const;
    // The graphics' transform set to draw in logical units, or in device pixels.
    bool use_logical();
    bool use_device();

    // ---- objects ----
    void store(uint32_t handle, EmfObject object);
    void select(uint32_t handle);
    void erase(uint32_t handle) { objects_.erase(handle); }
    // The brush of an object (or stock brush) by its handle, without selecting it.
    EmfBrush brush_of(uint32_t handle);

    // ---- saved contexts ----
    void save();
    // RESTOREDC: n < 0 goes back that many levels, n > 0 to that level.
    void restore(int64_t n);
    // Every context saved while playing is dropped.
    void restore_all();

    // ---- clipping ----
    void reset_clip() { g_.SetClip(initial_clip_); }

    // ---- the path being built (device units) ----
    bool in_path() const { return in_path_; }
    void begin_path();
    void end_path() { in_path_ = false; }
    // Ends the path and hands it over; the context holds an empty one.
    GraphicsPath take_path();
    GraphicsPath& path() { return path_; }
    // MoveTo / LineTo at a logical point, in device units on the path.
    void path_move_to(double x, double y);
    void path_line_to(double x, double y);

    // ---- drawing ----
    Pen make_pen(const EmfPen& p, double logical_scale) const;
    // Paints through a raster operation: paint(colour) draws the shape once in a colour.
    template <typename Paint>
    void with_raster_op(const RasterOp& op, Color operand, Paint&& paint)
    {
        if (!op.draws)
            return;
        set_blend(op.blend);
        paint(raster_colour(op, operand));
        if (op.invert_after) {
            set_blend(RasterBlend::Difference);
            paint(Color(255, 255, 255));
        }
        set_blend(RasterBlend::Over);
    }
    // How the next drawing meets the picture.
    void set_blend(RasterBlend blend);
    void fill_and_stroke(const GraphicsPath& path, bool fill, bool stroke, double pen_scale = 1.0);
    // A shape in logical units: added to the path being built, else drawn with the
    // current brush (fill) and pen (stroke).
    void shape(const GraphicsPath& logical_path, bool fill, bool stroke);

private:
    static Color raster_colour(const RasterOp& op, Color operand);
    Matrix page_map() const;

    Graphics& g_;
    RectF dest_; // the picture in the caller's world units
    Matrix world0_;
    Matrix device_to_dest_;
    double mm_per_px_x_ = 25.4 / 96, mm_per_px_y_ = 25.4 / 96;
    Region initial_clip_;
    EmfDcState dc_;
    std::vector<EmfDcState> saved_;
    int save_depth_ = 0;
    std::map<uint32_t, EmfObject> objects_;
    bool in_path_ = false;
    GraphicsPath path_;
};

} // namespace gfx
