// Printing without a printer: the job's pages, `qmtool print-pdf` checked with
// poppler-utils (pages, paper, texts, where the question number stands), and the values of
// the page setup dialog (paper entries, margins as text, also in a comma locale).
#include "page_compare.h"
#include "preview_fixtures.h"

#include "app/db_fixtures.h"
#include "test_environment.h"
#include "platform/emf/wmf_to_emf.h"
#include "platform/foreign_leak_pause.h"
#include "platform/print_page_range.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/custom_question.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/ui/printing/page_setup_values.h"
#include "quizmint/ui/printing/print_job.h"
#include "util/text_helpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/paper.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace Quizmint;

namespace {

TEST(PrintJob, PagesOfTheThreeSelections)
{
    struct Case {
        bool test, answers;
        int count;
        std::vector<int> previewPages;
    } const cases[] = {
        {true, true, 5, {1, 2, 3, 4, 5}},
        {true, false, 3, {1, 2, 3}},
        {false, true, 2, {4, 5}},
        {false, false, 0, {}},
    };
    for (const Case& c : cases) {
        const PrintSelection selection{c.test, c.answers};
        ASSERT_EQ(JobPageCount(3, 2, selection), c.count);
        for (int n = 1; n <= c.count; ++n)
            EXPECT_EQ(PreviewPageOfJobPage(n, 3, selection), c.previewPages[size_t(n - 1)]) << c.test << c.answers;
    }
}

// ---- qmtool print-pdf -------------------------------------------------------------------

bool have_poppler()
{
    return qmtest::run_shell("pdfinfo -v >/dev/null 2>&1") == 0 &&
           qmtest::run_shell("pdftotext -v >/dev/null 2>&1") == 0;
}

std::string squeezed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

class PrintPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmtool = (qmtest::binary_dir() / "bin" / "qmtool-all").string();
        if (!fs::exists(qmtool))
            GTEST_SKIP() << "qmtool not built";
        if (!have_poppler())
            GTEST_SKIP() << "poppler-utils missing";
        dir = qmtest::make_temp_dir("print");
        pvtest::write_sample_database(dir);
    }
    qmtest::RunResult print(const fs::path& test, const std::string& out, std::vector<std::string> options = {})
    {
        std::vector<std::string> argv = {qmtool, "print-pdf", test.string(), (dir / out).string()};
        argv.insert(argv.end(), options.begin(), options.end());
        return qmtest::run_program(argv);
    }
    // The same, with what it says on stderr in the output.
    qmtest::RunResult print_saying(const fs::path& test, const std::string& out, std::vector<std::string> options = {})
    {
        std::vector<std::string> argv = {"sh",        "-c",          "exec \"$0\" \"$@\" 2>&1", qmtool,
                                         "print-pdf", test.string(), (dir / out).string()};
        argv.insert(argv.end(), options.begin(), options.end());
        return qmtest::run_program(argv);
    }
    std::string info(const std::string& pdf)
    {
        return squeezed(qmtest::run_program({"pdfinfo", "-box", (dir / pdf).string()}).output);
    }
    std::string text(const std::string& pdf)
    {
        const fs::path out = dir / (pdf + ".txt");
        qmtest::run_program({"pdftotext", "-layout", (dir / pdf).string(), out.string()});
        return qmtest::read_file(out);
    }
    // The sample test with `space` mm after each question, its test pages headed by
    // `lines` lines of 12 points: "Header line 1", "Header line 2" and so on.
    fs::path write_test_with_header_lines(const std::string& name, int lines, double space)
    {
        wxString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 1; i <= lines; ++i)
            rtf += wxString::Format("Header line %d\\par ", i);
        rtf += "}";
        std::string xml = qmtest::read_file(pvtest::write_sample_test(dir, space));
        xml.insert(xml.find("<questions>"), "<headers coversheet=\"false\" firstdifferent=\"false\"><front/><test>" +
                                                base64_encode_string(rtf).utf8_string() + "</test><answer/></headers>");
        const fs::path test = dir / name;
        qmtest::write_file(test, xml);
        return test;
    }
    std::string qmtool;
    fs::path dir;
};

TEST_F(PrintPdf, PagesPaperAndTexts)
{
    // 60 mm of space each: the three questions take two test pages, the answers one.
    const fs::path test = pvtest::write_sample_test(dir, 60);
    ASSERT_EQ(print(test, "both.pdf").status, 0);
    // Each part alone says the pages it printed, not those of the other part.
    const struct {
        const char* pdf;
        const char* option;
        const char* said;
    } parts[] = {
        {"test.pdf", "--test-paper", "test.pdf: 2 pages (2 test pages),"},
        {"answers.pdf", "--answer-sheet", "answers.pdf: 1 pages (1 answer pages),"},
    };
    for (const auto& part : parts) {
        const auto printed = print(test, part.pdf, {part.option});
        ASSERT_EQ(printed.status, 0) << printed.output;
        EXPECT_NE(printed.output.find(part.said), std::string::npos) << printed.output;
    }
    ASSERT_EQ(print(test, "letter.pdf", {"--paper", "letter"}).status, 0);
    EXPECT_NE(info("both.pdf").find("Pages: 3"), std::string::npos) << info("both.pdf");
    EXPECT_NE(info("test.pdf").find("Pages: 2"), std::string::npos);
    EXPECT_NE(info("answers.pdf").find("Pages: 1"), std::string::npos);
    EXPECT_NE(info("both.pdf").find("MediaBox: 0.00 0.00 595.28 841.89"), std::string::npos);
    EXPECT_NE(info("letter.pdf").find("MediaBox: 0.00 0.00 612.00 792.00"), std::string::npos) << info("letter.pdf");

    const std::string both = text("both.pdf");
    for (const char* expected : {"1 of 2", "2 of 2", "1 of 1", "[2 marks]", "[3 marks]", "[4 marks]", "[Total 9 marks]",
                                 "Solve 3x + 5 = 20 for x.", "The gradient is 2."})
        EXPECT_NE(both.find(expected), std::string::npos) << expected << "\n" << both;
    // The answer sheet alone is the answer page, numbered as such.
    const std::string answers = text("answers.pdf");
    EXPECT_NE(answers.find("1 of 1"), std::string::npos);
    EXPECT_EQ(answers.find("[2 marks]"), std::string::npos);
}

TEST_F(PrintPdf, HeadersPrintAsEdited)
{
    // The exam style: a cover sheet with the school and the instructions, the title on
    // the test pages.
    const fs::path plain = pvtest::write_sample_test(dir, 60);
    std::string xml = qmtest::read_file(plain);
    const wxString front = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\pard\\qc\\b\\fs28 9A Maths\\par"
                           "\\fs20\\i INSTRUCTIONS\\par}";
    const wxString testHeader = "{\\rtf1\\pard\\qc\\b\\fs32 Algebra\\par}";
    const std::string headers = "<headers coversheet=\"true\" firstdifferent=\"false\"><front>" +
                                base64_encode_string(front).utf8_string() + "</front><test>" +
                                base64_encode_string(testHeader).utf8_string() + "</test><answer>" +
                                base64_encode_string("{\\rtf1 Answers\\par}").utf8_string() + "</answer></headers>";
    xml.insert(xml.find("<questions>"), headers);
    const fs::path test = dir / "headers.tst";
    qmtest::write_file(test, xml);
    const auto result = print(test, "headers.pdf");
    ASSERT_EQ(result.status, 0) << result.output;
    const fs::path page1 = dir / "page1.txt";
    qmtest::run_program({"pdftotext", "-f", "1", "-l", "1", (dir / "headers.pdf").string(), page1.string()});
    const std::string first = qmtest::read_file(page1);
    EXPECT_NE(first.find("9A Maths"), std::string::npos) << first;
    EXPECT_NE(first.find("INSTRUCTIONS"), std::string::npos) << first;
    const std::string all = text("headers.pdf");
    EXPECT_NE(all.find("Algebra"), std::string::npos);
    EXPECT_NE(all.find("Answers"), std::string::npos);
}

