/*
 * Moves an owner object's label into a new attached text object that belongs to the same figure.
 * The owner's label is cleared, so a later call finds it empty and adds nothing.
 */
#include "geometry/geom_label_handover.h"

#include "geometry/geom_figure.h"
#include "geometry/geom_text.h"

#include <memory>

namespace {

constexpr int attached_text_id = 10000;

} // namespace

void geom_hand_over_label(geom_obj& owner, const wxColour& colour, bool unplaced)
{
    geom_figure* figure = owner.get_figure();
    if (owner.style.label.empty() || !figure || figure->own_labels)
        return;
    // The text is attached to the owner as its single parent; its position starts at (0, 0) until
    // update() places it.
    auto text = std::make_unique<geom_text>(std::vector<geom_obj*>{&owner}, geom_pt(0, 0), geom_text::attached);
    text->set_id(attached_text_id);
    text->style.cangrab = false;
    text->style.colour = colour;
    text->style.label = owner.style.label;
    text->style.labelfont = owner.style.labelfont;
    if (unplaced) {
        text->style.wraplabels = false;
        text->style.autoplace = false;
    }
    owner.style.label.clear();
    // The raw pointer is kept because text is empty once it has been moved into the figure, which
    // then owns the object.
    geom_obj* added = text.get();
    figure->add_object(std::move(text));
    added->update();
}
