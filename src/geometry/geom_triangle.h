#pragma once
// Triangles: three point parents, or solved once from two sides and the included
// angle, a side and two angles, or three sides (P1 at the origin, P2 along +x, P3
// above). Drawn filled with a thin outline and up to nine labels: one per vertex, one
// per side (a printf format of its length) and one per angle (drawn as an angle mark).
// Side 1 is P1P2, side 2 P2P3, side 3 P3P1; angle i is at Pi. Triangles cannot be
// hit or dragged and are never obstacles for label placement.
#include "geometry/geom_obj.h"

#include <array>

class geom_triangle : public geom_obj {
public:
    enum constraint_kind : int { three_points = 0, angle_two_sides, side_two_angles, three_sides };

    geom_triangle();
    geom_triangle(const geom_pt& base, int angle_degrees, double side1, double side2);
    geom_triangle(const geom_pt& base, double side1, int angle1_degrees, int angle2_degrees);
    geom_triangle(const geom_pt& base, double side1, double side2, double side3);
    geom_triangle(const std::vector<geom_obj*>& parents, int constraint);

    geom_pt get_p1() const { return p_[0]; }
    geom_pt get_p2() const { return p_[1]; }
    geom_pt get_p3() const { return p_[2]; }
    int get_constraint() const { return constraint_; }

    void set_angle_two_sides(const geom_pt& base, int angle_degrees, double side1, double side2);
    void set_side_two_angles(const geom_pt& base, double side1, int angle1_degrees, int angle2_degrees);
    void set_three_sides(const geom_pt& base, double side1, double side2, double side3);

    std::array<wxString, 3> side_labels, angle_labels, point_labels;

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override;
    void update_parents() override {}
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double, double, double) override { return false; }
    bool is_shown() const override { return false; }
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;

private:
    void start_solving(const geom_pt& base, double side1, int constraint);
    void draw_labels(wxGraphicsContext* gc);

    std::array<geom_pt, 3> p_{};
    int constraint_ = three_points;
    // The sizes read from the attributes; a size not given is 0 (no triangle).
    double side_[3] = {0, 0, 0};
    int angle_[2] = {0, 0};
};
