#pragma once
// Where the program's own data files and the user's files live on Linux.
#include <filesystem>

namespace platform {

// Full path of the running executable (/proc/self/exe); empty when unknown.
std::filesystem::path executable_path();

// The program folder, which holds "fonts.dat", "graphics.dat" and the other data files:
//  - run from the build tree (<build>/bin/quizmint): <build>/data;
//  - installed (<prefix>/bin/quizmint): <prefix>/share/quizmint;
//  - otherwise the executable's own folder.
// Found from the executable's location, never from the working directory.
std::filesystem::path program_dir();
// The same rule for a given executable path (testable).
std::filesystem::path program_dir_for(const std::filesystem::path& executable);

// The user's data folder: $XDG_DATA_HOME/quizmint, or ~/.local/share/quizmint when
// XDG_DATA_HOME is unset or not an absolute path. Not created here.
std::filesystem::path user_data_dir();

// The user's documents folder: $XDG_DOCUMENTS_DIR when absolute, else the "documents" entry
// of ~/.config/user-dirs.dirs, else the home folder.
std::filesystem::path documents_dir();

// The home folder ($HOME, else the password database).
std::filesystem::path home_dir();

} // namespace platform
