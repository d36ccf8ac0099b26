// The layout context on a display: it measures exactly as the window's own context does,
// whatever the order of fonts and texts it is asked for.
#include "platform/richtext/editor/layout_dc.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

namespace {

struct Measure {
    wxCoord width = 0, height = 0, descent = 0, leading = 0, charHeight = 0, charWidth = 0;
    wxArrayInt partial;
    bool operator==(const Measure&) const = default;
};

Measure measure(wxDC& dc, const wxFont& font, const wxString& text)
{
    Measure m;
    dc.SetFont(font);
    dc.GetTextExtent(text, &m.width, &m.height, &m.descent, &m.leading);
    dc.GetPartialTextExtents(text, m.partial);
    m.charHeight = dc.GetCharHeight();
    m.charWidth = dc.GetCharWidth();
    return m;
}

TEST(LayoutDCTest, MeasuresAsTheWindowsContext)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "layout", wxDefaultPosition, wxSize(300, 200));
    frame->Show();
    const wxFont serif(wxFontInfo(12).FaceName("Times New Roman"));
    const wxFont big(wxFontInfo(30).Family(wxFONTFAMILY_SWISS).Bold());
    wxFont changed = serif; // a copy changed afterwards is a font of its own
    changed.SetPointSize(20);
    // Fonts and texts come back in turns: each answer must be the one for its own font.
    const struct {
        const wxFont* font;
        wxString text;
    } steps[] = {
        {&serif, "X"},
        {&big, "X"},
        {&serif, "X"},
        {&serif, "Row 12 of the header"},
        {&big, "Row 12 of the header"},
        {&changed, "X"},
        {&serif, " "},
        {&changed, "Row 12 of the header"},
        {&big, L"\u00e9t\u00e9"},
        {&serif, ""},
    };
    {
        wxClientDC window(frame);
        wxClientDC reference(frame);
        richtext::LayoutDC layout(window);
        EXPECT_EQ(layout.GetPPI(), reference.GetPPI());
        for (const auto& step : steps) {
            const Measure expected = measure(reference, *step.font, step.text);
            EXPECT_TRUE(measure(layout, *step.font, step.text) == expected)
                << step.text << " at " << step.font->GetPointSize() << " pt";
            // The window's context is left with the font last set.
            EXPECT_EQ(window.GetFont().GetPointSize(), step.font->GetPointSize());
        }
        // A font given for one measurement only, the set font staying as it is.
        layout.SetFont(serif);
        reference.SetFont(serif);
        wxCoord width = 0, height = 0, expectedWidth = 0, expectedHeight = 0;
        layout.GetTextExtent("Header", &width, &height, nullptr, nullptr, &big);
        reference.GetTextExtent("Header", &expectedWidth, &expectedHeight, nullptr, nullptr, &big);
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
        layout.GetTextExtent("Header", &width, &height);
        reference.GetTextExtent("Header", &expectedWidth, &expectedHeight);
        EXPECT_EQ(width, expectedWidth);
        EXPECT_EQ(height, expectedHeight);
    }
    frame->Destroy();
}

} // namespace
