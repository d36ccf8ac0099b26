#pragma once
// Which questions of a test failed and why, by one rule for every report of them: print-pdf
// and the window's "Generation Error" box after opening a test or Generate All. A question
// failed when it prints an error in place of its text, or when its last generation failed
// and it goes on showing the variation it kept; the reason is the first cause the question
// gives (a usererror, the limit that stopped its code, the first Lua error of its code, a
// definition that could not be read, TeX's message). A question that prints although its
// code reported a Lua error (its text may have a hole) is named apart, with that error.
#include <functional>
#include <vector>
#include <wx/string.h>

class TestDocument;

namespace Quizmint {

class Question;

// A question as every report names it: by its place in the test, counted from 1, and its
// code when it has one ("question 3 (Q3)").
wxString QuestionName(int place, const wxString& code);

struct QuestionFailure {
    int place = 0; // the question's place in the test, counted from 1
    wxString code; // the question's code (may be empty)
    wxString reason;

    // The question as the test shows it: "Question 2 (ADD)".
    wxString Name() const;
};

struct QuestionReports {
    std::vector<QuestionFailure> failed;
    // Printed with an error in their code: the reason is the first Lua error.
    std::vector<QuestionFailure> codeErrors;

    bool empty() const { return failed.empty() && codeErrors.empty(); }
};

// The failed questions among `questions`, and those printed with an error in their code, in
// their order.
QuestionReports ReportedQuestions(const std::vector<Question*>& questions);

// Runs `step` (opening the test, Generate All) with its failed generations kept from being
// reported one by one, and returns what to report of the questions of `test` as the step
// left them. Afterwards failures are reported as before.
QuestionReports GatherQuestionReports(const std::function<void()>& step, const TestDocument& test);

// What a Generate of the one question has to tell, in the words of the steps' reports:
// the reason it failed, or "The question printed with an error in its code: " and the
// error; empty when it prints whole.
wxString GeneratedQuestionReport(const Question& question);

// A failure's reason in one block: its first line, then its further lines (a TeX log, the
// message under the part it names) indented; blank lines are left out.
wxString IndentedReason(const wxString& reason);

} // namespace Quizmint
