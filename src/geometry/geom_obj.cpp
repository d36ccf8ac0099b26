/*
 * Reads the common attribute strings into an object's style and identity, and holds the base
 * behaviour shared by every kind: whether it is shown at the figure's current step, update
 * propagation to dependents, drawing on a plain device context and rewiring of relations.
 * set_attribute calls read_attributes with a one-entry list, so a single attribute and a whole
 * list go through the same branches. propagate_update calls each kind's update, then walks the
 * given list for objects that name this one as a parent, and recurses down the dependency chain
 * under a depth limit.
 */
#include "geometry/geom_obj.h"

#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "platform/finite_numbers.h"

#include <memory>
#include <wx/dc.h>
#include <wx/graphics.h>

namespace {

// Word tables of the common attributes; a value not in its table leaves the field.
bool lookup(const wxString& value, std::initializer_list<std::pair<const char*, int>> table, int& field)
{
    // Linear scan in which the first matching word wins and its code is written. An unknown or
    // misspelled word keeps the field's previous value, and the match is exact and case-sensitive.
    for (const auto& [word, code] : table) {
        if (value == word) {
            field = code;
            return true;
        }
    }
    return false;
}

// Constraint code of geom_point that makes propagate_update stop at that point before its update
// runs.
constexpr int magneticlocus_constraint = 22;

} // namespace

void geom_obj::read_attributes(geom_attr_list& attrs)
{
    // Attributes are applied in list order, so a later entry with the same name overrides an
    // earlier one. Names no branch matches are left for the kinds' own readers.
    for (geom_attr& a : attrs) {
        const wxString& n = a.name;
        geom_attr_string& v = a.value;
        if (n == "id") {
            id_ = geom_leading_int(v);
        } else if (n == "visible") {
            style.visible = geom_bool(v);
        } else if (n == "cangrab") {
            style.cangrab = geom_bool(v);
        } else if (n == "colour") {
            style.colour = geom_parse_colour(v, 255, *wxBLACK);
        } else if (n == "fill") {
            style.fill = geom_parse_colour(v, 64, *wxWHITE);
        } else if (n == "thickness") {
            const double t = v.to_number();
            // Truncated toward zero; a pen wider than the picture is no pen at all.
            style.thickness = platform::clamped_int(t, -1000, 1000, 0);
        } else if (n == "label") {
            style.label = v;
        } else if (n == "labeloffx") {
            style.labeloffx = geom_leading_int(v);
            // Giving either offset turns off automatic placement, even if the other offset is
            // never given.
            style.autoplace = false;
        } else if (n == "labeloffy") {
            style.labeloffy = geom_leading_int(v);
            style.autoplace = false;
        } else if (n == "labelalignment") {
            static const std::pair<const char*, int> words[] = {{"left", 2},    {"hcentre", 4}, {"right", 16},
                                                                {"top", 1},     {"vcentre", 8}, {"bottom", 32},
                                                                {"acentre", 76}};
            // This is a substring test, so one value can set several flags: "left top" gives 2|1 =
            // 3. Flags are only ever added, so a second labelalignment attribute adds to the first
            // instead of replacing it.
            for (const auto& [word, flag] : words)
                if (v.Contains(word))
                    style.alignment |= flag;
            style.autoplace = false;
        } else if (n == "linestyle") {
            lookup(v, {{"solid", 100}, {"dotted", 101}, {"dashed", 103}}, style.linestyle);
        } else if (n == "decoration") {
            lookup(v,
                   {{"none", 0},
                    {"tick", 1},
                    {"parallel", 2},
                    {"paralleltick", 3},
                    {"eqangle", 4},
                    {"dynamicparallel", 5}},
                   style.decoration);
        } else if (n == "tickcount") {
            style.tickcount = geom_leading_int(v);
        } else if (n == "parallelcount") {
            style.parallelcount = geom_leading_int(v);
        } else if (n == "trace") {
            style.trace = geom_bool(v);
        } else if (n == "eqanglemarker") {
            lookup(v, {{"circle", 0}, {"x", 1}, {"diamond", 2}}, style.eqanglemarker);
        } else if (n == "wraplabels") {
            style.wraplabels = geom_bool(v);
        } else if (n == "startdecoration") {
            lookup(v, {{"arrow", 1}, {"filledcircle", 2}, {"outlinecircle", 3}, {"none", 0}}, style.startdecoration);
        } else if (n == "enddecoration") {
            lookup(v, {{"arrow", 1}, {"filledcircle", 2}, {"outlinecircle", 3}, {"none", 0}}, style.enddecoration);
        } else if (n == "labelsize") {
            // A font size the toolkit can make; other sizes leave the font.
            const int size = geom_leading_int(v);
            if (size > 0 && size <= 500)
                style.labelfont.SetPointSize(size);
        }
    }
}

bool geom_obj::is_shown() const
{
    if (!style.visible || !style.wraplabels || !style.colour.IsOk())
        return false;
    if (!figure_)
        return true;
    // With no current step, or a step whose drawto is -1, every object passes. Otherwise only
    // objects whose id is at most drawto pass, so with drawto 5 an object of id 6 stays hidden.
    const geom_step* step = figure_->current_step();
    return !step || step->drawto == -1 || id_ <= step->drawto;
}

double geom_obj::property_value(int) const
{
    return 0;
}

void geom_obj::set_attribute(const wxString& name, const wxString& value)
{
    // read_attributes is virtual, so the actual kind's reader handles the name, and a reader that
    // calls the base first reaches the same branches as for a full list.
    geom_attr_list list{geom_attr{name, value}};
    read_attributes(list);
}

bool geom_obj::has_parent(const geom_obj* other) const
{
    // An object listed as its own parent is not reported, so propagate_update never recurses
    // straight back into the object it is updating.
    if (other == this)
        return false;
    return std::find(parents_.begin(), parents_.end(), other) != parents_.end();
}

void geom_obj::propagate_update(const std::vector<geom_obj*>& objects)
{
    // A point with constraint code 22 ends the chain before its own update, so neither it nor its
    // dependents are recomputed through this path.
    if (const auto* point = dynamic_cast<const geom_point*>(this))
        if (point->get_constraint() == magneticlocus_constraint)
            return;
    // Steps can change parents into a loop; a chain of dependents without one is never
    // longer than the list.
    static thread_local std::size_t depth = 0;
    // depth counts nested calls on this thread. With a list of 4 objects, calls nested five deep
    // still update and the sixth returns, which ends a parent loop instead of recursing without
    // bound.
    if (depth > objects.size())
        return;
    // An unchanged object stops the walk, so dependents are recomputed only when something
    // upstream moved.
    if (!update())
        return;
    ++depth;
    // By index: an update may append a label text to the figure's list.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->has_parent(this))
            objects[i]->propagate_update(objects);
    // Both early returns come before the increment, so every increment is matched here and depth
    // is back to its entry value.
    --depth;
}

void geom_obj::draw_on_dc(wxDC& dc)
{
    // The graphics context is owned here and destroyed on return. When the device context cannot
    // give one, nothing is drawn.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (gc)
        draw(gc.get(), true);
}

coordSys* geom_obj::coord_sys() const
{
    return figure_ ? figure_->get_coord_sys() : nullptr;
}

void geom_obj::replace_relation(const geom_obj* from, geom_obj* to)
{
    // Every occurrence is replaced, so a relation listed twice stays listed twice. Parents and
    // links are handled alike.
    for (geom_obj*& o : parents_)
        if (o == from)
            o = to;
    for (geom_obj*& o : links_)
        if (o == from)
            o = to;
}
