/*
 * Splitter whose sash double-click sizes the right pane to its minimum width.
 */
#include "quizmint/ui/min_size_splitter.h"

namespace Quizmint {

wxMinSizeSplitterWindow::wxMinSizeSplitterWindow(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter")
{
}

void wxMinSizeSplitterWindow::OnDoubleClickSash(int, int)
{
    wxWindow* second = GetWindow2();
    const int minimum = second != nullptr ? second->GetMinSize().GetWidth() : 0;
    // Example: a window 800 wide with a right-pane minimum of 200 gives sash position 599.
    SetSashPosition(GetSize().GetWidth() - minimum - 1, true);
}

} // namespace Quizmint
