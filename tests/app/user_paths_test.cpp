/*
 * Checks where the platform layer looks for the program's data folder, the user's data folder and
 * the documents folder. The data folder comes from the executable's path alone, independent of the
 * working folder, while the user folders follow the XDG variables and the user-dirs.dirs file.
 * EnvScope sets or clears one variable for a block and puts back what was there, so each test
 * leaves the environment as it found it.
 */
#include "platform/user_paths.h"
#include "test_environment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope.
class EnvScope {
public:
    // Records whether name was set and its old value before changing it; a null value unsets it.
    // Only the pointer to name is kept, so it must outlive the scope, as the literals here do.
    EnvScope(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(ProgramDir, FoundFromExecutableLocation)
{
    const fs::path root = qmtest::make_temp_dir("layout");
    // Build tree: <build>/bin/quizmint with <build>/data.
    fs::create_directories(root / "build" / "bin");
    fs::create_directories(root / "build" / "data");
    EXPECT_EQ(platform::program_dir_for(root / "build" / "bin" / "quizmint"), root / "build" / "data");
    // Installed: <prefix>/bin/quizmint with <prefix>/share/quizmint.
    fs::create_directories(root / "usr" / "bin");
    fs::create_directories(root / "usr" / "share" / "quizmint");
    EXPECT_EQ(platform::program_dir_for(root / "usr" / "bin" / "quizmint"), root / "usr" / "share" / "quizmint");
    // Neither: the executable's own folder.
    fs::create_directories(root / "loose");
    EXPECT_EQ(platform::program_dir_for(root / "loose" / "quizmint"), root / "loose");
}

TEST(ProgramDir, DoesNotDependOnWorkingDirectory)
{
    const fs::path before = platform::program_dir();
    const fs::path saved = fs::current_path();
    // EXPECT rather than ASSERT, so that a failure cannot skip restoring the working folder two
    // lines below.
    fs::current_path(qmtest::make_temp_dir("elsewhere"));
    EXPECT_EQ(platform::program_dir(), before);
    fs::current_path(saved);
    // This test runs from <build>/tests, so the build tree's data folder is found.
    EXPECT_EQ(fs::weakly_canonical(before), fs::weakly_canonical(qmtest::binary_dir() / "data"));
}

TEST(UserDataDir, FollowsXdgDataHome)
{
    {
        EnvScope xdg("XDG_DATA_HOME", "/tmp/qm-xdg-data");
        EXPECT_EQ(platform::user_data_dir(), fs::path("/tmp/qm-xdg-data/quizmint"));
    }
    {
        EnvScope home("HOME", "/tmp/qm-home");
        EnvScope unset("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(platform::user_data_dir(), fs::path("/tmp/qm-home/.local/share/quizmint"));
        // Declared after unset, it is destroyed first and restores the unset state it saw; then
        // unset restores the original. The reverse order of destruction keeps the nesting right.
        EnvScope relative("XDG_DATA_HOME", "relative/path"); // not absolute: ignored
        EXPECT_EQ(platform::user_data_dir(), fs::path("/tmp/qm-home/.local/share/quizmint"));
    }
}

TEST(DocumentsDir, ReadsUserDirsOrFallsBackToHome)
{
    const fs::path home = qmtest::make_temp_dir("home");
    const fs::path config = home / "config";
    fs::create_directories(config);
    EnvScope h("HOME", home.c_str());
    EnvScope c("XDG_CONFIG_HOME", config.c_str());
    EnvScope d("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(platform::documents_dir(), home);
    // $HOME in the file is replaced by the HOME folder, and the comment line and the other entries
    // are passed over.
    qmtest::write_file(config / "user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(platform::documents_dir(), home / "Dokumente");
    qmtest::write_file(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ(platform::documents_dir(), fs::path("/srv/docs"));
    // Once set, the variable wins over the file.
    EnvScope direct("XDG_DOCUMENTS_DIR", "/opt/papers");
    EXPECT_EQ(platform::documents_dir(), fs::path("/opt/papers"));
}
