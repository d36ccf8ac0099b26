// qmtool print-pdf IN.tst OUT.pdf [--test-paper|--answer-sheet] [--paper a4|letter]
// [--databases DIR] [--seed N]: loads a test (its database is looked for in DIR, by default
// the test's folder) and writes the printout's pages to a PDF file: the test paper and the
// answer sheet, or only one of them. The paper is the test's own unless given. Questions
// without a saved variation get a new one each run; with --seed N the run repeats, down to
// the file's bytes (its date is then the test file's). A question that failed (it prints an
// error message in place of its text) is named on stderr with the first cause, as the
// window's box names it, and the command then exits with kQuestionsFailed (the PDF is
// written all the same). A question printed although its code reported a Lua error is named
// with that error, and leaves the status alone. A header of the printout that does not print whole is named on
// stderr as well and leaves the status alone: one read only in part (beyond a bound of the
// rich-text reader) prints as far as it was read, as `qmtool rtf` shows it, and one taller
// than its page's room down to the page's cut.
#include "command_registry.h"
#include "program_fonts.h"
#include "question_report_lines.h"

#include "quizmint/app/questions/question.h"
#include "quizmint/app/questions/question_failures.h"
#include "quizmint/app/testdoc/header_shortfalls.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/quizmintcore/lua_budget.h"
#include "quizmint/ui/printing/pdf_export.h"
#include "util/rng.h"

#include <cstdio>
#include <optional>
#include <string>
#include <wx/filename.h>

namespace {

constexpr int kQuestionsFailed = 3;

// Names each header of the printed pages that does not print whole: read only in part, or
// taller than its page's room and cut.
void report_headers_not_printed_whole(TestDocument& doc, const Quizmint::PrintSelection& selection)
{
    for (const Quizmint::HeaderShortfall& shortfall :
         Quizmint::HeadersNotPrintedWhole(doc, selection.testPaper, selection.answerSheet))
        for (const wxString& sentence : Quizmint::DescribeHeaderShortfall(shortfall))
            std::fprintf(stderr, "print-pdf: %s\n", sentence.utf8_string().c_str());
}

const char* const kPrintPdfUsage =
    "usage: qmtool print-pdf IN.tst OUT.pdf [--test-paper|--answer-sheet] [--paper a4|letter] [--databases DIR] "
    "[--seed N]\n";

int run_print_pdf(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    Quizmint::PrintSelection selection;
    std::string paper;
    std::string databases;
    std::uint64_t seed = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--test-paper") {
            selection = {true, false};
        } else if (args[i] == "--answer-sheet") {
            selection = {false, true};
        } else if (args[i] == "--paper" && i + 1 < args.size()) {
            paper = args[++i];
            if (paper != "a4" && paper != "letter") {
                std::fprintf(stderr, "print-pdf: --paper wants a4 or letter\n");
                return 2;
            }
        } else if (args[i] == "--databases" && i + 1 < args.size()) {
            databases = args[++i];
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!rng_parse_seed(args[++i], seed)) {
                std::fprintf(stderr, "print-pdf: --seed wants a whole number from 1\n");
                return 2;
            }
        } else if (args[i].rfind("--", 0) == 0) {
            std::fputs(kPrintPdfUsage, stderr);
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fputs(kPrintPdfUsage, stderr);
        return 2;
    }
    const wxString in = wxString::FromUTF8(positional[0]);
    if (databases.empty())
        databases = wxFileName(in).GetPath().utf8_string();
    ProgramFonts fonts; // typeset questions are drawn with the program's TeX fonts
    // A fixed run also dates its file by the test, not by the clock.
    std::optional<std::time_t> created;
    if (seed != 0 && wxFileName::FileExists(in))
        created = wxFileName(in).GetModificationTime().GetTicks();
    rng_seed_run(seed);
    FolderDatabaseHost host(wxString::FromUTF8(databases.empty() ? std::string(".") : databases));
    TestDocument doc;
    doc.SetDatabaseHost(&host);
    // Opening and printing the test is one step: after a question that ran away, the
    // rest get the short clock.
    const qm::LuaStepScope step;
    if (!doc.LoadFile(in, false)) {
        std::fprintf(stderr, "print-pdf: %s: %s\n", positional[0].c_str(), doc.GetLoadError().utf8_string().c_str());
        return 1;
    }
    if (!paper.empty())
        doc.SetPaper(paper == "letter" ? TestPaper::Letter : TestPaper::A4);
    doc.UpdatePageGeometry();
    const Quizmint::PdfExportResult result = Quizmint::WriteTestPdf(doc, selection, positional[1], created);
    const int testPages = doc.GetTestPageCount();
    const int answerPages = doc.GetAnswerPageCount();
    // Each question that failed, then each printed with an error in its code.
    const int failed = print_question_reports("print-pdf", Quizmint::ReportedQuestions(doc.GetQuestions()));
    if (result.pages > 0)
        report_headers_not_printed_whole(doc, selection);
    doc.ClearQuestions();
    if (result.pages == 0) {
        std::fprintf(stderr, "print-pdf: %s: %s\n", positional[0].c_str(), result.error.c_str());
        return 1;
    }
    // The pages of what was printed: the test paper, the answer sheet or both.
    const std::string printed = selection.testPaper && selection.answerSheet
                                    ? std::to_string(testPages) + " test, " + std::to_string(answerPages) + " answer"
                                : selection.testPaper ? std::to_string(testPages) + " test"
                                                      : std::to_string(answerPages) + " answer";
    std::printf("%s: %d pages (%s pages), %.1f x %.1f mm\n", positional[1].c_str(), result.pages, printed.c_str(),
                doc.pageWidth, doc.pageHeight);
    if (failed > 0) {
        std::fprintf(stderr, "print-pdf: %d question%s failed\n", failed, failed == 1 ? "" : "s");
        return kQuestionsFailed;
    }
    return 0;
}

} // namespace

QMTOOL_COMMAND("print-pdf",
               "print-pdf IN.tst OUT.pdf [--test-paper|--answer-sheet] [--paper a4|letter] [--databases DIR] "
               "[--seed N] - write the printout's pages as PDF; exits 3 when a question failed (each named on stderr)",
               run_print_pdf);
