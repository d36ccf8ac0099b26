#pragma once
// Ellipses and elliptic arcs: centre, full width and height along the ellipse's own
// axes, the angle r the axes are turned by, and for arcs the curve-parameter range.
// Free, or constructed from two foci and the length of the major axis (axis2pts).
#include "geometry/geom_obj.h"

class geom_ellipse : public geom_obj {
public:
    enum kind : int { ellipse = 0, arc = 1 };
    enum constraint_kind : int { free_ellipse = 0, axis2pts = 1 };

    geom_ellipse();
    geom_ellipse(const geom_pt& centre, double w, double h, double r);
    geom_ellipse(const geom_pt& centre, double w, double h, double r, double start, double end);

    geom_pt get_centre() const { return geom_pt(x_, y_); }
    void set_centre(const geom_pt& c)
    {
        x_ = c.m_x;
        y_ = c.m_y;
    }
    double get_w() const { return w_; }
    double get_h() const { return h_; }
    double get_r() const { return r_; }
    int get_kind() const { return kind_; }
    int get_constraint() const { return constraint_; }

    // The curve point at parameter t.
    double x_at(double t) const;
    double y_at(double t) const;
    // t reduced to [0, 2π] (tolerantly), then held inside an arc's range.
    double clamp_parameter(double t) const;

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override;
    void update_parents() override {}
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double, double, double) override { return false; }
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double, double, double) override {}

private:
    void draw_end_arrow(wxGraphicsContext* gc, double t, bool forward);

    double x_ = 0, y_ = 0, w_ = 0, h_ = 0, r_ = 0, start_ = 0, end_ = 0;
    int kind_ = ellipse;
    int constraint_ = free_ellipse;
};
