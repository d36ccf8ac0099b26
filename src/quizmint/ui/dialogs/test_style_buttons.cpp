/*
 * Draws the wizard's two page-style pictures side by side under their captions and turns a left
 * click into a style choice. The constructor sizes the window from both pictures. OnPaint clears
 * the whole window, draws the captions at y 0 and the pictures at y 16, then either frames the
 * chosen picture in red or, when disabled, washes everything with translucent background. OnLeftUp
 * sets m_examStyle through IsExamStyleAt, queues a radio-button event with id 1 for the parent,
 * and repaints.
 */
#include "quizmint/ui/dialogs/test_style_buttons.h"

#include "quizmint/app/app_state.h"

#include <algorithm>
#include <memory>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/radiobut.h>
#include <wx/settings.h>

namespace Quizmint {

namespace {

// Falls back to a plain 16x16 bitmap when there is no app state or the image is not OK, so the
// size sums below never start from an empty bitmap.
wxBitmap image(const char* name)
{
    AppState* state = GetAppState();
    wxBitmap bitmap = state != nullptr ? state->GetImage(name) : wxBitmap();
    return bitmap.IsOk() ? bitmap : wxBitmap(16, 16);
}

} // namespace

TestStyleButtons::TestStyleButtons(wxWindow* parent)
    : wxWindow(parent, wxID_ANY), m_testImage(image("teststyle")), m_examImage(image("examstyle"))
{
    // OnPaint clears the background itself through wxAutoBufferedPaintDC, which needs this
    // paint-only background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Test picture at x 4, exam picture 4 further on, 4 more on the right; captions take the 16
    // pixels above, and 4 are left below. Two 100x80 pictures give 212x100.
    const wxSize size(m_testImage.GetWidth() + m_examImage.GetWidth() + 12,
                      std::max(m_testImage.GetHeight(), m_examImage.GetHeight()) + 20);
    SetMinSize(size);
    SetSize(size);
    Bind(wxEVT_PAINT, &TestStyleButtons::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &TestStyleButtons::OnLeftUp, this);
}

void TestStyleButtons::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const bool enabled = IsEnabled();
    // Disabled, both captions are black, so nothing marks the chosen style.
    const wxColour chosen = enabled ? *wxRED : *wxBLACK;
    const wxColour other = *wxBLACK;
    const wxColour background = GetBackgroundColour();
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());

    // The 4-pixel gap between pictures holds the click split of IsExamStyleAt, at the test width +
    // 6.
    const int examX = m_testImage.GetWidth() + 8;
    dc.SetTextForeground(m_examStyle ? other : chosen);
    dc.DrawText("Test Style", 4, 0);
    dc.SetTextForeground(m_examStyle ? chosen : other);
    dc.DrawText("Exam Style", examX, 0);
    dc.DrawBitmap(m_testImage, 4, 16, false);
    dc.DrawBitmap(m_examImage, examX, 16, false);

    if (enabled) {
        dc.SetPen(wxPen(*wxRED, 3));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(m_examStyle ? examX : 4, 16, m_testImage.GetWidth(), m_testImage.GetHeight());
        return;
    }
    // Disabled: the background at alpha 100 over everything greys the pictures.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    // Without a graphics context the disabled control simply shows no frame and black captions.
    if (gc == nullptr)
        return;
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(wxColour(background.Red(), background.Green(), background.Blue(), 100)));
    gc->DrawRectangle(0, 0, 2 * m_testImage.GetWidth() + 12, m_testImage.GetHeight() + 20);
}

void TestStyleButtons::OnLeftUp(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    // Disabled clicks are ignored before the style changes.
    m_examStyle = IsExamStyleAt(event.GetX());
    // As a click on "Blank": the wizard brings its page flow in line.
    auto* selected = new wxCommandEvent(wxEVT_RADIOBUTTON, 1);
    selected->SetEventObject(this);
    selected->SetInt(1);
    wxQueueEvent(this, selected);
    Refresh();
}

} // namespace Quizmint
