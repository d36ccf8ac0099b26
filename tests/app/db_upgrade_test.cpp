// Upgrades of old catalogues, custom stores and saved tests, in memory.
#include "db_fixtures.h"

#include "common/test_environment.h"
#include "quizmint/app/database/database_upgrades.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"

#include <gtest/gtest.h>

#include <functional>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

using namespace dbtest;

namespace {

// Returns the whole document rather than a detached node, so the root stays owned by the document
// while the upgrade functions change it in place.
std::unique_ptr<wxXmlDocument> parse(const std::string& xml)
{
    wxStringInputStream in(wxString::FromUTF8(xml));
    auto doc = std::make_unique<wxXmlDocument>(in);
    EXPECT_TRUE(doc->IsOk()) << xml;
    return doc;
}

// "name:attribute=value;..." of every question element, in document order.
std::string questions(const wxXmlDocument& doc, const char* attribute)
{
    std::string out;
    // A std::function lets the lambda call itself; for each sibling it records a question element
    // and then descends into the children, so questions at any depth are listed in document order.
    std::function<void(const wxXmlNode*)> walk = [&](const wxXmlNode* node) {
        for (; node != nullptr; node = node->GetNext()) {
            if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == "question") {
                wxString value;
                // A missing attribute is written as "-", which tells absent apart from an empty
                // value.
                out += node->GetAttribute(attribute, &value) ? value.utf8_string() : std::string("-");
                out += ";";
            }
            walk(node->GetChildren());
        }
    };
    walk(doc.GetRoot());
    return out;
}

// For catalogues with a minversion below 2.0.3, each question is given a uid "chapter-count",
// counted per questions element and per ch text, num is removed and minversion is raised to 2.0.3;
// in the old catalogue, ch 2, 2, 5, 2 give 2-1, 2-2, 5-1, 2-3.
TEST(DbUpgrade, Catalogues)
{
    struct Case {
        const char* what;
        std::string xml;
        std::string uids;
        std::string minversion; // "" when the element is absent
    };
    const Case cases[] = {
        {"old catalogue",
         "<database><minversion>1.5.0</minversion><questions><question ch=\"2\" num=\"9\"/><question ch=\"2\"/>"
         "<question ch=\"5\"/><question ch=\"2\"/></questions></database>",
         "2-1;2-2;5-1;2-3;", "2.0.3"},
        {"two questions elements count apart",
         "<database><minversion>2.0</minversion><questions><question ch=\"1\"/><question ch=\"1\"/></questions>"
         "<questions><question ch=\"1\"/></questions></database>",
         "1-1;1-2;1-1;", "2.0.3"},
        {"leading zeros counted apart",
         "<database><minversion>2.0.2</minversion><questions><question ch=\"02\"/><question ch=\"2\"/>"
         "<question ch=\"02\"/><question/></questions></database>",
         "2-1;2-1;2-2;0-1;", "2.0.3"},
        {"no minversion", "<database><questions><question ch=\"3\" uid=\"old\"/></questions></database>", "3-1;", ""},
        {"current catalogue untouched",
         "<database><minversion>2.0.3</minversion><questions><question ch=\"3\" uid=\"keep\" num=\"4\"/>"
         "</questions></database>",
         "keep;", "2.0.3"},
    };
    for (const Case& c : cases) {
        auto doc = parse(c.xml);
        UpgradeDatabaseXml(doc->GetRoot());
        EXPECT_EQ(questions(*doc, "uid"), c.uids) << c.what;
        std::string minversion;
        // Only the direct children of the root are searched for minversion.
        for (wxXmlNode* n = doc->GetRoot()->GetChildren(); n != nullptr; n = n->GetNext())
            if (n->GetName() == "minversion")
                minversion = n->GetNodeContent().utf8_string();
        EXPECT_EQ(minversion, c.minversion) << c.what;
        if (std::string(c.what) == "old catalogue") {
            EXPECT_EQ(questions(*doc, "num"), "-;-;-;-;");
        }
    }
}

// The upgrade also runs when a database is opened: nums 0 and 1 are ignored and the questions are
// numbered 4-1 and 4-2 by their order.
TEST(DbUpgrade, OldCatalogueOpensWithUids)
{
    const auto dir = qmtest::make_temp_dir("upgrade");
    ScopedStoreDir store(dir);
    const auto path = dir / "old.qmx";
    write_archive(path, {entry("database.xml", "<database><id>old</id><chapter num=\"4\">c</chapter><questions>"
                                               "<question ch=\"4\" num=\"0\"/><question ch=\"4\" num=\"1\"/>"
                                               "</questions></database>")});
    QuestionDatabase db;
    ASSERT_TRUE(db.Open(std::make_unique<Quizmint::ZipFileReader>(wxString(path.string()), false), false));
    const auto& list = db.FindChapter(4)->GetQuestions();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetUid(), "4-1");
    EXPECT_EQ(list[1]->GetUid(), "4-2");
    EXPECT_EQ(db.GetMinVersion(), ""); // the upgrade adds no minversion
}

