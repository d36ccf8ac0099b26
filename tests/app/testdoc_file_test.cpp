// Test files: saving, the enciphered and plain "test" XML, templates, the older
// line-based format, bad and hostile files, and replacing a file safely.
#include "db_fixtures.h"
#include "hostile_xml.h"
#include "testdoc_fixtures.h"

#include "common/test_environment.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/broken_question.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/old_test_format.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "util/plain_text.h"
#include "util/text_helpers.h"
#include "quizmint/quizmintcore/errors.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace fs = std::filesystem;
using Quizmint::Question;

namespace {

// Walks every chapter in the order GetChapters gives and returns the first question with the uid,
// so with a uid repeated across chapters the earliest chapter wins; null when no chapter holds it.
Question* find_uid(QuestionDatabase* database, const wxString& uid)
{
    for (auto& [key, chapter] : database->GetChapters())
        for (Question* question : chapter->GetQuestions())
            if (question->GetUid() == uid)
                return question;
    return nullptr;
}

// Each question adds "uid:marks " with a trailing space, so w1 with 4 marks then w2 with 1 gives
// "w1:4 w2:1 ", and an empty test gives an empty string; expected strings in the tests must keep
// that last space.
std::string uids_and_marks(const TestDocument& doc)
{
    std::string out;
    for (Question* question : doc.GetQuestions())
        out += question->GetUid().utf8_string() + ":" + std::to_string(question->GetMarks()) + " ";
    return out;
}

// Each test gets a new temporary folder holding a fixture database whose id is "fixture-db", and a
// folder host over it. doc is bound to the host here; loaded is bound only when load() runs.
class TestFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = qmtest::make_temp_dir("testdoc");
        dbPath = dbtest::standard_database(dir, "fixture-db");
        host = std::make_unique<FolderDatabaseHost>(wxString::FromUTF8(dir.string()));
        doc.SetDatabaseHost(host.get());
    }
    void TearDown() override
    {
        // Runs before any member is destroyed, so both documents drop their questions while the
        // host and its database still exist.
        doc.ClearQuestions();
        loaded.ClearQuestions();
    }
    // A test on the fixture database: w1 with 4 marks and 12.5 mm space, then w2.
    void build_test()
    {
        // ASSERT_* inside a helper returns only from the helper, so a failure here leaves the
        // calling test running with whatever the document already holds.
        ASSERT_TRUE(host->OpenDatabase(wxString::FromUTF8(dbPath.string())));
        Question* w1 = find_uid(host->GetDatabase(), "w1");
        Question* w2 = find_uid(host->GetDatabase(), "w2");
        ASSERT_NE(w1, nullptr);
        ASSERT_NE(w2, nullptr);
        doc.AddQuestion(w1, -1, true);
        doc.AddQuestion(w2, -1, true);
        // Marks and space are set after the question is added, yet a saved file shows 4 marks, so
        // the document reads them from the same question object when it saves.
        w1->SetMarks(4);
        w1->SetSpace(12.5);
        doc.showCodes = false;
        doc.coverSheet = true;
        doc.topMargin = 30;
        doc.testHeader = "{\\rtf1\\ansi\\pard\\qc\\b Algebra test\\par}";
    }
    fs::path write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = dir / name;
        qmtest::write_file(path, bytes);
        return path;
    }
    // Binds the host again on every call, so loaded can be reused for several files in one test.
    bool load(const fs::path& path, bool asTemplate = false)
    {
        loaded.SetDatabaseHost(host.get());
        return loaded.LoadFile(wxString::FromUTF8(path.string()), asTemplate);
    }

    fs::path dir;
    fs::path dbPath;
    std::unique_ptr<FolderDatabaseHost> host;
    TestDocument doc;
    TestDocument loaded;
};

