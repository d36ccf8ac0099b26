#pragma once
// Clips the two defining points of a line, ray or segment to a rectangle in world units
// (the figure's view). The rectangle is closed: its border counts as inside.
#include "geometry/geom_plane.h"

class geom_clipper {
public:
    enum { kind_line = 0, kind_ray = 1, kind_segment = 2 };

    geom_clipper() = default;
    geom_clipper(const geom_pt& min_corner, const geom_pt& max_corner) { set_rect(min_corner, max_corner); }
    void set_rect(const geom_pt& min_corner, const geom_pt& max_corner);

    // Each leaves the visible piece's ends in p1 and p2 and returns true, or false when
    // nothing is visible (the points are then partly moved). Vertical and horizontal
    // lines and rays report true at once, without a test against the rectangle.
    bool clip_line(geom_pt& p1, geom_pt& p2) { return clip(p1, p2, kind_line); }
    bool clip_ray(geom_pt& p1, geom_pt& p2) { return clip(p1, p2, kind_ray); }
    bool clip_segment(geom_pt& p1, geom_pt& p2) { return clip(p1, p2, kind_segment); }
    bool clip(geom_pt& p1, geom_pt& p2, int kind);

    // 1 above, 2 below; ORed with 4 right, 8 left; 0 inside.
    int outcode(const geom_pt& p) const;

    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
