// The database tools of qmtool: pack and unpack, catalogue, and the metafile drawer.
#include "db_fixtures.h"
#include "raw_zip.h"

#include "common/test_environment.h"
#include "platform/emf/emf_reader.h"
#include "quizmint/app/database/zip_file_reader.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

// Builds the path of the tool binary under the test build's bin folder; every test runs this
// program as a child process rather than calling its code in-process.
std::string qmtool()
{
    return (qmtest::binary_dir() / "bin" / "qmtool-all").string();
}

class DbQmtool : public ::testing::Test {
protected:
    // Skips each test when the binary is absent, so a build without the tool reports these tests
    // as skipped, not failed.
    void SetUp() override
    {
        if (!std::filesystem::exists(qmtool()))
            GTEST_SKIP() << "qmtool is not built";
    }
    // Each fixture object makes its folder through make_temp_dir, and every input, archive and
    // output path in a test is built under it.
    std::filesystem::path dir = qmtest::make_temp_dir("qmtool");
};

TEST_F(DbQmtool, PackAndUnpackRoundTrip)
{
    const auto src = dir / "src";
    std::filesystem::create_directories(src / "wmf");
    // Only wmf/q1.emf is written, so the catalogue's sfile wmf/none.emf names a file that is not
    // in the archive, and the catalogue command marks it as missing below.
    qmtest::write_file(src / "wmf" / "q1.emf", text_of(emf(15000, 4000)));
    // The script is the entry the archive stores enciphered, which the two reads below tell apart.
    qmtest::write_file(src / "quizmint.lua", "x = 1 -- thirteen+");
    qmtest::write_file(src / "database.xml",
                       catalogue("packed", "<chapter num=\"1\">One</chapter><questions><question uid=\"w\" marks=\"3\" "
                                           "qfile=\"wmf/q1.emf\" sfile=\"wmf/none.emf\"/></questions>"));
    // The pack command takes the source folder and then the archive to write; the archive is only
    // opened once the tool has exited with status 0.
    auto result = qmtest::run_program({qmtool(), "pack", src.string(), (dir / "p.qmx").string()});
    ASSERT_EQ(result.status, 0) << result.output;

    Quizmint::ZipFileReader reader(wxString((dir / "p.qmx").string()), false);
    // Asserting first keeps front() from being called on an empty list.
    ASSERT_FALSE(reader.GetArchiveOrder().empty());
    // The catalogue is expected to be the first entry, before the metafile and the script.
    EXPECT_EQ(reader.GetArchiveOrder().front(), "database.xml");
    // Stored enciphered, read back plain.
    EXPECT_NE(text_of(*reader.ReadEntry("quizmint.lua", false)), qmtest::read_file(src / "quizmint.lua"));
    EXPECT_EQ(text_of(*reader.ReadEntry("quizmint.lua", true)), qmtest::read_file(src / "quizmint.lua"));

    // Unpacking must give back each source file byte for byte, the enciphered script included, so
    // pack and unpack are inverse steps.
    result = qmtest::run_program({qmtool(), "unpack", (dir / "p.qmx").string(), (dir / "out").string()});
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* name : {"database.xml", "quizmint.lua", "wmf/q1.emf"})
        EXPECT_EQ(qmtest::read_file(dir / "out" / name), qmtest::read_file(src / name)) << name;

    // The title, id, version and minversion lines come from the catalogue() fixture; the chapter
    // line lists each question's uid, marks and files and flags the sfile that was never written.
    result = qmtest::run_program({qmtool(), "catalogue", (dir / "p.qmx").string()});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("title: Fixture\nid: packed\nversion: 1.0.0\nminversion: 2.0.3\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("chapter 1: One\n  wmf uid=w marks=3 qfile=wmf/q1.emf sfile=wmf/none.emf (missing)\n"),
              std::string::npos)
        << result.output;
    // The body written above has only chapter 1, yet a chapter 2 named Custom Questions is
    // expected in the listing as well.
    EXPECT_NE(result.output.find("chapter 2: Custom Questions\n"), std::string::npos) << result.output;
}