// A header that does not print whole is named on stderr when a printed page carries it, and
// the status stays that of the print: one the rich-text reader reads only in part (groups
// nested past its bound) prints as far as it was read; one taller than its page's room (a
// row of 20000 twips) prints down to where the page cuts it, and one taller than the 1000 mm
// laid out of it (two rows of 31680 twips) says so.
TEST_F(PrintPdf, HeadersNotPrintedWholeAreNamed)
{
    const std::string deep = "{\\rtf1\\ansi Deep " + std::string(300, '{') + "Nested title" + std::string(300, '}') +
                             "\\par}";
    const std::string tall = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\trowd\\trrh20000\\cellx4000 "
                             "Tall row\\cell\\row\\pard after the row\\par}";
    const std::string tallAndDeep = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\trowd\\trrh20000"
                                    "\\cellx4000 Tall row\\cell\\row\\pard Deep " +
                                    std::string(300, '{') + "Nested title" + std::string(300, '}') + "\\par}";
    std::string taller = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24";
    for (int row = 0; row < 2; ++row)
        taller += "\\trowd\\trrh31680\\cellx4000 Tall row\\cell\\row";
    taller += "\\pard after the row\\par}";
    const std::string plain = "{\\rtf1\\ansi Plain title\\par}";
    const std::string inPart = " header was read only in part (it goes beyond the reader's bounds)";
    const std::string cut = " header is cut: it is taller than its page's room, so only its top ";
    enum Style { Same, CoverSheet, FirstPage };
    struct Case {
        const char* name;
        Style style;
        std::string front, test, answer;
        std::vector<std::string> options;
        std::vector<std::string> named; // what print-pdf says, after "print-pdf: the "
        const char* printed;            // a text the printout holds (the header as far as it prints)
        const char* notPrinted;         // and one it lacks
    } const cases[] = {
        {"neither", Same, plain, plain, plain, {}, {}, "Plain title", "Nested title"},
        // The row's first line prints, as before the header was named.
        {"cut by height",
         Same,
         plain,
         tall,
         plain,
         {},
         {"test paper" + cut + "4.9 mm of 357.6 mm print"},
         "Tall row",
         "after the row"},
        {"cut by height, taller than the layout",
         Same,
         plain,
         taller,
         plain,
         {},
         {"test paper" + cut + "4.9 mm of more than 1000 mm print"},
         "Tall row",
         "after the row"},
        {"read in part", Same, plain, deep, plain, {}, {"test paper" + inPart}, "Deep", "Nested title"},
        {"both", Same, plain, tallAndDeep, plain, {}, {"test paper" + inPart, "test paper" + cut}, "Tall row", "Deep"},
        {"test paper header, answers only",
         Same,
         plain,
         tall,
         deep,
         {"--answer-sheet"},
         {"answer sheet" + inPart},
         "Deep",
         "Tall row"},
        {"cover and answer headers",
         CoverSheet,
         tall,
         plain,
         deep,
         {},
         {"cover sheet" + cut, "answer sheet" + inPart},
         "Tall row",
         "after the row"},
        {"first page header", FirstPage, tall, plain, plain, {}, {"first page" + cut}, "Tall row", "after the row"},
        {"an unused front header", Same, tallAndDeep, plain, plain, {}, {}, "Plain title", "Tall row"},
        {"answer sheet header, test paper only",
         Same,
         plain,
         plain,
         tallAndDeep,
         {"--test-paper"},
         {},
         "Plain title",
         "Tall row"},
    };
    const std::string sample = qmtest::read_file(pvtest::write_sample_test(dir, 10));
    for (const Case& c : cases) {
        std::string xml = sample;
        xml.insert(xml.find("<questions>"), std::string("<headers coversheet=\"") +
                                                (c.style == CoverSheet ? "true" : "false") + "\" firstdifferent=\"" +
                                                (c.style == FirstPage ? "true" : "false") + "\"><front>" +
                                                base64_encode_string(c.front).utf8_string() + "</front><test>" +
                                                base64_encode_string(c.test).utf8_string() + "</test><answer>" +
                                                base64_encode_string(c.answer).utf8_string() + "</answer></headers>");
        const fs::path test = dir / "part.tst";
        qmtest::write_file(test, xml);
        const auto result = print_saying(test, "part.pdf", c.options);
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.output;
        // Each header named once for each way it falls short, and nothing else said of headers.
        size_t said = 0;
        for (size_t at = result.output.find(" header "); at != std::string::npos;
             at = result.output.find(" header ", at + 1))
            ++said;
        EXPECT_EQ(said, c.named.size()) << c.name << "\n" << result.output;
        for (const std::string& named : c.named)
            EXPECT_NE(result.output.find("print-pdf: the " + named), std::string::npos)
                << c.name << ": " << named << "\n"
                << result.output;
        const std::string printed = squeezed(text("part.pdf"));
        EXPECT_NE(printed.find(c.printed), std::string::npos) << c.name << "\n" << printed;
        EXPECT_EQ(printed.find(c.notPrinted), std::string::npos) << c.name << "\n" << printed;
    }
}

TEST_F(PrintPdf, HeaderTallerThanThePageLeavesEveryQuestionPrinted)
{
    // Ninety lines: more than a page of header on every test page.
    const fs::path test = write_test_with_header_lines("tall.tst", 90, 10);
    const auto result = print_saying(test, "tall.pdf", {"--test-paper"});
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string printed = squeezed(text("tall.pdf"));
    for (const char* question : {"Solve 3x + 5 = 20 for x.", "Find the gradient of y = 2x - 7.", "Factorise x"})
        EXPECT_NE(printed.find(question), std::string::npos) << question << "\n" << printed;
    // The header is cut above the questions, and said to be.
    EXPECT_NE(printed.find("Header line 2"), std::string::npos);
    EXPECT_EQ(printed.find("Header line 90"), std::string::npos);
    EXPECT_NE(result.output.find("print-pdf: the test paper header is cut"), std::string::npos) << result.output;
}

// A header the page cuts prints down to the cut its message names and not a hair further:
// a tall row's sides stop there, and so does a picture that starts there (headers as
// LibreOffice saves them), measured on the PDF drawn at 100 pixels to the millimetre.
TEST_F(PrintPdf, ACutHeaderEndsAtTheCutItsMessageNames)
{
    if (!pagecmp::have_pdftoppm())
        GTEST_SKIP() << "pdftoppm missing";
    constexpr double kPxPerMm = 100, kTopMm = 25.4, kLeftMm = 20, kTextMm = 170;
    const std::string said = "header is cut: it is taller than its page's room, so only its top ";
    for (const char* fixture : {"libreoffice_cut_row.rtf", "libreoffice_cut_picture.rtf"}) {
        SCOPED_TRACE(fixture);
        const std::string rtf = qmtest::read_file(qmtest::source_dir() / "tests/platform/data/rtf" / fixture);
        std::string xml = qmtest::read_file(pvtest::write_sample_test(dir, 10));
        xml.insert(xml.find("<questions>"), "<headers coversheet=\"false\" firstdifferent=\"false\"><front/><test>" +
                                                base64_encode_string(rtf).utf8_string() + "</test><answer/></headers>");
        const fs::path test = dir / "cut.tst";
        qmtest::write_file(test, xml);
        const auto result = print_saying(test, "cut.pdf", {"--test-paper"});
        ASSERT_EQ(result.status, 0) << result.output;
        const size_t at = result.output.find(said);
        ASSERT_NE(at, std::string::npos) << result.output;
        const double cut = std::strtod(result.output.c_str() + at + said.size(), nullptr);
        ASSERT_GT(cut, 2.0) << result.output;
        // From 2 mm above the cut to 2 mm below it (the body starts 6 mm below).
        const std::optional<double> lowest = pagecmp::lowest_ink(
            dir / "cut.pdf", 1, {kLeftMm, kTopMm + cut - 2, kTextMm, 4}, kPxPerMm, dir);
        ASSERT_TRUE(lowest) << "nothing of the header above its cut";
        // The cut is said to a tenth of a millimetre.
        EXPECT_LE(*lowest - kTopMm - cut, 0.06) << "ink below the cut at " << cut << " mm\n" << result.output;
    }
}