TEST_F(TestFiles, SaveLoadSaveGivesIdenticalBytes)
{
    build_test();
    const fs::path first = dir / "first.tst";
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(first.string())));
    // A successful save clears the modified flag, and a fresh load starts unmodified.
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(load(first)) << loaded.GetLoadError();
    EXPECT_FALSE(loaded.IsModified());
    // w2 was never changed, so it keeps 1 mark.
    EXPECT_EQ(uids_and_marks(loaded), "w1:4 w2:1 ");
    EXPECT_DOUBLE_EQ(loaded.GetQuestions()[0]->GetSpace(), 12.5);
    EXPECT_TRUE(loaded.coverSheet);
    EXPECT_FALSE(loaded.showCodes);
    EXPECT_DOUBLE_EQ(loaded.topMargin, 30);
    EXPECT_EQ(loaded.testHeader, doc.testHeader);
    const fs::path second = dir / "second.tst";
    ASSERT_TRUE(loaded.SaveFile(wxString::FromUTF8(second.string())));
    // Byte equality shows that every saved field survives a load, and that saving the same content
    // twice writes the same bytes.
    EXPECT_EQ(qmtest::read_file(first), qmtest::read_file(second));
}

TEST_F(TestFiles, DecipheredTestIsWellFormedXmlWithTheSavedFields)
{
    build_test();
    std::vector<unsigned char> bytes;
    // The flag picks the enciphered form; false, as in the plain-XML test, writes readable XML.
    ASSERT_TRUE(doc.SaveToBytes(bytes, true));
    std::string plain = tdtest::decipher(std::string(bytes.begin(), bytes.end()));
    // No padding: the file is as long as the document, a short tail stays plain.
    EXPECT_NE(plain.find("</test>"), std::string::npos);
    // The last bytes.size() % 8 bytes must equal the plain tail, which holds only if the cipher
    // works in 8-byte blocks and the deciphered text is as long as the file. For example, an
    // 803-byte file ends in 3 plain bytes.
    EXPECT_EQ(std::string(bytes.end() - bytes.size() % 8, bytes.end()), plain.substr(plain.size() - plain.size() % 8));

    wxMemoryInputStream stream(plain.data(), plain.size());
    wxXmlDocument xml;
    // Loading with wxXmlDocument proves the deciphered text is well-formed XML in UTF-8, not just
    // that it contains the expected substrings.
    ASSERT_TRUE(xml.Load(stream, "UTF-8"));
    wxXmlNode* root = xml.GetRoot();
    EXPECT_EQ(root->GetName(), "test");
    EXPECT_EQ(root->GetAttribute("version"), "2.0.12");
    std::string names;
    // Only element children are counted, so whitespace and text nodes between elements do not
    // change the expected order.
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE)
            names += child->GetName().utf8_string() + " ";
    EXPECT_EQ(names, "database showmarks showcodes autospace paper headers questions ");
    EXPECT_NE(plain.find("<database id=\"fixture-db\">"), std::string::npos);
    // Numbers are written with six decimals, so 30 is written as 30.000000 and 12.5 as 12.500000.
    EXPECT_NE(plain.find("<margintop>30.000000</margintop>"), std::string::npos);
    EXPECT_NE(plain.find("<question uid=\"w1\" marks=\"4\" space=\"12.500000\"/>"), std::string::npos);
    EXPECT_NE(plain.find("<headers coversheet=\"true\" firstdifferent=\"false\">"), std::string::npos);
    // Same document, same bytes.
    std::vector<unsigned char> again;
    ASSERT_TRUE(doc.SaveToBytes(again, true));
    EXPECT_EQ(bytes, again);
}

TEST_F(TestFiles, PlainXmlAndEmptyQuestionListLoad)
{
    ASSERT_TRUE(host->OpenDatabase(wxString::FromUTF8(dbPath.string())));
    std::vector<unsigned char> bytes;
    // With nothing added the question list is written as a self-closing element, and a plain,
    // unenciphered file is still accepted by LoadFile.
    ASSERT_TRUE(doc.SaveToBytes(bytes, false));
    const std::string plain(bytes.begin(), bytes.end());
    EXPECT_NE(plain.find("<questions/>"), std::string::npos);
    ASSERT_TRUE(load(write("plain.tst", plain))) << loaded.GetLoadError();
    EXPECT_TRUE(loaded.GetQuestions().empty());
}

// An empty version drops the attribute entirely rather than writing an empty one. The database
// element comes first, and body follows it inside test.
std::string test_xml(const std::string& version, const std::string& body, const std::string& id = "fixture-db")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test" +
           (version.empty() ? std::string() : " version=\"" + version + "\"") + "><database id=\"" + id +
           "\">Fixture</database>" + body + "</test>";
}

