// The custom-question store: file name from the id, round trip, safe ids, failed saves
// that keep the old store, and reading after a save.
#include "db_fixtures.h"

#include "hostile_xml.h"
#include "common/test_environment.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/custom_question.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace dbtest;

namespace {

// Each test gets a fresh temporary folder. storeDir is declared before store, so it is built first
// and ScopedStoreDir points the custom-question stores at it for the test's lifetime.
class DbCustomStore : public ::testing::Test {
protected:
    std::filesystem::path dir = qmtest::make_temp_dir("custom");
    std::filesystem::path storeDir = dir / "userdata" / "quizmint";
    ScopedStoreDir store{storeDir};

    // Writes db.qmx with only a catalogue under the given id. That id names the store file: "abc"
    // leads to storeDir/abc.udb.
    std::filesystem::path database(const std::string& id,
                                   const std::string& chapters = "<chapter num=\"1\">c</chapter>")
    {
        const auto path = dir / "db.qmx";
        write_archive(path, {entry("database.xml", catalogue(id, chapters))});
        return path;
    }

    // Opens the whole archive, not just the header, through a fresh ZipFileReader on the path.
    static bool open(QuestionDatabase& db, const std::filesystem::path& path)
    {
        return db.Open(std::make_unique<Quizmint::ZipFileReader>(wxString(path.string()), false), false);
    }

    // Creates a custom question and appends it to the database's custom chapter. It gets a
    // question metafile (part 0) when qw > 0 and a solution metafile (part 1) when sw > 0, each qw
    // or sw hundredths of a millimetre wide and 1000 high.
    static Quizmint::CustomQuestion* add(QuestionDatabase& db, int qw, int sw)
    {
        Quizmint::CustomQuestion* q = Quizmint::CreateCustomQuestion(&db);
        if (qw > 0)
            q->SetMetafile(Quizmint::Metafile::FromBytes(emf(qw, 1000)), 0);
        if (sw > 0)
            q->SetMetafile(Quizmint::Metafile::FromBytes(emf(sw, 1000)), 1);
        db.GetCustomChapter()->GetQuestions().push_back(q);
        return q;
    }
};

// Fifty new uids must each be 27 characters: "cstm_" plus 22 characters from letters, digits, '+'
// and '/'. All fifty must be distinct.
TEST_F(DbCustomStore, NewUids)
{
    std::set<wxString> seen;
    for (int i = 0; i < 50; ++i) {
        const wxString uid = QuestionDatabase::NewCustomUid();
        EXPECT_EQ(uid.length(), 27u) << uid;
        EXPECT_TRUE(uid.StartsWith("cstm_")) << uid;
        EXPECT_EQ(uid.find_first_not_of("cstm_ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
                  wxString::npos)
            << uid;
        seen.insert(uid);
    }
    EXPECT_EQ(seen.size(), 50u);
    QuestionDatabase db;
    // The question is never put in a chapter, so the test calls Release on it itself. Its two
    // files are named after its uid plus "a" and "b".
    Quizmint::CustomQuestion* q = Quizmint::CreateCustomQuestion(&db);
    EXPECT_EQ(q->GetQuestionFile(), q->GetUid() + "a");
    EXPECT_EQ(q->GetSolutionFile(), q->GetUid() + "b");
    EXPECT_TRUE(q->IsValid());
    EXPECT_EQ(q->GetMarks(), 1);
    EXPECT_EQ(q->GetBreaks(0), (std::vector<double>{0}));
    q->Release();
}

TEST_F(DbCustomStore, RoundTrip)
{
    const auto path = database("abc");
    wxString q1, q2;
    {
        QuestionDatabase db;
        ASSERT_TRUE(open(db, path));
        EXPECT_TRUE(db.GetCustomChapter()->GetQuestions().empty());
        Quizmint::CustomQuestion* a = add(db, 1234, 5678);
        a->SetMarks(4);                                 // default marks stay 1
        Quizmint::CustomQuestion* b = add(db, 2222, 0); // no solution metafile: an empty entry
        q1 = a->GetUid();
        q2 = b->GetUid();
        wxString error;
        ASSERT_TRUE(db.SaveCustomQuestions(&error)) << error;
        EXPECT_EQ(db.GetCustomStorePath(), wxString((storeDir / "abc.udb").string()));
    }
    // The store's catalogue is plain, its metafiles enciphered, and no ".old" or temporary
    // files are left.
    std::vector<std::string> files;
    // Only abc.udb may remain: no ".old" copy and no temporary file from the save.
    for (const auto& item : std::filesystem::directory_iterator(storeDir))
        files.push_back(item.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"abc.udb"}));
    Quizmint::ZipFileReader raw(wxString((storeDir / "abc.udb").string()), false);
    EXPECT_EQ(raw.GetArchiveOrder().front(), "custom.xml");
    const std::string xml = text_of(*raw.ReadEntry("custom.xml", false));
    EXPECT_NE(xml.find("<custom version=\"2.0.12\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("marks=\"4\""), std::string::npos) << xml;
    // ReadEntry with false returns the stored bytes, and with true returns them deciphered. The
    // stored metafile differs from the original, but the deciphered one equals it.
    const Bytes stored = *raw.ReadEntry(q1 + "a", false);
    EXPECT_NE(stored, emf(1234, 1000));
    EXPECT_EQ(*raw.ReadEntry(q1 + "a", true), emf(1234, 1000));

