#pragma once
// One geometry construction: its objects in document order, its steps, categories and
// title, the coordSys it draws through (not owned) and the XML it was read from.
//
// Reading: the "geomfigure" XML comes from question templates and is outside input.
// Files go through the bounded XML reader (at most max_file_bytes, nesting at most
// max_depth); a figure with more than max_objects objects, or with a label longer than
// max_label_chars, is refused. Element and attribute names are compared lower-cased,
// values as they stand; what is not understood is skipped. Each object is updated once
// at the end of its element, so it sees its parents solved; a reference can only name
// an object read before.
#include "geometry/geom_clipper.h"
#include "geometry/geom_label_placement.h"
#include "geometry/geom_obj.h"
#include "util/xml_reader.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/colour.h>
#include <wx/string.h>

class coordSys;
class wxBitmap;
class wxDC;
class wxXmlNode;

struct geom_changeattr {
    int id = 0;
    wxString name, from, to;
};

struct geom_changeparent {
    int id = 0;
    std::vector<int> from, to;
};

struct geom_step {
    bool allowdrag = true;
    int drawfrom = 1;
    int drawto = -1; // -1: no upper limit
    bool cleartrace = false;
    wxString description;
    std::vector<geom_changeattr> changeattr;
    std::vector<geom_changeparent> changeparent;
};

class geom_figure {
public:
    static constexpr std::size_t max_file_bytes = std::size_t(16) << 20;
    static constexpr int max_depth = 200;
    static constexpr std::size_t max_objects = 20000;
    // Characters of one object's label: a label is set and placed in time and memory
    // that grow with its length.
    static constexpr std::size_t max_label_chars = 1000;

    geom_figure();
    explicit geom_figure(coordSys* cs);
    ~geom_figure();
    geom_figure(const geom_figure&) = delete;
    geom_figure& operator=(const geom_figure&) = delete;

    // Objects draw their own labels when true; the geometry item sets it false.
    bool own_labels = true;

    // ---- reading ----
    // Reads a copy of the tree under `root` (kept for reload); true when at least one
    // object was read and no limit was passed.
    bool load(const wxXmlNode* root);
    // Reads a file or a text through the bounded XML reader.
    bool load_file(const wxString& path);
    bool load_text(const std::string& bytes);
    // Why the last load failed, as a sentence; empty after success.
    const wxString& last_error() const { return error_; }
    // True when the last load stopped at one of the limits above (size, nesting, objects) and
    // read nothing, rather than finding no figure in the tree.
    bool stopped_at_limit() const { return limit_passed_; }
    void reload();
    // Deletes every object and step; empties the kept document when asked.
    void clear(bool reset_document);

    // ---- objects ----
    // Gives an object without id the next one, adopts it and appends it; returns its id.
    int add_object(std::unique_ptr<geom_obj> object);
    geom_obj* find_object(int id) const;
    // A scratch figure that lists objects it does not own (the triangle's label
    // placement): they are listed for drawing and placement, never deleted by it.
    void borrow_objects(const std::vector<geom_obj*>& objects) { objects_ = objects; }
    const std::vector<geom_obj*>& get_objects() const { return objects_; }
    // Shared by the label placements of one drawing or one update; both start it afresh.
    geom_label_budget* label_budget() { return &label_budget_; }
    // Puts `object` in the place of the object at `index` of the list, with every
    // relation to the old one moved to it; returns the old object (null for an index
    // outside the list, when nothing changes).
    std::unique_ptr<geom_obj> replace_object(std::size_t index, std::unique_ptr<geom_obj> object);
    // Puts objects of this figure at the given places of the list, in that order (the
    // same number of each; nothing happens otherwise or for an object not in the list).
    void reorder_objects(const std::vector<std::size_t>& places, const std::vector<geom_obj*>& objects);
    // The objects for the ids in that order, or nothing when one is missing.
    std::vector<geom_obj*> objects_by_ids(const std::vector<int>& ids) const;

    // ---- solving, drawing, extents ----
    void update_all();
    // Gives the lines decorated "dynamicparallel" their number of arrows: lines of equal
    // slope share a number (1, 2, ... by ascending slope), a line without a partner
    // gets none; a moved line close to a group's slope snaps onto it.
    void number_dynamic_parallels();
    // Draws the objects whose ids lie in the range (from/to: > 0 that id; 0 the current
    // step's; < 0 no bound) in four passes: filled shapes, angles, the rest, points.
    void draw(wxGraphicsContext* gc, int from, int to, bool hide_text, bool fill);
    void draw_filled_shapes(wxGraphicsContext* gc, int from, int to);
    // Box of the visible objects; all 0 when there is none.
    void get_extents(double& xmin, double& ymin, double& xmax, double& ymax) const;
    void rotate(double angle, double cx, double cy);
    void rotate_about_centre(double angle);

