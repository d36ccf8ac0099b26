#pragma once
// A small database of readable metafile questions (marks 2, 3 and 4; question pictures 30,
// 40 and 50 mm high) and a saved test holding them, for the preview and printing tests.
#include <filesystem>
#include <string>

namespace pvtest {

// Writes "sample.qmx" into dir (id "ui-sample-db", title "UI Sample") and returns its path.
std::filesystem::path write_sample_database(const std::filesystem::path& dir);

// Writes "sample.tst" into dir: the three questions in database order with the given
// extra space each, on the given paper ("a4" or "letter"). Returns its path.
std::filesystem::path write_sample_test(const std::filesystem::path& dir, double space = 10,
                                        const std::string& paper = "a4");

} // namespace pvtest