TEST_F(TestFiles, QuestionElementsAndTheirValues)
{
    const std::string body =
        "<paper><size>A4</size><margintop>abc</margintop><marginbottom>1e300</marginbottom></paper>"
        "<questions>"
        "<question uid=\"w1\" marks=\"x\" space=\"3\"/>"
        "<question uid=\"w1\" marks=\"7\" space=\"5\"/>"  // same metafile question: later values win
        "<question uid=\"w2\"/>"                          // missing marks: 1
        "<question uid=\"gone\" marks=\"99999999999\"/>"  // missing: placeholder, marks bounded
        "<question uid=\"w2\" marks=\"2\" space=\"-4\"/>" // negative space keeps what it had
        "<question uid=\"x1\" marks=\"-99999999999\"/>"
        "<question uid=\"x2\" marks=\"zero\"/>"
        "<other/></questions>";
    // Of seven question elements only five questions remain: the second w1 and second w2 update
    // the earlier entries. The uids gone, x1 and x2 are not in the fixture database, so they load
    // as placeholders. Unreadable margins do not stop the paper size from being read.
    ASSERT_TRUE(load(write("values.tst", tdtest::encipher(test_xml("2.0.12", body))))) << loaded.GetLoadError();
    ASSERT_EQ(loaded.GetQuestions().size(), 5u);
    // Marks stay within what the marks boxes show, so the total counts what they show.
    EXPECT_EQ(uids_and_marks(loaded), "w1:7 w2:2 gone:99 x1:0 x2:0 ");
    // The total is 7 + 2 + 99 + 0 + 0 = 108, with the out-of-range 99999999999 held at 99 and the
    // negative and non-numeric marks at 0.
    EXPECT_EQ(loaded.GetTotalMarks(), 108);
    EXPECT_DOUBLE_EQ(loaded.GetQuestions()[0]->GetSpace(), 5);
    // Index 2 is gone, the first uid not in the database, so it is the placeholder type.
    EXPECT_NE(dynamic_cast<Quizmint::BrokenQuestion*>(loaded.GetQuestions()[2]), nullptr);
    EXPECT_EQ(loaded.GetPaper(), TestPaper::A4);
}

