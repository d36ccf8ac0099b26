#pragma once
// A scrolled window that shows one question: its question part, its solution part, or
// both, at a zoom. The drawing is kept in a bitmap and only made again when the question
// or the zoom changes (questions are expensive to draw); scrolling only copies it. A
// question that failed (it prints an error in place of its text) shows why instead, in
// lines wrapped to the window's width and drawn again when the width changes: the
// picture's lines are as wide as a page's text, wider than the window on a small screen.
#include "quizmint/ui/question_picture.h"
#include "quizmint/ui/question_ref.h"

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <vector>

namespace Quizmint {

class QuestionDisplay : public wxScrolledWindow {
public:
    static constexpr int kScrollRate = 12;

    QuestionDisplay(wxWindow* parent, DisplayMode mode);
    ~QuestionDisplay() override;

    // Shows the question (or none) from the next paint; the caller repaints and lays out.
    void SetQuestion(Question* question);
    Question* GetQuestion() const { return m_question.get(); }
    void SetZoom(double zoom);
    double GetZoom() const { return m_zoom; }
    // Drops the kept drawing; the next paint draws the question anew.
    void InvalidateCache();
    bool HasCachedPicture() const { return m_picture.IsOk(); }
    // Where the line between question and solution is drawn in the window now (pixels),
    // or -1 when none is drawn.
    int GetSeparatorY() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMotion(wxMouseEvent&) {}
    void OnSize(wxSizeEvent& event);
    void DrawPicture();
    // The reason the question shows instead of its picture; empty when it prints.
    wxString ShownFailure() const;
    // The reason's lines within the window's width.
    std::vector<wxString> FailureLines(const wxString& reason) const;

    QuestionRef m_question;
    DisplayMode m_mode;
    double m_zoom = 1.5;
    wxBitmap m_picture;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Quizmint
