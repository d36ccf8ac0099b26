#pragma once
// The lines print-pdf and resave write on stderr of the questions of a test that failed and
// of those printed with an error in their code, as the window's box names them:
// "COMMAND: question 3 (Q3) failed: reason".
#include "quizmint/app/questions/question_failures.h"

// Writes a line for each question of `reports`, the failed first; how many failed.
int print_question_reports(const char* command, const Quizmint::QuestionReports& reports);