TEST_F(TestFiles, MarginsThatLeaveNoBodyGiveWayToTheDefaults)
{
    // top, bottom and coverTop are the values expected after loading; a missing firsttop element
    // gives 25.4, while an unreadable one gives 0.
    struct Case {
        const char* what;
        const char* paper; // the children of "paper"
        double top, bottom, coverTop;
        bool headerTallerThanThePage = false;
    };
    const Case cases[] = {
        {"usable", "<margintop>30</margintop><marginbottom>15</marginbottom><firsttop>40</firsttop>", 30, 15, 40},
        {"under a header taller than the page", "<margintop>15</margintop><marginbottom>15</marginbottom>", 15, 15,
         25.4, true},
        // The bottom margin keeps the page number's room.
        {"no numbers give 0", "<margintop>abc</margintop><marginbottom></marginbottom><firsttop>x</firsttop>", 0, 5, 0},
        {"negative ones give 0", "<margintop>-5</margintop><marginbottom>-1e300</marginbottom>", 0, 5, 25.4},
        {"top beyond the page", "<margintop>400</margintop><marginbottom>15</marginbottom>", 25.4, 25.4, 25.4},
        {"bottom leaves no body", "<margintop>20</margintop><marginbottom>258</marginbottom>", 25.4, 25.4, 25.4},
        {"huge", "<margintop>1e308</margintop><marginbottom>1e308</marginbottom><firsttop>1e308</firsttop>", 25.4, 25.4,
         287},
        {"not a number", "<margintop>nan</margintop><marginbottom>inf</marginbottom><firsttop>nan</firsttop>", 25.4,
         25.4, 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument fresh;
        fresh.SetDatabaseHost(host.get());
        std::string body = std::string("<paper><size>A4</size>") + c.paper + "</paper><questions/>";
        if (c.headerTallerThanThePage) {
            // Eighty \par lines make a header taller than an A4 page, yet the 15 mm margins are
            // still kept, as the second case expects.
            wxString rtf = "{\\rtf1\\fs20 ";
            for (int line = 1; line <= 80; ++line)
                rtf += wxString::Format("Line %d\\par ", line);
            // The header is stored base64-encoded inside headers/test, the same shape the loader
            // reads for a real test header.
            body += "<headers><test>" + base64_encode_string(rtf + "}").utf8_string() + "</test></headers>";
        }
        ASSERT_TRUE(fresh.LoadFile(wxString::FromUTF8(write("margins.tst", test_xml("2.0.12", body)).string()), false))
            << fresh.GetLoadError();
        EXPECT_DOUBLE_EQ(fresh.topMargin, c.top);
        EXPECT_DOUBLE_EQ(fresh.bottomMargin, c.bottom);
        EXPECT_DOUBLE_EQ(fresh.coverSheetTop, c.coverTop);
        if (c.headerTallerThanThePage) {
            EXPECT_GT(fresh.testHeaderHeight, 297);
        }
        // The pages have room for questions.
        EXPECT_GE(fresh.testBodyBottom - fresh.testBodyTop, 10);
    }
}

TEST_F(TestFiles, VersionsAndRefusedFiles)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        const char* error; // part of the load error
    };
    const std::string ok = test_xml("2.0.12", "<questions/>");
    // Three lines: the declaration, the settings, the questions.
    const std::string long_ok = test_xml("2.0.12", "<showmarks>true</showmarks>\n<questions><question uid=\"w1\" "
                                                   "marks=\"4\"/><question uid=\"w2\" marks=\"2\"/></questions>");
    const auto cut = [](const std::string& bytes, std::size_t at) { return bytes.substr(0, at); };
    const auto changed = [](std::string bytes, std::size_t at) {
        // XOR with 0x5a changes one byte at the given offset, so the rest of the file still reads
        // correctly.
        bytes[at] = char(bytes[at] ^ 0x5a);
        return bytes;
    };
    // 300 nested headers elements go beyond the 256-level bound the error message names; no
    // element is closed.
    std::string too_deep = "<?xml version=\"1.0\"?><test version=\"2.0.12\">";
    for (int i = 0; i < 300; ++i)
        too_deep += "<headers>";
    const Case cases[] = {
        {"current", tdtest::encipher(ok), true, ""},
        {"newer patch", tdtest::encipher(test_xml("2.0.13", "<questions/>")), false,
         "Test saved in v2.0.13 which is newer"},
        {"newer minor", test_xml("2.1.0", ""), false, "newer than current version (v2.0.12)"},
        {"version beyond the int range", test_xml("4294967298.0.0", ""), false,
         "Test saved in v4294967298.0.0 which is newer than current version (v2.0.12)."},
        {"not a test root", tdtest::encipher("<?xml version=\"1.0\"?><other/>"), false,
         "not recognized as a test file"},
        {"garbage", std::string(1000, '\x9c'), false, "not recognized as a test file"},
        {"empty", std::string(), false, "not recognized as a test file"},
        // A file that begins as a test and does not read as one says why, with the line.
        {"truncated", tdtest::encipher(ok.substr(0, ok.size() / 2)), false,
         "The file specified is not recognized as a test file. The test file is cut short: it ends inside the test "
         "(XML error in line 2: "},
        {"cut inside an element, enciphered", cut(tdtest::encipher(long_ok), long_ok.find("uid=\"w2\"")), false,
         "The test file is cut short: it ends inside the test (XML error in line 3: "},
        {"cut on a block's end, enciphered", cut(tdtest::encipher(long_ok), long_ok.find("<question ") / 8 * 8), false,
         "The test file is cut short: it ends inside the test (XML error in line 3: "},
        {"cut inside a tag, plain", cut(long_ok, long_ok.find("marks=")), false,
         "The test file is cut short: it ends inside the test (XML error in line 3: "},
        {"one byte changed, enciphered", changed(tdtest::encipher(long_ok), long_ok.find("uid=\"w2\"")), false,
         "The file specified is not recognized as a test file. The test file is damaged (XML error in line 3: "},
        {"one byte changed, plain", changed(long_ok, long_ok.find("uid=\"w2\"") + 2), false,
         "The test file is damaged (XML error in line 3: "},
        {"nested beyond the reader's bound", tdtest::encipher(too_deep), false,
         "The file specified is not recognized as a test file. The XML is nested more than 256 levels deep"},
        {"plain, nested beyond the reader's bound", too_deep, false,
         "The file specified is not recognized as a test file. The XML is nested more than 256 levels deep"},
        {"unknown database", tdtest::encipher(test_xml("2.0.12", "<questions/>", "no-such-db")), false,
         "Can't find the database"},
        {"questions without a database",
         tdtest::encipher("<?xml version=\"1.0\"?><test version=\"2.0.12\"><questions/></test>"), false, ""},
    };
    for (const Case& c : cases) {
        TestDocument fresh;
        fresh.SetDatabaseHost(host.get());
        const fs::path path = write("case.tst", c.bytes);
        EXPECT_EQ(fresh.LoadFile(wxString::FromUTF8(path.string()), false), c.loads) << c.name;
        EXPECT_NE(fresh.GetLoadError().utf8_string().find(c.error), std::string::npos)
            << c.name << ": " << fresh.GetLoadError();
    }
    TestDocument fresh;
    // This document has no database host set, and a missing file still fails cleanly.
    EXPECT_FALSE(fresh.LoadFile(wxString::FromUTF8((dir / "absent.tst").string()), false));
}

