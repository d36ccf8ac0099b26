/*
 * Two minimal geom_obj kinds with fixed geometry for tests that only read objects. fake_line
 * answers line_points, length, slope, a hit test and a bounding box from its two stored points,
 * and fake_angle answers property queries from a stored vertex and two directions. Dragging,
 * rotating, drawing and parent updates do nothing, and update returns false, so what each object
 * reports never changes after construction.
 */
#pragma once
// Stand-ins for lines and angles in tests of what only reads them: a line is its two
// points and subtype (segment 0, line 1, ray 2), an angle its vertex and directions.
#include "geometry/geom_obj.h"

class fake_line : public geom_obj {
public:
    fake_line(const geom_pt& a, const geom_pt& b, int subtype = 0) : geom_obj(geom_type_line), a_(a), b_(b)
    {
        // subtype_ belongs to the geom_obj base, so it is assigned in the body rather than in the
        // initialiser list.
        subtype_ = subtype;
    }
    bool line_points(geom_pt& p1, geom_pt& p2) const override
    {
        p1 = a_;
        p2 = b_;
        // Reports success for any two points, even when they coincide.
        return true;
    }
    double measured_length() const override { return geom_distance(a_, b_); }
    double measured_slope() const override { return geom_slope(a_, b_); }
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override { return false; }
    void update_parents() override {}
    void draw(wxGraphicsContext*, bool) override {}
    // The subtype is never consulted: a line or ray subtype is hit-tested against the span from a_
    // to b_ with tolerance t.
    bool hit_test(double x, double y, double t) override { return geom_point_on_segment(geom_pt(x, y), a_, b_, t); }
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override
    {
        // The box spans only the two stored points, whatever the subtype.
        xmin = std::min(a_.m_x, b_.m_x), xmax = std::max(a_.m_x, b_.m_x);
        ymin = std::min(a_.m_y, b_.m_y), ymax = std::max(a_.m_y, b_.m_y);
    }
    void rotate(double, double, double) override {}

private:
    geom_pt a_, b_;
};

class fake_angle : public geom_obj {
public:
    fake_angle(const geom_pt& vertex, double start, double end)
        : geom_obj(geom_type_angle), vertex_(vertex), start_(start), end_(end)
    {
    }
    // Position comes from the vertex and the two directions are returned as stored; any other
    // property reads as 0.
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
    // The angle is the end direction minus the start direction, passed through
    // geom_normalise_angle; with start 3 and end 1, the value passed in is -2.
    double measured_angle() const override { return geom_normalise_angle(end_ - start_); }
    void drag(const geom_pt&, const geom_pt&) override {}
    bool update() override { return false; }
    void update_parents() override {}
    void draw(wxGraphicsContext*, bool) override {}
    bool hit_test(double, double, double) override { return false; }
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override
    {
        // The extents collapse to the single vertex point.
        xmin = xmax = vertex_.m_x;
        ymin = ymax = vertex_.m_y;
    }
    void rotate(double, double, double) override {}

private:
    geom_pt vertex_;
    double start_, end_;
};