// Symbolic links may be followed only while their target stays inside the source folder; links
// that lead out of it are left out of the archive.
TEST_F(DbQmtool, PackTakesNothingFromOutsideTheFolder)
{
    namespace fs = std::filesystem;
    const auto src = dir / "src";
    fs::create_directories(src / "q");
    fs::create_directories(dir / "elsewhere");
    qmtest::write_file(dir / "secret.txt", "not the database's");
    qmtest::write_file(dir / "elsewhere" / "far.lua", "far = 1");
    qmtest::write_file(src / "database.xml", catalogue("packed", "<chapter num=\"1\">One</chapter>"));
    qmtest::write_file(src / "q" / "own.lua", "own = 1");
    // A file link and a folder link whose targets lie outside src, so neither secret.txt nor
    // anything under linkdir may be packed.
    fs::create_symlink(dir / "secret.txt", src / "secret.txt");
    fs::create_symlink(dir / "elsewhere", src / "linkdir");
    // A relative link resolves against src, to src/q/own.lua, which is inside the folder, so
    // alias.lua is packed under its own name.
    fs::create_symlink(fs::path("q") / "own.lua", src / "alias.lua");

    const auto result = qmtest::run_program({qmtool(), "pack", src.string(), (dir / "p.qmx").string()});
    ASSERT_EQ(result.status, 0) << result.output;
    Quizmint::ZipFileReader reader(wxString((dir / "p.qmx").string()), false);
    std::vector<std::string> names;
    for (const auto& name : reader.GetArchiveOrder())
        names.push_back(name.ToStdString());
    // Comparing whole vectors checks order as well as content: the catalogue first, then alias.lua
    // and q/own.lua, and nothing else.
    EXPECT_EQ(names, (std::vector<std::string>{"database.xml", "alias.lua", "q/own.lua"}));
}

// Every case below must end with a non-zero status: unreadable or absent archives, a catalogue
// whose root is not database, a missing argument, a folder with no database.xml, and emf-draw on
// an absent script.
TEST_F(DbQmtool, ErrorsGiveNonZeroStatus)
{
    qmtest::write_file(dir / "garbage.qmx", "not an archive");
    std::filesystem::create_directories(dir / "nocat");
    // The archive is well formed, but its catalogue has the wrong root element.
    write_archive(dir / "wrongroot.qmx", {entry("database.xml", "<catalogue/>")});
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {{"catalogue", (dir / "garbage.qmx").string()}},
        {{"catalogue", (dir / "wrongroot.qmx").string()}},
        {{"catalogue", (dir / "absent.qmx").string()}},
        {{"catalogue"}},
        {{"pack", (dir / "nocat").string(), (dir / "x.qmx").string()}},
        {{"unpack", (dir / "garbage.qmx").string(), (dir / "u").string()}},
        {{"emf-draw", (dir / "absent.txt").string(), (dir / "x.emf").string()}},
    };
    for (const Case& c : cases) {
        // The command line is the binary followed by the case's arguments.
        std::vector<std::string> argv{qmtool()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = qmtest::run_program(argv);
        // The catalogue case with no path has only one argument, hence the size check before
        // c.args[1].
        EXPECT_NE(result.status, 0) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
}

// The tool runs through a shell with 2>&1 so that its error output lands in result.output and the
// message can be matched.
TEST_F(DbQmtool, CatalogueSaysWhichLimitOfTheReaderRefusedIt)
{
    // 300 unclosed chapter elements go past the 256-level limit named in the expected message, so
    // the depth limit is expected to be reported rather than the missing end tags.
    std::string deep = "<database>";
    for (int i = 0; i < 300; ++i)
        deep += "<chapter>";
    struct Case {
        const char* what;
        std::string catalogue;
        const char* reported; // the end of the message line
    };
    const Case cases[] = {
        {"nested too deep", deep,
         "cannot be opened as a question database: The XML is nested more than 256 levels deep (line 1).\n"},
        {"broken", "<database>", "cannot be opened as a question database\n"},
        {"another root", "<catalogue/>", "cannot be opened as a question database\n"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same archive before the tool reads it.
        write_archive(dir / "refused.qmx", {entry("database.xml", c.catalogue)});
        const auto result = qmtest::run_program(
            {"/bin/sh", "-c", "'" + qmtool() + "' catalogue '" + (dir / "refused.qmx").string() + "' 2>&1"});
        // The status must be exactly 1, not just non-zero.
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_NE(result.output.find(c.reported), std::string::npos) << c.what << ": " << result.output;
    }
}

// Two entries aim outside the target, one through a parent step and one through an absolute path;
// unpack must fail without writing either, yet still extract the entry that stays inside.
TEST_F(DbQmtool, UnpackStaysInsideItsFolder)
{
    write_archive(dir / "evil.qmx", {entry("database.xml", "<database/>"), entry("../escaped.txt", "outside"),
                                     entry("/abs.txt", "absolute"), entry("ok/inner.txt", "inside")});
    const auto result = qmtest::run_program({qmtool(), "unpack", (dir / "evil.qmx").string(), (dir / "u").string()});
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "escaped.txt"));
    // The absolute entry is checked at the filesystem root, where a naive join would have put it.
    EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
    EXPECT_EQ(qmtest::read_file(dir / "u" / "ok" / "inner.txt"), "inside");
}

