/*
 * Finds the program's data folder from the executable's location, and the user's home, data and
 * documents folders from the environment, the password database and user-dirs.dirs. Each function
 * tries its sources in turn. Only absolute environment values count: absolute_env turns an unset
 * or relative value into an empty path, which each caller takes to mean the next source.
 */
#include "platform/user_paths.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path absolute_env(const char* name)
{
    const char* value = std::getenv(name);
    // A relative value such as "Documents" counts as unset.
    if (value == nullptr || value[0] != '/')
        return {};
    return fs::path(value);
}

bool is_dir(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/Documents" or "/abs/path".
fs::path documents_from_user_dirs(const fs::path& config_file, const fs::path& home)
{
    std::ifstream in(config_file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // The first matching line that yields a path wins; a value that is neither under $HOME nor
    // absolute is skipped and the search goes on.
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) {
            std::string rest = value.substr(5);
            // The slashes are stripped because joining "/Documents" would replace home:
            // "$HOME/Documents" gives home/Documents, and "$HOME" or "$HOME/" gives home itself.
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            return rest.empty() ? home : home / rest;
        }
        if (!value.empty() && value.front() == '/')
            return fs::path(value);
    }
    return {};
}

} // namespace

fs::path executable_path()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link gives an empty path, which program_dir_for maps to the working directory.
    return ec ? fs::path() : p;
}

fs::path program_dir_for(const fs::path& executable)
{
    if (executable.empty())
        return fs::current_path();
    const fs::path exe_dir = executable.parent_path();
    const fs::path build_data = exe_dir.parent_path() / "data";
    // Checked before the installed layout, so a prefix holding both data and share/quizmint uses
    // data.
    if (is_dir(build_data))
        return build_data.lexically_normal();
    const fs::path installed = exe_dir.parent_path() / "share" / "quizmint";
    if (is_dir(installed))
        return installed.lexically_normal();
    return exe_dir;
}

fs::path program_dir()
{
    return program_dir_for(executable_path());
}

fs::path home_dir()
{
    fs::path home = absolute_env("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return fs::path(pw->pw_dir);
    // The root folder when neither $HOME nor the password entry gives one.
    return fs::path("/");
}

fs::path user_data_dir()
{
    fs::path base = absolute_env("XDG_DATA_HOME");
    if (base.empty())
        base = home_dir() / ".local" / "share";
    return base / "quizmint";
}

fs::path documents_dir()
{
    fs::path documents = absolute_env("XDG_DOCUMENTS_DIR");
    if (!documents.empty())
        return documents;
    const fs::path home = home_dir();
    fs::path config = absolute_env("XDG_CONFIG_HOME");
    if (config.empty())
        config = home / ".config";
    documents = documents_from_user_dirs(config / "user-dirs.dirs", home);
    if (!documents.empty())
        return documents;
    return home;
}

} // namespace platform