TEST_F(PrintPdf, HeaderPrintsOnEveryTestPage)
{
    // Five lines of header and 120 mm of space after each question: one question a page.
    const fs::path test = write_test_with_header_lines("five.tst", 5, 120);
    const auto result = print(test, "five.pdf", {"--test-paper"});
    ASSERT_EQ(result.status, 0) << result.output;
    ASSERT_NE(info("five.pdf").find("Pages: 3"), std::string::npos) << info("five.pdf");
    for (int page = 1; page <= 3; ++page) {
        const std::string printed = squeezed(pagecmp::pdf_page_text(dir / "five.pdf", page));
        for (int line = 1; line <= 5; ++line)
            EXPECT_NE(printed.find("Header line " + std::to_string(line)), std::string::npos) << "page " << page << "\n"
                                                                                              << printed;
    }
}

// The seeds of the EMF and WMF fuzz targets, written here by the programs that write those
// corpora: pictures made the way Windows programs make them, and odd ones (gradients far
// off the page, rotated text, clipping paths).
struct MetafileSeed {
    std::string name;
    bool wmf;
    std::vector<uint8_t> bytes;
};

std::vector<MetafileSeed> metafile_seeds(const fs::path& dir)
{
    std::vector<MetafileSeed> seeds;
    for (const char* writer : {"platform_emf_samples", "platform_wmf_samples"}) {
        const fs::path folder = dir / writer;
        const auto written = qmtest::run_program({(qmtest::binary_dir() / "tests" / writer).string(), folder.string()});
        EXPECT_EQ(written.status, 0) << writer;
        if (!fs::is_directory(folder))
            continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string text = qmtest::read_file(file);
            seeds.push_back(
                {file.filename().string(), file.extension() == ".wmf", std::vector<uint8_t>(text.begin(), text.end())});
        }
    }
    return seeds;
}

// A picture as rich text holds it, 60 x 30 mm drawn 20 x 10 mm (so that a header of every
// seed fits on a page).
std::string rtf_picture(const MetafileSeed& seed)
{
    std::string rtf = seed.wmf ? "{\\pict\\wmetafile8\\picw6000\\pich3000" : "{\\pict\\emfblip\\picw6000\\pich3000";
    rtf += "\\picwgoal1134\\pichgoal567 ";
    static const char hex[] = "0123456789abcdef";
    for (uint8_t byte : seed.bytes) {
        rtf += hex[byte >> 4];
        rtf += hex[byte & 15];
    }
    return rtf + "}";
}

// A header is a recording drawn on every page it heads, a question's picture is played
// from its metafile. Run as ./test runs the tools (leaks counted, the tests' suppressions,
// standard error read), a good print ends with status 0: with headers of text, and with
// every metafile seed in the test pages' header, in the answer sheet's header and as a
// question's picture.
TEST_F(PrintPdf, PictureHeadersEndWellUnderTheSanitizers)
{
#ifndef QM_LEAK_SANITIZER
    GTEST_SKIP() << "built without the sanitizers: every run would end well, leaks or not";
#endif
    const std::string sanitizers[] = {
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:intercept_strspn=0",
        "LSAN_OPTIONS=suppressions=" + (qmtest::source_dir() / "tests" / "lsan.supp").string() +
            ":print_suppressions=0",
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"};
    const auto print_sanitized = [&](const fs::path& test, const std::vector<std::string>& options,
                                     const std::vector<std::string>& databases) {
        std::vector<std::string> argv = {"env",
                                         sanitizers[0],
                                         sanitizers[1],
                                         sanitizers[2],
                                         "sh",
                                         "-c",
                                         "exec \"$0\" \"$@\" 2>&1",
                                         qmtool,
                                         "print-pdf",
                                         test.string(),
                                         (dir / "sanitized.pdf").string()};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), databases.begin(), databases.end());
        return qmtest::run_program(argv);
    };
    struct Case {
        std::string name;
        fs::path test;
        std::vector<std::string> options;
    } const cases[] = {
        {"one header on three pages", write_test_with_header_lines("five.tst", 5, 120), {"--test-paper"}},
        {"a header cut by the page", write_test_with_header_lines("tall.tst", 90, 10), {}},
    };
    for (const Case& c : cases) {
        const auto result = print_sanitized(c.test, c.options, {});
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.output;
        EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << c.name << "\n" << result.output;
        EXPECT_NE(squeezed(text("sanitized.pdf")).find("Header line 5"), std::string::npos) << c.name;
    }

    // Every seed in both headers and as a question's picture, all in one print; where that
    // print fails, each seed alone, so that a leak or a failure is named with its picture.
    const std::vector<MetafileSeed> seeds = metafile_seeds(dir);
    ASSERT_GT(seeds.size(), 10u);
    const auto print_seeds = [&](const std::string& name, const std::vector<MetafileSeed>& printed) {
        const fs::path seedDatabases = dir / ("db-" + name);
        fs::create_directories(seedDatabases);
        std::string pictures, questions, chosen;
        std::vector<Quizmint::ArchiveEntry> entries;
        for (size_t i = 0; i < printed.size(); ++i) {
            const MetafileSeed& seed = printed[i];
            pictures += rtf_picture(seed) + " ";
            // (a WMF as the clipboard's paste makes it an EMF)
            const std::vector<uint8_t> emf = seed.wmf ? gfx::wmf_to_emf(seed.bytes.data(), seed.bytes.size())
                                                      : seed.bytes;
            const std::string n = std::to_string(i);
            questions += "<question ch=\"1\" uid=\"seed" + n + "\" marks=\"1\" qfile=\"q" + n + ".emf\" sfile=\"s" + n +
                         ".emf\"/>";
            chosen += "<question uid=\"seed" + n + "\" marks=\"1\" space=\"10\"/>";
            entries.push_back(dbtest::entry("q" + n + ".emf", emf));
            entries.push_back(dbtest::entry("s" + n + ".emf", emf));
        }
        entries.push_back(
            dbtest::entry("database.xml", dbtest::catalogue("seed-db", "<chapter num=\"1\">Seeds</chapter><questions>" +
                                                                           questions + "</questions>")));
        dbtest::write_archive(seedDatabases / "seed.qmx", entries);
        const std::string header = base64_encode_string("{\\rtf1\\ansi " + pictures + "}").utf8_string();
        const std::string headers = "<headers coversheet=\"false\" firstdifferent=\"false\"><front/><test>" + header +
                                    "</test><answer>" + header + "</answer></headers>";
        const fs::path test = dir / (name + ".tst");
        qmtest::write_file(test, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
                                 "<database id=\"seed-db\">Seeds</database><paper><size>a4</size></paper>" +
                                     headers + "<questions>" + chosen + "</questions></test>");
        return print_sanitized(test, {}, {"--databases", seedDatabases.string()});
    };
    const auto all = print_seeds("all-seeds", seeds);
    if (all.status == 0 && all.output.find("Sanitizer") == std::string::npos)
        return;
    ADD_FAILURE() << "the seeds together, in both headers and as questions\n" << all.output;
    for (const MetafileSeed& seed : seeds) {
        const auto result = print_seeds(seed.name, {seed});
        EXPECT_EQ(result.status, 0) << seed.name << " in both headers and as the question\n" << result.output;
        EXPECT_EQ(result.output.find("Sanitizer"), std::string::npos) << seed.name << "\n" << result.output;
    }
}

