#include "quizmint/app/questions/question_failures.h"

#include "quizmint/app/questions/question.h"
#include "quizmint/quizmintcore/generation_report.h"

#include <algorithm>

namespace Quizmint {

namespace {

// The question whose code runs now, as failures name it; empty outside a GeneratingQuestion.
wxString& generating_question()
{
    static wxString name;
    return name;
}

} // namespace

std::vector<QuestionFailure> GatherQuestionFailures(const std::function<void()>& step)
{
    std::vector<QuestionFailure> failures;
    const auto gather = [&failures](const wxString& reason) {
        const wxString& question = generating_question();
        const bool known = !question.empty() && std::any_of(failures.begin(), failures.end(),
                                                            [&](const auto& f) { return f.question == question; });
        if (!known)
            failures.push_back({question, reason});
    };
    const qm::GenerationErrorReporterScope reporter(gather);
    step();
    return failures;
}

GeneratingQuestion::GeneratingQuestion(const Question& question, int place) : m_previous(generating_question())
{
    wxString name = wxString::Format("Question %d", place);
    if (!question.GetCode().empty())
        name += " (" + question.GetCode() + ")";
    generating_question() = name;
}

GeneratingQuestion::~GeneratingQuestion()
{
    generating_question() = m_previous;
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
