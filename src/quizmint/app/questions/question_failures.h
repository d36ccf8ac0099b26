#pragma once
// Which questions of a test failed and why, by one rule for every report of them: print-pdf
// and the window's "Generation Error" box after opening a test or Generate All. A question
// failed when it prints an error in place of its text, or when its last generation failed
// and it goes on showing the variation it kept; the reason is the first cause the question
// gives (a usererror, the limit that stopped its code, the first Lua error of its code, a
// definition that could not be read, TeX's message).
#include <functional>
#include <vector>
#include <wx/string.h>

class TestDocument;

namespace Quizmint {

class Question;

struct QuestionFailure {
    int place = 0; // the question's place in the test, counted from 1
    wxString code; // the question's code (may be empty)
    wxString reason;

    // The question as the test shows it: "Question 2 (ADD)".
    wxString Name() const;
};

// The failed questions among `questions`, in their order.
std::vector<QuestionFailure> FailedQuestions(const std::vector<Question*>& questions);

// Runs `step` (opening the test, Generate All) with its failed generations kept from being
// reported one by one, and returns the failed questions of `test` as the step left it.
// Afterwards failures are reported as before.
std::vector<QuestionFailure> GatherQuestionFailures(const std::function<void()>& step, const TestDocument& test);

// A failure's reason in one block: its first line, then its further lines (a TeX log, the
// message under the part it names) indented; blank lines are left out.
wxString IndentedReason(const wxString& reason);

} // namespace Quizmint
