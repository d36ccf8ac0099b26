// The compact toolbar on a display: the first toolbar made compact in a run is as narrow
// as every later one (its width decides how wide the print preview opens).
#include "platform/compact_toolbar.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace {

// A frame with a toolbar of tools, labels, choices and a button, made compact; the width
// that shows it whole.
int compact_toolbar_width()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tools", wxDefaultPosition, wxSize(400, 200));
    wxToolBar* bar = frame->CreateToolBar();
    for (int id = 1; id <= 6; ++id)
        bar->AddTool(wxID_HIGHEST + id, "Tool", wxBitmap(16, 16));
    for (const char* label : {"Zoom:", "Page:", "Show:"}) {
        bar->AddSeparator();
        bar->AddControl(new wxStaticText(bar, wxID_ANY, label));
        const wxString choices[] = {"Page Height", "Answer Sheet"};
        auto* choice = new wxChoice(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, choices);
        choice->SetSelection(0);
        bar->AddControl(choice);
    }
    bar->AddControl(new wxButton(bar, wxID_CLOSE, "Close"));
    platform::MakeToolBarCompact(bar);
    bar->Realize();
    const int width = platform::ToolBarFullWidth(bar);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return width;
}

TEST(CompactToolBarTest, TheFirstToolbarMadeCompactIsAsNarrowAsTheNext)
{
    const int first = compact_toolbar_width();
    const int second = compact_toolbar_width();
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, second);
}

} // namespace
