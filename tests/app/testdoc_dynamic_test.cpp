// Dynamic questions in a saved test: a test made from the sample database's generated
// questions resaves to identical bytes, and a question's saved "uistate", "qdata" and
// "sdata" survive loading and saving whether or not its database still has it; a test of
// questions that fail, or print with an error in their code, names them when opened again
// as it did when made.
#include "testdoc_fixtures.h"

#include "common/test_environment.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question_failures.h"
#include "quizmint/quizmintcore/saved_report.h"
#include "quizmintcore/sample_database.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "quizmint/app/testdoc/test_document.h"
#include "lowered_file_bounds.h"
#include "util/xml_reader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <wx/log.h>

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The element of the question with this uid, from its start tag to its end tag.
std::string question_element(const std::string& test, const std::string& uid)
{
    const std::size_t start = test.find("<question uid=\"" + uid + "\"");
    if (start == std::string::npos)
        return "";
    const std::size_t end = test.find("</question>", start);
    return end == std::string::npos ? "" : test.substr(start, end - start);
}

class DynamicTestFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = qmtest::make_temp_dir("dyntest");
        fs::copy_file(fs::path(QM_DATA_DIR) / "sample.qmx", dir / "sample.qmx");
        host = std::make_unique<FolderDatabaseHost>(wxString::FromUTF8(dir.string()));
    }
    Quizmint::Question* find(const wxString& uid)
    {
        for (auto& [key, chapter] : host->GetDatabase()->GetChapters())
            for (Quizmint::Question* question : chapter->GetQuestions())
                if (question->GetUid() == uid)
                    return question;
        return nullptr;
    }
    // Adds the database's questions `uids` to doc, in order, each loaded.
    void add_questions(TestDocument& doc, const std::vector<const char*>& uids)
    {
        doc.SetDatabaseHost(host.get());
        for (const char* uid : uids) {
            Quizmint::Question* question = find(uid);
            ASSERT_NE(question, nullptr) << uid;
            question->Load();
            doc.AddQuestion(question, -1, true);
        }
    }
    // Saves doc at path and clears it; the deciphered text of the file.
    std::string saved_text(TestDocument& doc, const fs::path& path)
    {
        EXPECT_TRUE(doc.SaveFile(wxString::FromUTF8(path.string())));
        doc.ClearQuestions();
        return tdtest::decipher(qmtest::read_file(path));
    }
    // Opens the database, adds its question `uid` to doc and saves doc at path; the
    // question, loaded (null when the database lacks it).
    Quizmint::Question* save_test_of(const char* uid, TestDocument& doc, const fs::path& path)
    {
        EXPECT_TRUE(host->OpenDatabase(wxString::FromUTF8((dir / "sample.qmx").string())));
        Quizmint::Question* question = find(uid);
        if (question == nullptr) {
            ADD_FAILURE() << "no question " << uid;
            return nullptr;
        }
        question->Load();
        doc.SetDatabaseHost(host.get());
        doc.AddQuestion(question, -1, true);
        EXPECT_TRUE(doc.SaveFile(wxString::FromUTF8(path.string())));
        return question;
    }
    // The deciphered text of a test of the database's question `uid` alone, saved at path.
    std::string saved_test_text(const char* uid, const fs::path& path)
    {
        TestDocument doc;
        EXPECT_NE(save_test_of(uid, doc, path), nullptr);
        doc.ClearQuestions();
        return tdtest::decipher(qmtest::read_file(path));
    }
    // The deciphered text of a test loaded from path and saved again.
    std::string resaved(const fs::path& path)
    {
        TestDocument loaded;
        loaded.SetDatabaseHost(host.get());
        EXPECT_TRUE(loaded.LoadFile(wxString::FromUTF8(path.string()), false)) << loaded.GetLoadError();
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(loaded.SaveToBytes(bytes, true));
        loaded.ClearQuestions();
        return tdtest::decipher(std::string(bytes.begin(), bytes.end()));
    }

    fs::path dir;
    std::unique_ptr<FolderDatabaseHost> host;
    wxLogNull quiet;
};

