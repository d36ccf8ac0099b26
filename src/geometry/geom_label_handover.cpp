#include "geometry/geom_label_handover.h"

#include "geometry/geom_figure.h"
#include "geometry/geom_text.h"

#include <memory>

void geom_hand_over_label(geom_obj& owner, const geom_handover_style& how)
{
    geom_figure* figure = owner.get_figure();
    if (owner.style.label.empty() || !figure || figure->own_labels)
        return;
    auto text = std::make_unique<geom_text>(std::vector<geom_obj*>{&owner}, geom_pt(0, 0), geom_text::attached);
    text->set_id(geom_attached_text_id);
    text->style.cangrab = false;
    text->style.colour = geom_named_colour(how.colour);
    if (how.plain_flags) {
        text->style.wraplabels = false;
        text->style.autoplace = false;
    }
    text->style.label = owner.style.label;
    text->style.labelfont = owner.style.labelfont;
    owner.style.label.clear();
    geom_text* added = text.get();
    figure->add_object(std::move(text));
    added->update();
}
