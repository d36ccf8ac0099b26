// Opening fixture databases: header, chapters and their order, questions, the custom
// chapter, bad catalogues, and what a full open hands to the other subsystems.
#include "db_fixtures.h"

#include "hostile_xml.h"
#include "common/test_environment.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/tex_format_handoff.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question_engine.h"
#include "quizmint/app/questions/wmf_question.h"
#include "quizmint/quizmintcore/lua_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <wx/xml/xml.h>

using namespace dbtest;
using Quizmint::Question;

namespace {

// SetUp forces TZ=UTC and calls tzset, so dates read from catalogues can be compared as fixed UTC
// text.
class DbCatalogue : public ::testing::Test {
protected:
    void SetUp() override { setenv("TZ", "UTC", 1), tzset(); }

    std::filesystem::path dir = qmtest::make_temp_dir("catalogue");
    ScopedStoreDir store{dir / "store"};

    // The headerOnly flag is passed to the reader here and must match the flag given to
    // QuestionDatabase::Open in the tests.
    std::unique_ptr<Quizmint::ZipFileReader> reader(const std::filesystem::path& path, bool headerOnly = false)
    {
        return std::make_unique<Quizmint::ZipFileReader>(wxString(path.string()), headerOnly);
    }

    // The catalogue from catalogue(id, body) is inserted as the first entry, ahead of any extras.
    // The archive is named after the id, so different ids give different files in one test.
    std::filesystem::path make(const std::string& body, std::vector<Quizmint::ArchiveEntry> extra = {},
                               const std::string& id = "cat-db")
    {
        const auto path = dir / (id + ".qmx");
        extra.insert(extra.begin(), entry("database.xml", catalogue(id, body)));
        write_archive(path, extra);
        return path;
    }

