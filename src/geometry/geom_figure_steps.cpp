// Moving a figure between the steps of its construction, and drawing one step.
#include "geometry/geom_figure.h"

#include "graph/coord_sys.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

namespace {

// Steps are drawn at this width and scaled to the bitmap.
constexpr int step_render_width = 700;

} // namespace

void geom_figure::apply_attribute_change(int id, const wxString& name, const wxString& value)
{
    // An unknown id is skipped without an error, so a step may name objects that the figure lacks.
    if (geom_obj* o = find_object(id))
        o->set_attribute(name, value);
}

void geom_figure::apply_parent_change(int id, const std::vector<int>& ids)
{
    if (geom_obj* o = find_object(id))
        o->set_parents(objects_by_ids(ids));
}

bool geom_figure::next_step()
{
    // Going forward needs a later step: with 3 steps, it works from indices 0 and 1 only. Step 0's
    // changes are applied by first_step, never here.
    if (step_count_ < 1 || current_step_index_ < 0 || current_step_index_ >= step_count_ - 1)
        return false;
    ++current_step_index_;
    // Copied: applying a change never touches the steps, but keep the loop independent
    // of the list it reads.
    const geom_step step = steps_[current_step_index_];
    for (const geom_changeattr& c : step.changeattr)
        apply_attribute_change(c.id, c.name, c.to);
    for (const geom_changeparent& c : step.changeparent)
        apply_parent_change(c.id, c.to);
    update_all();
    return true;
}

bool geom_figure::prev_step()
{
    // Going back undoes the current step's changes using their from values before the index drops,
    // so index 0 cannot be left backwards.
    if (step_count_ < 1 || current_step_index_ < 1 || current_step_index_ > step_count_)
        return false;
    if (current_step_index_ < static_cast<int>(steps_.size())) {
        const geom_step step = steps_[current_step_index_];
        for (const geom_changeattr& c : step.changeattr)
            apply_attribute_change(c.id, c.name, c.from);
        for (const geom_changeparent& c : step.changeparent)
            apply_parent_change(c.id, c.from);
    }
    --current_step_index_;
    update_all();
    return true;
}

bool geom_figure::first_step()
{
    // reload resets the index together with the objects, and step 0's to values are then applied
    // on top of the figure as read.
    reload();
    if (steps_.empty())
        return true;
    const geom_step step = steps_[0];
    for (const geom_changeattr& c : step.changeattr)
        apply_attribute_change(c.id, c.name, c.to);
    for (const geom_changeparent& c : step.changeparent)
        apply_parent_change(c.id, c.to);
    update_all();
    return true;
}

void geom_figure::last_step()
{
    // next_step returns false at the last step, which ends the loop.
    while (current_step_index_ < step_count_ && next_step()) {
    }
}

bool geom_figure::go_to_step(int index)
{
    // Each move goes one step at a time, so every step's changes in between are applied or undone
    // in order.
    if (index > step_count_)
        return current_step_index_ == index;
    while (current_step_index_ < index && next_step()) {
    }
    while (current_step_index_ > index && prev_step()) {
    }
    return current_step_index_ == index;
}

void geom_figure::restart()
{
    if (first_step() && coord_sys_)
        coord_sys_->repaint();
}

void geom_figure::step_forward()
{
    if (!next_step() || !coord_sys_)
        return;
    if (const geom_step* step = current_step(); step && step->cleartrace)
        coord_sys_->clearLabelledPoints();
    coord_sys_->repaint();
}

void geom_figure::step_back()
{
    if (!prev_step() || !coord_sys_)
        return;
    if (const geom_step* step = current_step(); step && step->cleartrace)
        coord_sys_->clearLabelledPoints();
    coord_sys_->repaint();
}

void geom_figure::draw_dc(wxDC& dc, int from, int to)
{
    int lower, upper;
    // The bounds come from draw_range, and an upper bound below 0 means there is no upper limit.
    draw_range(from, to, lower, upper);
    const auto in_range = [&](const geom_obj* o) {
        return lower <= o->get_id() && (upper < 0 || o->get_id() <= upper);
    };
    // Angles are drawn first, the other objects next and points last, so points sit on top of
    // everything else.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->get_type() == geom_type_angle && in_range(objects_[i]))
            objects_[i]->draw_on_dc(dc);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const int t = objects_[i]->get_type();
        if (t != geom_type_angle && t != geom_type_point && in_range(objects_[i]))
            objects_[i]->draw_on_dc(dc);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->get_type() == geom_type_point && in_range(objects_[i]))
            objects_[i]->draw_on_dc(dc);
}

wxBitmap geom_figure::render_step_bitmap(int width, int height, int step_index)
{
    if (width <= 0 || height <= 0 || !coord_sys_)
        return wxBitmap();
    // The coordSys may be a window's: it gets its own drawing size back afterwards.
    const wxSize saved_size = coord_sys_->drawSize;
    // The height keeps the bitmap's aspect ratio: a 350 by 200 bitmap is drawn at 700 by 400 and
    // scaled by 0.5. The long long avoids overflow in height times 700.
    coord_sys_->setDrawSize(step_render_width,
                            static_cast<int>(static_cast<long long>(height) * step_render_width / width));
    coord_sys_->layout();

    wxBitmap bitmap(width, height);
    {
        wxMemoryDC dc(bitmap);
        const int remembered = current_step_index_;
        // An index of 0 or below shows the last step.
        if (step_index > 0)
            go_to_step(step_index);
        else
            last_step();
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, width, height);
        const double scale = static_cast<double>(width) / step_render_width;
        dc.SetUserScale(scale, scale);
        // Passing 0 for both bounds draws the id range of the step just reached.
        draw_dc(dc, 0, 0);
        // The figure is moved back to the step it was on before, stepping back through the
        // changes.
        go_to_step(remembered);
        // Deselecting the bitmap finishes the drawing on it before it is returned.
        dc.SelectObject(wxNullBitmap);
    }
    // The saved size is restored and the layout redone, so a window's coordSys draws as it did
    // before.
    coord_sys_->setDrawSize(saved_size);
    coord_sys_->layout();
    return bitmap;
}
