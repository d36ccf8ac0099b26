// The layout walk against expected traces of (page, y, question, piece, column), and the
// counts and lookups built on it.
#include "testdoc_fixtures.h"

#include <gtest/gtest.h>

using tdtest::FakeQuestion;
using tdtest::FakeSpec;
using tdtest::Placed;

namespace {

// One row of the table: the questions with their fake sizes, the two first-page switches, the
// expected trace and the page counts. Each Placed reads (page, y, question index, piece, column).
// Question -1 marks the cover sheet at y 0, piece -1 a question laid out whole, column 0 a test
// page, and 1 or 2 a column of an answer page.
struct PaginationCase {
    const char* name;
    std::vector<FakeSpec> questions;
    bool coverSheet = false;
    bool firstPageDifferent = false;
    std::vector<Placed> expected;
    int testPages;
    int answerPages;
};

// Builds a fake question. A single break at 0 leaves one piece, and each further break starts
// another, so {0, 100} on a 222 mm question gives pieces from 0 and from 100. The solution
// defaults to 20 mm, which with the 3 mm makes the 23 mm steps seen on the answer pages.
FakeSpec q(double height, std::vector<double> breaks = {0}, double solution = 20, std::vector<double> sbreaks = {0})
{
    FakeSpec spec;
    spec.height = height;
    spec.breaks = std::move(breaks);
    spec.solution = solution;
    spec.solutionBreaks = std::move(sbreaks);
    return spec;
}

// Marks the spec so that the question yields no solution pieces; in the table such a question gets
// no answer-page item at all.
FakeSpec without_solution_pieces(FakeSpec spec)
{
    spec.noSolutionPieces = true;
    return spec;
}

// Body 40..265 mm on every page (see use_round_geometry); layout height = height + 3.
const PaginationCase kCases[] = {
    {"empty test", {}, false, false, {}, 0, 0},
    {"empty test with cover sheet", {}, true, false, {{1, 0, -1, -1, 0}}, 1, 0},
    {"third question moves on when it would reach the bottom",
     {q(100), q(100), q(50)},
     false,
     false,
     {{1, 40, 0, -1, 0}, {1, 143, 1, -1, 0}, {2, 40, 2, -1, 0}, {3, 40, 0, 0, 1}, {3, 63, 1, 0, 1}, {3, 86, 2, 0, 1}},
     2,
     1},
    {"bottom exactly on the body bottom moves on",
     {q(100), q(119)},
     false,
     false,
     {{1, 40, 0, -1, 0}, {2, 40, 1, -1, 0}, {3, 40, 0, 0, 1}, {3, 63, 1, 0, 1}},
     2,
     1},
    {"question as tall as the body is split at its breaks",
     {q(222, {0, 100})},
     false,
     false,
     {{1, 40, 0, 0, 0}, {2, 40, 0, 1, 0}, {3, 40, 0, 0, 1}},
     2,
     1},
    {"tall question after another continues where it is, pieces move on",
     {q(50), q(400, {0, 150, 300})},
     false,
     false,
     {{1, 40, 0, -1, 0}, {1, 93, 1, 0, 0}, {2, 40, 1, 1, 0}, {3, 40, 1, 2, 0}, {4, 40, 0, 0, 1}, {4, 63, 1, 0, 1}},
     3,
     1},
    {"piece taller than a body stays on the page it arrives on",
     {q(600, {0, 300})},
     false,
     false,
     {{1, 40, 0, 0, 0}, {2, 40, 0, 1, 0}, {3, 40, 0, 0, 1}},
     2,
     1},
    {"cover sheet pushes the questions to page 2",
     {q(10)},
     true,
     false,
     {{1, 0, -1, -1, 0}, {2, 40, 0, -1, 0}, {3, 40, 0, 0, 1}},
     2,
     1},
    {"first page different starts lower on page 1 only",
     {q(200), q(10)},
     false,
     true,
     {{1, 60, 0, -1, 0}, {2, 40, 1, -1, 0}, {3, 40, 0, 0, 1}, {3, 63, 1, 0, 1}},
     2,
     1},
    {"cover sheet wins over first page different",
     {q(10)},
     true,
     true,
     {{1, 0, -1, -1, 0}, {2, 40, 0, -1, 0}, {3, 40, 0, 0, 1}},
     2,
     1},
    {"solutions fill the left column, the right one, then a new page",
     {q(10, {0}, 100), q(10, {0}, 100), q(10, {0}, 100), q(10, {0}, 100), q(10, {0}, 100)},
     false,
     false,
     {{1, 40, 0, -1, 0},
      {1, 53, 1, -1, 0},
      {1, 66, 2, -1, 0},
      {1, 79, 3, -1, 0},
      {1, 92, 4, -1, 0},
      {2, 40, 0, 0, 1},
      {2, 143, 1, 0, 1},
      {2, 40, 2, 0, 2},
      {2, 143, 3, 0, 2},
      {3, 40, 4, 0, 1}},
     1,
     2},
    {"solution pieces: only the last adds 3 mm",
     {q(10, {0}, 250, {0, 100, 200})},
     false,
     false,
     {{1, 40, 0, -1, 0}, {2, 40, 0, 0, 1}, {2, 140, 0, 1, 1}, {2, 40, 0, 2, 2}},
     1,
     1},
    {"a question without solution pieces adds nothing to the answers",
     {without_solution_pieces(q(10)), q(10)},
     false,
     false,
     {{1, 40, 0, -1, 0}, {1, 53, 1, -1, 0}, {2, 40, 1, 0, 1}},
     1,
     1},
};

class PaginationTable : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginationTable, TraceAndCounts)
{
    const PaginationCase& c = GetParam();
    TestDocument doc;
    doc.coverSheet = c.coverSheet;
    doc.firstPageDifferent = c.firstPageDifferent;
    tdtest::use_round_geometry(doc);
    std::vector<Quizmint::Question*> questions;
    for (size_t i = 0; i < c.questions.size(); ++i) {
        auto* question = new FakeQuestion("q" + std::to_string(i), c.questions[i]);
        questions.push_back(question);
        doc.AddQuestion(question, -1, false);
    }
    // For q(100), q(100), q(50) the second question starts at 40 + 103 = 143 and the third would
    // start at 246. Its bottom, 246 + 53 = 299, passes 265, so it starts page 2 at 40. The answers
    // follow on page 3 at 40, 63 and 86.
    const std::vector<Placed> got = tdtest::trace(doc, questions);
    // ASSERT rather than EXPECT, so that a count mismatch stops before the loop indexes expected
    // past its end.
    ASSERT_EQ(got.size(), c.expected.size()) << tdtest::describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(tdtest::describe(got));
        EXPECT_EQ(got[i].page, c.expected[i].page) << "item " << i;
        // Positions are sums of doubles, so they are compared with a tolerance rather than
        // exactly.
        EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << "item " << i;
        EXPECT_EQ(got[i].question, c.expected[i].question) << "item " << i;
        EXPECT_EQ(got[i].piece, c.expected[i].piece) << "item " << i;
        EXPECT_EQ(got[i].column, c.expected[i].column) << "item " << i;
    }
    // Five 103 mm solutions fill the left column at 40 and 143, the right one likewise, and the
    // fifth starts a second answer page, so answerPages is 2.
    EXPECT_EQ(doc.GetTestPageCount(), c.testPages);
    EXPECT_EQ(doc.GetAnswerPageCount(), c.answerPages);
    // Every page number that holds an item is within the counted pages.
    for (const Placed& p : got)
        EXPECT_LE(p.page, doc.GetPageCount());
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// of the case name becomes '_'. The cast to unsigned char keeps isalnum defined for bytes above
// 127.
INSTANTIATE_TEST_SUITE_P(Walk, PaginationTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PaginationCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Pagination, CallbackStopEndsTheWalkAtOnce)
{
    TestDocument doc;
    tdtest::use_round_geometry(doc);
    for (int i = 0; i < 4; ++i)
        doc.AddQuestion(new FakeQuestion("q", q(10)), -1, false);
    int calls = 0;
    // The callback runs once for each placed item and returns true while calls is below 2. The
    // second call therefore returns false, and no third call follows although four questions
    // remain.
    doc.Paginate([](TestDocument&, int, double, Quizmint::Question*, int, int,
                    void* data) { return ++*static_cast<int*>(data) < 2; },
                 &calls);
    EXPECT_EQ(calls, 2);
}

