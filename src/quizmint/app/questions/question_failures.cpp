#include "quizmint/app/questions/question_failures.h"

#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/quizmintcore/generation_report.h"

namespace Quizmint {

wxString QuestionFailure::Name() const
{
    wxString name = wxString::Format("Question %d", place);
    if (!code.empty())
        name += " (" + code + ")";
    return name;
}

std::vector<QuestionFailure> FailedQuestions(const std::vector<Question*>& questions)
{
    std::vector<QuestionFailure> failures;
    int place = 0;
    for (const Question* question : questions) {
        ++place;
        wxString reason = question->GetFailure();
        if (reason.empty())
            reason = question->GetFailedGeneration();
        if (!reason.empty())
            failures.push_back({place, question->GetCode(), reason});
    }
    return failures;
}

std::vector<QuestionFailure> GatherQuestionFailures(const std::function<void()>& step, const TestDocument& test)
{
    {
        // Each question is asked for its failure afterwards.
        const qm::GenerationErrorReporterScope held([](const wxString&) {});
        step();
    }
    return FailedQuestions(test.GetQuestions());
}

wxString IndentedReason(const wxString& reason)
{
    wxString rest;
    wxString block = reason.BeforeFirst('\n', &rest);
    while (!rest.empty()) {
        const wxString text = rest;
        const wxString line = text.BeforeFirst('\n', &rest);
        if (!line.Strip(wxString::both).empty())
            block += "\n    " + line;
    }
    return block;
}

} // namespace Quizmint