    void set_coord_sys(coordSys* cs) { coord_sys_ = cs; }
    coordSys* get_coord_sys() const { return coord_sys_; }
    // The coordSys view as a clipping rectangle (world units).
    geom_clipper get_view_rect() const;

    wxColour get_label_colour() const { return label_colour_; }
    const wxString& get_title() const { return title_; }
    std::vector<wxString> get_categories() const { return categories_; }

    // ---- steps ----
    const geom_step* current_step() const;
    int step_count() const { return step_count_; }
    int current_step_index() const { return current_step_index_; }
    bool is_first_step() const { return current_step_index_ == 0; }
    bool is_last_step() const { return step_count_ == current_step_index_ + 1; }
    wxString step_description() const;
    const std::vector<geom_step>& get_steps() const { return steps_; }

    // Moves between steps (geom_figure_steps.cpp). Each applies the step's attribute
    // and parent changes ("to" going forward, "from" going back), then solves the
    // figure; false, with nothing changed, when there is no step to move to.
    bool next_step();
    bool prev_step();
    // Reads the objects again and applies step 0; true also without steps.
    bool first_step();
    void last_step();
    // One step at a time towards the index; true when the figure ends there. An index
    // past the step count does nothing.
    bool go_to_step(int index);
    // The same moves, then the coordSys window (if any) is repainted; step_forward and
    // step_back clear the trace marks of a step that asks for it.
    void restart();
    void step_forward();
    void step_back();
    void apply_attribute_change(int id, const wxString& name, const wxString& value);
    // The object's parents become the listed objects, or none when an id is missing.
    void apply_parent_change(int id, const std::vector<int>& ids);

    // Draws on a device context: angles, then the rest, then points (range as draw).
    void draw_dc(wxDC& dc, int from, int to);
    // The figure at a step (index <= 0: the last step) on a white w by h bitmap, drawn
    // at a width of 700 pixels and scaled; the figure returns to its step. Invalid
    // when a side is not positive or there is no coordSys.
    wxBitmap render_step_bitmap(int width, int height, int step_index);

    // ---- picking and dragging (geom_figure_drag.cpp) ----
    // The object under (x, y) (world units, tolerance likewise) among the visible,
    // grabbable objects the current step draws: the last point hit, else the last
    // object hit; null when the step allows no dragging.
    geom_obj* object_at(double x, double y, double tolerance) const;
    void set_grabbed(geom_obj* object) { grabbed_ = object; }
    geom_obj* get_grabbed() const { return grabbed_; }
    void release_grabbed() { grabbed_ = nullptr; }
    // Drags the grabbed object, if any, by (to - from).
    void drag_grabbed(const geom_pt& from, const geom_pt& to);

private:
    geom_label_budget label_budget_;
    // The walk over the tree and its reader state.
    void read_node(const wxXmlNode* node, int depth);
    void start_element(const wxString& name, geom_attr_list& attrs);
    void end_element(const wxString& name);
    void character_data(const wxString& text);
    bool walk_kept_document();
    // The range of ids drawn and whether an id lies in it.
    void draw_range(int from, int to, int& lower, int& upper) const;

    // The first object of each id as added, for the references met while reading (a
    // figure may hold many references; ids do not change while it is read).
    geom_obj* find_read_object(int id) const;

    std::vector<std::unique_ptr<geom_obj>> owned_;
    std::unordered_map<int, geom_obj*> first_by_id_;
    std::vector<geom_obj*> objects_;
    geom_obj* grabbed_ = nullptr;
    coordSys* coord_sys_ = nullptr;
    int id_counter_ = 0;

    std::unique_ptr<geom_obj> current_;
    std::unique_ptr<geom_step> current_step_record_;
    std::unique_ptr<geom_changeparent> current_changeparent_;
    bool in_figure_ = false, in_categories_ = false, in_steps_ = false, in_description_ = false;
    bool in_changeparent_ = false, in_from_ = false, in_to_ = false;
    bool limit_passed_ = false;

    qmutil::XmlTree document_;
    wxString error_;
    std::vector<wxString> categories_;
    wxString title_ = "Untitled Geometry Figure";
    std::vector<geom_step> steps_;
    int current_step_index_ = 0;
    int step_count_ = 0;
    wxColour label_colour_;
};
