#pragma once
// The player behind play_emf: one handler a record type, found through a table, over the
// shared device context. The handlers live in files by family: state and objects
// (emf_state_records.cpp), lines, shapes and paths (emf_shape_records.cpp), text
// (emf_text_records.cpp), clipping and regions (emf_region_records.cpp), gradients and
// bitmaps (emf_image_records.cpp).
#include "platform/emf/emf_device_context.h"
#include "platform/emf/emf_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

class EmfRecordPlayer {
public:
    EmfRecordPlayer(Graphics& g, const EmfHeader& header, double x, double y, double w, double h)
        : dc_(g, header, x, y, w, h)
    {
    }
    void play(const uint8_t* data, size_t size);

private:
    using Handler = void (EmfRecordPlayer::*)(const EmfRecord&);
    // The handler of a record type; null for records that do not draw (or that we do
    // not draw), which are skipped.
    static Handler handler_for(uint32_t type);

    // ---- mapping and state (emf_state_records.cpp) ----
    void set_map_mode(const EmfRecord& r);
    void set_window_ext(const EmfRecord& r);
    void set_window_org(const EmfRecord& r);
    void set_viewport_ext(const EmfRecord& r);
    void set_viewport_org(const EmfRecord& r);
    void scale_extent(const EmfRecord& r);
    void set_world_transform(const EmfRecord& r);
    void modify_world_transform(const EmfRecord& r);
    void save_dc(const EmfRecord& r);
    void restore_dc(const EmfRecord& r);
    void set_text_color(const EmfRecord& r);
    void set_bk_color(const EmfRecord& r);
    void set_bk_mode(const EmfRecord& r);
    void set_text_align(const EmfRecord& r);
    void set_poly_fill_mode(const EmfRecord& r);
    void set_arc_direction(const EmfRecord& r);
    void set_rop2(const EmfRecord& r);
    void set_miter_limit(const EmfRecord& r);
    // ---- objects (emf_state_records.cpp) ----
    void create_pen(const EmfRecord& r);
    void ext_create_pen(const EmfRecord& r);
    void create_brush(const EmfRecord& r);
    void create_pattern_brush(const EmfRecord& r);
    void create_font(const EmfRecord& r);
    void select_object(const EmfRecord& r);
    void delete_object(const EmfRecord& r);

    // ---- lines, shapes and paths (emf_shape_records.cpp) ----
    void move_to(const EmfRecord& r);
    void line_to(const EmfRecord& r);
    void box_shape(const EmfRecord& r);
    void arc_like(const EmfRecord& r);
    void angle_arc(const EmfRecord& r);
    void poly(const EmfRecord& r);
    void poly_to(const std::vector<PointF>& pts, bool bezier);
    void polypoly(const EmfRecord& r);
    void begin_path(const EmfRecord& r);
    void end_path(const EmfRecord& r);
    void abort_path(const EmfRecord& r);
    void close_figure(const EmfRecord& r);
    void draw_path(const EmfRecord& r);
    void set_pixel(const EmfRecord& r);

    // ---- clipping and regions (emf_region_records.cpp) ----
    void select_clip_path(const EmfRecord& r);
    void intersect_clip_rect(const EmfRecord& r);
    void exclude_clip_rect(const EmfRecord& r);
    void ext_select_clip_rgn(const EmfRecord& r);
    void fill_rgn(const EmfRecord& r);
    void paint_rgn(const EmfRecord& r);
    void frame_rgn(const EmfRecord& r);
    void invert_rgn(const EmfRecord& r);
    void clip_device_rects(const std::vector<RectF>& rects, uint32_t mode);
    void fill_region(const std::vector<RectF>& rects, Color color, const RasterOp& op = RasterOp());
    void frame_region(const std::vector<RectF>& rects, Color color, double w, double h);

    // ---- text (emf_text_records.cpp) ----
    void ext_text_out(const EmfRecord& r);
    void small_text_out(const EmfRecord& r);
    void paint_opaque_box(uint32_t options, double rl, double rt, double rr, double rb);
    void draw_text(double rx, double ry, uint32_t options, std::u16string text, const std::vector<double>& dx);
    Matrix text_frame(const Matrix& l2w, double rx, double ry, double em) const;
    void draw_glyph_numbers(const std::u16string& glyphs, const std::vector<double>& dx, const Font& font, double em,
                            PointF origin);

    // ---- gradients and bitmaps (emf_image_records.cpp) ----
    void gradient_fill(const EmfRecord& r);
    void stretch_dibits(const EmfRecord& r);
    void blit(const EmfRecord& r);
    bool brush_is_light() const;
    void draw_dib(const EmfRecord& r, size_t off_bmi, size_t cb_bmi, size_t off_bits, size_t cb_bits, double x,
                  double y, double w, double h, int sx, int sy, int sw, int sh, const RasterOp& op);

    EmfDeviceContext dc_;
};

} // namespace gfx
