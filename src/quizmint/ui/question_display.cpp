/*
 * Shows one question in a scrolled window as a cached bitmap. The bitmap is drawn once for the
 * current question, mode and zoom, and each paint copies it at the scroll offset. A question with
 * a failure shows the first line of its failure, wrapped to the window width, instead of the
 * picture. Setting the question or the zoom, or a resize that changes the width of a shown
 * failure, drops the cache, and the next paint redraws it. In Both mode a line is drawn across at
 * the separator, moved with the scroll.
 */
#include "quizmint/ui/question_display.h"

#include <algorithm>
#include <memory>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>
#include <wx/textwrapper.h>

namespace Quizmint {

wxBEGIN_EVENT_TABLE(QuestionDisplay, wxScrolledWindow)
    EVT_PAINT(QuestionDisplay::OnPaint)
    EVT_ERASE_BACKGROUND(QuestionDisplay::OnEraseBackground)
    EVT_MOTION(QuestionDisplay::OnMotion)
    EVT_SIZE(QuestionDisplay::OnSize)
wxEND_EVENT_TABLE()

QuestionDisplay::QuestionDisplay(wxWindow* parent, DisplayMode mode) : m_mode(mode)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT); // the paint covers the whole window
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
           wxSUNKEN_BORDER | wxFULL_REPAINT_ON_RESIZE | wxHSCROLL | wxVSCROLL, "Question");
    SetBackgroundColour(*wxWHITE);
}

QuestionDisplay::~QuestionDisplay() = default;

void QuestionDisplay::SetQuestion(Question* question)
{
    m_question = question;
    // The cache is dropped, so the picture and the best size are worked out again on the next
    // paint and layout.
    InvalidateCache();
}

void QuestionDisplay::SetZoom(double zoom)
{
    m_zoom = zoom;
    InvalidateCache();
}

void QuestionDisplay::InvalidateCache()
{
    // An invalid bitmap is what OnPaint tests for before redrawing.
    m_picture = wxBitmap();
    InvalidateBestSize();
}

namespace {

// Margin round a failure's lines, in pixels.
constexpr int kReasonMargin = 8;

class LineCollector : public wxTextWrapper {
public:
    std::vector<wxString> lines;

protected:
    void OnOutputLine(const wxString& line) override { lines.push_back(line); }
};

} // namespace

wxString QuestionDisplay::ShownFailure() const
{
    if (!m_question)
        return wxString();
    // As the paper shows it: the first line, without a log under it.
    return m_question->GetFailure().BeforeFirst('\n');
}

std::vector<wxString> QuestionDisplay::FailureLines(const wxString& reason) const
{
    LineCollector wrapped;
    // The width is at least 1 pixel, so a window not yet sized can still wrap; a 100 px client
    // leaves 84 px for text.
    const int width = std::max(GetClientSize().x - 2 * kReasonMargin, 1);
    // Wrap measures text with the window, which it takes as non-const.
    wrapped.Wrap(const_cast<QuestionDisplay*>(this), reason, width);
    return wrapped.lines;
}

void QuestionDisplay::OnSize(wxSizeEvent& event)
{
    // A reason wrapped to the old width is wrapped again.
    if (!ShownFailure().empty() && m_picture.IsOk() && m_picture.GetWidth() != GetClientSize().x)
        InvalidateCache();
    event.Skip();
}

wxSize QuestionDisplay::DoGetBestSize() const
{
    if (!m_question)
        return wxSize(64, 64);
    if (const wxString reason = ShownFailure(); !reason.empty()) {
        auto* self = const_cast<QuestionDisplay*>(this);
        const wxSize client = GetClientSize();
        const int lines = static_cast<int>(FailureLines(reason).size());
        // The height is one character height per wrapped line plus a margin above and below: 3
        // lines of 15 px give 61 px.
        const wxSize size(client.x, lines * GetCharHeight() + 2 * kReasonMargin);
        self->SetVirtualSize(size);
        self->SetScrollRate(kScrollRate, kScrollRate);
        return size;
    }
    wxSize size = QuestionPictureSize(m_question.get(), m_mode, m_zoom);
    auto* self = const_cast<QuestionDisplay*>(this); // the scroll area follows the picture
    self->SetVirtualSize(size);
    self->SetScrollRate(kScrollRate, kScrollRate);
    const wxSize client = GetClientSize();
    // Where the picture fits the client height, the size grows by a horizontal bar's height; where
    // it fits the width, it grows by a vertical bar's width.
    if (size.y <= client.y)
        size.y += wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    if (size.x <= client.x)
        size.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    return size;
}

void QuestionDisplay::DrawPicture()
{
    // DoGetBestSize also sets the virtual size, and the bitmap is at least 1 x 1 pixel so that it
    // is valid.
    const wxSize size = DoGetBestSize();
    m_picture = wxBitmap(std::max(size.x, 1), std::max(size.y, 1));
    wxMemoryDC dc(m_picture);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (const wxString reason = ShownFailure(); !reason.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(*wxBLACK);
        int y = kReasonMargin;
        for (const wxString& line : FailureLines(reason)) {
            dc.DrawText(line, kReasonMargin, y);
            y += GetCharHeight();
        }
        return;
    }
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return; // the blank picture is shown until it is dropped
    DrawQuestionPicture(gc.get(), m_question.get(), m_mode, m_zoom);
}

int QuestionDisplay::GetSeparatorY() const
{
    // -1 means no separator: another mode, no question, or a failure shown instead of the picture.
    if (m_mode != DisplayMode::Both || !m_question || !ShownFailure().empty())
        return -1;
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    // The view start is in scroll units of kScrollRate pixels; with a rate of 10, a view start of
    // 3 moves a separator at y 100 up to 70.
    return QuestionSeparatorY(m_question.get(), m_zoom) - kScrollRate * vy;
}

void QuestionDisplay::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (!m_picture.IsOk())
        DrawPicture();
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    // The window is cleared before the bitmap, so any area beyond the picture shows the background
    // colour.
    dc.Clear();
    dc.DrawBitmap(m_picture, -kScrollRate * vx, -kScrollRate * vy);
    const int y = GetSeparatorY();
    if (y >= 0) {
        dc.SetPen(*wxBLACK_PEN);
        // The line is drawn far past any window width, so it crosses the visible area at any
        // horizontal scroll.
        dc.DrawLine(-4000, y, 4000, y);
    }
}

} // namespace Quizmint
