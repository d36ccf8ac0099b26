#include "question_report_lines.h"

#include <cstdio>

namespace {

void print_question(const char* command, const Quizmint::QuestionFailure& entry, const char* what)
{
    // The reason's further lines (a TeX log, the part a report names) are indented under
    // its first; blank ones are left out.
    std::fprintf(stderr, "%s: %s %s: %s\n", command,
                 Quizmint::QuestionName(entry.place, entry.code).utf8_string().c_str(), what,
                 Quizmint::IndentedReason(entry.reason).utf8_string().c_str());
}

} // namespace

int print_question_reports(const char* command, const Quizmint::QuestionReports& reports)
{
    for (const Quizmint::QuestionFailure& failure : reports.failed)
        print_question(command, failure, "failed");
    for (const Quizmint::QuestionFailure& printed : reports.codeErrors)
        print_question(command, printed, "printed with an error in its code");
    return int(reports.failed.size());
}
