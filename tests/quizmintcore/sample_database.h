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

// Adds a dynamic question of one text and one answer: its code (q/NAME/defs.lua), the
// template of its text (t.tex) and of its answer (s.tex).
inline void add_text_and_answer_question(const std::filesystem::path& db, const std::string& name,
                                         const std::string& defs, const std::string& text, const std::string& answer)
{
    const std::string folder = "q/" + name + "/";
    add_dynamic_question(db, name, {{"defs.lua", defs}, {"t.tex", text}, {"s.tex", answer}},
                         "<question><defs file='" + folder + "defs.lua'/><qdata><tex file='" + folder +
                             "t.tex'/></qdata><sdata><tex file='" + folder + "s.tex'/></sdata></question>");
}

// Questions whose text has a hole or whose answer fails: "helper", a helper that fails in
// before() and again in the answer's template, under a text that shows a value never set;
// "hole", a text that shows such a value and prints; "texanswer", an answer that fails on
// its own after TeX recovered in invoketex, under a text that came out whole.
inline void add_questions_with_holes(const std::filesystem::path& db)
{
    add_text_and_answer_question(db, "helper",
                                 "function helper() return nosuch.n end\n"
                                 "function before() marks = 1 n = 7 v = helper() end",
                                 "q1 text [`v`] of `n` things.", "`helper()`");
    add_text_and_answer_question(db, "hole", "function before() marks = 1 local x = nosuch.n w = 'whole' end",
                                 "q3 shows [`w`].", "An answer.");
    add_text_and_answer_question(db, "texanswer", "function before() marks = 1 made = invoketex('a \\\\nosuch b') end",
                                 "q4 shows [whole].", "`string.format('%d', w.n)`");
}

} // namespace qmtest
