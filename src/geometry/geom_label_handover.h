#pragma once
// When a figure does not draw object labels itself (the geometry item lays them out as
// TeX), a point, line or angle hands its label over to a new attached text object of
// the figure: id 10000, not grabbable, the owner as its only parent. The owner's label
// becomes empty, so this happens once.
#include <wx/colour.h>

class geom_obj;

struct geom_handover_style {
    const char* colour;  // a standard colour name
    // Lines switch the text's wraplabels and autoplace off; the others keep the defaults.
    bool plain_flags = false;
};

// Nothing unless the owner has a label, a figure, and the figure's own_labels is false.
void geom_hand_over_label(geom_obj& owner, const geom_handover_style& how);

constexpr int geom_attached_text_id = 10000;