TEST_F(DynamicTestFiles, SavedVariationsResaveByteForByte)
{
    ASSERT_TRUE(host->OpenDatabase(wxString::FromUTF8((dir / "sample.qmx").string())));
    TestDocument doc;
    add_questions(doc, {"gen-add", "gen-powers", "gen-money"});
    const fs::path path = dir / "dynamic.tst";
    const std::string original = saved_text(doc, path);
    for (const char* uid : {"gen-add", "gen-powers", "gen-money"}) {
        const std::string element = question_element(original, uid);
        EXPECT_NE(element.find("<dvi>"), std::string::npos) << uid; // typeset and saved
        EXPECT_NE(element.find("<inputstates part=\"-1\">"), std::string::npos) << uid;
    }
    EXPECT_NE(question_element(original, "gen-powers").find("<inputstates part=\"2\">"), std::string::npos);

    EXPECT_EQ(resaved(path), original);

    // The same test with a question its database no longer has.
    std::string missing = original;
    const std::size_t at = missing.find("uid=\"gen-powers\"");
    ASSERT_NE(at, std::string::npos);
    missing.replace(at, 16, "uid=\"gen-gone!!\"");
    const fs::path missingPath = dir / "missing.tst";
    write_file(missingPath, tdtest::encipher(missing));
    const std::string again = resaved(missingPath);
    EXPECT_EQ(question_element(again, "gen-gone!!"), question_element(missing, "gen-gone!!"));
    EXPECT_EQ(question_element(again, "gen-add"), question_element(original, "gen-add"));
}

TEST_F(DynamicTestFiles, VariationGeneratedOnLoadingIsSaved)
{
    ASSERT_TRUE(host->OpenDatabase(wxString::FromUTF8((dir / "sample.qmx").string())));
    const std::vector<const char*> uids = {"gen-add", "gen-powers", "gen-money", "gen-evaluate"};
    TestDocument doc;
    add_questions(doc, uids);
    const fs::path full = dir / "full.tst";
    ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(full.string())));
    doc.ClearQuestions();

    // The same test with the variations taken out: three questions keep empty elements,
    // the last has none at all.
    std::string emptied = tdtest::decipher(qmtest::read_file(full));
    for (const char* uid : uids) {
        const std::size_t element = emptied.find("<question uid=\"" + std::string(uid) + "\"");
        ASSERT_NE(element, std::string::npos) << uid;
        const std::size_t from = emptied.find("<uistate", element);
        const std::string sdataEnd = "</sdata>";
        const std::size_t to = emptied.find(sdataEnd, element);
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << uid;
        const bool none = std::string(uid) == "gen-evaluate";
        emptied.replace(from, to + sdataEnd.size() - from, none ? "" : "<uistate/><qdata/><sdata/>");
    }
    const fs::path emptiedPath = dir / "emptied.tst";
    write_file(emptiedPath, tdtest::encipher(emptied));

    // Loaded and shown, then saved: every question keeps the variation that was shown.
    std::vector<Quizmint::PartSize> shown;
    const fs::path resavedPath = dir / "resaved.tst";
    {
        TestDocument loaded;
        loaded.SetDatabaseHost(host.get());
        ASSERT_TRUE(loaded.LoadFile(wxString::FromUTF8(emptiedPath.string()), false)) << loaded.GetLoadError();
        ASSERT_EQ(loaded.GetQuestions().size(), 4u);
        for (Quizmint::Question* question : loaded.GetQuestions())
            shown.push_back(question->GetPartSize(0, -1));
        ASSERT_TRUE(loaded.SaveFile(wxString::FromUTF8(resavedPath.string())));
        loaded.ClearQuestions();
    }
    const std::string first = tdtest::decipher(qmtest::read_file(resavedPath));
    for (const char* uid : uids) {
        const std::string element = question_element(first, uid);
        EXPECT_NE(element.find("<dvi>"), std::string::npos) << uid << "\n" << element;
        EXPECT_NE(element.find("<inputstates part=\"-1\">"), std::string::npos) << uid;
    }
    {
        TestDocument reopened;
        reopened.SetDatabaseHost(host.get());
        ASSERT_TRUE(reopened.LoadFile(wxString::FromUTF8(resavedPath.string()), false)) << reopened.GetLoadError();
        ASSERT_EQ(reopened.GetQuestions().size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(uids[i]);
            const Quizmint::PartSize size = reopened.GetQuestions()[i]->GetPartSize(0, -1);
            EXPECT_EQ(size.width, shown[i].width);
            EXPECT_EQ(size.height, shown[i].height);
        }
        reopened.ClearQuestions();
    }
    // From then on the test resaves to the same bytes.
    EXPECT_EQ(resaved(resavedPath), first);
}

