// qmtool render-test IN.tst PAGE OUT.png [--answers] [--dpi N] [--databases DIR] [--seed N]:
// loads a test (its database is looked for in DIR, by default the test's folder) and draws
// one page on a white A4 or Letter image. With --answers PAGE counts the answer pages.
// Questions without a saved variation get a new one each run, the same one for a --seed.
#include "command_registry.h"
#include "program_fonts.h"

#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"
#include "platform/graphics/image_canvas.h"
#include "util/rng.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <wx/filename.h>

namespace {

const char* const kRenderTestUsage =
    "usage: qmtool render-test IN.tst PAGE OUT.png [--answers] [--dpi N] [--databases DIR] [--seed N]\n";

// The whole text must be a base-10 integer: "" and "3x" are rejected. out is set even when false
// is returned.
bool parse_int(const std::string& text, long& out)
{
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0';
}

int run_render_test(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    bool answers = false;
    double dpi = 96.0;
    std::string databases;
    std::uint64_t seed = 0;
    // Any argument that is not a recognised option is positional, including an unknown "--"
    // option, which then fails the count check.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--answers") {
            answers = true;
        } else if (args[i] == "--dpi" && i + 1 < args.size()) {
            char* end = nullptr;
            dpi = std::strtod(args[++i].c_str(), &end);
            // The negated test also rejects NaN, and together with the other checks it limits dpi
            // to the range 1 to 1200.
            if (!end || *end || !(dpi >= 1) || dpi > 1200) {
                std::fprintf(stderr, "render-test: --dpi wants a number from 1 to 1200\n");
                return 2;
            }
        } else if (args[i] == "--databases" && i + 1 < args.size()) {
            databases = args[++i];
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!rng_parse_seed(args[++i], seed)) {
                std::fprintf(stderr, "render-test: --seed wants a whole number from 1\n");
                return 2;
            }
        } else {
            positional.push_back(args[i]);
        }
    }
    long page = 0;
    // The positional arguments are the test file, the page number and the PNG path, in that order.
    if (positional.size() != 3 || !parse_int(positional[1], page)) {
        std::fputs(kRenderTestUsage, stderr);
        return 2;
    }
    const wxString in = wxString::FromUTF8(positional[0]);
    // When the test is a bare file name its folder is empty, and "." is used instead when the host
    // is made.
    if (databases.empty())
        databases = wxFileName(in).GetPath().utf8_string();
    ProgramFonts fonts; // typeset questions are drawn with the program's TeX fonts
    // This is called before LoadFile so that the loading run follows the seed; seed stays 0 when
    // --seed is not given.
    rng_seed_run(seed);
    FolderDatabaseHost host(wxString::FromUTF8(databases.empty() ? std::string(".") : databases));
    TestDocument doc;
    // host is declared before doc, so it is destroyed after doc and outlives every use of the
    // pointer doc holds.
    doc.SetDatabaseHost(&host);
    if (!doc.LoadFile(in, false)) {
        std::fprintf(stderr, "render-test: %s: %s\n", positional[0].c_str(), doc.GetLoadError().utf8_string().c_str());
        return 1;
    }
    const int testPages = doc.GetTestPageCount();
    const int answerPages = doc.GetAnswerPageCount();
    const int count = answers ? answerPages : testPages;
    // PAGE counts only within the chosen kind of page, so with --answers, 1 is the first answer
    // page.
    if (page < 1 || page > count) {
        std::fprintf(stderr, "render-test: page %ld is not among the %d %s pages\n", page, count,
                     answers ? "answer" : "test");
        return 1;
    }
    // Answer pages are numbered after the test pages: with 4 test pages, --answers 2 draws page 6.
    const int absolute = int(answers ? testPages + page : page);
    // The page size in millimetres becomes pixels, rounded up: a 210 mm width at 96 dpi gives
    // ceil(793.7) = 794.
    const int w = int(std::ceil(doc.pageWidth * dpi / 25.4));
    const int h = int(std::ceil(doc.pageHeight * dpi / 25.4));
    gfx::ImageCanvas canvas(w, h, dpi);
    canvas.clear();
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    if (canvas.context() == nullptr) {
        std::fprintf(stderr, "render-test: no drawing context available\n");
        return 1;
    }
    // DrawPage receives the absolute page number computed above, not the PAGE argument.
    doc.DrawPage(canvas.context(), absolute);
    if (!canvas.save_png(positional[2])) {
        std::fprintf(stderr, "render-test: cannot write %s\n", positional[2].c_str());
        return 1;
    }
    std::printf("%s: page %d of %d (%d test, %d answer pages), %d x %d pixels\n", positional[2].c_str(), absolute,
                testPages + answerPages, testPages, answerPages, w, h);
    return 0;
}

} // namespace

QMTOOL_COMMAND("render-test",
               "render-test IN.tst PAGE OUT.png [--answers] [--dpi N] [--databases DIR] [--seed N] - draw one page "
               "of a test",
               run_render_test);
