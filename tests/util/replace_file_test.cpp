/*
 * Checks replace_file_contents on real files in temporary folders. The old file's permission bits
 * survive and a new file follows the umask. Read-only files, folders and missing folders are
 * refused with a reason, and writing through a symbolic link replaces its target. After the cases,
 * names_in shows that no temporary file is left beside the result.
 */
#include "util/replace_file.h"

#include "test_environment.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

mode_t mode_of(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Keeps the permission, setuid, setgid and sticky bits, so the file-type bits of st_mode stay
    // out of the comparison; after a failed stat the zeroed struct gives 0.
    return info.st_mode & 07777;
}

bool replace(const fs::path& path, const std::string& bytes, wxString& why)
{
    return replace_file_contents(wxString::FromUTF8(path.string()), bytes.data(), bytes.size(), why);
}

// Names in the folder, to see that no temporary file stays behind.
std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no set order, so the names are sorted before being compared.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ReplaceFile, KeepsThePermissionBitsOfTheOldFile)
{
    const fs::path dir = qmtest::make_temp_dir("replace-mode");
    // 0604 gives others more than the group, so a match shows the bits are carried over rather
    // than rebuilt from a umask.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        const fs::path path = dir / "file";
        qmtest::write_file(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        wxString why;
        ASSERT_TRUE(replace(path, "new", why)) << why;
        EXPECT_EQ(qmtest::read_file(path), "new");
        EXPECT_EQ(mode_of(path), mode);
    }
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"file"});
}

TEST(ReplaceFile, ANewFileGetsTheUsualPermissions)
{
    const fs::path dir = qmtest::make_temp_dir("replace-new");
    // Under umask 027 the group loses write and others lose everything, giving 0640; the umask is
    // put back before any ASSERT, so a failure cannot leave it changed for later tests.
    const mode_t previous = ::umask(027);
    wxString why;
    const bool ok = replace(dir / "fresh", "bytes", why);
    ::umask(previous);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(mode_of(dir / "fresh"), 0640);
}

TEST(ReplaceFile, ReadOnlyFilesAndNonFilesAreNotReplaced)
{
    const fs::path dir = qmtest::make_temp_dir("replace-readonly");
    const fs::path readOnly = dir / "readonly";
    qmtest::write_file(readOnly, "keep me");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    wxString why;
    // Refused with that exact reason, and the content and mode 0444 stay as they were.
    EXPECT_FALSE(replace(readOnly, "lost", why));
    EXPECT_EQ(why, "the file is read-only");
    EXPECT_EQ(qmtest::read_file(readOnly), "keep me");
    EXPECT_EQ(mode_of(readOnly), 0444);

    fs::create_directories(dir / "folder");
    why.clear();
    EXPECT_FALSE(replace(dir / "folder", "x", why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(dir / "folder"));

    why.clear();
    // A missing parent folder is refused too; the listing then shows nothing was left behind in
    // dir.
    EXPECT_FALSE(replace(dir / "missing" / "file", "x", why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"folder", "readonly"}));
}

TEST(ReplaceFile, ALinkStaysALinkAndItsTargetIsReplaced)
{
    const fs::path dir = qmtest::make_temp_dir("replace-link");
    fs::create_directories(dir / "real");
    qmtest::write_file(dir / "real" / "target", "old");
    ASSERT_EQ(::chmod((dir / "real" / "target").c_str(), 0600), 0);
    // The target path is taken relative to the link's own folder, not the working directory.
    fs::create_symlink("real/target", dir / "relative"); // relative to the link's folder
    fs::create_symlink(dir / "relative", dir / "chained");
    // The dangling link's target does not exist yet: replacing through it creates real/later.
    fs::create_symlink("real/later", dir / "dangling");
    struct Case {
        const char* link;
        const char* target;
    };
    const Case cases[] = {{"relative", "real/target"}, {"chained", "real/target"}, {"dangling", "real/later"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        wxString why;
        ASSERT_TRUE(replace(dir / c.link, std::string("via ") + c.link, why)) << why;
        EXPECT_TRUE(fs::is_symlink(dir / c.link));
        EXPECT_EQ(qmtest::read_file(dir / c.target), std::string("via ") + c.link);
    }
    EXPECT_EQ(mode_of(dir / "real" / "target"), 0600);
    // Only "later" and "target" in real: no temporary file beside the targets, and the link
    // target's mode 0600 was kept.
    EXPECT_EQ(names_in(dir / "real"), (std::vector<std::string>{"later", "target"}));

    // Two links pointing at each other never resolve, so the replace must fail with a reason.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    wxString why;
    EXPECT_FALSE(replace(dir / "loop-a", "x", why));
    EXPECT_FALSE(why.empty());
}