TEST_F(PrintPdf, CustomQuestionOfPastedTextPrintsAsText)
{
    // Two lines of text made into a custom question's picture as the paste makes it.
    const richtext::Document lines = richtext::read_rtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Find the area of the triangle.\\par "
        "Give your answer in square centimetres.\\par}");
    double height = 0;
    std::vector<uint8_t> emf = richtext::render_to_emf(lines, 120, &height);
    ASSERT_FALSE(emf.empty());
    EXPECT_GT(height, 5);
    EXPECT_LT(emf.size(), 20000u);

    // Stored in a user data folder of its own, which the printing program reads too.
    const fs::path data = dir / "data";
    QuestionDatabase::SetCustomStoreDir((data / "quizmint").string());
    wxString uid;
    {
        FolderDatabaseHost host(dir.string());
        ASSERT_TRUE(host.OpenDatabase((dir / "sample.qmx").string()));
        QuestionDatabase* database = host.GetDatabase();
        CustomQuestion* question = CreateCustomQuestion(database);
        uid = question->GetUid();
        question->SetMetafile(Metafile::FromBytes(std::move(emf)), 0);
        database->GetCustomChapter()->GetQuestions().push_back(question);
        wxString error;
        EXPECT_TRUE(database->SaveCustomQuestions(&error)) << error;
    }
    QuestionDatabase::SetCustomStoreDir(wxString());

    std::string xml = qmtest::read_file(pvtest::write_sample_test(dir, 10));
    xml.insert(xml.find("</questions>"), "<question uid=\"" + uid.utf8_string() + "\" marks=\"2\" space=\"10\"/>");
    const fs::path test = dir / "custom.tst";
    qmtest::write_file(test, xml);
    const auto result = qmtest::run_program({"env", "XDG_DATA_HOME=" + data.string(), qmtool, "print-pdf",
                                             test.string(), (dir / "custom.pdf").string(), "--test-paper"});
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string printed = squeezed(text("custom.pdf"));
    EXPECT_NE(printed.find("Find the area of the triangle."), std::string::npos) << printed;
    EXPECT_NE(printed.find("Give your answer in square centimetres."), std::string::npos) << printed;
}

TEST_F(PrintPdf, QuestionNumberStandsAtTheLeftMargin)
{
    const fs::path test = pvtest::write_sample_test(dir, 10);
    ASSERT_EQ(print(test, "bbox.pdf", {"--test-paper"}).status, 0);
    const fs::path html = dir / "bbox.html";
    qmtest::run_program({"pdftotext", "-bbox", "-f", "1", "-l", "1", (dir / "bbox.pdf").string(), html.string()});
    const std::string page = qmtest::read_file(html);
    // The first word "1" on the page is question 1's number.
    const size_t at = page.find(">1</word>");
    ASSERT_NE(at, std::string::npos) << page;
    const size_t start = page.rfind("<word", at);
    std::istringstream attributes(page.substr(start, at - start));
    std::string token;
    double xMin = -1;
    while (attributes >> token)
        if (token.rfind("xMin=\"", 0) == 0)
            xMin = std::strtod(token.c_str() + 6, nullptr);
    const double leftMarginPt = 20.0 * 72.0 / 25.4;
    EXPECT_NEAR(xMin, leftMarginPt, 0.5 * 72.0 / 25.4) << page.substr(start, at - start);
}

TEST_F(PrintPdf, BadFilesAndEmptyJobsFail)
{
    qmtest::write_file(dir / "bad.tst", "not a test");
    EXPECT_NE(print(dir / "bad.tst", "bad.pdf").status, 0);
    EXPECT_NE(print(dir / "missing.tst", "missing.pdf").status, 0);
    qmtest::write_file(dir / "empty.tst", "<?xml version=\"1.0\"?>\n<test version=\"2.0.12\"><database "
                                          "id=\"ui-sample-db\">UI Sample</database><questions/></test>");
    EXPECT_NE(print(dir / "empty.tst", "empty.pdf").status, 0);
    EXPECT_FALSE(fs::exists(dir / "empty.pdf"));
    const fs::path test = pvtest::write_sample_test(dir, 10);
    EXPECT_EQ(print(test, "x.pdf", {"--paper", "legal"}).status, 2);
    EXPECT_EQ(print(test, "x.pdf", {"--both"}).status, 2);
}

// A file past the size the loader reads is refused at once, and print-pdf says why with
// the file's size and the most it reads, in bytes where the two would read alike in
// megabytes. The file is sparse: nothing of it is written.
TEST_F(PrintPdf, AFileTooLargeToOpenSaysWhyWithTheFigures)
{
    const struct {
        std::uintmax_t size;
        const char* says;
    } cases[] = {
        {std::uintmax_t(65) << 20, "65.0 MB, the most is 64.0 MB."},
        {(std::uintmax_t(64) << 20) + 1, "67108865 bytes, the most is 67108864 bytes."},
    };
    for (const auto& c : cases) {
        const fs::path large = dir / "large.tst";
        qmtest::write_file(large, "<?xml version=\"1.0\"?>\n<test version=\"2.0.12\">");
        fs::resize_file(large, c.size);
        const auto result = print_saying(large, "large.pdf");
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find("print-pdf: " + large.string() + ": The test file is too large: " + c.says + "\n"),
                  std::string::npos)
            << result.output;
        EXPECT_FALSE(fs::exists(dir / "large.pdf"));
    }
}

// ---- print-pdf with the sample database's typeset questions --------------------------------

// A new test of the bundled sample database: static pictures and generated, typeset
// questions (a sum, money, powers in parts, a graph), none with a saved variation, on two
// test pages and one answer page.
fs::path write_new_sample_test(const fs::path& dir)
{
    std::string questions;
    for (const char* uid : {"lin-1", "gen-add", "gen-money", "gen-powers", "gen-graph", "lin-2"})
        questions += std::string("<question uid=\"") + uid + "\" marks=\"2\" space=\"30\"/>";
    const fs::path path = dir / "new.tst";
    qmtest::write_file(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
                             "<database id=\"quizmint-sample\">Quizmint Sample Questions</database>"
                             "<paper><size>a4</size></paper><questions>" +
                                 questions + "</questions></test>");
    return path;
}