    // Keys of the chapters in map order, with positions checked against that order.
    static std::vector<std::string> keys(const QuestionDatabase& db)
    {
        std::vector<std::string> out;
        // Positions start at 1 and must follow the map's iteration order.
        int position = 1;
        for (const auto& [key, chapter] : db.GetChapters()) {
            out.push_back(key.utf8_string());
            EXPECT_EQ(chapter->GetPosition(), position++) << key;
        }
        return out;
    }
};

TEST_F(DbCatalogue, HeaderFields)
{
    // The catalogue fixture supplies the author, version and date fields. The body adds codes and
    // a second title.
    const auto path = make("<codes>true</codes><title>Second title</title>");
    QuestionDatabase db;
    // The second argument true opens the header only, so no chapters are built.
    ASSERT_TRUE(db.Open(reader(path), true));
    EXPECT_EQ(db.GetTitle(), "Second title"); // the last of a name wins
    EXPECT_EQ(db.GetAuthor(), "QA");
    EXPECT_EQ(db.GetId(), "cat-db");
    EXPECT_EQ(db.GetVersion(), "1.0.0");
    EXPECT_EQ(db.GetMinVersion(), "2.0.3");
    EXPECT_TRUE(db.HasCodes());
    EXPECT_TRUE(db.HasMarks());
    // 12:00 at UTC+9:30 is 02:30 UTC.
    EXPECT_EQ(db.GetDate().Format("%Y-%m-%d %H:%M:%S"), "2009-03-01 02:30:00");
    EXPECT_TRUE(db.GetChapters().empty()); // header only
    // Close resets the header fields and drops the reader.
    db.Close();
    EXPECT_EQ(db.GetTitle(), "");
    EXPECT_EQ(db.GetReader(), nullptr);
}

TEST_F(DbCatalogue, MalformedDateWarnsAndOpens)
{
    const auto path = dir / "d.qmx";
    write_archive(path, {entry("database.xml", "<database><id>d</id><date>01.03.2009</date></database>")});
    QuestionDatabase db;
    LogCapture log;
    ASSERT_TRUE(db.Open(reader(path), true));
    EXPECT_TRUE(log.contains("Database <date> field is not of the form YYYY-MM-DD hh:mm:ss"));
    // The warning is logged and the open still succeeds, with the date left at JDN 0.
    EXPECT_EQ(db.GetDate().GetJDN(), 0.0);
}

// The custom chapter takes one more than the largest numeric key, or 1 when there is none. For
// example, 10, 1 and 2 give 11, and 05 and 3 give 6 while 1x is not counted. Numeric keys sort by
// value ahead of text keys. A duplicate number keeps one chapter, and a chapter without num
// becomes 1.
TEST_F(DbCatalogue, ChapterOrderAndCustomChapter)
{
    struct Case {
        std::string chapters;
        std::vector<std::string> expected;
        int custom;
    };
    const Case cases[] = {
        {"<chapter num=\"10\">T</chapter><chapter num=\"1\">O</chapter><chapter num=\"2\">W</chapter>",
         {"1", "2", "10", "11"},
         11},
        {"", {"1"}, 1},
        {"<chapter num=\"B\">b</chapter><chapter num=\"A\">a</chapter>", {"1", "A", "B"}, 1},
        // Mixtures of numbers, numbers with leading zeros and texts keep every chapter.
        {"<chapter num=\"05\">f</chapter><chapter num=\"1x\">x</chapter><chapter num=\"3\">t</chapter>",
         {"3", "05", "6", "1x"},
         6},
        {"<chapter num=\"3\">first</chapter><chapter num=\"3\">second</chapter>", {"3", "4"}, 4},
        {"<chapter>no number</chapter>", {"1", "2"}, 2},
    };
    for (const Case& c : cases) {
        const auto path = make(c.chapters);
        QuestionDatabase db;
        ASSERT_TRUE(db.Open(reader(path), false)) << c.chapters;
        EXPECT_EQ(keys(db), c.expected) << c.chapters;
        EXPECT_EQ(db.GetCustomChapterNumber(), c.custom) << c.chapters;
        ASSERT_NE(db.GetCustomChapter(), nullptr);
        EXPECT_EQ(db.GetCustomChapter()->GetTitle(), "Custom Questions");
        // Positions run from 1 to the chapter count, so 0 and count + 1 both give null.
        EXPECT_EQ(db.GetChapterAt(0), nullptr);
        EXPECT_EQ(db.GetChapterAt(static_cast<int>(db.GetChapters().size()) + 1), nullptr);
    }
}

TEST_F(DbCatalogue, DuplicateChapterKeepsFirstTitleAndLeadingZerosMatch)
{
    const auto path = make("<chapter num=\"3\">first</chapter><chapter num=\"3\">second</chapter>"
                           "<chapter num=\"05\">five</chapter>");
    QuestionDatabase db;
    ASSERT_TRUE(db.Open(reader(path), false));
    // FindChapter takes a number, so the key "05" is found as 5.
    ASSERT_NE(db.FindChapter(3), nullptr);
    EXPECT_EQ(db.FindChapter(3)->GetTitle(), "first");
    ASSERT_NE(db.FindChapter(5), nullptr);
    EXPECT_EQ(db.FindChapter(5)->GetTitle(), "five");
    EXPECT_EQ(db.FindChapter(4), nullptr);
}

// The question uids no-ch and w2 become WmfQuestion (no type), and d1 becomes DynamicQuestion.
// lost and odd are dropped, and the stray note element is ignored. The second questions element is
// read too, which is how w2 reaches chapter 2.
TEST_F(DbCatalogue, QuestionsGoToTheirChapters)
{
    const std::string body =
        "<chapter num=\"1\">One</chapter><chapter num=\"2\">Two</chapter>"
        "<questions>"
        "<question uid=\"no-ch\" qfile=\"q.emf\"/>" // chapter 1 by default
        "<question ch=\"7\" uid=\"lost\"/>"         // no chapter 7: dropped
        "<question ch=\"2\" type=\"dynamic\" uid=\"d1\" qfile=\"d1.xml\"/>"
        "<question ch=\"2\" type=\"graph\" uid=\"odd\"/>" // unknown type
        "<note/>"
        "</questions>"
        "<questions><question ch=\"2\" uid=\"w2\" marks=\"3x\" sbreaks=\"20,abc,45\" qanchor=\"2.5mm\"/></questions>";
    const auto path = make(body);
    QuestionDatabase db;
    LogCapture log;
    ASSERT_TRUE(db.Open(reader(path), false));
    EXPECT_TRUE(log.contains("Question failed to load."));
    ASSERT_EQ(db.FindChapter(1)->GetQuestions().size(), 1u);
    EXPECT_EQ(db.FindChapter(1)->GetQuestions()[0]->GetUid(), "no-ch");
    const auto& two = db.FindChapter(2)->GetQuestions();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(dynamic_cast<Quizmint::DynamicQuestion*>(two[0]), nullptr);
    Question* w2 = two[1];
    EXPECT_NE(dynamic_cast<Quizmint::WmfQuestion*>(w2), nullptr);
    // marks "3x" yields 3. In sbreaks, "abc" is skipped and 0 is put in front. qanchor "2.5mm"
    // yields 2.5.
    EXPECT_EQ(w2->GetDefaultMarks(), 3);
    EXPECT_EQ(w2->GetBreaks(1), (std::vector<double>{0, 20, 45}));
    EXPECT_EQ(w2->GetBreaks(0), (std::vector<double>{0}));
    EXPECT_DOUBLE_EQ(w2->GetAnchor(0), 2.5);
    // Three questions survive: no-ch, d1 and w2.
    EXPECT_EQ(db.CountQuestions(), 3);
    EXPECT_EQ(db.ChapterKeyOf(w2), "2");
    EXPECT_EQ(db.ChapterKeyOf(nullptr), "");
}

// Each bad catalogue is tried in both modes. A failed Open must leave no half-read state behind:
// not open, no chapters and an empty id. The case "not enciphered" shows the catalogue must be
// stored enciphered.
TEST_F(DbCatalogue, BadCataloguesFailToOpen)
{
    struct Case {
        const char* what;
        std::vector<Quizmint::ArchiveEntry> entries;
    };
    const Case cases[] = {
        {"wrong root", {entry("database.xml", "<catalogue><id>x</id></catalogue>")}},
        {"not well formed", {entry("database.xml", "<database><id>x</database>")}},
        {"not enciphered", {entry("database.xml", catalogue("x", ""), false)}},
        {"no catalogue", {entry("other.xml", catalogue("x", ""))}},
        {"empty catalogue", {entry("database.xml", std::string())}},
    };
    for (const Case& c : cases) {
        const auto path = dir / "bad.qmx";
        write_archive(path, c.entries);
        for (bool headerOnly : {true, false}) {
            QuestionDatabase db;
            LogCapture log;
            EXPECT_FALSE(db.Open(reader(path, headerOnly), headerOnly)) << c.what;
            EXPECT_FALSE(db.IsOpen()) << c.what;
            EXPECT_TRUE(db.GetChapters().empty()) << c.what;
            EXPECT_EQ(db.GetId(), "") << c.what;
        }
    }
    QuestionDatabase db;
    EXPECT_FALSE(db.Open(nullptr, false));
}

TEST_F(DbCatalogue, HostileCataloguesAreRefusedOrReadQuickly)
{
    // c.readable says whether each hostile catalogue should open. CPU time is measured around each
    // Open.
    for (const hostile_xml::Case& c : hostile_xml::cases("database")) {
        SCOPED_TRACE(c.name);
        const auto path = dir / "hostile.qmx";
        write_archive(path, {entry("database.xml", c.xml)});
        for (bool headerOnly : {true, false}) {
            QuestionDatabase db;
            LogCapture log;
            const double start = hostile_xml::cpu_seconds();
            EXPECT_EQ(db.Open(reader(path, headerOnly), headerOnly), c.readable) << headerOnly;
            // A guard against stalls, not a speed test.
            EXPECT_LT(hostile_xml::cpu_seconds() - start, hostile_xml::kStallSeconds);
        }
    }
}

// The missing question stays unloaded, with zero height, and logs the archive's not-found line
// only when its size is asked for. For the present one, part 0 comes from qfile and part 1 from
// sfile, as their different heights show.
TEST_F(DbCatalogue, MissingQuestionFileLeavesQuestionUnloaded)
{
    const auto path = make("<chapter num=\"1\">One</chapter><questions>"
                           "<question uid=\"gone\" qfile=\"missing.emf\" sfile=\"missing-s.emf\"/>"
                           "<question uid=\"here\" qfile=\"q.emf\" sfile=\"s.emf\"/></questions>",
                           {entry("q.emf", emf(15000, 4000)), entry("s.emf", emf(7000, 2000))});
    QuestionDatabase db;
    ASSERT_TRUE(db.Open(reader(path), false));
    const auto& list = db.FindChapter(1)->GetQuestions();
    ASSERT_EQ(list.size(), 2u);
    LogCapture log;
    EXPECT_EQ(list[0]->GetPartSize(0, -1).height, 0.0);
    EXPECT_FALSE(list[0]->IsLoaded());
    EXPECT_TRUE(log.contains("Tried to open 'missing.emf' but failed to find it."));
    const auto size = list[1]->GetPartSize(0, -1);
    EXPECT_DOUBLE_EQ(size.width, 150.0);
    EXPECT_DOUBLE_EQ(size.height, 44.0);
    EXPECT_DOUBLE_EQ(list[1]->GetPartSize(1, -1).height, 24.0);
}

TEST_F(DbCatalogue, FullOpenHandsOnFormatLuaAndRestrictions)
{
    int loaded = 0, cleared = 0;
    wxString root;
    // The question-engine services are swapped for counting stubs and restored from saved at the
    // end.
    auto& services = Quizmint::question_engine_services();
    const auto saved = services;
    services.loadRestrictions = [&](wxXmlNode* node) {
        ++loaded;
        root = node != nullptr ? node->GetName() : wxString("(none)");
    };
    services.clearRestrictions = [&] { ++cleared; };

    const auto path = make("<chapter num=\"1\">One</chapter>",
                           {entry("quizmint.fmt", "FORMAT BYTES"), entry("quizmint.lua", "dbmarker = 42"),
                            entry("restrict.xml", "<restrictions/>")});
    {
        QuestionDatabase db;
        ASSERT_TRUE(db.Open(reader(path), false));
        // A full open passes the bytes of quizmint.fmt to the TeX format handoff, passes the root
        // of restrict.xml to loadRestrictions once, and points the Lua engine at the database's
        // reader.
        EXPECT_EQ(text_of(Quizmint::HandedTexFormat()), "FORMAT BYTES");
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(root, "restrictions");
        EXPECT_EQ(qm::luaEngine.reader(), db.GetReader());
        qm::luaEngine.runFile("quizmint.lua"); // the reader serves the engine's files
        EXPECT_EQ(qm::luaEngine.errorCount(), 0u);
        const int clearedBefore = cleared;
        // Close clears the restrictions once and detaches the Lua engine's reader.
        db.Close();
        EXPECT_EQ(cleared, clearedBefore + 1);
        EXPECT_EQ(qm::luaEngine.reader(), nullptr);
    }
    // No restriction file clears them; a header-only open and close leaves the engine alone.
    const auto plain = make("", {}, "plain-db");
    {
        QuestionDatabase db;
        const int clearedBefore = cleared;
        ASSERT_TRUE(db.Open(reader(plain), false));
        // A full open without restrict.xml still calls clearRestrictions once, so restrictions
        // from an earlier database do not carry over.
        EXPECT_EQ(cleared, clearedBefore + 1);
        QuestionDatabase header;
        // This opens the archive from the first block header-only. Its Close must not detach the
        // reader that the full open of plain gave the Lua engine.
        ASSERT_TRUE(header.Open(reader(path, true), true));
        header.Close();
        EXPECT_EQ(qm::luaEngine.reader(), db.GetReader());
    }
    services = saved;
}

// The real services are used here, so the engine's own restriction parser produces the warnings.
TEST_F(DbCatalogue, FaultsOfTheRestrictionFileAreLoggedAsWarnings)
{
    // The engine's own restriction kinds: what they refuse in the file reaches the log.
    const auto path = make("<chapter num=\"1\">One</chapter>",
                           {entry("restrict.xml", "<restrictions><rule/><restrict id=\"positive\"><arg>x</arg>"
                                                  "</restrict></restrictions>")});
    LogCapture log;
    QuestionDatabase db;
    ASSERT_TRUE(db.Open(reader(path), false));
    EXPECT_TRUE(log.contains("Global restriction element is not named <restrict>")) << log.text();
    EXPECT_TRUE(log.contains("<restrict> element lacks <error>, <cond> or <text> sub-element")) << log.text();
}

TEST_F(DbCatalogue, VariationsAreDuplicatedAndDropped)
{
    const auto path = make("<chapter num=\"1\">One</chapter><questions>"
                           "<question type=\"dynamic\" uid=\"d\" qfile=\"d.xml\"/>"
                           "<question uid=\"w\"/></questions>",
                           {entry("d.xml", "<question marks=\"2\"/>")});
    QuestionDatabase db;
    ASSERT_TRUE(db.Open(reader(path), false));
    auto& list = db.FindChapter(1)->GetQuestions();
    Question* source = list[0];
    // DuplicateQuestion accepts only dynamic questions and returns null for the WMF one.
    EXPECT_EQ(db.DuplicateQuestion(list[1]), nullptr); // only dynamic questions
    Question* copy = db.DuplicateQuestion(source);
    ASSERT_NE(copy, nullptr);
    // LinkAfter puts each copy into the chapter list right after its source, giving d, copy,
    // second, w.
    copy->LinkAfter(source);
    Question* second = db.DuplicateQuestion(copy);
    second->LinkAfter(copy);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1], copy);
    EXPECT_EQ(list[2], second);
    EXPECT_EQ(second->GetVariationIndex(), 3);
    EXPECT_EQ(source->GetVariationCount(), 3);
    // DropVariations removes both copies and sets the source's count back to 1.
    db.DropVariations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], source);
    EXPECT_EQ(source->GetVariationCount(), 1);
}

} // namespace

namespace {

// With 400 questions, a full open reports 20, then every value from 21 to 80, then 90 and 99. A
// header-only open reports only 10.
TEST_F(DbCatalogue, ProgressGaugeSteps)
{
    std::string questions;
    for (int i = 0; i < 400; ++i)
        questions += "<question uid=\"q" + std::to_string(i) + "\"/>";
    const auto path = make("<chapter num=\"1\">One</chapter><questions>" + questions + "</questions>");
    std::vector<int> full;
    QuestionDatabase db;
    ASSERT_TRUE(db.OpenWithGauge(reader(path), false, [&](int v) { full.push_back(v); }));
    std::vector<int> expected{20};
    for (int v = 21; v <= 80; ++v)
        expected.push_back(v);
    expected.push_back(90);
    expected.push_back(99);
    EXPECT_EQ(full, expected);
    std::vector<int> header;
    ASSERT_TRUE(db.OpenWithGauge(reader(path, true), true, [&](int v) { header.push_back(v); }));
    EXPECT_EQ(header, (std::vector<int>{10}));
}

} // namespace
