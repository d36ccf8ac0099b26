#pragma once
// Circles (subtype 0) and arcs (subtype 1) running anticlockwise from start to end;
// free, or constructed from parent points (and a line) by one of five constraints.
// Angles are kept unnormalised.
#include "geometry/geom_obj.h"

class geom_arc : public geom_obj {
public:
    enum subtype_kind : int { circle = 0, arc = 1 };
    enum constraint_kind : int { free_arc = 0, centreradius, diameter, three_points, centre2pts, centre };

    geom_arc();
    geom_arc(const geom_pt& centre, double radius);
    geom_arc(const geom_pt& centre, double radius, double start, double end);

    geom_pt get_centre() const { return centre_; }
    double get_radius() const { return radius_; }
    double get_start_angle() const { return start_; }
    double get_end_angle() const { return end_; }
    int get_constraint() const { return constraint_; }
    double get_sweep() const;
    geom_pt get_start_point() const;
    geom_pt get_end_point() const;
    void set_centre(const geom_pt& c);
    void set_radius(double r);
    void set_start_angle(double a);
    void set_end_angle(double a);

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt& from, const geom_pt& to) override;
    bool update() override;
    void update_parents() override;
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double x, double y, double tolerance) override;
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;
    double property_value(int property) const override;

private:
    geom_pt centre_{0, 0};
    double radius_ = 0;
    double start_ = 0;
    double end_ = 0;
    int constraint_ = free_arc;
};

// θ when it lies in [lo, hi] (the plain numbers, exchanged when hi < lo), else the
// nearer bound by angular distance.
double geom_clamp_angle(double theta, double lo, double hi);
double geom_angle_distance(double a, double b);