struct Word {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// The words of one page as pdftotext places them, in points.
std::vector<Word> page_words(const fs::path& pdf, int page)
{
    const fs::path html = pdf.string() + "-" + std::to_string(page) + ".html";
    qmtest::run_program(
        {"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), html.string()});
    const std::string text = qmtest::read_file(html);
    std::vector<Word> words;
    for (size_t at = text.find("<word "); at != std::string::npos; at = text.find("<word ", at + 1)) {
        const size_t close = text.find('>', at);
        const size_t end = text.find("</word>", close);
        if (close == std::string::npos || end == std::string::npos)
            break;
        Word word;
        std::istringstream attributes(text.substr(at + 6, close - at - 6));
        std::string token;
        while (attributes >> token) {
            const size_t quote = token.find('"');
            if (quote == std::string::npos)
                continue;
            const double value = std::strtod(token.c_str() + quote + 1, nullptr);
            const std::string name = token.substr(0, quote - 1);
            (name == "xMin" ? word.xMin : name == "yMin" ? word.yMin : name == "xMax" ? word.xMax : word.yMax) = value;
        }
        word.text = text.substr(close + 1, end - close - 1);
        words.push_back(word);
    }
    return words;
}

class PrintPdfSample : public PrintPdf {
protected:
    void SetUp() override
    {
        PrintPdf::SetUp();
        if (IsSkipped())
            return;
        databases = (qmtest::binary_dir() / "data").string();
        if (!fs::exists(databases + "/sample.qmx") || !fs::exists(databases + "/fonts.dat"))
            GTEST_SKIP() << "the sample database or the program's fonts are not built";
        test = write_new_sample_test(dir);
    }
    qmtest::RunResult print_new(const std::string& out, std::vector<std::string> options = {})
    {
        options.insert(options.end(), {"--databases", databases});
        return print(test, out, options);
    }
    std::string databases;
    fs::path test;
};

TEST_F(PrintPdfSample, EveryPageHoldsWhatTheProgramDraws)
{
    if (!pagecmp::have_pdftoppm())
        GTEST_SKIP() << "pdftoppm missing";
    const auto printed = print_new("job.pdf", {"--seed", "11"});
    ASSERT_EQ(printed.status, 0) << printed.output;
    ASSERT_NE(printed.output.find("(2 test, 1 answer pages)"), std::string::npos) << printed.output;
    // Typeset text is set in the program's TeX fonts; without them it is left out.
    const std::string fonts = qmtest::run_program({"pdffonts", (dir / "job.pdf").string()}).output;
    EXPECT_NE(fonts.find("CMR"), std::string::npos) << fonts;

    const auto pages = pagecmp::pdf_pages(dir / "job.pdf", 100, dir);
    ASSERT_EQ(pages.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        const fs::path drawn = pagecmp::render_test_page(test, page, 2, 100, dir,
                                                         {"--databases", databases, "--seed", "11"});
        const pagecmp::InkMap expected = pagecmp::ink_map(drawn, 16);
        const pagecmp::InkMap actual = pagecmp::ink_map(pages[size_t(page - 1)], 16);
        ASSERT_GT(expected.total(), 1.0) << "render-test drew nothing on page " << page;
        EXPECT_EQ(pagecmp::differences(expected, actual, 0.05), "") << "page " << page;
    }

    // On the answer sheet a generated answer's number stands on the line of its first
    // row, as a static one's does; content starts 6 mm right of the 20 mm margin.
    const std::vector<Word> answers = page_words(dir / "job.pdf", 3);
    const double numberX = 20 * 72 / 25.4, contentX = 26 * 72 / 25.4;
    for (const char* number : {"2", "3", "4", "5"}) {
        const auto label = std::find_if(answers.begin(), answers.end(), [&](const Word& w) {
            return w.text == number && std::abs(w.xMin - numberX) < 1;
        });
        ASSERT_NE(label, answers.end()) << "no question number " << number;
        double nearest = 1e9;
        for (const Word& w : answers)
            if (std::abs(w.xMin - contentX) < 1)
                nearest = std::min(nearest, std::abs(w.yMax - label->yMax));
        EXPECT_LT(nearest, 3.0) << "question " << number << ": its number is off its answer's first line";
    }
}

TEST_F(PrintPdfSample, NewVariationsEachRunAndTheSameOnesForASeed)
{
    if (!pagecmp::have_pdftoppm())
        GTEST_SKIP() << "pdftoppm missing";
    // The first test page of a run, as a picture: it holds a sum, a price and powers.
    auto first_page = [&](const std::string& name, std::vector<std::string> options) {
        options.push_back("--test-paper");
        const auto run = print_new(name + ".pdf", options);
        EXPECT_EQ(run.status, 0) << run.output;
        qmtest::run_program({"pdftoppm", "-r", "30", "-png", "-f", "1", "-l", "1", (dir / (name + ".pdf")).string(),
                             (dir / name).string()});
        return qmtest::read_file(dir / (name + "-1.png"));
    };
    std::vector<std::string> unseeded;
    for (int run = 0; run < 3; ++run)
        unseeded.push_back(first_page("run" + std::to_string(run), {}));
    for (size_t a = 0; a < unseeded.size(); ++a)
        for (size_t b = a + 1; b < unseeded.size(); ++b)
            EXPECT_TRUE(unseeded[a] != unseeded[b]) << "runs " << a << " and " << b << " printed the same variations";

    // A seed repeats the run down to the file's bytes; another seed gives other variations.
    ASSERT_EQ(print_new("seed7.pdf", {"--seed", "7"}).status, 0);
    ASSERT_EQ(print_new("again7.pdf", {"--seed", "7"}).status, 0);
    EXPECT_TRUE(qmtest::read_file(dir / "seed7.pdf") == qmtest::read_file(dir / "again7.pdf"));
    EXPECT_TRUE(first_page("seed8", {"--seed", "8"}) != first_page("seed7", {"--seed", "7"}));

    for (const char* bad : {"0", "-1", "x", "99999999999999999999"})
        EXPECT_EQ(print_new("bad.pdf", {"--seed", bad}).status, 2) << bad;
}

// A database whose generated question recurses in TeX without end: the printout and the
// drawn page show that question's error and every other question as before; print-pdf
// names the failed question and its reason on stderr and exits with a status of its own.
TEST_F(PrintPdfSample, EndlessTeXRecursionPrintsTheQuestionsError)
{
    const fs::path stage = dir / "stage";
    const fs::path sample = qmtest::source_dir() / "data" / "sample";
    fs::create_directories(stage);
    for (const char* name : {"database.xml", "quizmint.lua", "restrict.xml"})
        fs::copy_file(sample / name, stage / name);
    fs::copy(sample / "q", stage / "q", fs::copy_options::recursive);
    fs::copy(sample / "common", stage / "common", fs::copy_options::recursive);
    fs::copy_file(fs::path(databases) / "quizmint.fmt", stage / "quizmint.fmt");
    qmtest::write_file(stage / "q" / "add" / "q.tex", "\\def\\a{\\number\\a}\\a");
    const fs::path folder = dir / "databases";
    fs::create_directories(folder);
    const auto packed = qmtest::run_program({qmtool, "pack", stage.string(), (folder / "sample.qmx").string()});
    ASSERT_EQ(packed.status, 0) << packed.output;
    fs::copy_file(fs::path(databases) / "fonts.dat", folder / "fonts.dat");

    std::string questions;
    for (const char* uid : {"gen-add", "gen-money"})
        questions += std::string("<question uid=\"") + uid + "\" marks=\"2\" space=\"30\"/>";
    const fs::path deep = dir / "deep.tst";
    qmtest::write_file(deep, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
                             "<database id=\"quizmint-sample\">Quizmint Sample Questions</database>"
                             "<paper><size>a4</size></paper><questions>" +
                                 questions + "</questions></test>");
    const auto printed = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", qmtool, "print-pdf", deep.string(),
                                              (dir / "deep.pdf").string(), "--databases", folder.string(), "--seed",
                                              "3", "--test-paper"});
    ASSERT_EQ(printed.status, 3) << printed.output;
    EXPECT_NE(
        printed.output.find("print-pdf: question 1 (ADD) failed: TeX returned an error code: TeX capacity exceeded, "
                            "sorry [expansion depth=10000]."),
        std::string::npos)
        << printed.output;
    EXPECT_EQ(printed.output.find("(MON)"), std::string::npos) << printed.output;
    EXPECT_NE(printed.output.find("print-pdf: 1 question failed"), std::string::npos) << printed.output;
    const std::string page = squeezed(text("deep.pdf"));
    EXPECT_NE(page.find("Error in generation!"), std::string::npos) << page;
    EXPECT_NE(page.find("A shop sells"), std::string::npos) << page; // the other question is typeset
    const auto drawn = qmtest::run_program({qmtool, "render-test", deep.string(), "1", (dir / "deep.png").string(),
                                            "--databases", folder.string(), "--seed", "3"});
    EXPECT_EQ(drawn.status, 0) << drawn.output;
}

// The sample database with questions of its own added: unpacked, the files written, and
// packed again under the same id in a folder of its own.
fs::path sample_database_with(const std::string& qmtool, const fs::path& sample, const fs::path& dir,
                              const std::vector<std::pair<std::string, std::string>>& files,
                              const std::string& catalogueEntries)
{
    const fs::path source = dir / "source";
    EXPECT_EQ(qmtest::run_program({qmtool, "unpack", sample.string(), source.string()}).status, 0);
    for (const auto& [name, text] : files) {
        fs::create_directories((source / name).parent_path());
        qmtest::write_file(source / name, text);
    }
    std::string catalogue = qmtest::read_file(source / "database.xml");
    const size_t end = catalogue.find("</questions>");
    EXPECT_NE(end, std::string::npos);
    catalogue.insert(end, catalogueEntries);
    qmtest::write_file(source / "database.xml", catalogue);
    const fs::path folder = dir / "databases";
    fs::create_directories(folder);
    const auto packed = qmtest::run_program({qmtool, "pack", source.string(), (folder / "sample.qmx").string()});
    EXPECT_EQ(packed.status, 0) << packed.output;
    return folder;
}

fs::path test_of(const fs::path& dir, const std::string& name, const std::vector<std::string>& uids)
{
    std::string questions;
    for (const std::string& uid : uids)
        questions += "<question uid=\"" + uid + "\" marks=\"2\" space=\"10\"/>";
    const fs::path path = dir / (name + ".tst");
    qmtest::write_file(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\">"
                             "<database id=\"quizmint-sample\">Quizmint Sample Questions</database>"
                             "<paper><size>a4</size></paper><questions>" +
                                 questions + "</questions></test>");
    return path;
}

TEST_F(PrintPdfSample, PictureAttributesPrintAsTheirStyle)
{
    if (!pagecmp::have_pdftoppm())
        GTEST_SKIP() << "pdftoppm missing";
    // The same three circles written with presentation attributes, with styles, and with
    // neither (filled black, the largest one over the whole page).
    const auto picture = [](const std::string& a, const std::string& b, const std::string& c) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60mm\" height=\"60mm\" viewBox=\"0 0 100 100\">"
               "<circle cx=\"50\" cy=\"50\" r=\"30\" " +
               a + "/><circle cx=\"20\" cy=\"20\" r=\"10\" " + b + "/><circle cx=\"50\" cy=\"50\" r=\"400\" " + c +
               "/></svg>";
    };
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"attributes",
         picture(R"(fill="none" stroke="black")", R"(stroke="red" fill="blue")", R"(fill="none" stroke="black")")},
        {"styles", picture(R"(style="fill:none;stroke:black")", R"(style="stroke:red;fill:blue")",
                           R"(style="fill:none;stroke:black")")},
        {"plain", picture("", "", "")},
    };
    std::vector<std::pair<std::string, std::string>> files = {
        {"q/pictures/q.tex", "\\qnum A picture.\\par\n\\figure{pic}\n"}};
    std::string entries;
    for (const auto& [kind, svg] : kinds) {
        files.push_back({"q/pictures/" + kind + ".svg", svg});
        files.push_back(
            {"q/pictures/" + kind + ".xml",
             "<question><qdata><tex file=\"q/pictures/q.tex\"/><svg file=\"q/pictures/" + kind +
                 ".svg\" pos=\"'pic'\"/></qdata><sdata><tex file=\"q/pictures/q.tex\"/></sdata></question>"});
        entries += "<question ch=\"4\" type=\"dynamic\" uid=\"pic-" + kind + "\" qfile=\"q/pictures/" + kind +
                   ".xml\"/>";
    }
    const fs::path folder = sample_database_with(qmtool, databases + "/sample.qmx", dir, files, entries);

    std::map<std::string, std::string> pages;
    for (const auto& [kind, svg] : kinds) {
        const fs::path pdf = dir / (kind + ".pdf");
        const auto run = qmtest::run_program({qmtool, "print-pdf", test_of(dir, kind, {"pic-" + kind}).string(),
                                              pdf.string(), "--test-paper", "--databases", folder.string(), "--seed",
                                              "3"});
        ASSERT_EQ(run.status, 0) << run.output;
        const auto png = pagecmp::pdf_pages(pdf, 40, dir);
        ASSERT_EQ(png.size(), 1u) << kind;
        pages[kind] = qmtest::read_file(png[0]);
    }
    EXPECT_TRUE(pages["attributes"] == pages["styles"]) << "the attributes were not read as the styles";
    EXPECT_TRUE(pages["attributes"] != pages["plain"]) << "the attributes changed nothing";
}

