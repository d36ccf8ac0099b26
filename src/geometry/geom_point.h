#pragma once
// The point kind: a position, free or computed from its parents by a constraint. This
// file holds the record, its attributes and its drawing; the constraint kinds solve in
// their own files.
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

    geom_point();
    geom_point(double x, double y);

    double get_x() const { return x_; }
    double get_y() const { return y_; }
    geom_pt get_position() const { return geom_pt(x_, y_); }
    geom_pt get_reference() const { return geom_pt(ref_x_, ref_y_); }
    int get_constraint() const { return constraint_; }
    int get_locus() const { return locus_; }
    double get_pt2ptdist() const { return pt2ptdist_; }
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
    double x_ = 0, y_ = 0;
    double ref_x_ = 0, ref_y_ = 0;
    double pt2ptdist_ = 0;
    int constraint_ = free_point;
    int locus_ = 0;
};
