#pragma once
// Automatic placement of object labels: the directions in which the figure's objects
// leave a small circle round the anchor split it into gaps; the middle of every gap is
// a candidate, each candidate box is scored by what it crosses, and the best wins.
//
// Scores: 100 for each end of a line (or polygon corner) inside the box, 1 for each
// crossing of an object's line with the box's edges, 100000 for a box that overlaps a
// text. So a score below 10000 that is a multiple of 100 crosses nothing.
#include "geometry/geom_plane.h"

#include <vector>
#include <wx/string.h>

class geom_obj;

// Polygons are vertex lists; edge i runs from vertex i to vertex i-1, the first
// vertex's edge to the last.
using geom_polygon = std::vector<geom_pt>;

enum geom_crossing_kind : int { geom_cross_segment = 0, geom_cross_line = 1, geom_cross_ray = 2 };

// 100 for each of p1, p2 inside the polygon, plus 1 for each edge crossed by the
// segment, the infinite line or the ray from p1 through p2.
int geom_polygon_crossings(const geom_pt& p1, const geom_pt& p2, const geom_polygon& polygon, int kind);
// The sum, over the edges of a taken as segments, of their crossings with b.
int geom_polygon_polygon_crossings(const geom_polygon& a, const geom_polygon& b);
// Crossings of the arc from start to end (a full circle when start equals end) with
// the polygon's edges.
int geom_arc_polygon_crossings(const geom_pt& centre, double r, const geom_polygon& polygon, double start, double end);
// Crossings of an ellipse (full height h, full width w, turned by rotation) with the
// segment pq and with every edge of a polygon.
int geom_ellipse_segment_crossings(const geom_pt& centre, double h, double w, double rotation, const geom_pt& p,
                                   const geom_pt& q);
int geom_ellipse_polygon_crossings(const geom_pt& centre, double h, double w, double rotation,
                                   const geom_polygon& polygon);
// The first two points where the circle meets the polygon's edges; their count.
int geom_circle_polygon_intersections(const geom_pt& centre, double r, const geom_polygon& polygon, geom_pt& out1,
                                      geom_pt& out2);

// Penalty of the box with corner (x, y) and signed extents (w, h), world units,
// against the shown objects.
int geom_label_overlap_score(double x, double y, double w, double h, const std::vector<geom_obj*>& objects);

// Alignment flags of a label set off from its anchor in direction theta.
int geom_label_octant_flags(double theta);

// Work allowed to the label placements of one drawing (or one update) of a figure. A
// placement costs the objects it looks at times its candidates plus one, so a figure of
// many labelled objects would cost the cube of their number; once the budget is spent,
// labels stand below right of their anchors as when nothing is in the way.
struct geom_label_budget {
    static constexpr long long full = 2'000'000;
    long long work_left = full;
    // False (and nothing left) when cost is more than what is left.
    bool take(long long cost);
};

// Places the text round the anchor at distance r (world units) and returns its
// alignment flags (128 added when every place crosses something); out_x, out_y get
// the label's anchor. With a budget, the work is taken from it first.
int geom_place_label(const geom_pt& anchor, double r, const std::vector<geom_obj*>& objects, double& out_x,
                     double& out_y, const wxString& text, geom_label_budget* budget = nullptr);
// The placement at the midpoint of a line's two points with r = 0.3; 3 for no line.
int geom_place_line_label(const geom_obj* line, const std::vector<geom_obj*>& objects, double& out_x, double& out_y,
                          const wxString& text, geom_label_budget* budget = nullptr);
