#pragma once
// Plays the EMF+ records that GDI+ writes into metafile comments: the common drawing set
// (rectangles, ellipses, pies and arcs, lines, polygons, paths, curves and Beziers,
// images, strings with their fonts), world and page transforms, saved states and
// containers, and clipping by rectangles and paths. Brushes other than solid colours
// (hatches, gradients, textures) paint in their mean colour.
#include "platform/emf/emf_reader.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pen.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {

// The EMF+ header of a metafile's first comment, when there is one.
struct EmfPlusInfo {
    bool present = false;
    bool dual = false; // the plain records draw the same picture
    float dpi_x = 96, dpi_y = 96;
};
EmfPlusInfo scan_emf_plus(const uint8_t* data, size_t size);

// Whether a plain record draws something (shapes, text, bitmaps, regions); a blit that
// leaves the destination as it is does not.
bool is_drawing_record(const EmfRecord& r);

class EmfPlusPlayer {
public:
    // device_to_world: reference-device pixels to the world units of g; picture: where
    // the whole picture lies in the world units of g under the transform world0.
    EmfPlusPlayer(Graphics& g, const Matrix& device_to_world, const Matrix& world0, const RectF& picture,
                  const EmfPlusInfo& info);
    ~EmfPlusPlayer();
    EmfPlusPlayer(const EmfPlusPlayer&) = delete;
    EmfPlusPlayer& operator=(const EmfPlusPlayer&) = delete;

    // The records of one EMF+ comment (the bytes after the "EMF+" identifier).
    void comment(const uint8_t* data, size_t size);

private:
    struct Objects;
    struct State;
    // One handler a record type (its flags, its data), found through a table; records
    // that draw nothing have none.
    using Handler = void (EmfPlusPlayer::*)(uint16_t flags, const EmfRecord& d);
    static Handler handler_for(uint16_t type);

    // ---- objects and state (emf_plus_objects.cpp, emf_plus_player.cpp) ----
    void object(uint16_t flags, const EmfRecord& d);
    void save(uint16_t flags, const EmfRecord& d);
    void restore(uint16_t flags, const EmfRecord& d);
    void begin_container(uint16_t flags, const EmfRecord& d);
    void begin_container_no_params(uint16_t flags, const EmfRecord& d);
    void set_world_transform(uint16_t flags, const EmfRecord& d);
    void reset_world_transform(uint16_t flags, const EmfRecord& d);
    void multiply_world_transform(uint16_t flags, const EmfRecord& d);
    void translate_world_transform(uint16_t flags, const EmfRecord& d);
    void scale_world_transform(uint16_t flags, const EmfRecord& d);
    void rotate_world_transform(uint16_t flags, const EmfRecord& d);
    void set_page_transform(uint16_t flags, const EmfRecord& d);
    void reset_clip(uint16_t flags, const EmfRecord& d);
    void set_clip_rect(uint16_t flags, const EmfRecord& d);
    void set_clip_path(uint16_t flags, const EmfRecord& d);
    void save_state(uint32_t index);
    void restore_state(uint32_t index);
    void transform(uint16_t flags, const Matrix& m);
    void clip(uint16_t flags, const GraphicsPath& path);

    // ---- drawing (emf_plus_drawing.cpp) ----
    void clear(uint16_t flags, const EmfRecord& d);
    void rects(uint16_t flags, const EmfRecord& d);
    void fill_polygon(uint16_t flags, const EmfRecord& d);
    void draw_lines(uint16_t flags, const EmfRecord& d);
    void draw_beziers(uint16_t flags, const EmfRecord& d);
    void draw_curve(uint16_t flags, const EmfRecord& d);
    void closed_curve(uint16_t flags, const EmfRecord& d);
    void ellipse_like(uint16_t flags, const EmfRecord& d);
    void path(uint16_t flags, const EmfRecord& d);
    void draw_image(uint16_t flags, const EmfRecord& d);
    void draw_image_points(uint16_t flags, const EmfRecord& d);
    void draw_string(uint16_t flags, const EmfRecord& d);
    void draw_driver_string(uint16_t flags, const EmfRecord& d);
    // The brush of a fill: a colour in the record or a brush object.
    std::optional<Color> brush(uint16_t flags, uint32_t value) const;
    std::optional<Pen> pen(uint8_t id) const;
    void fill(std::optional<Color> c, const GraphicsPath& path);
    void stroke(uint8_t id, const GraphicsPath& path);
    // A size of a pen or font (in `unit`, 0 for world units) in world units.
    double in_page_units(double size, uint32_t unit) const;
    struct StringSetup {
        Font font; // at its size in world units
        Color colour;
        double em;
    };
    std::optional<StringSetup> string_setup(uint16_t flags, const EmfRecord& d);

    Matrix world_to_device() const;
    bool use_world();
    double unit_to_device(uint32_t unit) const; // device pixels per unit

    Graphics& g_;
    Matrix device_to_world_;
    Matrix world0_;
    RectF picture_;
    EmfPlusInfo info_;
    std::unique_ptr<Objects> objects_;
    std::unique_ptr<State> state_;
};

} // namespace gfx