// A saved picture of many elements is read back as the file holds it, also for a question
// the test holds twice: the test resaves to the same bytes, and both copies measure the same.
TEST_F(DynamicTestFiles, SavedPictureOfManyElementsResavesIdentical)
{
    TestDocument doc;
    const fs::path made = dir / "add.tst";
    ASSERT_NE(save_test_of("gen-add", doc, made), nullptr);
    doc.ClearQuestions();

    // The question's layout gets a picture of 3,000 rectangles after its DVI, written as the
    // program writes it (a line for each element, one space of indent a level); the question
    // then stands twice.
    std::string text = tdtest::decipher(qmtest::read_file(made));
    const std::size_t dvi = text.find("<dvi>");
    ASSERT_NE(dvi, std::string::npos);
    const std::size_t dviLine = text.rfind('\n', dvi);
    const std::string indent = text.substr(dviLine, dvi - dviLine);
    std::string picture = indent + "<image tag=\"fig\">" + indent +
                          " <svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">";
    for (int i = 0; i < 3000; ++i)
        picture += indent + "  <rect x=\"" + std::to_string(i % 40) + "\" y=\"" + std::to_string(i % 30) +
                   "\" width=\"1\" height=\"1\"/>";
    picture += indent + " </svg>" + indent + "</image>";
    text.insert(text.find("</dvi>", dvi) + 6, picture);
    const std::size_t element = text.find("<question uid=\"gen-add\"");
    const std::size_t elementLine = text.rfind('\n', element);
    const std::string twice = text.substr(elementLine, element - elementLine) + question_element(text, "gen-add") +
                              "</question>";
    text.insert(text.rfind('\n', text.find("</questions>")), twice);
    const fs::path many = dir / "many.tst";
    write_file(many, tdtest::encipher(text));

    EXPECT_EQ(resaved(many), text);
    TestDocument loaded;
    loaded.SetDatabaseHost(host.get());
    ASSERT_TRUE(loaded.LoadFile(wxString::FromUTF8(many.string()), false)) << loaded.GetLoadError();
    ASSERT_EQ(loaded.GetQuestions().size(), 2u);
    const Quizmint::PartSize first = loaded.GetQuestions()[0]->GetPartSize(0, -1);
    const Quizmint::PartSize second = loaded.GetQuestions()[1]->GetPartSize(0, -1);
    EXPECT_GT(first.height, 0);
    EXPECT_EQ(first.width, second.width);
    EXPECT_EQ(first.height, second.height);
    loaded.ClearQuestions();
}

// What is saved opens again: with the loader's size bound a byte below a saved test's size,
// the file is refused with both figures, saving it again is refused without writing, and
// the question whose texts and pictures would take a test past the bound fails by name
// while the test saved with it opens again whole.
TEST_F(DynamicTestFiles, WhatIsSavedOpensAgain)
{
    TestDocument doc;
    const fs::path saved = dir / "graph.tst";
    Quizmint::Question* graph = save_test_of("gen-graph", doc, saved);
    ASSERT_NE(graph, nullptr);
    const std::size_t size = fs::file_size(saved);
    const tdtest::LoweredFileBounds lowered(size - 1);

    struct Case {
        const char* name;
        std::function<wxString()> run; // what the step says
        std::string says;              // how that begins
    };
    const Case cases[] = {
        {"opening the file",
         [&] {
             TestDocument fresh;
             fresh.SetDatabaseHost(host.get());
             EXPECT_FALSE(fresh.LoadFile(wxString::FromUTF8(saved.string()), false));
             return fresh.GetLoadError();
         },
         ("The test file is too large: " + qmutil::size_text(size) + ", the most is " + qmutil::size_text(size - 1) +
          ".")
             .utf8_string()},
        {"saving it again",
         [&] {
             wxString error;
             EXPECT_FALSE(doc.SaveFile(wxString::FromUTF8((dir / "again.tst").string()), &error));
             EXPECT_FALSE(fs::exists(dir / "again.tst"));
             return error;
         },
         "Could not save test (it could not be opened again). The test file would be too large: "},
        {"adding the question to a test",
         [&] {
             doc.ClearQuestions();
             graph->Load();
             TestDocument fresh;
             fresh.SetDatabaseHost(host.get());
             fresh.AddQuestion(graph, -1, true);
             const wxString failure = graph->GetFailure();
             const fs::path kept = dir / "kept.tst";
             EXPECT_TRUE(fresh.SaveFile(wxString::FromUTF8(kept.string())));
             fresh.ClearQuestions();
             TestDocument reopened;
             reopened.SetDatabaseHost(host.get());
             EXPECT_TRUE(reopened.LoadFile(wxString::FromUTF8(kept.string()), false)) << reopened.GetLoadError();
             EXPECT_EQ(reopened.GetQuestions().size(), 1u);
             reopened.ClearQuestions();
             return failure;
         },
         "The test cannot keep this question's pictures: the test would hold "},
    };
    for (const Case& c : cases) {
        const std::string says = c.run().utf8_string();
        EXPECT_EQ(says.rfind(c.says, 0), 0u) << c.name << ": " << says;
    }
}

