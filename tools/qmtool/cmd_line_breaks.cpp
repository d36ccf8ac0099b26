// qmtool line-breaks [--seed N] [--count N] [--batch N] [--known FILE] [--dir DIR]: draws
// header paragraphs from the seed, lays each out by print and by LibreOffice Writer, and
// lists each paragraph whose lines differ and no known difference explains (with its seed,
// RTF and both programs' lines); the platform tests run the same on fixed seeds. Exits 1
// when any is left unexplained.
#include "command_registry.h"

#include "generated_paragraphs.h"
#include "line_differences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kLineBreaksUsage =
    "usage: qmtool line-breaks [--seed N] [--count N] [--batch N] [--known FILE] [--dir DIR]\n";

// Rejects empty text, text starting with '-' (strtoull would accept a minus sign and negate the
// value) and text with anything after the digits. For example, "12" passes, while "12x" and "-3"
// fail.
bool whole_number(const std::string& text, unsigned long long* value)
{
    char* end = nullptr;
    *value = std::strtoull(text.c_str(), &end, 10);
    return !text.empty() && text[0] != '-' && end && *end == 0;
}

// Defaults are seed 1, 100 paragraphs and batches of 20. A bad value, an unknown flag or a flag
// without a value all print the usage and exit 2. The limits are count up to 100000 and batch from
// 1 to 500.
int run_line_breaks(const std::vector<std::string>& args)
{
    unsigned long long seed = 1, count = 100, batch = 20;
    std::string known_path, dir;
    for (size_t i = 1; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--seed" && has_value && whole_number(args[i + 1], &seed)) {
            ++i;
        } else if (args[i] == "--count" && has_value && whole_number(args[i + 1], &count) && count <= 100000) {
            ++i;
        } else if (args[i] == "--batch" && has_value && whole_number(args[i + 1], &batch) && batch > 0 &&
                   batch <= 500) {
            ++i;
        } else if (args[i] == "--known" && has_value) {
            known_path = args[++i];
        } else if (args[i] == "--dir" && has_value) {
            dir = args[++i];
        } else {
            std::fputs(kLineBreaksUsage, stderr);
            return 2;
        }
    }
    // The known differences are parsed before any layout work. A parse error, reported through
    // error, stops the run with exit 2.
    std::vector<qmtest::KnownDifference> known;
    if (!known_path.empty()) {
        std::ifstream in(known_path);
        if (!in) {
            std::fprintf(stderr, "line-breaks: cannot read %s\n", known_path.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        known = qmtest::read_known_differences(text.str(), &error);
        if (!error.empty()) {
            std::fprintf(stderr, "line-breaks: %s: %s\n", known_path.c_str(), error.c_str());
            return 2;
        }
    }
    // Both programs must be on the path before a work folder is made or any paragraph is laid out.
    if (!qmtest::program_on_path("soffice") || !qmtest::program_on_path("pdftotext")) {
        std::fputs("line-breaks: LibreOffice (soffice) and pdftotext are needed\n", stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    // With no --dir, mkdtemp replaces the XXXXXX with a unique name and creates the folder, whose
    // path is printed at the end. A given --dir is created if needed, and errors from that are
    // ignored at this point.
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "qmtool-line-breaks-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fputs("line-breaks: cannot make a folder to work in\n", stderr);
            return 1;
        }
        dir = pattern;
    } else {
        std::error_code ignored;
        fs::create_directories(dir, ignored);
    }
    std::vector<qmtest::ParagraphVerdict> verdicts;
    std::string error;
    // Returns false only for a failure of the whole run, reported through error. A paragraph that
    // could not be compared is marked in its verdict instead.
    if (!qmtest::lines_beside_libreoffice(qmtest::generate_paragraphs(seed, int(count)), known, dir, batch, &verdicts,
                                          &error)) {
        std::fprintf(stderr, "line-breaks: %s\n", error.c_str());
        return 1;
    }
    // Paragraphs not compared are always printed. Differences are printed only when no known
    // difference explains them. For example, 3 differing with 2 known prints one verdict and still
    // exits 1.
    size_t differ = 0, explained = 0, missing = 0;
    for (const qmtest::ParagraphVerdict& v : verdicts) {
        if (!v.missing.empty()) {
            ++missing;
            std::printf("%s\n", qmtest::describe_verdict(v).c_str());
        } else if (v.difference) {
            ++differ;
            if (v.known)
                ++explained;
            else
                std::printf("%s\n", qmtest::describe_verdict(v).c_str());
        }
    }
    std::printf("seed %llu: %zu paragraphs, %zu differ from LibreOffice's lines (%zu known), %zu not compared; "
                "files in %s\n",
                seed, verdicts.size(), differ, explained, missing, dir.c_str());
    // Exits 1 when a difference is unexplained or any paragraph was not compared, and 0 otherwise.
    return differ > explained || missing > 0 ? 1 : 0;
}

} // namespace

// Registers "line-breaks" with its help text and handler.
QMTOOL_COMMAND("line-breaks",
               "line-breaks [--seed N] [--count N] [--batch N] [--known FILE] [--dir DIR] - generated header "
               "paragraphs' lines beside LibreOffice's",
               run_line_breaks);
