// Feedback and problem-report bodies, byte for byte, the usage statistics text, and
// the transport against a local server: sent only on 2xx, the request as the server
// receives it.
#include "local_http_server.h"
#include "test_environment.h"

#include "app/db_fixtures.h"
#include "quizmint/app/database/chapter.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "quizmint/app/online/bug_report_attachment.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/online/report_body.h"
#include "quizmint/app/online/report_transport.h"
#include "quizmint/app/online/usage_statistics.h"
#include "quizmint/app/testdoc/test_document.h"
#include "util/text_helpers.h"

#include <gtest/gtest.h>

namespace {

// A fixed date keeps the tag element the same on every run, so bodies can be compared byte for
// byte.
wxDateTime fixed_date()
{
    return wxDateTime(5, wxDateTime::Mar, 2024, 10, 30);
}

TEST(UsageStatistics, EventNamesByType)
{
    // Event types map to the names used in the statistics text; types that are not counted, such
    // as paint and text, map to an empty name.
    const std::pair<wxEventType, const char*> cases[] = {
        {wxEVT_BUTTON, "button"},
        {wxEVT_CHECKBOX, "checkbox"},
        {wxEVT_MENU, "menu"},
        {wxEVT_SLIDER, "slider"},
        {wxEVT_RADIOBUTTON, "radio"},
        {wxEVT_CHOICE, "choice"},
        {wxEVT_COMBOBOX, "combobox"},
        {wxEVT_CHAR, "char"},
        {wxEVT_PAINT, ""},
        {wxEVT_TEXT, ""},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(UsageStatistics::EventTypeName(type), name);
}

TEST(UsageStatistics, TextListsControlsAndEventsInOrder)
{
    UsageStatistics stats;
    // Only id 3 has a label, and it holds "&" and "<" to check escaping; every other id is written
    // as its number.
    const auto label = [](int id) { return id == 3 ? wxString("&File <x>") : wxString(); };
    // With nothing counted only the declaration and the empty root remain; the OS text is escaped
    // and the resolution is written as width x height.
    EXPECT_EQ(stats.ToXml("Linux & co", 1280, 1024, label),
              "<?xml version=\"1.0\"?>\n<stats os=\"Linux &amp; co\" res=\"1280x1024\">\r\n</stats>\r\n");

    wxObject source;
    wxCommandEvent fromSource(wxEVT_BUTTON, 5);
    // An event with an object attached is listed in the expected text under type "wxObject", the
    // object's class, not under "button".
    fromSource.SetEventObject(&source);
    stats.Count(fromSource);
    stats.Count(fromSource);
    // Menu id 3 has a label, so its control is written by that label, escaped.
    stats.Count(wxCommandEvent(wxEVT_MENU, 3));
    stats.Count(wxCommandEvent(wxEVT_TEXT, 3)); // not an event that is counted
    // Counting by id and event name needs no event object; id -2 is kept as a negative number.
    stats.Count(-2, "char");
    stats.Count(5, "checkbox");
    // Controls come in ascending id order (-2, 3, 5) even when written by label, events within a
    // control in name order ("checkbox" before "wxObject"), and the last event line has no line
    // end before the closing control tag.
    EXPECT_EQ(stats.ToXml("Linux", 800, 600, label),
              "<?xml version=\"1.0\"?>\n<stats os=\"Linux\" res=\"800x600\">\r\n"
              "  <control id=\"-2\">\r\n    <event type=\"char\" count=\"1\" />  </control>\r\n"
              "  <control id=\"&amp;File &lt;x&gt;\">\r\n    <event type=\"menu\" count=\"1\" />  </control>\r\n"
              "  <control id=\"5\">\r\n    <event type=\"checkbox\" count=\"1\" />"
              "    <event type=\"wxObject\" count=\"2\" />  </control>\r\n"
              "</stats>\r\n");
}

TEST(ReportBody, FeedbackBytes)
{
    // The e-mail is written escaped as it stands, while statistics and message are encoded, so the
    // CR LF and the line feed inside them never reach the body as raw line ends.
    FeedbackFields fields;
    fields.date = fixed_date();
    fields.email = "a&b@x";
    fields.statistics = "<stats/>\r\n";
    fields.message = "Hi\nthere";
    const wxString body = FeedbackBody(fields);
    EXPECT_EQ(body, "<?xml version=\"1.0\"?>\n<feedback>\n"
                    "  <tag>MjAyNC0wMy0wNQ==</tag>\n"
                    "  <email>a&amp;b@x</email>\n"
                    "  <version>2.0.12 [Build 10731]</version>\n"
                    "  <session>PHN0YXRzLz4NCg==</session>\n"
                    "  <text>SGkKdGhlcmU=</text>\n"
                    "</feedback>\n");
    // Each line end goes out as two bytes.
    const std::string wire = report_wire_bytes(body);
    // The body holds 8 line feeds (one after the declaration and one after each of the seven
    // element lines), and each becomes two bytes, so the wire is 8 bytes longer.
    EXPECT_EQ(wire.size(), body.length() + 8);
    // The declaration is 21 characters, so the first 23 wire bytes are it plus CR LF.
    EXPECT_EQ(wire.substr(0, 23), "<?xml version=\"1.0\"?>\r\n");
}

TEST(ReportBody, WireLengthCountsLineEndsTwice)
{
    struct Case {
        std::size_t characters;
        int lineFeeds;
        std::size_t wire;
    };
    // Each case gives a length, how many of its characters become line feeds, and the expected
    // wire size, for example 300 characters with 8 line feeds give 308 bytes; the last two show
    // that one character and an empty body gain nothing.
    const Case cases[] = {{300, 8, 308}, {2000, 10, 2010}, {1, 0, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        wxString body(wxUniChar('x'), c.characters);
        for (int i = 0; i < c.lineFeeds; ++i)
            body[std::size_t(i) * 7] = '\n';
        EXPECT_EQ(report_wire_bytes(body).size(), c.wire) << c.characters;
    }
    // Non-ASCII text (only the e-mail is sent as it stands) counts its UTF-8 bytes.
    EXPECT_EQ(report_wire_bytes(wxString::FromUTF8("\xc3\xa9\n")).size(), 4u);
}

TEST(ReportBody, FreeTextKeepsEveryCharacter)
{
    // Latin-1 texts are sent as their character codes, as the server reads them; texts
    // beyond Latin-1 as UTF-8 rather than losing characters.
    const wxString latin = wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f"
                                              "e");
    // Five characters, all within Latin-1, become five bytes, which encode to eight characters.
    EXPECT_EQ(EncodeReportText(latin), "R3L832U=");
    const wxString omega = wxString::FromUTF8("\xce\xa9mega");
    // The first character lies beyond Latin-1, so the five characters go as six UTF-8 bytes, again
    // eight encoded characters.
    EXPECT_EQ(EncodeReportText(omega), "zqltZWdh");
    FeedbackFields fields;
    fields.date = fixed_date();
    fields.message = omega;
    // The encoded message keeps the whole body ASCII, whatever characters the teacher typed.
    EXPECT_TRUE(FeedbackBody(fields).IsAscii());
}

TEST(ReportBody, BugReportBytes)
{
    BugReportFields fields;
    fields.date = fixed_date();
    fields.osDescription = "Linux";
    fields.description = "x";
    fields.email = "t&t";
    fields.related = "question []";
    fields.test = {1, 2, 3};
    // The OS text and the description go together into the encoded description element, the three
    // test bytes are encoded, and an empty database id and version still leave " [v]".
    EXPECT_EQ(BugReportBody(fields), "<?xml version=\"1.0\"?>\n<bugreport>\n"
                                     "  <tag>MjAyNC0wMy0wNQ==</tag>\n"
                                     "  <version>2.0.12 [Build 10731]</version>\n"
                                     "  <database> [v]</database>\n"
                                     "  <description>T1M6IExpbnV4Cng=</description>\n"
                                     "  <email>t&amp;t</email>\n"
                                     "  <related>question []</related>\n"
                                     "  <test>AQID</test>\n"
                                     "</bugreport>\n");
    fields.databaseId = "alg";
    fields.databaseVersion = "1.2.0";
    // With both set the element reads id, a space, then the version inside "[v...]".
    EXPECT_NE(BugReportBody(fields).Find("  <database>alg [v1.2.0]</database>\n"), wxNOT_FOUND);
}

TEST(BugReportAttachment, SubjectDecidesRelatedAndTest)
{
    TestDocument current;
    struct Case {
        int subject;
        bool made;
        const char* related;
    };
    // Subjects none and 5 (outside the known ones) make no attachment; a question subject with no
    // question shown gets empty brackets.
    const Case cases[] = {
        {kSubjectNone, false, ""},    {kSubjectGeneral, true, "general"},   {kSubjectQuestion, true, "question []"},
        {kSubjectTest, true, "test"}, {kSubjectDatabase, true, "database"}, {5, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        BugReportAttachment attachment;
        EXPECT_EQ(MakeBugReportAttachment(c.subject, nullptr, current, attachment), c.made);
        if (!c.made)
            continue;
        EXPECT_EQ(attachment.related, c.related);
        EXPECT_FALSE(attachment.test.empty()); // an enciphered test, empty or not
    }
    // Building attachments from the current test must not mark it as changed.
    EXPECT_FALSE(current.IsModified());
}

TEST(BugReportAttachment, ShownQuestionGoesAsACopy)
{
    const auto dir = qmtest::make_temp_dir("report");
    dbtest::ScopedStoreDir stores(dir);
    const auto path = dbtest::standard_database(dir, "alg");
    QuestionDatabase database;
    ASSERT_TRUE(database.Open(std::make_unique<Quizmint::ZipFileReader>(wxString(path.string()), false), false));
    ASSERT_NE(database.FindChapter(1), nullptr);
    Quizmint::Question* shown = database.FindChapter(1)->GetQuestions().at(0);
    TestDocument current;
    current.AddQuestion(shown); // the teacher's test holds the very question shown
    // The shown question's space is changed and its reference count noted, so the checks below can
    // prove the attachment works on a copy.
    shown->SetSpace(12.5);
    const int references = shown->GetRefCount();

    BugReportAttachment withQuestion;
    ASSERT_TRUE(MakeBugReportAttachment(kSubjectQuestion, shown, current, withQuestion));
    // The related text carries the shown question's uid inside the brackets.
    EXPECT_EQ(withQuestion.related, "question [" + shown->GetUid() + "]");
    EXPECT_EQ(shown->GetSpace(), 12.5);
    EXPECT_EQ(shown->GetRefCount(), references);
    // The space, the reference count and the teacher's test all stay as they were.
    EXPECT_EQ(current.GetQuestions().size(), 1u);
    BugReportAttachment general;
    ASSERT_TRUE(MakeBugReportAttachment(kSubjectGeneral, shown, current, general));
    EXPECT_GT(withQuestion.test.size(), general.test.size()); // the question is in the attached test
}

// Every transport test sends to this server's report URL and trusts its freshly made certificate
// through the CA file.
class ReportTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        settings.reportServerUrl = server.url();
        settings.caFile = server.caFile();
        qmtest::write_file(server.root() / "feedback.php", "<ok/>");
    }
    qmtest::LocalHttpServer server{true};
    OnlineSettings settings;
};

TEST_F(ReportTransport, RequestCarriesTheBodyAsText)
{
    const wxString body = "<?xml version=\"1.0\"?>\n<feedback>\n</feedback>\n";
    const ReportSendResult result = SendReport(settings, "/feedback.php", body);
    ASSERT_TRUE(result.sent) << result.error;
    EXPECT_EQ(result.answer, "<ok/>");
    const std::string wire = report_wire_bytes(body);
    const std::string log = server.requests();
    // The whole head, line by line in its order, then the body as written.
    const std::string host = server.url().substr(std::string("https://").size());
    // The log holds the request line, then each header in the order sent, a blank line, the body
    // as CR LF wire bytes, and "\n----\n" after each request; Content-Length counts wire bytes,
    // not characters.
    EXPECT_EQ(log, "POST /feedback.php\nHost: " + host + "\nUser-Agent: Quizmint\nContent-Length: " +
                       std::to_string(wire.size()) + "\nContent-Type: text/xml\n\n" + wire + "\n----\n");
}

TEST_F(ReportTransport, OnlyTwoHundredsCountAsSent)
{
    // A 5xx, a 4xx, a redirect and a missing file all fail, each with an error text: only a 2xx
    // answer counts as sent.
    const char* failing[] = {"/status/500", "/status/404", "/redirect/feedback.php", "/missing.php"};
    for (const char* path : failing) {
        SCOPED_TRACE(path);
        const ReportSendResult result = SendReport(settings, path, "<x/>\n");
        EXPECT_FALSE(result.sent);
        EXPECT_FALSE(result.error.empty());
    }
    // Nothing listens on port 1 here, so the connection fails and the report is not sent.
    settings.reportServerUrl = "https://127.0.0.1:1";
    EXPECT_FALSE(SendReport(settings, "/feedback.php", "<x/>\n").sent);
}

} // namespace