// Figure templates whose output goes past a bound, as a runaway question's loop makes it:
// each question fails with the bound's reason, which its place on the paper shows, print-pdf
// names it and exits with the status of failed questions, and the other question prints.
TEST_F(PrintPdfSample, FiguresPastABoundFailTheirQuestions)
{
    struct Case {
        std::string uid;
        std::string figure;
        std::string reason;
    };
    const std::string printLimit =
        "The question's Lua code printed more than 16 MB (the print limit): its output was cut.";
    const Case cases[] = {
        {"many",
         "<geomfigure><?lua for i = 1, 20001 do print('<point id=\"' .. i .. '\" x=\"' .. i % 50 .. "
         "'\" y=\"0\"/>') end ?></geomfigure>",
         "The figure has more than 20000 objects."},
        {"points", "<geomfigure><?lua print(string.rep('<point id=\"1\" x=\"0\" y=\"0\"/>', 1000000)) ?></geomfigure>",
         printLimit},
        {"attribute", "<geomfigure><point id=\"1\" x=\"<?lua print(string.rep('1', 40e6)) ?>\" y=\"0\"/></geomfigure>",
         printLimit},
        {"label",
         "<geomfigure><point id=\"1\" x=\"0\" y=\"0\"/><text id=\"2\" type=\"attached\" label=\"<?lua "
         "print(string.rep('W', 100000)) ?>\"><parent ref=\"1\"/></text></geomfigure>",
         "The figure has a label of more than 1000 characters."},
    };
    std::vector<std::pair<std::string, std::string>> files;
    std::string entries;
    std::vector<std::string> uids;
    for (const Case& c : cases) {
        const std::string folder = "q/" + c.uid + "/";
        files.push_back({folder + "defs.lua", "function before() marks = 1 end\n"});
        files.push_back({folder + "q.tex", "\\qnum A figure past a bound.\\par\n\\figure{fig}\n"});
        files.push_back({folder + "fig.xml", c.figure});
        files.push_back(
            {folder + "q.xml", "<question><defs file=\"" + folder + "defs.lua\"/><qdata><tex file=\"" + folder +
                                   "q.tex\"/><geom file=\"" + folder +
                                   "fig.xml\" pos=\"'fig'\" width=\"60\" height=\"40\"/></qdata><sdata><tex "
                                   "file=\"" +
                                   folder + "q.tex\"/></sdata></question>"});
        entries += "<question ch=\"4\" type=\"dynamic\" uid=\"" + c.uid + "\" code=\"" + c.uid + "\" qfile=\"" +
                   folder + "q.xml\"/>";
        uids.push_back(c.uid);
    }
    uids.push_back("gen-money");
    const fs::path folder = sample_database_with(qmtool, databases + "/sample.qmx", dir, files, entries);
    const auto run = qmtest::run_program({"sh", "-c", "exec \"$0\" \"$@\" 2>&1", qmtool, "print-pdf",
                                          test_of(dir, "bounds", uids).string(), (dir / "bounds.pdf").string(),
                                          "--test-paper", "--databases", folder.string(), "--seed", "3"});
    ASSERT_EQ(run.status, 3) << run.output;
    int place = 0;
    for (const Case& c : cases)
        EXPECT_NE(
            run.output.find("print-pdf: question " + std::to_string(++place) + " (" + c.uid + ") failed: " + c.reason),
            std::string::npos)
            << c.uid << "\n"
            << run.output;
    EXPECT_NE(run.output.find("print-pdf: 4 questions failed"), std::string::npos) << run.output;
    const std::string page = squeezed(text("bounds.pdf"));
    // Each says on the paper why it is not there, as the report said it.
    for (const Case& c : cases)
        EXPECT_NE(page.find(squeezed(c.reason.substr(0, 60))), std::string::npos) << c.uid << "\n" << page;
    EXPECT_EQ(page.find("A figure past a bound."), std::string::npos) << page;
    EXPECT_NE(page.find("A shop sells"), std::string::npos) << page;
}