    QuestionDatabase db;
    ASSERT_TRUE(open(db, path));
    const auto& list = db.GetCustomChapter()->GetQuestions();
    ASSERT_EQ(list.size(), 2u);
    auto* a = dynamic_cast<Quizmint::CustomQuestion*>(list[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetUid(), q1);
    EXPECT_EQ(a->GetMarks(), 4);
    EXPECT_EQ(a->GetDefaultMarks(), 4);
    // Widths come back in millimetres: 1234 hundredths become 12.34 and 5678 become 56.78.
    EXPECT_DOUBLE_EQ(a->GetPartSize(0, -1).width, 12.34);
    EXPECT_DOUBLE_EQ(a->GetPartSize(1, -1).width, 56.78);
    auto* b = dynamic_cast<Quizmint::CustomQuestion*>(list[1]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetUid(), q2);
    // Metafiles are read only on Load. The solution saved as an empty entry comes back as no
    // metafile.
    b->Load();
    EXPECT_NE(b->GetMetafile(0), nullptr);
    EXPECT_EQ(b->GetMetafile(1), nullptr);
}

TEST_F(DbCustomStore, SaveAgainAfterSaveReadsTheNewFile)
{
    const auto path = database("again");
    QuestionDatabase db;
    ASSERT_TRUE(open(db, path));
    add(db, 1000, 1000);
    ASSERT_TRUE(db.SaveCustomQuestions());
    // A question saved since the first save, then another save: every metafile survives.
    Quizmint::CustomQuestion* later = add(db, 3000, 3000);
    ASSERT_TRUE(db.SaveCustomQuestions());
    later->Unload();
    later->Load();
    ASSERT_NE(later->GetMetafile(0), nullptr);
    EXPECT_DOUBLE_EQ(later->GetMetafile(0)->GetWidthHundredthsMm(), 3000);
    QuestionDatabase reopened;
    ASSERT_TRUE(open(reopened, path));
    EXPECT_EQ(reopened.GetCustomChapter()->GetQuestions().size(), 2u);
}

TEST_F(DbCustomStore, UnsafeIdsGetNoStore)
{
    struct Case {
        const char* id;
        bool safe;
    };
    // Plain ASCII letters, digits, '-', '.' and '_' are accepted. A leading dot, a slash, "..", a
    // space, non-ASCII text, the empty id and 65 characters are all refused.
    const Case cases[] = {
        {"abc", true},
        {"Algebra-1.2_x", true},
        {"../evil", false},
        {"a/b", false},
        {".hidden", false},
        {"", false},
        {"caf\xc3\xa9", false},
        {"a b", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false}, // 65 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestionDatabase::IsSafeStoreId(wxString::FromUTF8(c.id)), c.safe) << c.id;

    // The id "../escape" would name userdata/escape.udb, outside storeDir. The file planted there
    // must stay byte for byte unchanged.
    const auto path = database("../escape");
    std::filesystem::create_directories(storeDir);
    qmtest::write_file(dir / "userdata" / "escape.udb", "must stay untouched");
    QuestionDatabase db;
    LogCapture log;
    // The database still opens; only its custom store is refused, with a log line.
    ASSERT_TRUE(open(db, path)); // the database opens, without custom questions
    EXPECT_TRUE(log.contains("cannot name a custom-question store")) << log.text();
    add(db, 1000, 1000);
    wxString error;
    // Saving with the refused id fails and reports why, without touching the planted file.
    EXPECT_FALSE(db.SaveCustomQuestions(&error));
    EXPECT_NE(error.Find("cannot name"), wxNOT_FOUND);
    EXPECT_EQ(qmtest::read_file(dir / "userdata" / "escape.udb"), "must stay untouched");
}

TEST_F(DbCustomStore, FailedSaveIsReportedAndLeavesNoTemporaryFile)
{
    const auto path = database("keep");
    QuestionDatabase db;
    ASSERT_TRUE(open(db, path));
    add(db, 1000, 1000);
    // Something that cannot be replaced by a file stands where the store goes.
    std::filesystem::create_directories(storeDir / "keep.udb" / "inside");
    wxString error;
    EXPECT_FALSE(db.SaveCustomQuestions(&error));
    EXPECT_NE(error.Find("could not be replaced"), wxNOT_FOUND) << error;
    std::vector<std::string> files;
    for (const auto& item : std::filesystem::directory_iterator(storeDir))
        files.push_back(item.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string>{"keep.udb"}));
    EXPECT_TRUE(std::filesystem::is_directory(storeDir / "keep.udb" / "inside"));
}

TEST_F(DbCustomStore, FailedSaveKeepsTheOldStore)
{
    // Root ignores folder permissions, so the read-only folder below would not make the save fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const auto path = database("keep");
    QuestionDatabase db;
    ASSERT_TRUE(open(db, path));
    add(db, 1000, 1000);
    ASSERT_TRUE(db.SaveCustomQuestions());
    const std::string before = qmtest::read_file(storeDir / "keep.udb");
    add(db, 2000, 2000);
    // Mode 0500 lets the owner read and list the folder but not create files. It is restored
    // before the checks so the temporary folder can still be removed.
    chmod(storeDir.c_str(), 0500); // no new files in the folder
    wxString error;
    const bool saved = db.SaveCustomQuestions(&error);
    chmod(storeDir.c_str(), 0700);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    // The failed save must leave the store from the first save exactly as it was.
    EXPECT_EQ(qmtest::read_file(storeDir / "keep.udb"), before);
}

TEST_F(DbCustomStore, UnreadableStoresLeaveTheChapterEmpty)
{
    struct Case {
        const char* what;
        std::vector<Quizmint::ArchiveEntry> entries;
    };
    // Four bad stores: the wrong root element, no custom.xml, an enciphered catalogue (entry
    // enciphers by default), and a dynamic question. In each case the database opens with an empty
    // custom chapter.
    const Case cases[] = {
        {"wrong root", {entry("custom.xml", "<questions><question uid=\"x\"/></questions>", false)}},
        {"no catalogue", {entry("other.xml", "<custom/>", false)}},
        {"enciphered catalogue", {entry("custom.xml", "<custom version=\"2.0.12\"><question uid=\"x\"/></custom>")}},
        {"dynamic question",
         {entry("custom.xml", "<custom version=\"2.0.12\"><question type=\"dynamic\"/></custom>", false)}},
    };
    for (const Case& c : cases) {
        const auto path = database("bad-store");
        std::filesystem::create_directories(storeDir);
        write_archive(storeDir / "bad-store.udb", c.entries);
        QuestionDatabase db;
        LogCapture log;
        ASSERT_TRUE(open(db, path)) << c.what;
        EXPECT_TRUE(db.GetCustomChapter()->GetQuestions().empty()) << c.what;
    }
    // Last, a store that is not an archive at all.
    std::filesystem::remove(storeDir / "bad-store.udb");
    qmtest::write_file(storeDir / "bad-store.udb", "garbage");
    QuestionDatabase db;
    LogCapture log;
    ASSERT_TRUE(open(db, database("bad-store")));
    EXPECT_TRUE(db.GetCustomChapter()->GetQuestions().empty());
}

TEST_F(DbCustomStore, HostileStoreCataloguesLeaveTheChapterEmpty)
{
    const auto path = database("hostile");
    std::filesystem::create_directories(storeDir);
    // Each hostile catalogue is written unenciphered as custom.xml over the previous one.
    for (const hostile_xml::Case& c : hostile_xml::cases("custom")) {
        SCOPED_TRACE(c.name);
        write_archive(storeDir / "hostile.udb", {entry("custom.xml", c.xml, false)});
        QuestionDatabase db;
        LogCapture log;
        ASSERT_TRUE(open(db, path));
        ASSERT_NE(db.GetCustomChapter(), nullptr);
        EXPECT_TRUE(db.GetCustomChapter()->GetQuestions().empty());
    }
}

// Chapter 3 of the catalogue already holds two questions. Store questions without a uid are
// numbered on after them: the first ch="3" becomes "3-3" and the second "3-4". A question with no
// ch becomes "1-1".
TEST_F(DbCustomStore, OldStoreNumbersAfterTheChapterQuestions)
{
    const std::string chapters = "<chapter num=\"3\">c</chapter><questions>" +
                                 std::string("<question ch=\"3\" uid=\"a\"/><question ch=\"3\" uid=\"b\"/>") +
                                 "</questions>";
    const auto path = database("old-store", chapters);
    std::filesystem::create_directories(storeDir);
    write_archive(
        storeDir / "old-store.udb",
        {entry("custom.xml",
               "<custom><question ch=\"3\" qfile=\"x\"/><question qfile=\"y\"/><question ch=\"3\"/></custom>", false)});
    QuestionDatabase db;
    ASSERT_TRUE(open(db, path));
    std::vector<wxString> uids;
    for (auto* q : db.GetCustomChapter()->GetQuestions())
        uids.push_back(q->GetUid());
    EXPECT_EQ(uids, (std::vector<wxString>{"3-3", "1-1", "3-4"}));
}

} // namespace
