#pragma once
// The report of a step that generated many questions (opening a test, Generate All): one
// failed question is reported as any failed generation is, in its own "Generation Error"
// box; more than one come together in a single box under that caption, which names each
// question with its reason in a list that scrolls.
#include "quizmint/app/questions/question_failures.h"

#include <vector>

class wxWindow;

namespace Quizmint {

void ReportQuestionFailures(const std::vector<QuestionFailure>& failures, wxWindow* parent);

} // namespace Quizmint