// Each case gives an archive, extra arguments, the exit status, an expected message, and the files
// that must and must not exist in the output folder.
TEST_F(DbQmtool, UnpackReportsDamageAndKeepsWithinItsCap)
{
    write_archive(dir / "damaged.qmx", {entry("database.xml", "<database/>"), entry("bad.txt", std::string(5000, 'b')),
                                        entry("z.txt", "z")});
    // Only the data of bad.txt is damaged, so the entries around it stay readable.
    damage_entry_data(dir / "damaged.qmx", "bad.txt");
    // After an entry with an empty name, the directory still counts three entries, but only
    // database.xml is expected to be read; after.txt is not listed among the written files.
    qmtest::write_file(dir / "emptyname.qmx",
                       raw_zip({{"database.xml", "<database/>"}, {"", "no name"}, {"after.txt", "after"}}));
    // The same archive is unpacked twice: under a 100000-byte cap, a.bin is written and extraction
    // stops at b.bin; without the option, all four entries are written.
    qmtest::write_file(
        dir / "aliases.qmx",
        raw_zip({{"database.xml", std::string(40000, 'x')}, {"a.bin", "", 0}, {"b.bin", "", 0}, {"c.bin", "", 0}}));
    // An entry with no data must still produce an empty file and status 0.
    qmtest::write_file(dir / "emptyentry.qmx", raw_zip({{"database.xml", "<database/>"}, {"empty.txt", ""}}));
    struct Case {
        const char* archive;
        std::vector<std::string> extra;
        int status;
        const char* message;              // part of the output; null for none
        std::vector<std::string> written; // files that must exist afterwards
        std::vector<std::string> absent;  // files that must not
    };
    const Case cases[] = {
        {"damaged.qmx", {}, 1, "entry 'bad.txt' cannot be read in full", {"database.xml", "z.txt"}, {"bad.txt"}},
        {"emptyname.qmx", {}, 1, "directory lists 3 entries, but only 1 could be read", {"database.xml"}, {}},
        {"aliases.qmx",
         {"--max-total", "100000"},
         1,
         "stopped at entry 'b.bin': the entries would write more than 100000 bytes",
         {"database.xml", "a.bin"},
         {"b.bin", "c.bin"}},
        {"aliases.qmx", {}, 0, nullptr, {"database.xml", "a.bin", "b.bin", "c.bin"}, {}},
        {"emptyentry.qmx", {}, 0, nullptr, {"database.xml", "empty.txt"}, {}},
    };
    // Each case unpacks into its own numbered folder, so files left by an earlier case cannot
    // satisfy a later case's written check.
    int run = 0;
    for (const Case& c : cases) {
        // The trace names the archive and the first extra argument, which tells apart the two
        // aliases.qmx cases.
        SCOPED_TRACE(std::string(c.archive) + (c.extra.empty() ? "" : " " + c.extra[0]));
        const auto out = dir / ("out" + std::to_string(run++));
        // Through a shell, to see what the tool writes to its error output.
        std::string command = "'" + qmtool() + "' unpack '" + (dir / c.archive).string() + "' '" + out.string() + "'";
        // Extra options follow the output folder on the command line.
        for (const std::string& arg : c.extra)
            command += " " + arg;
        const auto result = qmtest::run_program({"/bin/sh", "-c", command + " 2>&1"});
        EXPECT_EQ(result.status, c.status) << result.output;
        // A null message skips the output check; such cases only test the status and the files.
        if (c.message != nullptr) {
            EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        }
        for (const std::string& name : c.written)
            EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(std::filesystem::exists(out / name)) << name;
    }
}