TEST_F(PrintPdfSample, StaticQuestionNumbersStandOnTheirFirstLine)
{
    const fs::path statics = test_of(dir, "statics", {"lin-1", "lin-2", "fra-1", "fra-2", "are-1"});
    const auto run = print(statics, "statics.pdf", {"--databases", databases});
    ASSERT_EQ(run.status, 0) << run.output;
    // The numbers and the pictures' text are one family, whose words pdftotext boxes from
    // ascent to descent: the baseline lies at the same share of every box.
    const double baselineShare = 0.891 / (0.891 + 0.216);
    auto baseline = [&](const Word& w) { return w.yMin + (w.yMax - w.yMin) * baselineShare; };
    const double numberX = 20 * 72 / 25.4;
    for (int page = 1; page <= 2; ++page) {
        const std::vector<Word> words = page_words(dir / "statics.pdf", page);
        int numbers = 0;
        for (const Word& number : words) {
            if (std::abs(number.xMin - numberX) > 1 || number.text.find_first_not_of("0123456789") != std::string::npos)
                continue;
            ++numbers;
            double nearest = 1e9;
            // The first word of the picture's first line stands a few millimetres right of it.
            for (const Word& w : words)
                if (w.xMin > number.xMax && w.xMin < number.xMax + 30)
                    nearest = std::min(nearest, std::abs(baseline(w) - baseline(number)));
            EXPECT_LT(nearest, 0.3) << "page " << page << ": question " << number.text
                                    << " stands off the baseline of its first line";
        }
        EXPECT_GT(numbers, 0) << "page " << page;
    }
}