// The sample database with questions that fail or print with an error in their code, packed
// as `name`.qmx in `dir`: those of add_questions_with_holes, a text TeX stops after a Lua
// error ("texstop") and a question that fails whole ("triangle").
void write_failing_database(const fs::path& dir, const std::string& name)
{
    const fs::path db = dir / (name + "-files");
    ASSERT_EQ(
        qmtest::run_program({QMTOOL_ALL_PATH, "unpack", (fs::path(QM_DATA_DIR) / "sample.qmx").string(), db.string()})
            .status,
        0);
    // An id of its own: a test finds its database by id.
    std::string catalogue = qmtest::read_file(db / "database.xml");
    const std::size_t id = catalogue.find("<id>") + 4;
    catalogue.replace(id, catalogue.find("</id>") - id, name);
    qmtest::write_file(db / "database.xml", catalogue);
    qmtest::add_questions_with_holes(db);
    qmtest::add_text_and_answer_question(db, "texstop", "function before() marks = 1 local x = nosuch.n name = 'x' end",
                                         "\\input `texform(name)`", "An answer.");
    qmtest::add_text_and_answer_question(db, "triangle", "function before() usererror('No such triangle.') end",
                                         "A triangle.", "An answer.");
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "pack", db.string(), (dir / (name + ".qmx")).string()}).status, 0);
}

// What the reports name of a test's questions, one entry a line: "Question N (CODE) failed:
// reason" or "Question N (CODE) printed: error".
std::vector<std::string> named_questions(const TestDocument& test)
{
    const Quizmint::QuestionReports reports = Quizmint::ReportedQuestions(test.GetQuestions());
    std::vector<std::string> named;
    for (const auto& failed : reports.failed)
        named.push_back(failed.Name().utf8_string() + " failed: " + failed.reason.utf8_string());
    for (const auto& printed : reports.codeErrors)
        named.push_back(printed.Name().utf8_string() + " printed: " + printed.reason.utf8_string());
    return named;
}

