#pragma once
// A shaded area bounded by a polygon through point objects: closed, or open (its
// first and last edges run on as rays to the edge of the view, as for a half-plane or
// a wedge). The interior lies on the right of the edges (vertices listed clockwise).
#include "geometry/geom_obj.h"

#include <vector>

class geom_region : public geom_obj {
public:
    enum kind : int { open = 0, closed = 1 };

    geom_region();

    const std::vector<geom_pt>& get_points() const { return vertices_; }
    int get_constraint() const { return constraint_; }
    bool is_closed() const { return closed_ == closed; }
    // P itself when it lies inside; otherwise the nearest point of the boundary.
    geom_pt nearest_boundary_point(double x, double y) const;

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override;
    void update_parents() override {}
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double, double, double) override { return false; }
    bool is_shown() const override;
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;

private:
    std::vector<geom_pt> vertices_;
    int constraint_ = 0;
    int closed_ = open;
};
