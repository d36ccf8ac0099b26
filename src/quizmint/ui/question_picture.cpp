#include "quizmint/ui/question_picture.h"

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
    const double scale = kScreenPixelsPerMm * zoom;
    gc->PushState();
    gc->Translate(kMargin, kMargin);
    gc->Scale(scale, scale);
    if (shows_question(mode))
        question->DrawPart(gc, 0, -1);
    if (mode == DisplayMode::Both)
        gc->Translate(0, question->GetPartSize(0, -1).height + kGap / scale);
    if (shows_solution(mode))
        question->DrawPart(gc, 1, -1);
    gc->PopState();
}

int QuestionSeparatorY(Question* question, double zoom)
{
    if (question == nullptr)
        return 0;
    return static_cast<int>(question->GetPartSize(0, -1).height * zoom * kScreenPixelsPerMm + kGap / 2);
}

} // namespace Quizmint