TEST(DbUpgrade, CustomStores)
{
    QuestionDatabase empty; // no chapters: counting starts at 0
    struct Case {
        const char* what;
        std::string xml;
        std::string uids;
        std::string version;
    };
    // Old stores get uids from ch in order, with a missing ch taking chapter 1 and an empty ch
    // getting no uid; ch is removed and the version is set to 2.0.3, while a 2.0.12 store is left
    // as it is.
    const Case cases[] = {
        {"no version", "<custom><question ch=\"2\"/><question/><question ch=\"\"/></custom>", "2-1;1-1;-;", "2.0.3"},
        {"1.2.0", "<custom version=\"1.2.0\"><question ch=\"1\"/><question ch=\"1\"/></custom>", "1-1;1-2;", "2.0.3"},
        {"current", "<custom version=\"2.0.12\"><question ch=\"1\" uid=\"cstm_x\"/></custom>", "cstm_x;", "2.0.12"},
    };
    for (const Case& c : cases) {
        auto doc = parse(c.xml);
        UpgradeCustomXml(doc->GetRoot(), empty);
        EXPECT_EQ(questions(*doc, "uid"), c.uids) << c.what;
        EXPECT_EQ(doc->GetRoot()->GetAttribute("version").utf8_string(), c.version) << c.what;
        if (c.version == "2.0.3") { // every "ch" is taken away
            EXPECT_EQ(questions(*doc, "ch").find_first_not_of("-;"), std::string::npos) << c.what;
        }
    }
}

// Tests at 1.0.0, or with no version, first shift num by one and take chapter 1 when ch is
// missing, then build uids; 1.0.1 only builds uids. Num is removed, ch is kept, and the version
// becomes 2.0.3.
TEST(DbUpgrade, SavedTests)
{
    struct Case {
        const char* what;
        std::string xml;
        std::string uids;
        std::string chs;
        std::string nums;
        std::string version;
    };
    const Case cases[] = {
        {"1.0.0 gets both steps",
         "<test version=\"1.0.0\"><questions><question ch=\"4\" num=\"0\"/><question num=\"2\"/></questions></test>",
         "4-1;1-3;", "4;-;", "-;-;", "2.0.3"},
        {"no version counts as 1.0.0", "<test><questions><question ch=\"2\" num=\"5\"/></questions></test>", "2-6;",
         "2;", "-;", "2.0.3"},
        {"1.0.1 only gets uids", "<test version=\"1.0.1\"><questions><question ch=\"4\" num=\"1\"/></questions></test>",
         "4-1;", "4;", "-;", "2.0.3"},
        {"current untouched", "<test version=\"2.0.12\"><questions><question uid=\"u\" num=\"7\"/></questions></test>",
         "u;", "-;", "7;", "2.0.12"},
    };
    for (const Case& c : cases) {
        auto doc = parse(c.xml);
        UpgradeTestXml(doc->GetRoot());
        EXPECT_EQ(questions(*doc, "uid"), c.uids) << c.what;
        EXPECT_EQ(questions(*doc, "ch"), c.chs) << c.what;
        EXPECT_EQ(questions(*doc, "num"), c.nums) << c.what;
        EXPECT_EQ(doc->GetRoot()->GetAttribute("version").utf8_string(), c.version) << c.what;
    }
}

TEST(DbUpgrade, ElementHelpers)
{
    // The helpers work in place on one element: take returns and removes an attribute (or returns
    // the default), set replaces a value, set-text leaves a single child node, and the element
    // test is false for a text node and for null.
    auto doc = parse("<e a=\"1\" b=\"2\">text<child/></e>");
    wxXmlNode* e = doc->GetRoot();
    EXPECT_EQ(XmlTakeAttribute(e, "a", "d"), "1");
    EXPECT_FALSE(e->HasAttribute("a"));
    EXPECT_EQ(XmlTakeAttribute(e, "a", "d"), "d");
    XmlSetAttribute(e, "b", "3");
    EXPECT_EQ(e->GetAttribute("b"), "3");
    // The child element is dropped along with the old text, leaving one child, as the next two
    // checks show.
    XmlSetText(e, "new");
    EXPECT_EQ(e->GetNodeContent(), "new");
    ASSERT_NE(e->GetChildren(), nullptr);
    EXPECT_EQ(e->GetChildren()->GetNext(), nullptr);
    EXPECT_TRUE(XmlIsElement(e, "e"));
    EXPECT_FALSE(XmlIsElement(e->GetChildren(), "e"));
    EXPECT_FALSE(XmlIsElement(nullptr, "e"));
}

} // namespace
