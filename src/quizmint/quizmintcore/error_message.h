#pragma once
// The short message a question draws where its text could not be made ("Error loading
// question!", "Error in generation!", or the reason a question failed whole): 9-point
// fixed-pitch type in black from the top-left corner, in lines that keep within a
// question's width. The size is in points on every context, the preview's and the
// printer's millimetre pages included.
#include <wx/string.h>

class wxGraphicsContext;

namespace qm {

void drawErrorMessage(wxGraphicsContext* gc, const wxString& text);
// The height the message takes drawn, in millimetres, with room under its last line for
// what a page writes at a question's foot (its marks, its code).
double errorMessageHeight(const wxString& text);
// Where a page sets the question's number beside the message (its "qnum" anchor), in
// millimetres from the top.
constexpr double kErrorMessageAnchor = 3.2;

} // namespace qm