TEST_F(TestFiles, TemplateTakesSettingsOnly)
{
    build_test();
    const fs::path path = dir / "t.ttp";
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(path.string())));
    // The folder "nothing" is never created. The template load must succeed without opening a
    // database, which the null GetDatabase result confirms.
    FolderDatabaseHost empty(wxString::FromUTF8((dir / "nothing").string()));
    loaded.SetDatabaseHost(&empty);
    ASSERT_TRUE(loaded.LoadFile(wxString::FromUTF8(path.string()), true)) << loaded.GetLoadError();
    EXPECT_TRUE(loaded.GetQuestions().empty());
    EXPECT_EQ(empty.GetDatabase(), nullptr);
    EXPECT_TRUE(loaded.coverSheet);
    EXPECT_EQ(loaded.testHeader, doc.testHeader);
}

// A question whose saving fails as a dynamic question without layout does.
class UnsavableQuestion : public tdtest::FakeQuestion {
public:
    UnsavableQuestion() : FakeQuestion("u", tdtest::FakeSpec{}) {}
    // Throwing from SaveContents makes the whole save fail partway through writing the questions.
    void SaveContents(XmlWriter&) override { throw qm::SaveError("Tried to save empty instance."); }
};

TEST_F(TestFiles, FailedSaveLeavesTheOldFileAsItWas)
{
    build_test();
    const fs::path path = dir / "keep.tst";
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(path.string())));
    const std::string before = qmtest::read_file(path);
    doc.AddQuestion(new UnsavableQuestion, -1, false);
    ASSERT_TRUE(doc.IsModified());
    wxString error;
    {
        wxLogNull quiet;
        // wxLogNull silences wx logging only until the end of this block.
        EXPECT_FALSE(doc.SaveFile(wxString::FromUTF8(path.string()), &error));
    }
    // The error text wraps the exception's message in "Could not save test (...)."
    EXPECT_EQ(error, "Could not save test (Tried to save empty instance.).");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(qmtest::read_file(path), before);
    // Nothing is left behind next to it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        files += entry.path().filename().string().find("keep.tst") != std::string::npos;
    EXPECT_EQ(files, 1);

    wxString folderError;
    wxLogNull quiet;
    // Removing the unsavable question first makes sure the second failure comes from the missing
    // folder, not from the question.
    doc.ClearQuestions();
    // This wxLogNull has no enclosing block, so logging stays off until the test ends.
    EXPECT_FALSE(doc.SaveFile(wxString::FromUTF8((dir / "no" / "such" / "x.tst").string()), &folderError));
    EXPECT_TRUE(folderError.StartsWith("Could not save test ("));
}

