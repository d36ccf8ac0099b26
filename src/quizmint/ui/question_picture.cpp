#include "quizmint/ui/question_picture.h"

#include "platform/graphics/graphics.h"
#include "quizmint/app/questions/question.h"

#include <wx/graphics.h>

namespace Quizmint {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 32; // between question and solution

bool shows_question(DisplayMode mode)
{
    return mode != DisplayMode::Solution;
}

bool shows_solution(DisplayMode mode)
{
    return mode != DisplayMode::Question;
}

} // namespace

wxSize QuestionPictureSize(Question* question, DisplayMode mode, double zoom)
{
    if (question == nullptr)
        return wxSize(64, 64);
    const double s = kScreenPixelsPerMm;
    int h = 0;
    if (shows_question(mode))
        h = static_cast<int>(question->GetPartSize(0, -1).height * zoom * s);
    if (mode == DisplayMode::Both)
        h += kGap;
    if (shows_solution(mode))
        h = static_cast<int>(question->GetPartSize(1, -1).height * zoom * s + h);
    const int w = shows_question(mode) ? static_cast<int>(s * (zoom * 150)) : static_cast<int>(zoom * 70 * s);
    return wxSize(w + 2 * kMargin, h + 2 * kMargin);
}

void DrawQuestionPicture(wxGraphicsContext* gc, Question* question, DisplayMode mode, double zoom)
{
    if (gc == nullptr || question == nullptr)
        return;
    // The parts draw in the page unit millimetre, the zoom in the world transform (typeset
    // text switches to pixels and keeps only the zoom). The context's resolution makes a
    // millimetre exactly 3.75 pixels, as every other size and click on screen counts it.
    gfx::Graphics graphics = gfx::Graphics::FromContext(gc, kScreenDpi, kScreenDpi);
    const gfx::Unit unit = graphics.GetPageUnit();
    graphics.SetPageUnit(gfx::Unit::Millimeter);
    const double mmPerPixel = 1.0 / kScreenPixelsPerMm;
    gc->PushState();
    gc->Translate(kMargin * mmPerPixel, kMargin * mmPerPixel);
    gc->Scale(zoom, zoom);
    if (shows_question(mode))
        question->DrawPart(gc, 0, -1);
    if (mode == DisplayMode::Both)
        gc->Translate(0, question->GetPartSize(0, -1).height + kGap * mmPerPixel / zoom);
    if (shows_solution(mode))
        question->DrawPart(gc, 1, -1);
    gc->PopState();
    graphics.SetPageUnit(unit);
}

int QuestionSeparatorY(Question* question, double zoom)
{
    if (question == nullptr)
        return 0;
    return static_cast<int>(question->GetPartSize(0, -1).height * zoom * kScreenPixelsPerMm + kGap / 2);
}

} // namespace Quizmint
