// Our engine on our plain format against Debian's TeX on its own, over the corpus of
// plain TeX sources in corpus/: the DVIs are equal byte for byte, or draw the same
// pages (fonts, characters, rules, specials) within 2 sp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_environment.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"
#include "tex_differential_dvi.h"

namespace {

namespace fs = std::filesystem;

// directory_iterator's order is unspecified, so the list is sorted to keep the run order and the
// printed lines stable.
std::vector<fs::path> corpus_files()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(qmtest::source_dir() / "tests/tex/corpus"))
        if (entry.path().extension() == ".tex")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(TexDifferential, CorpusTypesetsAsDebianTex)
{
    if (!texdiff::debian_tex_available())
        GTEST_SKIP() << "Debian's tex and dvitype are needed";
    const std::vector<fs::path> files = corpus_files();
    // An empty corpus would otherwise pass without comparing anything.
    ASSERT_FALSE(files.empty());
    // The plain format is loaded once, before the loop, and every run_tex call below uses it.
    texwx::load_format_bytes(qmtest::read_file(fs::path(QM_DATA_DIR) / "plain.fmt"));
    int exact = 0;
    int close = 0;
    for (const fs::path& file : files) {
        // Adds the file name to every failure reported in this iteration.
        SCOPED_TRACE(file.filename().string());
        const std::string source = qmtest::read_file(file);
        std::string ours;
        try {
            ours = texwx::run_tex(source, 0).dvi();
        } catch (const texwx::TexError& e) {
            ADD_FAILURE() << "our run failed:\n" << e.log_bytes();
            continue;
        }
        std::string log;
        const std::string theirs = texdiff::debian_tex_dvi(source, log);
        // ASSERT stops the whole test, because without a reference DVI no comparison is possible;
        // the tex log explains why.
        ASSERT_FALSE(theirs.empty()) << log;
        ASSERT_FALSE(ours.empty());
        // Identical bytes need no dvitype runs and count as exact.
        if (ours == theirs) {
            ++exact;
            std::printf("  %-24s byte for byte\n", file.filename().string().c_str());
            continue;
        }
        // A tolerance of 2 sp allows small rounding differences in positions while fonts,
        // characters, rules, specials and their order must match exactly.
        const std::string diff = texdiff::compare_listings(texdiff::dvitype_listing(ours),
                                                           texdiff::dvitype_listing(theirs), 2);
        // EXPECT rather than ASSERT, so the remaining files still run and print their lines.
        EXPECT_EQ(diff, "");
        if (diff.empty())
            ++close;
        std::printf("  %-24s %s\n", file.filename().string().c_str(), diff.empty() ? "within 2 sp" : "DIFFERENT");
    }
    // close counts only files that were not already byte-for-byte equal, so exact + close ≤
    // files.size().
    std::printf("TeX differential: %d of %zu corpus files byte for byte equal, %d more equal within 2 sp\n", exact,
                files.size(), close);
}

// The listing comparison itself must see a moved character and a changed special.
TEST(TexDifferential, ListingComparisonSeesDifferences)
{
    texdiff::DviListing a;
    // Without ok set, compare_listings would return the error text before it looks at any event.
    a.ok = true;
    a.events = {{"page 1", 0, 0}, {"char cmr10 72", 100, 200}, {"special x", 5, 5}};
    texdiff::DviListing b = a;
    EXPECT_EQ(texdiff::compare_listings(a, b, 2), "");
    // A shift of exactly 2 sp is still equal because the bound is inclusive.
    b.events[1].h += 2;
    EXPECT_EQ(texdiff::compare_listings(a, b, 2), "");
    b.events[1].h += 1;
    EXPECT_NE(texdiff::compare_listings(a, b, 2), "");
    b = a;
    b.events[2].what = "special y";
    EXPECT_NE(texdiff::compare_listings(a, b, 2), "");
    b = a;
    // All shared events still match, so only the count check can catch the shorter list.
    b.events.pop_back();
    EXPECT_NE(texdiff::compare_listings(a, b, 2), "");
}

// On a real DVI the listing holds the characters, rules and specials where dvitype puts them.
TEST(TexDifferential, ListingOfARealDviHasItsMarks)
{
    if (!texdiff::debian_tex_available())
        GTEST_SKIP() << "Debian's tex and dvitype are needed";
    std::string log;
    // \nopagenumbers keeps the folio digit out of the events; the rule is 2pt high and 3pt wide.
    const std::string dvi = texdiff::debian_tex_dvi(
        "\\nopagenumbers\\hbox{\\kern1pt AV\\special{mark}}\\hrule height 2pt width 3pt", log);
    const texdiff::DviListing listing = texdiff::dvitype_listing(dvi);
    ASSERT_TRUE(listing.ok) << listing.error;
    std::vector<std::string> what;
    for (const auto& e : listing.events)
        what.push_back(e.what);
    // The rule is 2 × 65536 = 131072 sp high and 3 × 65536 = 196608 sp wide.
    const std::vector<std::string> expected = {"page 1", "char cmr10 65", "char cmr10 86", "special mark",
                                               "rule 131072x196608"};
    EXPECT_EQ(what, expected);
    ASSERT_EQ(listing.events.size(), expected.size());
    EXPECT_EQ(listing.events[1].h, 65536);                  // after the 1pt kern
    EXPECT_EQ(listing.events[2].h, 65536 + 491521 - 72819); // A's width, then the AV kern
    // The special sits one character advance after V; the test expects V's advance to equal A's
    // 491521 sp.
    EXPECT_EQ(listing.events[3].h, listing.events[2].h + 491521);
    EXPECT_EQ(listing.events[1].v, listing.events[3].v);
    // DVI v grows downward, so the rule set after the box has the larger v.
    EXPECT_GT(listing.events[4].v, listing.events[3].v);
    // cmr10 loaded at 10pt is 10 × 65536 = 655360 sp.
    EXPECT_NE(listing.summary.find("font cmr10 655360"), std::string::npos) << listing.summary;
    EXPECT_NE(listing.summary.find("pages 1"), std::string::npos) << listing.summary;
}

} // namespace
