// qmtool lua: a chunk runs in the engine, its output is printed and a Lua error gives
// a non-zero exit status.
#include "test_environment.h"

#if __has_include("quizmint/app/database/archive_writer.h")
#include "quizmint/app/database/archive_writer.h"
// This is defined only when the archive writer header exists, and it guards the archive test
// further down.
#define QMTOOL_LUA_TEST_ARCHIVES 1
#endif

#include <filesystem>
#include <gtest/gtest.h>

namespace {

qmtest::RunResult lua(std::vector<std::string> args)
{
    // Prepends the tool and its lua command. The arguments go to the program directly, with no
    // shell, so they need no quoting.
    args.insert(args.begin(), {QMTOOL_ALL_PATH, "lua"});
    return qmtest::run_program(args);
}

// stdout and stderr together
qmtest::RunResult luaWithErrors(const std::string& arguments)
{
    // The whole command line is shell text, so callers quote their paths and chunks themselves.
    return qmtest::run_program({"/bin/sh", "-c", std::string("'") + QMTOOL_ALL_PATH + "' lua " + arguments + " 2>&1"});
}

} // namespace

TEST(QmtoolLua, RunsAChunkAndPrintsItsOutput)
{
    // Decimal arithmetic gives exactly 0.3, where adding the doubles 0.1 and 0.2 would print a
    // longer sum.
    auto r = lua({"-e", "print(dec.tostring(dec.todecimal(0.1) + dec.todecimal(0.2)))"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "0.3\n");

    // Two runs with the same --seed must draw the same number out of a million.
    auto seeded1 = lua({"--seed", "7", "-e", "print(randint(1, 1000000))"});
    auto seeded2 = lua({"--seed", "7", "-e", "print(randint(1, 1000000))"});
    EXPECT_EQ(seeded1.status, 0);
    EXPECT_EQ(seeded1.output, seeded2.output);
}

TEST(QmtoolLua, LuaErrorsArePrintedAndFail)
{
    // Output printed before the error must still appear, and the error message must be followed
    // directly by a stack trace.
    auto r = luaWithErrors("-e \"print('before') error('broken')\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("before"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("broken\nStack trace:"), std::string::npos) << r.output;

    // A syntax error fails like a runtime error, with status 1.
    auto syntax = lua({"-e", "x = = 1"});
    EXPECT_EQ(syntax.status, 1);

    // usererror is reported with its own prefix.
    auto user = luaWithErrors("-e \"usererror('too big')\"");
    EXPECT_EQ(user.status, 1);
    EXPECT_NE(user.output.find("usererror: too big"), std::string::npos) << user.output;
}

TEST(QmtoolLua, ADatabaseFolderIsTheFileReader)
{
    const auto dir = qmtest::make_temp_dir("luadb");
    // The script calls greet without loading this file, so the folder's quizmint.lua must run
    // before the script.
    qmtest::write_file(dir / "quizmint.lua", "function greet(n) return 'hello ' .. n end\n");
    std::filesystem::create_directories(dir / "lib");
    qmtest::write_file(dir / "lib" / "extra.lua", "extra = 42\n");
    const auto script = dir / "script.lua";
    qmtest::write_file(script, "dofile('lib/extra.lua')\nprint(greet(extra))\n");

    auto r = lua({"--db", dir.string(), script.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "hello 42\n");

    // the reader keeps to its folder
    qmtest::write_file(dir.parent_path() / "outside.lua", "escaped = true\n");
    // A path that climbs out with .. is reported as not found, and the run ends with status 1.
    auto escape = luaWithErrors("--db '" + dir.string() + "' -e \"dofile('../outside.lua') print(tostring(escaped))\"");
    EXPECT_NE(escape.output.find("Could not find ../outside.lua"), std::string::npos) << escape.output;
    EXPECT_EQ(escape.status, 1) << escape.output;

    // ... and so does a symbolic link: to a file outside, to a folder outside, or one that
    // leads out and back in; a link that stays inside is followed
    namespace fs = std::filesystem;
    fs::create_directories(dir.parent_path() / "elsewhere");
    qmtest::write_file(dir.parent_path() / "elsewhere" / "far.lua", "escaped = true\n");
    fs::create_symlink(dir.parent_path() / "outside.lua", dir / "linked.lua");
    fs::create_symlink(dir.parent_path() / "elsewhere", dir / "linkdir");
    // This link goes up out of the folder and back into lib/extra.lua, so its target lies inside
    // and the link is followed.
    fs::create_symlink(fs::path("..") / dir.filename() / "lib" / "extra.lua", dir / "roundabout.lua");
    fs::create_symlink(fs::path("lib") / "extra.lua", dir / "short.lua");
    // Both targets lie outside the folder: one is a direct file link and the other is reached
    // through a linked directory. Each must be reported as missing and never run, so 'true' is
    // never printed.
    for (const char* name : {"linked.lua", "linkdir/far.lua"}) {
        auto linked = luaWithErrors("--db '" + dir.string() + "' -e \"dofile('" + name +
                                    "') print(tostring(escaped))\"");
        EXPECT_NE(linked.output.find(std::string("Could not find ") + name), std::string::npos) << linked.output;
        EXPECT_EQ(linked.output.find("true"), std::string::npos) << linked.output;
        EXPECT_EQ(linked.status, 1) << name;
    }
    for (const char* name : {"roundabout.lua", "short.lua"}) {
        auto inside = lua({"--db", dir.string(), "-e", std::string("dofile('") + name + "') print(extra)"});
        EXPECT_EQ(inside.output, "42\n") << name;
        EXPECT_EQ(inside.status, 0) << name;
    }

    // Without --db there is no reader at all, and dofile says so.
    auto noDb = luaWithErrors("-e \"dofile('x.lua')\"");
    EXPECT_NE(noDb.output.find("No reader available to load file 'x.lua'"), std::string::npos) << noDb.output;
}

TEST(QmtoolLua, SampleLibraryHelpers)
{
    // Lua expression (inputs arrive escaped as \U+XXXX) and what it prints.
    struct Case {
        const char* expression;
        const char* printed;
    };
    const Case cases[] = {
        {R"(qm.textToTex("a\\U+0026b"))", R"(a\&b)"},
        {R"(qm.textToTex("\\U+0025\\U+005F\\U+0041"))", R"(\%\U+005FA)"},
        {R"(qm.textToTex("x\\U+00e9y"))", R"(x\U+00E9y)"},
        {R"(qm.textToTex("\\U+005C"))", R"(\U+005C)"},
        {R"(qm.textToTex("a\\U+002D\\U+002Db"))", R"(a-{}-b)"},
        {R"(qm.textlength("\\U+20AC coins \\U+00e9"))", "9"},
        // a character beyond U+FFFF arrives as a surrogate pair; an unpaired half counts alone
        {R"(qm.textlength("\\U+D83D\\U+DE00 x\\U+d835\\U+dc9c"))", "4"},
        {R"(qm.textlength("\\U+D83Dx\\U+DE00\\U+D83D"))", "4"},
        {R"(qm.textToTex("\\U+12"))", R"(\U+12)"},
        {R"(texform("1\\U+003C2"))", R"(1\U+003C2)"},
        {R"(qm.unescape("1\\U+002B2\\U+00e9"))", R"(1+2\U+00e9)"},
        {R"(qm.plain(2.50))", "2.5"},
        {R"(qm.plain(1/3, 4))", "0.3333"},
        {R"(qm.plain(-1e-9, 3))", "0"},
        {R"(stringform(0.1 + 0.2))", "0.3"},
        {R"(qm.gcd(-12, 18))", "6"},
        {R"(qm.signed(-3))", "- 3"},
        {R"(newCurrency({}):format(-2.5))", R"(-\$2.50)"},
        {R"(newCurrency({symbol = {8364}, before = false, space = true}):format(3))", R"(3.00\,\U+20AC)"},
        {R"(newCurrency({name = "penny"}):plural())", "pence"},
    };
    // One run for all: each result on its own line.
    std::string chunk;
    // All cases run in one chunk, and the loop below reads their results back in the same order.
    for (const Case& c : cases)
        chunk += std::string("print((") + c.expression + ") .. '\\n')\n";
    // The sample folder in the source tree supplies the library that defines the helpers under
    // test.
    const auto r = lua({"--db", (qmtest::source_dir() / "data/sample").string(), "-e", chunk});
    ASSERT_EQ(r.status, 0) << r.output;
    std::size_t at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // Each case takes the text up to the next newline. If a newline is missing, the test stops
        // instead of letting later cases run past the end.
        const std::size_t end = r.output.find('\n', at);
        ASSERT_NE(end, std::string::npos) << r.output;
        EXPECT_EQ(r.output.substr(at, end - at), c.printed);
        at = end + 1;
    }
}

#ifdef QMTOOL_LUA_TEST_ARCHIVES
TEST(QmtoolLua, ADatabaseArchiveIsTheFileReader)
{
    auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const auto dir = qmtest::make_temp_dir("luaqmx");
    const auto archive = dir / "sample.qmx";
    ASSERT_TRUE(Quizmint::WriteArchiveFile(wxString::FromUTF8(archive.string()),
                                           {{"quizmint.lua", bytes("base = dec.todecimal('1.50')\n"), true},
                                            {"q/extra.lua", bytes("extra = base * 2\n"), true}}));
    // 1.50 times 2 prints 3.00. This shows both that the archive's quizmint.lua ran before the
    // chunk and that the decimal keeps two places.
    auto r = lua({"--db", archive.string(), "-e", "dofile('q/extra.lua') print(dec.tostring(extra))"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "3.00\n");
}
#endif

TEST(QmtoolLua, BadArgumentsAreRefused)
{
    // Status 2 marks a usage error: nothing to run, -e with no chunk, both a chunk and a file, a
    // seed that is not a number, a database folder that does not exist, or a script that does not
    // exist.
    EXPECT_EQ(lua({}).status, 2);
    EXPECT_EQ(lua({"-e"}).status, 2);
    EXPECT_EQ(lua({"-e", "x=1", "file.lua"}).status, 2);
    EXPECT_EQ(lua({"--seed", "abc", "-e", "x=1"}).status, 2);
    EXPECT_EQ(lua({"--db", "/no/such/folder", "-e", "x=1"}).status, 2);
    EXPECT_EQ(lua({"/no/such/file.lua"}).status, 2);
}
