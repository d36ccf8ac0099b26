#pragma once
// The base of every object of a geometry figure: style, relations, parameters, type
// code and identity, and the operations the figure calls without knowing the kind.
//
// Objects compute in world units of the figure's coordSys (y up, radians) and draw in
// its pixels. They throw nothing: a construction without a real solution leaves
// non-finite coordinates, and such objects are not drawn until a later update finds
// a solution.
#include "geometry/geom_attr.h"
#include "geometry/geom_plane.h"
#include "geometry/geom_style.h"

#include <cmath>
#include <vector>

class coordSys;
class geom_figure;
class wxDC;
class wxGraphicsContext;

enum geom_type : int {
    geom_type_point = 0,
    geom_type_line = 1,
    geom_type_arc = 2,
    geom_type_angle = 3,
    geom_type_text = 4,
    geom_type_triangle = 5,
    geom_type_ellipse = 6,
    geom_type_region = 7,
};

// The properties a label formula can read, by index (see geom_labelformula).
enum geom_property : int {
    geom_prop_position_x = 0,
    geom_prop_position_y,
    geom_prop_position_x2,
    geom_prop_position_y2,
    geom_prop_length,
    geom_prop_slope,
    geom_prop_diameter,
    geom_prop_radius,
    geom_prop_angle_start,
    geom_prop_angle_end,
    geom_prop_angle,
    geom_prop_rise,
    geom_prop_run,
    geom_property_count
};

class geom_obj {
public:
    explicit geom_obj(int type) : type_(type) {}
    virtual ~geom_obj() = default;
    geom_obj(const geom_obj&) = delete;
    geom_obj& operator=(const geom_obj&) = delete;

    // Reads the common style attributes; kinds call it first, then read their own names.
    virtual void read_attributes(geom_attr_list& attrs);
    virtual void drag(const geom_pt& from, const geom_pt& to) = 0;
    // Recomputes the object from its parents; true when it changed.
    virtual bool update() = 0;
    // After a direct move, moves the parents so that the construction holds again.
    virtual void update_parents() = 0;
    // Draws in pixels of the figure's coordSys; nothing unless show and visible.
    virtual void draw(wxGraphicsContext* gc, bool show) = 0;
    virtual bool hit_test(double x, double y, double tolerance) = 0;
    virtual bool is_shown() const;
    virtual void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) = 0;
    virtual void rotate(double angle, double cx, double cy) = 0;

    // Measurements read by texts and label formulas. Each kind answers what it has; the
    // base answers 0.
    virtual double property_value(int property) const;
    // Length of a line kind, size of an angle kind; 0 for the others.
    virtual double measured_length() const { return 0; }
    virtual double measured_slope() const { return 0; }
    virtual double measured_angle() const { return 0; }
    // The two defining points of a line kind; false for the other kinds.
    virtual bool line_points(geom_pt& /*p1*/, geom_pt& /*p2*/) const { return false; }

    // ---- relations and identity ----
    const std::vector<geom_obj*>& get_parents() const { return parents_; }
    const std::vector<geom_obj*>& get_links() const { return links_; }
    void set_parents(const std::vector<geom_obj*>& parents) { parents_ = parents; }
    void add_parent(geom_obj* o)
    {
        if (o)
            parents_.push_back(o);
    }
    void add_link(geom_obj* o)
    {
        if (o)
            links_.push_back(o);
    }
    void add_param(double v) { params_.push_back(v); }
    std::vector<double> get_params() const { return params_; }
    int get_type() const { return type_; }
    int get_subtype() const { return subtype_; }
    void set_subtype(int s) { subtype_ = s; }
    int get_id() const { return id_; }
    void set_id(int id) { id_ = id; }
    geom_figure* get_figure() const { return figure_; }
    void set_figure(geom_figure* f) { figure_ = f; }
    bool is_initialised() const { return initialised_; }
    void set_initialised(bool b) { initialised_ = b; }

    // Reads one attribute as the kind's reader does (the name is used as given).
    void set_attribute(const wxString& name, const wxString& value);
    bool has_parent(const geom_obj* other) const;
    // Every parent and link that is `from` becomes `to` (an object replaced in its figure).
    void replace_relation(const geom_obj* from, geom_obj* to);
    // Updates this object and, when it changed, every object of the list that has it
    // as a parent, in list order.
    void propagate_update(const std::vector<geom_obj*>& objects);
    // Draws through a graphics context made on the device context.
    void draw_on_dc(wxDC& dc);

    geom_style style;

protected:
    // The coordSys of the owning figure, or null.
    coordSys* coord_sys() const;

    std::vector<geom_obj*> parents_;
    std::vector<geom_obj*> links_;
    std::vector<double> params_;
    int type_;
    int subtype_ = 0;
    bool initialised_ = false;
    int id_ = 0;
    geom_figure* figure_ = nullptr;
};
