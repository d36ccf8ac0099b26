// Merging a database update, checked entry by entry with Python's zipfile: the update's
// entries first, stored bytes and CRCs unchanged, "delete" comments honoured, and the
// installed archive untouched whenever the merge cannot be completed.
#include "test_environment.h"

#include "app/db_fixtures.h"
#include "quizmint/app/online/database_update_merge.h"
#include "quizmint/app/online/updates_list.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

// One entry as the inspect command prints it: tab-separated name, CRC, size, stored bytes and
// comment, all kept as text so they compare exactly.
struct ZipEntryFacts {
    std::string name, crc, size, stored, comment;
};

// The entries as Python's zipfile reads them; the last element tells whether every
// checksum holds.
std::pair<std::vector<ZipEntryFacts>, bool> inspect(const std::filesystem::path& archive)
{
    const qmtest::RunResult run = qmtest::run_program(
        {"python3", (qmtest::source_dir() / "tests/online/zip_tool.py").string(), "inspect", archive.string()});
    // A failed run fails the test, but whatever output it gave is still parsed.
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<ZipEntryFacts> entries;
    bool ok = false;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // A line exactly "ok" is the checksum verdict, not an entry; without it the flag stays
        // false.
        if (line == "ok") {
            ok = true;
            continue;
        }
        std::istringstream fields(line);
        ZipEntryFacts facts;
        std::getline(fields, facts.name, '\t');
        std::getline(fields, facts.crc, '\t');
        std::getline(fields, facts.size, '\t');
        std::getline(fields, facts.stored, '\t');
        // Fields missing from a short line stay empty strings.
        std::getline(fields, facts.comment, '\t');
        entries.push_back(facts);
    }
    return {entries, ok};
}

// Each spec, such as "NAME=TEXT" or "NAME=@delete", is passed to zip_tool.py as given; the ASSERT
// only returns from this helper, so callers go on with whatever was written.
void make_zip(const std::filesystem::path& out, const std::vector<std::string>& specs)
{
    std::vector<std::string> argv = {"python3", (qmtest::source_dir() / "tests/online/zip_tool.py").string(), "make",
                                     out.string()};
    argv.insert(argv.end(), specs.begin(), specs.end());
    const qmtest::RunResult run = qmtest::run_program(argv);
    ASSERT_EQ(run.status, 0) << run.output;
}

