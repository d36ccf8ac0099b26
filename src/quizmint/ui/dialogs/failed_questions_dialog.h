#pragma once
// The report of a step that generated many questions (opening a test, Generate All): the
// failed questions come together in one box captioned "Generation Error", under a heading
// that counts them, each named with its reason in a list that scrolls; the questions printed
// with an error in their code follow under a heading of their own, and the box's heading
// counts them too. The box is wide enough for its caption, also for a single question.
#include "quizmint/app/questions/question_failures.h"

#include <vector>

class wxWindow;

namespace Quizmint {

void ReportQuestions(const QuestionReports& reports, wxWindow* parent);

} // namespace Quizmint