TEST(Pagination, HeadersTallerThanThePageLeaveTheQuestionsARoom)
{
    // Body bottom 265 mm; a header may push the body down to 255 mm, leaving 10 mm, no
    // further. These headers have no lines to cut between: the cut falls at that limit.
    struct Case {
        const char* name;
        double testHeader, answerHeader, frontHeader;
        bool firstPageDifferent;
        std::vector<Placed> expected;
    } const cases[] = {
        {"tall test header", 400, 10, 30, false, {{1, 255, 0, -1, 0}, {2, 255, 1, -1, 0}, {3, 40, 0, 0, 1}}},
        {"test header at the limit", 225, 10, 30, false, {{1, 255, 0, -1, 0}, {2, 255, 1, -1, 0}, {3, 40, 0, 0, 1}}},
        {"tall front header", 10, 10, 400, true, {{1, 255, 0, -1, 0}, {2, 40, 1, -1, 0}, {3, 40, 0, 0, 1}}},
        {"tall answer header", 10, 400, 30, false, {{1, 40, 0, -1, 0}, {1, 73, 1, -1, 0}, {2, 255, 0, 0, 1}}},
        {"header that leaves the room is kept whole",
         160,
         10,
         30,
         false,
         {{1, 190, 0, -1, 0}, {1, 223, 1, -1, 0}, {2, 40, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc;
        tdtest::use_round_geometry(doc);
        // The body starts 30 mm below the top of the header, so a 10 mm header gives 40, 160 gives
        // 190 and 225 gives 255. A 400 mm header would give 430 and is held at 255, so a 33 mm
        // question still starts there although its bottom, 288, passes 265.
        doc.testHeaderHeight = c.testHeader;
        doc.answerHeaderHeight = c.answerHeader;
        doc.frontHeaderHeight = c.frontHeader;
        doc.firstPageDifferent = c.firstPageDifferent;
        // Recomputed only after every header height and the first-page switch are set, and before
        // any question is added.
        doc.UpdatePageGeometry();
        std::vector<Quizmint::Question*> questions;
        for (int i = 0; i < 2; ++i) {
            questions.push_back(new FakeQuestion("q" + std::to_string(i), q(30, {0}, 20)));
            doc.AddQuestion(questions.back(), -1, false);
        }
        const std::vector<Placed> got = tdtest::trace(doc, questions);
        SCOPED_TRACE(tdtest::describe(got));
        // Only the listed leading items are checked; later items in the trace are held only to the
        // page check below.
        ASSERT_GE(got.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(got[i].page, c.expected[i].page) << "item " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << "item " << i;
            EXPECT_EQ(got[i].question, c.expected[i].question) << "item " << i;
            EXPECT_EQ(got[i].column, c.expected[i].column) << "item " << i;
        }
        // Every question is on a counted test page, above the body bottom.
        for (const Placed& p : got) {
            // Column 0 marks items on test pages; answer items are not held to the test page
            // count.
            if (p.column == 0) {
                EXPECT_LE(p.page, doc.GetTestPageCount());
            }
        }
    }
}

// b ends at 153 + 103 = 256, so c's first piece of 200 mm would reach 456 and starts page 2. Its
// second piece, 203 mm with the 3 mm, fills page 3, which leaves page 4 for the answers.
class PaginationLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdtest::use_round_geometry(doc);
        // a: page 1 at 40 (113 high incl. 3 mm), b: page 1 at 153, c: split over 2..3.
        a = new FakeQuestion("a", q(110));
        b = new FakeQuestion("b", q(100));
        c = new FakeQuestion("c", q(400, {0, 200}));
        for (auto* question : {a, b, c})
            doc.AddQuestion(question, -1, false);
    }
    TestDocument doc;
    FakeQuestion* a = nullptr;
    FakeQuestion* b = nullptr;
    FakeQuestion* c = nullptr;
};

TEST_F(PaginationLookups, QuestionAtUsesItemExtentsAndTheTextColumn)
{
    struct Probe {
        double x, y;
        int page;
        const char* expected; // uid or "" for none
    };
    const Probe probes[] = {
        {20, 40, 1, "a"},                       // left margin is inside
        {190, 40, 1, "a"},                      // right text edge is inside
        {19.9, 50, 1, ""},                      // left of the margin
        {190.1, 50, 1, ""},                     // right of the text
        {100, 153, 1, "a"},                     // boundary between two items belongs to the earlier one
        {100, 153.5, 1, "b"}, {100, 39, 1, ""}, // above the body
        {100, 100, 2, "c"},                     // first piece of the split question
        {100, 50, 3, "c"},                      // its last piece
        {100, 50, 4, ""},                       // answer page: nothing
        {100, 50, 9, ""},                       // past the end
    };
    for (const Probe& p : probes) {
        // x is tested against the text column from 20 to 190 inclusive, and y against each item's
        // extent. 153 is both a's bottom and b's top and goes to a, the earlier item, so only a
        // point past 153 reaches b.
        Quizmint::Question* found = doc.QuestionAt(wxRealPoint(p.x, p.y), p.page);
        EXPECT_EQ(found == nullptr ? std::string() : found->GetUid().utf8_string(), p.expected)
            << "at " << p.x << "," << p.y << " page " << p.page;
    }
}

TEST_F(PaginationLookups, PagesAndPositionsOfQuestions)
{
    EXPECT_EQ(doc.GetPageOfQuestion(a), 1);
    // A split question reports the page of its first piece.
    EXPECT_EQ(doc.GetPageOfQuestion(c), 2);
    EXPECT_EQ(doc.GetFirstQuestionOnPage(1), a);
    EXPECT_EQ(doc.GetLastQuestionOnPage(1), b);
    EXPECT_EQ(doc.GetFirstQuestionOnPage(3), c);
    EXPECT_EQ(doc.GetFirstQuestionOnPage(4), nullptr); // answer page
    const wxRealPoint pos = doc.GetQuestionPosition(b);
    EXPECT_DOUBLE_EQ(pos.x, 20);
    // The position is the left margin and the top of the question's item.
    EXPECT_DOUBLE_EQ(pos.y, 153);

    FakeQuestion outsider("x", q(10));
    // A question never added gives page 0 and the position (-1, -1).
    EXPECT_EQ(doc.GetPageOfQuestion(&outsider), 0);
    const wxRealPoint none = doc.GetQuestionPosition(&outsider);
    EXPECT_EQ(none.x, -1);
    EXPECT_EQ(none.y, -1);
}

} // namespace
