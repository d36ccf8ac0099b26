#pragma once
// Lines: a segment (subtype 0), an infinite line (1) or a ray (2) through two ends,
// free or built from its parents by a list of construction kinds applied in order.
// Each end carries a moved flag that tells lines built on it (parallels) which end
// moved in the current update pass; the figure clears the flags after the pass.
#include "geometry/geom_labelformula.h"
#include "geometry/geom_obj.h"

#include <vector>

class geom_line : public geom_obj {
public:
    enum line_type : int { segment = 0, line = 1, ray = 2 };
    enum constraint_kind : int {
        free_line = 0,
        pt2pt,
        pt2line,
        tangentatpt,
        anglebisector,
        commontangent1,
        commontangent2,
        angletrisector1,
        angletrisector2,
        perpendicular,
        locus,
        slope,
        parallel,
        attached,
    };
    enum locus_kind : int { locus_fixed_between_lines = 0, locus_none = -1 };
    enum labeldata_kind : int { label_simple = 0, label_length_and_slope, label_length, label_slope, label_formula };

    geom_line();
    // A line built from parents by one kind (no leading free entry); marked initialised
    // and solved once.
    geom_line(const std::vector<geom_obj*>& parents, int kind, int type);

    geom_pt get_p1() const { return p1_; }
    geom_pt get_p2() const { return p2_; }
    // Unguarded: infinite for a vertical line, not a number when the ends coincide.
    double get_slope() const { return geom_slope(p1_, p2_); }
    double get_length() const { return geom_distance(p1_, p2_); }
    double get_rise() const { return p2_.m_y - p1_.m_y; }
    double get_run() const { return p2_.m_x - p1_.m_x; }
    std::vector<int> get_constraints() const { return constraints_; }
    void add_constraint(int kind) { constraints_.push_back(kind); }
    int get_locus_mode() const { return locus_mode_; }
    bool get_p1_moved() const { return p1_moved_; }
    bool get_p2_moved() const { return p2_moved_; }
    void clear_moved() { p1_moved_ = p2_moved_ = false; }

    // With notify the end's moved flag is set and the move is pushed into the parents.
    void set_p1(const geom_pt& p, bool notify);
    void set_p2(const geom_pt& p, bool notify);
    // Give the line slope m by moving one end to the unit step along m from the other
    // end nearer its old place; nothing when the slope already matches.
    void set_slope_moving_p1(double m, bool notify);
    void set_slope_moving_p2(double m, bool notify);
    // Give the line length d by moving one end along the line.
    void set_length_moving_p1(double d, bool notify);
    void set_length_moving_p2(double d, bool notify);

    // The kind of a "constraint" name; free for a name that is not a kind.
    static int parse_constraint_kind(const wxString& name);

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt& from, const geom_pt& to) override;
    bool update() override;
    void update_parents() override;
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double x, double y, double tolerance) override;
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;
    double property_value(int property) const override;
    double measured_length() const override { return get_length(); }
    double measured_slope() const override { return get_slope(); }
    bool line_points(geom_pt& p1, geom_pt& p2) const override
    {
        p1 = p1_;
        p2 = p2_;
        return true;
    }

    // The label as shown: the label itself or a format of the length, slope or formula.
    wxString label_text();

private:
    // Recomputes the kinds whose ends follow from their parents alone (used by update
    // and, to snap the line back, by update_parents).
    void apply(int kind);
    void apply_perpendicular();
    void apply_locus();
    void apply_slope();
    void apply_parallel();
    void parents_perpendicular();
    void parents_parallel();

    geom_pt p1_{0, 0};
    geom_pt p2_{0, 0};
    double length_ = 0;
    bool p1_moved_ = false;
    bool p2_moved_ = false;
    std::vector<int> constraints_{free_line};
    int locus_mode_ = locus_none;
    bool pushing_ = false;
    geom_labelformula label_formula_;
};
