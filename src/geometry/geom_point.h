#pragma once
// The point kind: a position, free or computed from its parents by a constraint. This
// file holds the record, its attributes and its drawing; the constraint kinds solve in
// geom_point_solve.cpp, the locus kinds in geom_point_locus.cpp.
#include "geometry/geom_obj.h"

class geom_point : public geom_obj {
public:
    enum constraint_kind : int {
        free_point = 0,
        midpoint = 1,
        intersection,
        rotation,
        reflection,
        translation,
        scale,
        linedist,
        locus,
        unnamed,
        linep1,
        linep2,
        centre,
        arcstart,
        arcend,
        isectangents,
        perpendicular,
        tangent1,
        tangent2,
        circleline1,
        circleline2,
        circleline,
        magneticlocus,
        stickymagneticlocus,
        pt2ptdist,
    };

    enum locus_kind : int {
        locus_line = 0,
        locus_lineseg,
        locus_ray,
        locus_circle,
        locus_arc,
        locus_distance,
        locus_distfromline,
        locus_insidecircle,
        locus_outsidecircle,
        locus_equidistant,
        locus_majorarc,
        locus_minorarc,
        locus_samearc,
        locus_point,
        locus_ellipse,
        locus_region,
    };

    geom_point();
    geom_point(double x, double y);
    // Constructed points: marked initialised and solved once.
    geom_point(const std::vector<geom_obj*>& parents, int constraint);
    geom_point(const std::vector<geom_obj*>& parents, int locus, double x, double y);
    // With numeric parameters; initialised when the first solve moved the point. Black.
    geom_point(const std::vector<geom_obj*>& parents, int constraint, const std::vector<double>& params);

    double get_x() const { return x_; }
    double get_y() const { return y_; }
    geom_pt get_position() const { return geom_pt(x_, y_); }
    geom_pt get_reference() const { return geom_pt(ref_x_, ref_y_); }
    int get_constraint() const { return constraint_; }
    int get_locus() const { return locus_; }
    // Store the coordinate(s), then move the parents so that the construction holds.
    void set_x(double x);
    void set_y(double y);
    void set_position(double x, double y);

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt& from, const geom_pt& to) override;
    bool update() override;
    void update_parents() override;
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double x, double y, double tolerance) override;
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;
    double property_value(int property) const override;

    // The label as shown: the label itself, or a format of x, y or both by labeldata.
    wxString label_text() const;

private:
    // The position by the constraint kind (`old` is the position before the update).
    void solve_constraint(const geom_pt& old);
    void solve_perpendicular();
    void solve_locus();
    void push_perpendicular();
    void push_circleline();
    // One hundredth of a pixel in world units (0 without a coordSys).
    double inset() const;
    void move_to(const geom_pt& p)
    {
        x_ = p.m_x;
        y_ = p.m_y;
    }

    double x_ = 0, y_ = 0;
    double ref_x_ = 0, ref_y_ = 0;
    double pt2ptdist_ = 0;
    int constraint_ = free_point;
    int locus_ = 0;
    bool pushing_ = false;
};

// The position of a parent known to be a point, and moving it there.
inline geom_pt geom_position_of(const geom_obj* o)
{
    return static_cast<const geom_point*>(o)->get_position();
}
inline void geom_move_point(geom_obj* o, const geom_pt& p)
{
    static_cast<geom_point*>(o)->set_position(p.m_x, p.m_y);
}
