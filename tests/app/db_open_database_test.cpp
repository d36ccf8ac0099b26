// Opening databases through the application state: the version check, header-only
// reading, finding a database by id, and the bundled sample database.
#include "db_fixtures.h"

#include "common/test_environment.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/questions/question.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

// The AppState uses a temporary program folder and a message callback that drops every message.
// Its custom stores go to dir/store.
class DbOpenDatabase : public ::testing::Test {
protected:
    std::filesystem::path dir = qmtest::make_temp_dir("open");
    std::filesystem::path program = qmtest::make_temp_dir("program");
    ScopedStoreDir store{dir / "store"};
    AppState state{wxString(program.string()), [](const wxString&) {}};

    // Writes one chapter with one question, whose metafile is 150 x 10 mm and which has no
    // solution file.
    std::filesystem::path make(const std::filesystem::path& path, const std::string& id, const std::string& minversion)
    {
        std::filesystem::create_directories(path.parent_path());
        write_archive(path, {entry("database.xml", catalogue(id,
                                                             "<chapter num=\"1\">c</chapter><questions>"
                                                             "<question uid=\"q\" qfile=\"q.emf\"/></questions>",
                                                             minversion)),
                             entry("q.emf", emf(15000, 1000))});
        return path;
    }
};

TEST_F(DbOpenDatabase, MinimumProgramVersion)
{
    struct Case {
        std::string minversion;
        bool opens;
        std::string shown;
    };
    // Up to 2.0.12, or with no minimum given, the database opens. Above that it is refused, and
    // the message names the version padded to three parts: "2.1" becomes "2.1.0" and "3" becomes
    // "3.0.0".
    const Case cases[] = {
        {"2.0.12", true, ""},        {"", true, ""},          {"1.0", true, ""},
        {"2.0.13", false, "2.0.13"}, {"2.1", false, "2.1.0"}, {"3", false, "3.0.0"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten each round and reopened through the same AppState.
        const auto path = make(dir / "v.qmx", "v-db", c.minversion);
        LogCapture log;
        EXPECT_EQ(state.OpenDatabase(wxString(path.string())), c.opens) << c.minversion;
        QuestionDatabase* db = state.GetDatabase();
        if (c.opens) {
            EXPECT_TRUE(db->IsOpen());
            EXPECT_FALSE(db->IsHeaderOnly());
            EXPECT_EQ(db->CountQuestions(), 1) << c.minversion;
        } else {
            // A refused database stays closed and keeps no chapters.
            EXPECT_FALSE(db->IsOpen()) << c.minversion;
            EXPECT_TRUE(db->GetChapters().empty());
            EXPECT_TRUE(log.contains("You need at least v" + c.shown +
                                     " of Quizmint to open this database,\nand you currently have v2.0.12"))
                << log.text();
        }
    }
}

// Opening a bad file after a good one closes the good one rather than keeping it.
TEST_F(DbOpenDatabase, FailedOpenLeavesNoDatabase)
{
    const auto good = make(dir / "good.qmx", "good", "2.0.3");
    ASSERT_TRUE(state.OpenDatabase(wxString(good.string())));
    qmtest::write_file(dir / "bad.qmx", "not an archive");
    LogCapture log;
    EXPECT_FALSE(state.OpenDatabase(wxString((dir / "bad.qmx").string())));
    EXPECT_FALSE(state.GetDatabase()->IsOpen());
    EXPECT_EQ(state.GetDatabase()->CountQuestions(), 0);
}

TEST_F(DbOpenDatabase, ExtensionsNotTextAnywhereInThePath)
{
    // A database inside a folder whose name holds ".mdb" is a database, not an old file.
    const auto path = make(dir / "old.mdb.bak" / "inside.qmx", "inside", "2.0.3");
    EXPECT_TRUE(state.OpenDatabase(wxString(path.string())));
    // Header reading wants the extension .qmx, in any letter case.
    const auto upper = make(dir / "UPPER.QMX", "upper", "2.0.3");
    QuestionDatabase db;
    // Reading only the header fills in the id but loads no chapters.
    EXPECT_TRUE(AppState::ReadDatabaseHeader(db, wxString(upper.string())));
    EXPECT_EQ(db.GetId(), "upper");
    EXPECT_TRUE(db.GetChapters().empty());
    std::filesystem::copy_file(upper, dir / "renamed.zip");
    // The same bytes named .zip are refused. The reused database is left closed with its id
    // cleared from the earlier read.
    EXPECT_FALSE(AppState::ReadDatabaseHeader(db, wxString((dir / "renamed.zip").string())));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetId(), "");
}

TEST_F(DbOpenDatabase, FindDatabaseById)
{
    const auto folder = dir / "databases";
    make(folder / "one.qmx", "alpha", "2.0.3");
    make(folder / "two.qmx", "beta", "2.0.3");
    make(folder / "sub" / "three.qmx", "gamma", "2.0.3");
    // An unreadable .qmx in the folder is passed over. Ids match case-sensitively, subfolders are
    // not searched, and a missing folder gives an empty path.
    qmtest::write_file(folder / "broken.qmx", "garbage");
    state.databaseDir = wxString(folder.string());
    LogCapture log;
    EXPECT_EQ(state.FindDatabaseById("beta"), wxString((folder / "two.qmx").string()));
    EXPECT_EQ(state.FindDatabaseById("alpha"), wxString((folder / "one.qmx").string()));
    EXPECT_EQ(state.FindDatabaseById("gamma"), ""); // subfolders are not searched
    EXPECT_EQ(state.FindDatabaseById("Alpha"), "");
    state.databaseDir = wxString((dir / "no-such-folder").string());
    EXPECT_EQ(state.FindDatabaseById("alpha"), "");
}

TEST_F(DbOpenDatabase, BundledSampleDatabase)
{
    const std::filesystem::path sample = std::filesystem::path(QM_DATA_DIR) / "sample.qmx";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "the sample database is built by the qm_data_sample target";
    LogCapture log;
    ASSERT_TRUE(state.OpenDatabase(wxString(sample.string())));
    QuestionDatabase* db = state.GetDatabase();
    EXPECT_EQ(db->GetId(), "quizmint-sample");
    EXPECT_GE(db->GetChapters().size(), 4u);
    // The sample must have at least 4 chapters and 5 questions.
    EXPECT_GE(db->CountQuestions(), 5);
    // Every question's pictures are there and readable.
    for (const auto& [key, chapter] : db->GetChapters()) {
        for (Quizmint::Question* q : chapter->GetQuestions()) {
            for (int part = 0; part < 2; ++part) {
                // Every part of every question must be larger than 10 wide and 4 high.
                const auto size = q->GetPartSize(part, -1);
                EXPECT_GT(size.width, 10) << q->GetUid() << " part " << part;
                EXPECT_GT(size.height, 4) << q->GetUid() << " part " << part;
            }
        }
    }
    // Opening the sample must log no "Tried to open" message.
    EXPECT_EQ(log.text().find("Tried to open"), std::string::npos) << log.text();
    QuestionDatabase header;
    EXPECT_TRUE(AppState::ReadDatabaseHeader(header, wxString(sample.string())));
    // The header-only read must give the same title as the full open.
    EXPECT_EQ(header.GetTitle(), db->GetTitle());
}

} // namespace
