/*
 * Keeps one temporary root per process. isolate_user_folders creates it and points HOME, the XDG
 * folders and TEST_TMPDIR into it; make_temp_dir hands out numbered subfolders of it.
 * remove_user_folders deletes it unless QM_KEEP_TEST_FILES is set. isolate_user_folders must run
 * first, because g_root starts empty.
 */
#include "test_environment.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qmtest {
namespace {
fs::path g_root;
int g_counter = 0;
} // namespace

void isolate_user_folders()
{
    std::string tmpl = (fs::temp_directory_path() / "qmtest-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so tmpl must be a writable string.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary folder");
    g_root = tmpl;
    for (const char* sub : {"home", "data", "config", "cache", "tmp"})
        fs::create_directories(g_root / sub);
    setenv("HOME", (g_root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_root / "cache").c_str(), 1);
    // testing::TempDir(), where tests leave pictures to look at, is this process's own:
    // two runs of one test at once (two checkouts) must not read each other's files.
    setenv("TEST_TMPDIR", (g_root / "tmp").c_str(), 1);
}

void remove_user_folders()
{
    if (g_root.empty() || std::getenv("QM_KEEP_TEST_FILES") != nullptr)
        return;
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
    g_root.clear();
}

const fs::path& temp_root()
{
    return g_root;
}

fs::path make_temp_dir(const std::string& hint)
{
    // The counter keeps each name unique within the run: two calls with "child" give child-1 and
    // child-2. remove_all first clears anything already at that path.
    fs::path dir = g_root / (hint + "-" + std::to_string(++g_counter));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

fs::path source_dir()
{
    return QM_SOURCE_DIR;
}
fs::path binary_dir()
{
    return QM_BINARY_DIR;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace qmtest