TEST_F(PrintPdfSample, TriangleOfTheLabelsQuestionPrintsItsSideLabels)
{
    // Its picture names the typeset labels with "href".
    const fs::path labels = test_of(dir, "labels", {"gen-labels"});
    const auto run = print(labels, "labels.pdf", {"--test-paper", "--databases", databases, "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<Word> words = page_words(dir / "labels.pdf", 1);
    // "... triangle are P cm and Q cm long." on the first line; the labels stand below it,
    // above "Work out ...".
    double lineBottom = -1, workTop = -1;
    std::string p, q;
    for (size_t i = 0; i + 4 < words.size(); ++i)
        if (words[i].text == "are" && words[i + 2].text == "cm" && words[i + 3].text == "and") {
            p = words[i + 1].text;
            q = words[i + 4].text;
            lineBottom = words[i].yMax;
        }
    for (const Word& w : words)
        if (w.text == "Work")
            workTop = w.yMin;
    ASSERT_FALSE(p.empty()) << "the question's text is not on the page";
    ASSERT_GT(workTop, lineBottom);
    for (const std::string& side : {p, q}) {
        const bool labelled = std::any_of(words.begin(), words.end(), [&](const Word& w) {
            return w.text == side && w.yMin > lineBottom && w.yMax < workTop;
        });
        EXPECT_TRUE(labelled) << "no label " << side << " on the triangle";
    }
}

// ---- page setup values --------------------------------------------------------------------

class CommaLocale {
public:
    CommaLocale()
    {
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                active = true;
                break;
            }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    bool active = false;

private:
    std::string m_previous;
};

TEST(PageSetupValues, MarginTextsAreReadWholeWithAPointOrTheLocaleSeparator)
{
    struct Shown {
        double value;
        const char* text;
    } const shown[] = {{25.4, "25.4"}, {20, "20"},     {12.345, "12.3"}, {0, "0"},
                       {-5, "-5"},     {100.5, "100"}, {7.25, "7.25"}};
    for (const Shown& c : shown)
        EXPECT_EQ(FormatMargin(c.value), c.text) << c.value;
    struct Read {
        const char* text;
        char separator;
        double value; // NAN: not a number
    } const read[] = {
        {"12.345", '.', 12.345}, {" 7.5 ", '.', 7.5}, {"-5", '.', -5},     {"+3", '.', 3},      {".5", '.', 0.5},
        {"12,5", ',', 12.5},     {"12.5", ',', 12.5}, {"12,5", '.', NAN},  {"1,2.3", ',', NAN}, {"15abc", '.', NAN},
        {"abc", '.', NAN},       {"", '.', NAN},      {" ", ',', NAN},     {"-", '.', NAN},     {"1e5", '.', NAN},
        {"inf", '.', NAN},       {"nan", '.', NAN},   {"1.2.3", '.', NAN},
    };
    for (const Read& r : read) {
        const double value = ReadMargin(r.text, r.separator);
        if (std::isnan(r.value))
            EXPECT_TRUE(std::isnan(value)) << '"' << r.text << "\" gave " << value;
        else
            EXPECT_DOUBLE_EQ(value, r.value) << '"' << r.text << '"';
    }
}

TEST(PageSetupValues, ACommaLocaleReadsItsDecimalComma)
{
    CommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no comma locale installed";
    EXPECT_EQ(LocaleDecimalSeparator(), ',');
    EXPECT_DOUBLE_EQ(ReadMargin("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(ReadMargin("12.5"), 12.5);
    EXPECT_EQ(FormatMargin(12.5), "12.5");
}

TEST(PageSetupValues, PaperChoiceHasAFourLetterAndTheCurrentOther)
{
    ASSERT_NE(wxThePrintPaperDatabase, nullptr);
    const PaperChoice a4 = MakePaperChoice(wxPAPER_A4);
    ASSERT_EQ(a4.names.size(), 2u);
    EXPECT_EQ(a4.names[0], "A4 sheet, 210 x 297 mm");
    EXPECT_EQ(a4.names[1], "Letter, 8 1/2 x 11 in");
    EXPECT_EQ(a4.selected, 0);
    EXPECT_EQ(MakePaperChoice(wxPAPER_LETTER).selected, 1);
    EXPECT_EQ(MakePaperChoice(wxPAPER_LETTER).names.size(), 2u);
    const PaperChoice legal = MakePaperChoice(wxPAPER_LEGAL);
    ASSERT_EQ(legal.names.size(), 3u);
    EXPECT_EQ(legal.names[2], wxThePrintPaperDatabase->ConvertIdToName(wxPAPER_LEGAL));
    EXPECT_EQ(legal.selected, 2);
    // No paper set (a fresh wx print data): no empty third entry.
    EXPECT_EQ(MakePaperChoice(wxPAPER_NONE).names.size(), 2u);
    EXPECT_EQ(PaperIdOfName(legal.names[2]), wxPAPER_LEGAL);
    EXPECT_EQ(PaperIdOfName(a4.names[1]), wxPAPER_LETTER);
    EXPECT_EQ(PaperIdOfName("no such paper"), wxPAPER_A4);

    struct Size {
        double w, h;
        int id;
    } const sizes[] = {{210, 297, wxPAPER_A4},        {215, 279, wxPAPER_LETTER}, {279.4, 215.9, wxPAPER_LETTER},
                       {215.9, 355.6, wxPAPER_LEGAL}, {148, 210, wxPAPER_A5},     {100, 100, wxPAPER_A4}};
    for (const Size& s : sizes)
        EXPECT_EQ(PaperIdOfSize(s.w, s.h), s.id) << s.w << " x " << s.h;
}

// Each margin taken, and the line that says why when it is not the one typed: "set to" a
// bound, or the previous value "kept". A4 under a 20 mm header, the previous margins
// 25.4, 25.4 and 30.
TEST(PageSetupValues, MarginsKeepTheBodyAndThePageNumberOnThePage)
{
    const Margins old{25.4, 25.4, 30};
    const std::string notANumber = "a margin typed is not a number, so the previous top and bottom stay.";
    const std::string noBody = "top and bottom must leave at least 10 mm of the page for the questions, so the "
                               "previous top and bottom stay.";
    struct Case {
        Margins typed;
        Margins kept;
        std::vector<std::string> lines;
    } const cases[] = {
        {{10, 15, 40}, {10, 15, 40}, {}},
        {{0, 5, 0}, {0, 5, 0}, {}}, // the page number's room, and no more, at the foot
        {{0, 0, 0},
         {0, 5, 0},
         {"All pages bottom: set to 5 mm instead of 0: the page number needs 5 mm below the bottom margin line."}},
        {{20, 4.9, 40},
         {20, 5, 40},
         {"All pages bottom: set to 5 mm instead of 4.9: the page number needs 5 mm below the "
          "bottom margin line."}},
        {{-5, -1, -1},
         {0, 5, 0},
         {"All pages top: set to 0 mm instead of -5: a margin cannot be below 0.",
          "All pages bottom: set to 5 mm instead of -1: the page number needs 5 mm below the bottom margin line.",
          "Cover sheet top: set to 0 mm instead of -1: a margin cannot be below 0."}},
        // A top set to 0 that leaves no body all the same: the previous pair stays.
        {{-5, 290, 40},
         {25.4, 25.4, 40},
         {"All pages top: 25.4 mm kept instead of -5: " + noBody,
          "All pages bottom: 25.4 mm kept instead of 290: " + noBody}},
        // The body, 297 - top - bottom - 7 - 6 mm less what of the header fits above it,
        // keeps at least 10 mm.
        {{200, 74, 40}, {200, 74, 40}, {}},
        {{200, 74.5, 40},
         {25.4, 25.4, 40},
         {"All pages top: 25.4 mm kept instead of 200: " + noBody,
          "All pages bottom: 25.4 mm kept instead of 74.5: " + noBody}},
        {{NAN, 20, NAN},
         {25.4, 25.4, 30},
         {"All pages top: 25.4 mm kept instead of what was typed: " + notANumber,
          "All pages bottom: 25.4 mm kept instead of 20: " + notANumber,
          "Cover sheet top: 30 mm kept instead of what was typed: that is not a number, so the previous value stays."}},
        {{25.4, INFINITY, 30},
         {25.4, 25.4, 30},
         {"All pages bottom: 25.4 mm kept instead of what was typed: " + notANumber}},
        {{20, 20, 400},
         {20, 20, 287},
         {"Cover sheet top: set to 287 mm instead of 400: the cover sheet top must lie on the page, at most 287 mm."}},
    };
    const HeaderExtent header{20, {5, 10, 15, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed.top << " / " << c.typed.bottom << " / " << c.typed.coverTop);
        const KeptMargins kept = SafeMargins(c.typed, old, 297, header);
        EXPECT_DOUBLE_EQ(kept.margins.top, c.kept.top);
        EXPECT_DOUBLE_EQ(kept.margins.bottom, c.kept.bottom);
        EXPECT_DOUBLE_EQ(kept.margins.coverTop, c.kept.coverTop);
        std::string expected;
        for (const std::string& line : c.lines)
            expected += (expected.empty() ? "" : "\n") + line;
        EXPECT_EQ(ExplainKeptMargins(c.typed, kept).utf8_string(), expected);
    }
}

// A header taller than the page is cut, so it leaves the margins of a test as they are.
TEST(PageSetupValues, AHeaderTallerThanThePageTakesNoMarginAway)
{
    std::vector<double> cuts;
    for (int line = 1; line <= 80; ++line)
        cuts.push_back(line * 5.0);
    const KeptMargins kept = SafeMargins({15, 15, 15}, {25.4, 25.4, 25.4}, 297, {400, cuts});
    EXPECT_DOUBLE_EQ(kept.margins.top, 15);
    EXPECT_DOUBLE_EQ(kept.margins.bottom, 15);
    EXPECT_TRUE(ExplainKeptMargins({15, 15, 15}, kept).empty());
}

// Margins that cut a header to less of it than before say so, header by header; the cover
// sheet's header may reach down to the bottom margin, the others leave the body its room.
TEST(PageSetupValues, MarginsThatCutAHeaderShorterSaySo)
{
    const auto lines_of = [](double height) {
        std::vector<double> cuts;
        for (double at = 5; at <= height + 1e-9; at += 5)
            cuts.push_back(at);
        return HeaderExtent{height, cuts};
    };
    const std::vector<PrintedHeader> headers = {{"Cover sheet header", lines_of(100), true},
                                                {"Test pages header", lines_of(20), false}};
    const Margins before{25.4, 25.4, 25.4};
    const std::string noRoom = " mm: the page leaves no more room for it between these margins.";
    struct Case {
        Margins margins;
        std::vector<std::string> lines;
    } const cases[] = {
        {before, {}},
        {{25.4, 100, 25.4}, {}},
        // 297 - 200 mm leaves the cover sheet 71.6 mm under its top margin.
        {{25.4, 200, 25.4}, {"Cover sheet header: cut to its top 70 mm of 100" + noRoom}},
        {{25.4, 240, 25.4},
         {"Cover sheet header: cut to its top 30 mm of 100" + noRoom,
          "Test pages header: cut to its top 5 mm of 20" + noRoom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.margins.top << " / " << c.margins.bottom);
        std::string expected;
        for (const std::string& line : c.lines)
            expected += (expected.empty() ? "" : "\n") + line;
        EXPECT_EQ(ExplainCutHeaders(headers, c.margins, 297, before, 297).utf8_string(), expected);
    }
    // A header cut as much already is not named again, and the paper counts too.
    EXPECT_TRUE(ExplainCutHeaders(headers, {25.4, 200, 25.4}, 297, {25.4, 200, 25.4}, 297).empty());
    EXPECT_EQ(ExplainCutHeaders(headers, before, 100, before, 297).utf8_string(),
              "Cover sheet header: cut to its top 45 mm of 100" + noRoom);
}

TEST(PrintPageRange, OnlyRangesGtkReadsAsTypedArePlain)
{
    struct Case {
        const char* text;
        bool plain;
    } const cases[] = {
        {"1", true},   {"2-3", true},   {" 1 - 2 , 4 ", true}, {"3-", true},   {"-2", true},   {"1,3,", true},
        {"3-3", true}, {"0", false},    {"abc", false},        {"3-2", false}, {"2x", false},  {"", false},
        {" ", false},  {"1,,3", false}, {"-", false},          {"0-2", false}, {"2-0", false}, {"1;2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsPlainPageRange(c.text), c.plain) << '"' << c.text << '"';
}

} // namespace
