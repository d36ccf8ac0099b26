#pragma once
#include "child_process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qmtest {

// Points HOME, the XDG folders and testing::TempDir() at a fresh temporary folder, so no
// test reads or writes the developer's own files, nor those of another run of it at the
// same time. Called once by the test mains.
void isolate_user_folders();

// Removes that folder again when the tests are over; kept when QM_KEEP_TEST_FILES is set,
// to look at what a failing test left.
void remove_user_folders();

// The temporary folder that isolate_user_folders made (empty before).
const std::filesystem::path& temp_root();

// A fresh empty folder under temp_root() for one test.
std::filesystem::path make_temp_dir(const std::string& hint = "t");

// Source tree and build tree of this build.
std::filesystem::path source_dir();
std::filesystem::path binary_dir();

// Whole contents of a file (throws std::runtime_error when unreadable).
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

} // namespace qmtest
