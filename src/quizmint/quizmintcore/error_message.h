#pragma once
// The short message a question draws where its text could not be made ("Error loading
// question!", "Error in generation!"): 9-point fixed-pitch type in black at the top-left
// corner. The size is in points on every context, the preview's and the printer's
// millimetre pages included.
#include <wx/string.h>

class wxGraphicsContext;

namespace qm {

void drawErrorMessage(wxGraphicsContext* gc, const wxString& text);

} // namespace qm
