#pragma once
// The two page-style pictures of the test wizard, "Test Style" and "Exam Style"; a click
// chooses one (framed in red) and tells the wizard as a click on "Blank" would.
#include <wx/bitmap.h>
#include <wx/window.h>

namespace Quizmint {

class TestStyleButtons : public wxWindow {
public:
    explicit TestStyleButtons(wxWindow* parent);

    bool IsExamStyle() const { return m_examStyle; }
    // The style a click at x chooses: exam style from the test picture's width + 6 on.
    bool IsExamStyleAt(int x) const { return x >= m_testImage.GetWidth() + 6; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    wxBitmap m_testImage;
    wxBitmap m_examImage;
    bool m_examStyle = false;
};

} // namespace Quizmint