TEST_F(DbQmtool, EmfDrawWritesAValidMetafile)
{
    // The script has a comment line, a size of 150 by 40, a font, text with a non-ASCII character,
    // a line width and one horizontal line.
    qmtest::write_file(dir / "pic.txt", "# a comment\nsize 150 40\nfont 4.2 bold sans\ntext 2 6 x² + 1\n"
                                        "width 0.3\nline 0 20 150 20\n");
    auto result = qmtest::run_program({qmtool(), "emf-draw", (dir / "pic.txt").string(), (dir / "pic.emf").string()});
    ASSERT_EQ(result.status, 0) << result.output;
    const Bytes bytes = bytes_of(qmtest::read_file(dir / "pic.emf"));
    const auto header = gfx::parse_emf_header(bytes.data(), bytes.size());
    ASSERT_TRUE(header.has_value());
    // The frame in the header must match the size line of the script in millimetres.
    EXPECT_DOUBLE_EQ(header->frame_width_mm(), 150);
    EXPECT_DOUBLE_EQ(header->frame_height_mm(), 40);
    // The size in the header must equal the file's real length, so the file has nothing before or
    // after the records.
    EXPECT_EQ(header->total_bytes, bytes.size());
    gfx::EmfRecordReader records(bytes.data(), bytes.size());
    gfx::EmfRecord record;
    std::vector<std::uint32_t> types;
    // Records are read until next() fails; malformed() then tells a clean end from a reader that
    // stopped on a bad record.
    while (records.next(record))
        types.push_back(record.type);
    EXPECT_FALSE(records.malformed());
    // The header's record count must match the number of records actually read.
    EXPECT_EQ(types.size(), header->record_count);
    EXPECT_EQ(types.back(), 14u);                                       // EMR_EOF
    EXPECT_NE(std::find(types.begin(), types.end(), 84u), types.end()); // text
    EXPECT_NE(std::find(types.begin(), types.end(), 54u), types.end()); // line

    // The bad scripts are: drawing before size, a zero size, a line with three numbers, a font
    // size that is not a number, and an unknown command.
    for (const char* bad : {"text 1 1 before size\n", "size 0 10\n", "size 10 10\nline 1 2 3\n",
                            "size 10 10\nfont big\n", "size 10 10\ncircle 1 1 1\n"}) {
        qmtest::write_file(dir / "bad.txt", bad);
        result = qmtest::run_program({qmtool(), "emf-draw", (dir / "bad.txt").string(), (dir / "bad.emf").string()});
        EXPECT_NE(result.status, 0) << bad;
    }
}

} // namespace
