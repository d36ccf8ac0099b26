/*
 * Builds the per-test failure reports. Each question is classed as failed, using its GetFailure
 * and otherwise its GetFailedGeneration, or, failing that, as printed with a code error. Places
 * count every question in test order from 1. GatherQuestionReports mutes the reporting of each
 * single failure during a step, then reads every question's state once the step has ended.
 */
#include "quizmint/app/questions/question_failures.h"

#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/quizmintcore/generation_report.h"

namespace Quizmint {

wxString QuestionName(int place, const wxString& code)
{
    wxString name = wxString::Format("question %d", place);
    if (!code.empty())
        name += " (" + code + ")";
    return name;
}

wxString QuestionFailure::Name() const
{
    wxString name = QuestionName(place, code);
    // Only the first letter changes: "question 3 (Q3)" becomes "Question 3 (Q3)".
    name[0] = 'Q';
    return name;
}

namespace {

// Why the question failed: it prints an error in place of its text, or its last generation
// failed while it shows the variation it kept. Empty when it did not.
wxString failure_of(const Question& question)
{
    const wxString reason = question.GetFailure();
    // An error printed in place of the text takes precedence over a failed generation.
    return !reason.empty() ? reason : question.GetFailedGeneration();
}

} // namespace

QuestionReports ReportedQuestions(const std::vector<Question*>& questions)
{
    QuestionReports reports;
    int place = 0;
    for (const Question* question : questions) {
        // The place advances for every question, failed or not, so places match the test's
        // numbering.
        ++place;
        const wxString reason = failure_of(*question);
        // A failed question is never also listed among code errors.
        if (!reason.empty())
            reports.failed.push_back({place, question->GetCodeInTest(), reason});
        else if (const wxString error = question->GetCodeError(); !error.empty())
            reports.codeErrors.push_back({place, question->GetCodeInTest(), error});
    }
    return reports;
}

wxString GeneratedQuestionReport(const Question& question)
{
    if (const wxString reason = failure_of(question); !reason.empty())
        return reason;
    if (const wxString error = question.GetCodeError(); !error.empty())
        return "The question printed with an error in its code: " + error;
    return wxString();
}

QuestionReports GatherQuestionReports(const std::function<void()>& step, const TestDocument& test)
{
    {
        // Each question is asked for its failure afterwards.
        const qm::GenerationErrorReporterScope held([](const wxString&) {});
        // The reporter scope ends with the inner block, before the questions are read, so
        // reporting is back to normal when the result is built.
        step();
    }
    return ReportedQuestions(test.GetQuestions());
}

wxString IndentedReason(const wxString& reason)
{
    wxString rest;
    wxString block = reason.BeforeFirst('\n', &rest);
    while (!rest.empty()) {
        // The copy is needed because `rest` is both the string read here and the place the
        // remainder is written to.
        const wxString text = rest;
        const wxString line = text.BeforeFirst('\n', &rest);
        // Blank lines are dropped, but kept lines keep their own spacing: "TeX failed\n\n! Bad"
        // gives "TeX failed\n    ! Bad".
        if (!line.Strip(wxString::both).empty())
            block += "\n    " + line;
    }
    return block;
}

} // namespace Quizmint
