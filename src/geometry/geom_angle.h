#pragma once
// Angle marks: a vertex and a sector running anticlockwise from a start direction to an
// end direction, built from three points (A, vertex, B) or from two lines and a point
// that picks one of the four sectors between them. The kind chooses which sector is
// marked: the one of at most half a turn, the reflex one, anticlockwise from the first
// arm, the inside or outside of a polygon, the complement or the supplement. Drawn as
// a right-angle box, a filled wedge of 16 pixels or an arrowed arc, with an optional
// equal-angle marker and a label of the size in degrees.
#include "geometry/geom_obj.h"

#include <limits>

class geom_angle : public geom_obj {
public:
    enum kind : int { normal = 0, reflex, acw, inside, outside, complement, supplement };
    enum constraint_kind : int { three_points = 0, snap_three_points = 1, two_lines = 2 };
    enum right_angle_kind : int { right_always = 0, right_show = 1, right_hide = 2 };
    enum labeldata_kind : int { label_angle = 0, label_simple = 1 };

    geom_angle();
    // An angle of the given parents: marked initialised and solved once.
    geom_angle(const std::vector<geom_obj*>& parents, int constraint, int kind);

    geom_pt get_vertex() const { return vertex_; }
    double get_start_angle() const { return start_; }
    double get_end_angle() const { return end_; }
    // The marked size in radians, in [0, 2π).
    double get_size() const;
    // The fixed size of the "angle" attribute when given, else the marked size; degrees.
    double get_degrees() const;
    int get_constraint() const { return constraint_; }
    // The shorter arm of a three-point angle; 1e100 for the other forms.
    double get_arm_limit() const;

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt& from, const geom_pt& to) override;
    bool update() override;
    void update_parents() override;
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double x, double y, double tolerance) override;
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;
    double property_value(int property) const override;
    double measured_angle() const override { return get_size(); }

    // The swept degrees from start to end, in [0, 360].
    double sweep_degrees() const;
    // The label as shown: a format of the swept degrees, or the label itself.
    wxString label_text() const;

private:
    // The directions of the arms and the size between them; false when the parents fit
    // no form.
    bool solve_arms(double& s, double& e, double& z, double& m1);
    void snap_to_right_angles(double& s, double& e) const;
    void choose_sector(double s, double e, double z, double m1);
    // V + n pixels at direction a, in world units.
    geom_pt pixels_from_vertex(double n, double a) const;
    void draw_marker(wxGraphicsContext* gc);
    void draw_label(wxGraphicsContext* gc);

    geom_pt vertex_{0, 0};
    double start_ = 0;
    double end_ = 0;
    bool arrow_end_ = false;
    int right_angle_mode_ = right_show;
    double display_degrees_ = std::numeric_limits<double>::quiet_NaN();
    int constraint_ = three_points;
};
