#pragma once
// The picture of one question as the question display shows it: the question part, the
// solution part, or both one below the other, at a zoom. On screen a millimetre is
// 96 / 25.6 = 3.75 pixels times the zoom, for sizes and drawing alike; the picture has an
// 8-pixel margin and the two parts are 32 pixels apart.
#include <wx/gdicmn.h>

class wxGraphicsContext;

namespace Quizmint {

class Question;

enum class DisplayMode { Question = 0, Solution = 1, Both = 2 };

// Pixels per millimetre at zoom 1, and the resolution that gives it.
constexpr double kScreenPixelsPerMm = 96.0 / 25.6;
constexpr double kScreenDpi = 25.4 * kScreenPixelsPerMm;

// Size of the picture in pixels: the question part 150 mm wide, the solution part 70 mm,
// heights as the question reports them, plus the margins; 64 x 64 without a question.
wxSize QuestionPictureSize(Question* question, DisplayMode mode, double zoom);
// Draws the picture on a context whose unit is the pixel, with its top left corner at the
// origin (the background is the caller's). A context made for it (a canvas) should have
// the resolution kScreenDpi.
void DrawQuestionPicture(wxGraphicsContext* gc, Question* question, DisplayMode mode, double zoom);
// In the mode showing both parts, the y (pixels, unscrolled) of the line between them.
int QuestionSeparatorY(Question* question, double zoom);

} // namespace Quizmint
