#pragma once
// The failed generations of a step that generates many questions at once (opening a test,
// Generate All), gathered while the step runs, each under the question that failed, so that
// the step reports them together instead of one message each.
#include <functional>
#include <vector>
#include <wx/string.h>

namespace Quizmint {

class Question;

struct QuestionFailure {
    wxString question; // the question as the test shows it: its place and its code
    wxString reason;
};

// Runs `step` with every failed generation gathered instead of reported, and returns them;
// a question that fails more than once keeps its first reason. Afterwards failures are
// reported as before.
std::vector<QuestionFailure> GatherQuestionFailures(const std::function<void()>& step);

// While it lives, the failures gathered are those of `question`, the test's `place`th
// (counted from 1).
class GeneratingQuestion {
public:
    GeneratingQuestion(const Question& question, int place);
    ~GeneratingQuestion();
    GeneratingQuestion(const GeneratingQuestion&) = delete;
    GeneratingQuestion& operator=(const GeneratingQuestion&) = delete;

private:
    wxString m_previous;
};

// A failure's reason in one block: its first line, then its further lines (a TeX log, the
// message under the part it names) indented; blank lines are left out.
wxString IndentedReason(const wxString& reason);

} // namespace Quizmint
