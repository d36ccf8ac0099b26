// The colour of a subtree given as the toolkit's colour: wxColour lives in the GUI
// library, which the window-free part of the SVG library does not link.
#include "svg/svg_node.h"

#include <wx/colour.h>

namespace SVG {

void Node::SetColour(const wxColour& colour)
{
    SetColourText(colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString());
}

} // namespace SVG