// Returns a pointer into the vector, valid only while it lives, or null when no entry has that
// name.
const ZipEntryFacts* find(const std::vector<ZipEntryFacts>& entries, const std::string& name)
{
    for (const ZipEntryFacts& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

class DatabaseUpdateMerge : public ::testing::Test {
protected:
    // Each test gets a fresh folder whose database holds the catalogue, two drawings and the Lua
    // library, in that order.
    void SetUp() override
    {
        dir = qmtest::make_temp_dir("merge");
        database = dir / "alg.qmx";
        dbtest::write_archive(database, {dbtest::entry("database.xml", dbtest::catalogue("alg", "<questions/>")),
                                         dbtest::entry("q1.emf", dbtest::emf(15000, 4000)),
                                         dbtest::entry("s1.emf", dbtest::emf(7000, 2000)),
                                         dbtest::entry("quizmint.lua", std::string("return 1"))});
        // An unusual mode, 0640, so the merge can be seen to keep it.
        chmod(database.c_str(), 0640);
    }
    // Hashes the whole file, so any changed byte is caught.
    std::string database_hash() const { return sha256_hex(qmtest::read_file(database)); }

    std::filesystem::path dir;
    std::filesystem::path database;
};

TEST_F(DatabaseUpdateMerge, UpdateEntriesComeFirstAndReplaceDeleteOrAdd)
{
    const auto update = dir / "update.zip";
    // Replaces quizmint.lua, deletes s1.emf and adds q9.emf.
    make_zip(update, {"quizmint.lua=return 2", "s1.emf=@delete", "q9.emf=new question"});
    const auto before = inspect(database).first;
    const auto offered = inspect(update).first;

    std::vector<std::pair<std::string, int>> steps;
    const MergeResult result = MergeDatabaseUpdate(
        wxString(database.string()), wxString(update.string()),
        [&](const wxString& name, int position) { steps.emplace_back(name.utf8_string(), position); });
    ASSERT_TRUE(result.committed) << result.error;

    const auto [after, checksumsHold] = inspect(database);
    EXPECT_TRUE(checksumsHold);
    std::vector<std::string> order;
    for (const ZipEntryFacts& e : after)
        order.push_back(e.name);
    // Update entries come first in update order, then the installed ones left in their old order;
    // s1.emf is gone and the old quizmint.lua appears only once.
    EXPECT_EQ(order, (std::vector<std::string>{"quizmint.lua", "q9.emf", "database.xml", "q1.emf"}));
    // Copied as stored: the same compressed bytes and CRCs as in their source archive.
    for (const char* name : {"quizmint.lua", "q9.emf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(find(after, name)->stored, find(offered, name)->stored);
        EXPECT_EQ(find(after, name)->crc, find(offered, name)->crc);
    }
    for (const char* name : {"database.xml", "q1.emf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(find(after, name)->stored, find(before, name)->stored);
        EXPECT_EQ(find(after, name)->crc, find(before, name)->crc);
    }
    // Every entry of both archives was shown, at positions from 0 below 100.
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps.front(), (std::pair<std::string, int>{"quizmint.lua", 0}));
    EXPECT_EQ(steps.back().first, "quizmint.lua");
    EXPECT_LT(steps.back().second, 100);
    // The archive keeps its permissions.
    struct stat info {};
    ASSERT_EQ(stat(database.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(DatabaseUpdateMerge, LinkedArchiveStaysALink)
{
    const auto link = dir / "linked.qmx";
    // Merging through a link must write its target, so the link survives and the target holds the
    // new entry.
    std::filesystem::create_symlink(database, link);
    const auto update = dir / "update.zip";
    make_zip(update, {"q9.emf=new question"});
    const MergeResult result = MergeDatabaseUpdate(wxString(link.string()), wxString(update.string()));
    ASSERT_TRUE(result.committed) << result.error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(find(inspect(database).first, "q9.emf") != nullptr);
}

TEST_F(DatabaseUpdateMerge, FailedMergeLeavesTheArchiveAsItWas)
{
    // Taken once; every failing case below must leave the file with this same hash.
    const std::string hash = database_hash();
    const auto removesCatalogue = dir / "removes-catalogue.zip";
    make_zip(removesCatalogue, {"database.xml=@delete"});
    const auto notZip = dir / "not-zip.zip";
    qmtest::write_file(notZip, "this is no archive");
    const auto truncated = dir / "truncated.zip";
    make_zip(truncated, {"q9.emf=" + std::string(4000, 'q'), "q8.emf=eight"});
    const std::string whole = qmtest::read_file(truncated);
    // Cutting the last 30 bytes drops the archive's tail, where its central directory ends.
    qmtest::write_file(truncated, whole.substr(0, whole.size() - 30));
    const auto removesLua = dir / "removes-lua.zip";
    make_zip(removesLua, {"q9.emf=new question", "quizmint.lua=@delete"});
    const auto removesFormat = dir / "removes-format.zip";
    make_zip(removesFormat, {"quizmint.fmt=@delete"});
    // Both copies of the first entry's checksum (local header, central directory) spoilt.
    const auto badChecksum = dir / "bad-checksum.zip";
    make_zip(badChecksum, {"q9.emf=" + std::string(400, 'q')});
    std::string spoilt = qmtest::read_file(badChecksum);
    ASSERT_EQ(spoilt.compare(0, 4, "PK\x03\x04"), 0);
    // Offset 14 of a local file header is its CRC-32 field.
    spoilt[14] ^= 0x5a;
    const size_t central = spoilt.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // Offset 16 of a central directory header is its CRC-32; flipping both with the same mask
    // keeps them equal to each other, so only checking the data reveals the damage.
    spoilt[central + 16] ^= 0x5a;
    qmtest::write_file(badChecksum, spoilt);
    // Three entries that claim 200 MB each: more than a database may hold in all, refused
    // before any is inflated.
    const auto tooLarge = dir / "too-large.zip";
    dbtest::write_archive(tooLarge,
                          {dbtest::entry("a.emf", "a"), dbtest::entry("b.emf", "b"), dbtest::entry("c.emf", "c")});
    for (const char* name : {"a.emf", "b.emf", "c.emf"})
        dbtest::patch_entry_size(tooLarge, name, 200u << 20);
    struct Case {
        const char* what;
        std::filesystem::path update;
        // An empty string is found in any message, so cases without one only need some error.
        const char* error = ""; // part of the error
    };
    const Case cases[] = {
        {"the result would not open", removesCatalogue},
        {"deletes the Lua library", removesLua},
        {"deletes the TeX format", removesFormat},
        {"an entry fails its checksum", badChecksum},
        {"update is not an archive", notZip},
        {"update is cut short", truncated},
        {"update missing", dir / "missing.zip"},
        {"entries hold too much in all", tooLarge,
         "The update is too large: the merged database would hold 600.0 MB in all, and a database may hold at most "
         "512.0 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MergeResult result = MergeDatabaseUpdate(wxString(database.string()), wxString(c.update.string()));
        EXPECT_FALSE(result.committed);
        EXPECT_FALSE(result.error.empty());
        EXPECT_NE(result.error.utf8_string().find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(database_hash(), hash);
    }
    // No half-written archive is left beside the database.
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(dir))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"alg.qmx", "bad-checksum.zip", "not-zip.zip", "removes-catalogue.zip",
                                        "removes-format.zip", "removes-lua.zip", "too-large.zip", "truncated.zip"}));
}

} // namespace
