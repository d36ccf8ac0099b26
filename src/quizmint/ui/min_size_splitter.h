#pragma once
// The browser's splitter: a double click on the sash gives the right pane exactly its
// minimum width.
#include <wx/splitter.h>

namespace Quizmint {

class wxMinSizeSplitterWindow : public wxSplitterWindow {
public:
    explicit wxMinSizeSplitterWindow(wxWindow* parent);
    void OnDoubleClickSash(int x, int y) override;
};

} // namespace Quizmint
