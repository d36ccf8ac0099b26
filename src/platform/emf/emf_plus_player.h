#pragma once
// Plays the EMF+ records that GDI+ writes into metafile comments: the common drawing set
// (rectangles, ellipses, pies and arcs, lines, polygons, paths, curves and Beziers,
// images, strings with their fonts), world and page transforms, saved states and
// containers, and clipping by rectangles and paths. Brushes other than solid colours
// (hatches, gradients, textures) paint in their mean colour.
#include "platform/emf/emf_reader.h"
#include "platform/graphics/graphics.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace gfx {

// The EMF+ header of a metafile's first comment, when there is one.
struct EmfPlusInfo {
    bool present = false;
    bool dual = false;   // the plain records draw the same picture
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
    // Whether the last record asked for the plain records that follow (GetDC).
    bool plain_records_wanted() const { return get_dc_; }

private:
    struct Objects;
    struct State;
    void record(uint16_t type, uint16_t flags, const EmfRecord& d);
    void object(uint16_t flags, const EmfRecord& d);
    Matrix world_to_device() const;
    bool use_world();
    double unit_to_device(uint32_t unit) const;   // device pixels per unit

    Graphics& g_;
    Matrix device_to_world_;
    Matrix world0_;
    RectF picture_;
    EmfPlusInfo info_;
    std::unique_ptr<Objects> objects_;
    std::unique_ptr<State> state_;
    bool get_dc_ = false;
};

} // namespace gfx
