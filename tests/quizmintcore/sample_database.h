#pragma once
// The sample database unpacked into a folder, with dynamic questions of a test's own
// added to it, packed again for the tools to open.
#include "test_environment.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qmtest {

// Adds a dynamic question to chapter 4 of the unpacked database at db, under the uid
// and code `name`: its files (written as q/NAME/FILE) and its definition, which names
// them as the database does (q/NAME/FILE).
inline void add_dynamic_question(const std::filesystem::path& db, const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& files,
                                 const std::string& definition)
{
    const std::string folder = "q/" + name + "/";
    std::filesystem::create_directories(db / folder);
    for (const auto& [file, text] : files)
        write_file(db / (folder + file), text);
    write_file(db / (folder + "q.xml"), definition);
    std::string catalogue = read_file(db / "database.xml");
    catalogue.insert(catalogue.find("</questions>"), "<question ch=\"4\" type=\"dynamic\" uid=\"" + name +
                                                         "\" code=\"" + name + "\" qfile=\"" + folder + "q.xml\"/>");
    write_file(db / "database.xml", catalogue);
}

} // namespace qmtest
