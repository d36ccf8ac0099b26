#pragma once
// Figures that do not draw their objects' labels themselves (own_labels false) move
// each non-empty label of a point, line or angle into an attached text (id 10000)
// that places itself next to its parent.
#include <wx/colour.h>

class geom_obj;

// Hands the owner's label over to a new attached text, once: the owner's label then
// becomes empty. `unplaced` starts the text unplaced and not automatically placed
// (lines); otherwise those flags keep the text's defaults. Nothing happens for an
// empty label, an owner outside a figure, or a figure that draws its own labels.
void geom_hand_over_label(geom_obj& owner, const wxColour& colour, bool unplaced);
