#pragma once
// Lines and angles for tests of what only reads them: a free line between two points,
// and an angle that is just its vertex and directions.
#include "geometry/geom_line.h"
#include "geometry/geom_obj.h"

#include <memory>

// A free line (segment 0, line 1, ray 2) between two points.
inline std::unique_ptr<geom_line> make_line(const geom_pt& a, const geom_pt& b, int type = geom_line::segment)
{
    auto line = std::make_unique<geom_line>();
    line->set_p1(a, false);
    line->set_p2(b, false);
    line->set_subtype(type);
    return line;
}

class fake_angle : public geom_obj {
public:
    fake_angle(const geom_pt& vertex, double start, double end)
        : geom_obj(geom_type_angle), vertex_(vertex), start_(start), end_(end)
    {
    }
    double property_value(int property) const override
    {
        switch (property) {
        case geom_prop_position_x: return vertex_.m_x;
        case geom_prop_position_y: return vertex_.m_y;
        case geom_prop_angle_start: return start_;
        case geom_prop_angle_end: return end_;
        case geom_prop_angle: return measured_angle();
        default: return 0;
        }
    }
    double measured_angle() const override { return geom_normalise_angle(end_ - start_); }
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override { return false; }
    void update_parents() override {}
    void draw(wxGraphicsContext*, bool) override {}
    bool hit_test(double, double, double) override { return false; }
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override
    {
        xmin = xmax = vertex_.m_x;
        ymin = ymax = vertex_.m_y;
    }
    void rotate(double, double, double) override {}

private:
    geom_pt vertex_;
    double start_, end_;
};
