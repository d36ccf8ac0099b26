#pragma once
// A text at a position of the figure: its label as it stands, or the label used as a
// printf format (geom_format) for a value measured from its parents or computed by a
// label formula. Attached texts follow one parent and take their content from it.
#include "geometry/geom_labelformula.h"
#include "geometry/geom_obj.h"

#include <wx/gdicmn.h>

class coordSys;

class geom_text : public geom_obj {
public:
    enum kind : int {
        plain = 0,
        anglesum = 1,
        lengthsum = 2,
        lengthratio = 3,
        angleratio = 4,
        lengthproduct = 5,
        slope = 6,
        equation = 7,
        attached = 8,
    };

    geom_text();
    // A label text of another object: marked initialised.
    geom_text(const std::vector<geom_obj*>& parents, const geom_pt& position, int kind);

    geom_pt get_position() const { return geom_pt(x_, y_); }
    void set_position(const geom_pt& p)
    {
        x_ = p.m_x;
        y_ = p.m_y;
    }
    double get_x() const { return x_; }
    double get_y() const { return y_; }
    void set_x(double x) { x_ = x; }
    void set_y(double y) { y_ = y; }
    double get_value() const { return value_; }
    const wxString& get_text() const { return text_; }
    geom_pt get_anchor_point() const { return anchor_; }

    void read_attributes(geom_attr_list& attrs) override;
    void drag(const geom_pt& from, const geom_pt& to) override;
    bool update() override;
    void update_parents() override {}
    void draw(wxGraphicsContext* gc, bool show) override;
    bool hit_test(double x, double y, double tolerance) override;
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) override;
    void rotate(double angle, double cx, double cy) override;

private:
    // Attached texts (geom_text_attached.cpp): the text from the parent's label
    // settings and a place next to it.
    void update_attached();
    void attach_to_point(const geom_obj& point);
    void attach_to_line(const geom_obj& line);
    void attach_to_angle(const geom_obj& angle);
    // Places the text in the corner of an angle, or outside it when the corner is
    // crowded.
    void place_in_angle(const geom_obj& angle, coordSys& cs);
    // The penalty of the text's box where it stands now.
    int overlap_score_here();
    // The anchor pixel and alignment of drawing (before any leader-line shift).
    void anchor_pixel(int& x, int& y, int& alignment) const;
    // The pixel box of the text at its anchor pixel. Measuring text is slow and the
    // label placement asks every placed text for its box again and again, so the last
    // box is kept with what it was measured from.
    wxRect pixel_box();

    geom_pt anchor_{0, 0};
    wxString text_;
    double x_ = 0, y_ = 0;
    double value_ = 0;
    geom_labelformula formula_;

    struct measured_box {
        wxString text;
        wxFont font;
        int x = 0, y = 0, alignment = 0;
        wxRect box;
        bool valid = false;
    };
    measured_box measured_;
};

// Alignment flags for a label set off from its anchor in a direction (radians).
int label_alignment_for_direction(double angle);
int label_alignment_for_quadrant(double angle);
// 1 for [0, π/2), 2 for [π/2, π), 3 for [π, 3π/2), 4 otherwise.
int angle_quadrant(double angle);
