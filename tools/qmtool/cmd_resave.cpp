// qmtool resave IN.tst OUT.tst [--databases DIR] [--seed N]: loads a test (enciphered,
// plain or the older line-based format; its database looked for in DIR, by default the
// test's folder) and saves it in the current enciphered form. Questions without a saved
// variation get a new one each run, the same one for a --seed. Questions that failed, and
// those printed with an error in their code, are named on stderr as print-pdf names them.
#include "command_registry.h"
#include "program_fonts.h"
#include "question_report_lines.h"

#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"
#include "util/rng.h"

#include <cstdio>
#include <wx/filename.h>

namespace {

int run_resave(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::string databases;
    std::uint64_t seed = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--databases" && i + 1 < args.size()) {
            databases = args[++i];
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!rng_parse_seed(args[++i], seed)) {
                std::fprintf(stderr, "resave: --seed wants a whole number from 1\n");
                return 2;
            }
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        std::fputs("usage: qmtool resave IN.tst OUT.tst [--databases DIR] [--seed N]\n", stderr);
        return 2;
    }
    const wxString in = wxString::FromUTF8(positional[0]);
    if (databases.empty())
        databases = wxFileName(in).GetPath().utf8_string();
    // New variations are typeset as the program does, wide characters measured in its fonts.
    ProgramFonts fonts;
    rng_seed_run(seed);
    FolderDatabaseHost host(wxString::FromUTF8(databases.empty() ? std::string(".") : databases));
    TestDocument doc;
    doc.SetDatabaseHost(&host);
    bool loaded = false;
    bool saved = false;
    wxString error;
    // The questions that failed (a picture the test cannot keep among them) are named as
    // print-pdf names them, by place and code, rather than one by one as they fail.
    const Quizmint::QuestionReports reports = Quizmint::GatherQuestionReports(
        [&] {
            loaded = doc.LoadFile(in, false);
            saved = loaded && doc.SaveFile(wxString::FromUTF8(positional[1]), &error);
        },
        doc);
    if (!loaded) {
        std::fprintf(stderr, "resave: %s: %s\n", positional[0].c_str(), doc.GetLoadError().utf8_string().c_str());
        return 1;
    }
    print_question_reports("resave", reports);
    if (!saved) {
        std::fprintf(stderr, "resave: %s\n", error.utf8_string().c_str());
        return 1;
    }
    std::printf("%s: %zu questions\n", positional[1].c_str(), doc.GetQuestions().size());
    return 0;
}

} // namespace

QMTOOL_COMMAND("resave", "resave IN.tst OUT.tst [--databases DIR] [--seed N] - load a test and save it again",
               run_resave);