TEST_F(TestFiles, SavingKeepsWhatTheFileWas)
{
    build_test();
    const fs::path privateTest = dir / "private.tst";
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(privateTest.string())));
    // POSIX-only setup: a 0600 file, a symlink into a subfolder, and a 0444 file.
    ASSERT_EQ(::chmod(privateTest.c_str(), 0600), 0);
    fs::create_directories(dir / "real");
    const fs::path target = dir / "real" / "linked.tst";
    qmtest::write_file(target, "old contents");
    fs::create_symlink(target, dir / "link.tst");
    const fs::path readOnly = dir / "readonly.tst";
    qmtest::write_file(readOnly, "keep me");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);

    // A private test stays private.
    doc.SetModified(true);
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(privateTest.string())));
    struct stat info {};
    ASSERT_EQ(::stat(privateTest.c_str(), &info), 0);
    // Masking with 07777 compares the setuid, setgid and sticky bits as well as the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A link stays a link; the file it leads to gets the test.
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8((dir / "link.tst").string())));
    EXPECT_TRUE(fs::is_symlink(dir / "link.tst"));
    // Both files come from the same unchanged document, so the link's target must hold the same
    // bytes as private.tst.
    EXPECT_EQ(qmtest::read_file(target), qmtest::read_file(privateTest));

    // A read-only test is a failed save, reported, and left as it was.
    doc.SetModified(true);
    wxString error;
    {
        wxLogNull quiet;
        EXPECT_FALSE(doc.SaveFile(wxString::FromUTF8(readOnly.string()), &error));
    }
    EXPECT_EQ(error, "Could not save test (the file is read-only).");
    // A failed save leaves the document marked modified, so unsaved changes are not silently
    // treated as saved.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(qmtest::read_file(readOnly), "keep me");
}

TEST_F(TestFiles, HostileTestFilesAreRefusedOrReadQuickly)
{
    for (const hostile_xml::Case& c : hostile_xml::cases("test")) {
        SCOPED_TRACE(c.name);
        const fs::path path = write("hostile.tst", c.xml);
        wxLogNull quiet;
        // Measures CPU seconds rather than wall time, so a busy machine does not trip the bound.
        const double start = hostile_xml::cpu_seconds();
        // loaded is reused for every case; load() binds the host again each time.
        EXPECT_EQ(load(path), c.readable) << loaded.GetLoadError();
        // A guard against stalls, not a speed test.
        EXPECT_LT(hostile_xml::cpu_seconds() - start, hostile_xml::kStallSeconds);
    }
}

// The line-based format: headers by byte length and position, flags at fixed distances.
std::string old_format(const std::string& version, const std::string& dbLine, const std::vector<std::string>& entries,
                       long badLength = 0)
{
    // The header is 22 bytes; that length and its 1-based starting byte are written as the two
    // number lines after the start marker.
    const std::string header = "{\\rtf1 Old header\\par}";
    std::string head = "<--- Quizmint Version --->\r\n" + version + "\r\n<--- Start Test Header --->\r\n";
    // The header text follows the two number lines; its position is computed below.
    std::string tail =
        "<--- End Test Header --->\r\n"
        "<--- Start Test First Page Header --->\r\n0\r\n0\r\n<--- End Test First Page Header --->\r\n"
        "<--- Start Solution Header --->\r\n5\r\n99999\r\n<--- End Solution Header --->\r\n"
        "<--- Start Solution First Page Header --->\r\n0\r\n0\r\n"
        "<--- End Solution First Page Header --->\r\n<--- Start Margins --->\r\n<--- Test Paper --->\r\n";
    // The loader reads these lines by position, so the nine 1s here and the sixteen 0s below must
    // keep their counts for the flags to be found.
    for (int i = 0; i < 9; ++i)
        tail += "1\r\n";
    tail += "True\r\nFalse\r\nTrue\r\n1\r\n2\r\n3\r\n4\r\nFalse\r\nx\r\n<--- Answer Sheet --->\r\n";
    for (int i = 0; i < 16; ++i)
        tail += "0\r\n";
    // dbLine carries a path. The version test passes a Windows path ending in fixture-db, which
    // must resolve to the fixture's id.
    tail += "<--- Database Data Source --->\r\n" + dbLine +
            "\r\n<--- Selected Chapter --->\r\n3\r\n"
            "<--- Start Question ID List --->\r\n";
    for (const std::string& line : entries)
        tail += line + "\r\n";
    // Position: after head, the two number lines, then the header.
    for (int digits = 1; digits < 6; ++digits) {
        const long position = long(head.size()) + 1;
        // badLength, when nonzero, replaces the real length so that a header running past the end
        // of the file can be tested.
        std::string numbers = std::to_string(badLength != 0 ? badLength : long(header.size())) + "\r\n";
        const long at = position + long(numbers.size()) + digits + 2;
        std::string posLine = std::to_string(at);
        if (long(posLine.size()) != digits)
            continue;
        return head + numbers + posLine + "\r\n" + header + "\r\n" + tail;
    }
    return {};
}