// A test made, saved and opened again names each question as it did when made: the same
// entry, part and cause, those printed with an error in their code among them, without the
// code of the saved texts running again; it resaves to the same bytes.
TEST_F(DynamicTestFiles, ASavedTestNamesItsQuestionsAsTheyWereNamedWhenMade)
{
    write_failing_database(dir, "failing");
    ASSERT_TRUE(host->OpenDatabase(wxString::FromUTF8((dir / "failing.qmx").string())));
    TestDocument doc;
    add_questions(doc, {"helper", "texstop", "hole", "texanswer", "triangle", "gen-add", "gen-powers"});
    const std::vector<std::string> whenMade = named_questions(doc);
    const std::vector<std::string> expected = {
        "Question 1 (helper) failed: The question's text and answer could not be made: q/helper/defs.lua:1: attempt to index "
        "global 'nosuch' (a nil value)",
        "Question 2 (texstop) failed: The question's text could not be made: q/texstop/defs.lua:1: attempt to index global "
        "'nosuch' (a nil value); then TeX stopped: I can't find file `.tex'.",
        "Question 4 (texanswer) failed: The question's answer could not be made: [string \"<q/texanswer/s.tex>\"]:2: attempt "
        "to index global 'w' (a nil value)",
        "Question 5 (triangle) failed: No such triangle.",
        "Question 3 (hole) printed: q/hole/defs.lua:1: attempt to index global 'nosuch' (a nil value)",
    };
    ASSERT_EQ(whenMade.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(whenMade[i], expected[i]);
    const fs::path path = dir / "failing.tst";
    const std::string original = saved_text(doc, path);

    {
        TestDocument reopened;
        reopened.SetDatabaseHost(host.get());
        ASSERT_TRUE(reopened.LoadFile(wxString::FromUTF8(path.string()), false)) << reopened.GetLoadError();
        const std::vector<std::string> whenOpened = named_questions(reopened);
        ASSERT_EQ(whenOpened.size(), whenMade.size());
        for (std::size_t i = 0; i < whenMade.size(); ++i)
            EXPECT_EQ(whenOpened[i], whenMade[i]);
        reopened.ClearQuestions();
    }
    EXPECT_EQ(resaved(path), original);
}

// What a test keeps of its questions' reports is read within bounds and only as far as it fits
// what the test kept: a text past the bound, a failure of a question whose texts were both
// kept, or a report of a question saved without either text is not taken, and the question
// opens as one saved without a report does. A test saved without reports opens as before.
TEST_F(DynamicTestFiles, SavedReportsAreTakenOnlyWhereTheyFitWhatTheTestKept)
{
    write_failing_database(dir, "failing");
    ASSERT_TRUE(host->OpenDatabase(wxString::FromUTF8((dir / "failing.qmx").string())));
    TestDocument doc;
    add_questions(doc, {"helper", "hole", "triangle"});
    const fs::path path = dir / "failing.tst";
    const std::string original = saved_text(doc, path);
    const std::string failure = "<failure>The question's text and answer could not be made: ";
    const std::string codeError = "<codeerror>q/hole/defs.lua:1: ";
    ASSERT_NE(original.find(failure), std::string::npos) << original;
    ASSERT_NE(original.find(codeError), std::string::npos) << original;
    const std::string helperWhenMade = "Question 1 (helper) failed: The question's text and answer could not be made: "
                                       "q/helper/defs.lua:1: attempt to index global 'nosuch' (a nil value)";
    // Without a report the helper's answer is generated again on opening, and named by the
    // code that ran then; the hole's texts, both kept, name nothing of their code.
    const std::string helperAnswer = "Question 1 (helper) failed: The question's answer could not be made: "
                                     "q/helper/defs.lua:1: attempt to index global 'nosuch' (a nil value)";
    const std::string holePrinted =
        "Question 2 (hole) printed: q/hole/defs.lua:1: attempt to index global 'nosuch' (a nil "
        "value)";
    // Failed whole, it was saved without texts and is generated again on opening.
    const std::string triangle = "Question 3 (triangle) failed: No such triangle.";
    const std::string triangleEnd = "<sdata/>\n  </question>\n </questions>";
    ASSERT_NE(original.find(triangleEnd), std::string::npos) << original;
    const auto replaced = [&](std::string text, const std::string& what, const std::string& with) {
        const std::size_t at = text.find(what);
        return at == std::string::npos ? text : text.replace(at, what.size(), with);
    };
    const auto without = [&](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        return at == std::string::npos ? text : text.erase(at, text.find(to, at) + to.size() - at);
    };
    const struct {
        const char* name;
        std::string test;
        std::vector<std::string> named;
    } cases[] = {
        {"as saved", original, {helperWhenMade, triangle, holePrinted}},
        {"saved without reports",
         without(without(original, "<failure>", "</failure>"), "<codeerror>", "</codeerror>"),
         {helperAnswer, triangle}},
        {"a failure past the bound",
         replaced(original, failure, "<failure>" + std::string(qm::maxSavedReportLength + 1, 'x')),
         {helperAnswer, triangle, holePrinted}},
        {"a failure of a question whose texts were both kept",
         replaced(original, codeError, "<failure>Made up.</failure>" + codeError),
         {helperWhenMade, triangle, holePrinted}},
        {"a report of a question saved without texts",
         replaced(original, triangleEnd,
                  "<sdata/><failure>Made up.</failure><codeerror>Made up.</codeerror>" + triangleEnd.substr(8)),
         {helperWhenMade, triangle, holePrinted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path changed = dir / "changed.tst";
        write_file(changed, tdtest::encipher(c.test));
        TestDocument reopened;
        reopened.SetDatabaseHost(host.get());
        ASSERT_TRUE(reopened.LoadFile(wxString::FromUTF8(changed.string()), false)) << reopened.GetLoadError();
        EXPECT_EQ(named_questions(reopened), c.named);
        reopened.ClearQuestions();
    }
}

// A test the loader opens is a test it keeps: with the loader's bounds at the file's own
// size (and a byte above it), or at the elements and texts it holds, the question opened
// keeps its variation, is drawn and saves again to the same bytes.
TEST_F(DynamicTestFiles, ATestOpenedAtTheLoadersBoundsKeepsItsQuestion)
{
    const fs::path saved = dir / "graph.tst";
    const std::string original = saved_test_text("gen-graph", saved);
    const qmutil::XmlTree tree = qmutil::read_xml(original);
    ASSERT_TRUE(tree.IsOk());
    const std::size_t size = fs::file_size(saved);
    const std::size_t nodes = qmutil::count_xml_tree(*tree.GetRoot()).nodes;

    const struct {
        const char* name;
        std::size_t fileBytes;
        std::size_t maxNodes;
    } cases[] = {
        {"a byte above the file's size", size + 1, testfile::FileBounds().xml.maxNodes},
        {"at the file's size", size, testfile::FileBounds().xml.maxNodes},
        {"at the file's elements and texts", testfile::FileBounds().fileBytes, nodes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testfile::FileBounds bounds;
        bounds.fileBytes = c.fileBytes;
        bounds.xml.maxNodes = c.maxNodes;
        const testfile::FileBounds previous = testfile::set_file_bounds(bounds);
        {
            TestDocument loaded;
            loaded.SetDatabaseHost(host.get());
            EXPECT_TRUE(loaded.LoadFile(wxString::FromUTF8(saved.string()), false)) << loaded.GetLoadError();
            EXPECT_EQ(loaded.GetQuestions().size(), 1u);
            if (!loaded.GetQuestions().empty()) {
                Quizmint::Question* question = loaded.GetQuestions()[0];
                EXPECT_EQ(question->GetFailure(), "");
                EXPECT_GT(question->GetPartSize(0, -1).height, 0);
            }
            std::vector<unsigned char> bytes;
            wxString error;
            EXPECT_TRUE(loaded.SaveToBytes(bytes, true, &error)) << error;
            EXPECT_EQ(tdtest::decipher(std::string(bytes.begin(), bytes.end())), original);
            loaded.ClearQuestions();
        }
        testfile::set_file_bounds(previous);
    }
}

// A saved variation whose typeset text cannot be shown as saved (no DVI, a DVI cut short),
// in the question's text or its answer, fails its question by name, plain or enciphered,
// and the test still saves the elements as the file had them. (Pictures without their
// drawing: in the failed questions' tests, where graphs are drawn.)
TEST_F(DynamicTestFiles, SavedTextsThatCannotBeShownFailTheirQuestion)
{
    const std::string original = saved_test_text("gen-add", dir / "add.tst");
    const std::size_t questionDvi = original.find("<dvi>") + 5;
    const std::size_t answerDvi = original.find("<dvi>", original.find("<sdata>")) + 5;
    const auto dviOf = [&](std::size_t at) { return original.substr(at, original.find("</dvi>", at) - at); };
    // The element as the program writes it: an empty one closes itself.
    const auto withDvi = [&](std::size_t at, const std::string& dvi) {
        std::string text = original;
        if (dvi.empty())
            return text.replace(at - 5, dviOf(at).size() + 11, "<dvi/>");
        return text.replace(at, dviOf(at).size(), dvi);
    };
    const std::string lead = "The question's saved text cannot be shown: ";
    const struct {
        const char* name;
        std::string text;
        bool enciphered;
        std::string failure;
    } cases[] = {
        {"text that decodes to no DVI", withDvi(questionDvi, "bm90IGEgRFZJIGF0IGFsbA=="), true,
         lead + "its typeset text is damaged (no DVI)."},
        {"the same, plain", withDvi(questionDvi, "bm90IGEgRFZJIGF0IGFsbA=="), false,
         lead + "its typeset text is damaged (no DVI)."},
        {"an empty DVI", withDvi(questionDvi, ""), true, lead + "its typeset text is damaged (no DVI)."},
        {"a DVI cut in half", withDvi(questionDvi, dviOf(questionDvi).substr(0, dviOf(questionDvi).size() / 8 * 4)),
         true, lead + "its typeset text is damaged ("},
        {"the answer's DVI", withDvi(answerDvi, "bm90IGEgRFZJIGF0IGFsbA=="), true,
         "The question's saved answer cannot be shown: its typeset text is damaged (no DVI)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / "damaged.tst";
        write_file(path, c.enciphered ? tdtest::encipher(c.text) : c.text);
        TestDocument loaded;
        loaded.SetDatabaseHost(host.get());
        ASSERT_TRUE(loaded.LoadFile(wxString::FromUTF8(path.string()), false)) << loaded.GetLoadError();
        ASSERT_EQ(loaded.GetQuestions().size(), 1u);
        const std::string failure = loaded.GetQuestions()[0]->GetFailure().utf8_string();
        EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(loaded.SaveToBytes(bytes, false));
        EXPECT_EQ(question_element(std::string(bytes.begin(), bytes.end()), "gen-add"),
                  question_element(c.text, "gen-add"));
        loaded.ClearQuestions();
    }
}

} // namespace