TEST_F(TestFiles, OldLineFormatByVersion)
{
    struct Case {
        const char* version;
        std::vector<std::string> entries;
        const char* expected;
    };
    // Index 0 is w1, 1 is w2 (chapters in order); positions move questions.
    const Case cases[] = {
        {"1.0.1", {"1", "0", "0", "5"}, "w2:1 w1:2 "},                      // two lines per question
        {"1.0.5", {"0", "0", "3", "1", "0", "6"}, "w2:6 w1:3 "},            // three lines
        {"1.1.3", {"0", "0", "3", "x", "1", "99", "4", "x"}, "w1:3 w2:4 "}, // four, position past the end
        {"1.1.3",
         {"7", "0", "3", "x", "1", "0", "4", "x", "0"},
         "w2:4 "}, // unknown index adds nothing; a last lone index line is dropped
    };
    for (const Case& c : cases) {
        TestDocument fresh;
        fresh.SetDatabaseHost(host.get());
        const fs::path path = write("old.tst", old_format(c.version, "C:\\Data\\fixture-db", c.entries));
        ASSERT_TRUE(fresh.LoadFile(wxString::FromUTF8(path.string()), false)) << c.version << fresh.GetLoadError();
        EXPECT_EQ(uids_and_marks(fresh), c.expected) << c.version;
        EXPECT_TRUE(fresh.showMarks);
        EXPECT_FALSE(fresh.firstPageDifferent);
        EXPECT_TRUE(fresh.coverSheet);
        EXPECT_EQ(fresh.testHeader, "{\\rtf1 Old header\\par}");
        EXPECT_EQ(fresh.frontHeader, "");  // length 0
        EXPECT_EQ(fresh.answerHeader, ""); // position past the end of the file
        // A freshly loaded old-format file is not marked modified, even though it was converted.
        EXPECT_FALSE(fresh.IsModified());
        fresh.ClearQuestions();
    }
}

TEST_F(TestFiles, OldLineFormatEdges)
{
    // Unknown database: neither an id in the folder nor a file at the path.
    {
        TestDocument fresh;
        fresh.SetDatabaseHost(host.get());
        wxLogNull quiet;
        // The path's last part, missing.mdb, is neither an id in the host folder nor an existing
        // file, so the database is not found.
        const fs::path path = write("old.tst", old_format("1.1.3", "C:\\Old\\missing.mdb", {}));
        EXPECT_FALSE(fresh.LoadFile(wxString::FromUTF8(path.string()), false));
        EXPECT_NE(fresh.GetLoadError().Find("Could not find database C:\\Old\\missing.mdb"), wxNOT_FOUND);
        // As a template it needs no database.
        EXPECT_TRUE(fresh.LoadFile(wxString::FromUTF8(path.string()), true));
        EXPECT_EQ(fresh.testHeader, "{\\rtf1 Old header\\par}");
    }
    // A header length reaching past the end of the file is cut at the end.
    {
        TestDocument fresh;
        const fs::path path = write("old2.tst", old_format("1.1.3", "x", {}, 1000000));
        // No host is set, which template mode allows.
        ASSERT_TRUE(fresh.LoadFile(wxString::FromUTF8(path.string()), true));
        EXPECT_TRUE(fresh.testHeader.StartsWith("{\\rtf1 Old header\\par}"));
        // The 1000000-byte length is cut at the end of the file. With no entries, the file ends
        // just after the question-list start marker, so the header runs through the whole tail.
        EXPECT_TRUE(fresh.testHeader.EndsWith("<--- Start Question ID List --->\r\n"));
    }
    // A name with no folder part comes back unchanged, extension included.
    EXPECT_EQ(OldDatabaseNameToId("whatever.mdb"), "whatever.mdb");
    // A null database gives null instead of failing.
    EXPECT_EQ(GetQuestionByIndex(nullptr, 0), nullptr);
}

} // namespace
