// The question list, marks, spaces and autospace, page geometry and headers of the test.
#include "testdoc_fixtures.h"

#include "platform/graphics/image.h"
#include "quizmint/app/questions/dynamic_question.h"

#include <gtest/gtest.h>

#include <algorithm>

using tdtest::FakeQuestion;
using tdtest::FakeSpec;

namespace {

// The breaks keep their default of {0} in both parts, with marks 1 and no code.
FakeSpec sized(double height, double solution)
{
    FakeSpec spec;
    spec.height = height;
    spec.solution = solution;
    return spec;
}

class ListTest : public ::testing::Test {
protected:
    // Appends with false: the document keeps the single reference a new question starts with, so
    // GetRefCount reads 1 afterwards.
    FakeQuestion* add(const std::string& uid, double height = 10, double solution = 20)
    {
        auto* question = new FakeQuestion(uid, sized(height, solution));
        doc.AddQuestion(question, -1, false);
        return question;
    }
    std::string order() const
    {
        // Concatenated uids give a readable order, because every uid used with it is one letter.
        std::string out;
        for (auto* question : doc.GetQuestions())
            out += question->GetUid().utf8_string();
        return out;
    }
    TestDocument doc;
};

TEST_F(ListTest, AddingTheSameQuestionKeepsItsPlaceButMarksModified)
{
    auto* a = add("a");
    add("b");
    doc.SetModified(false);
    // A question already in the list keeps index 0 rather than moving to the requested 1, and
    // gains no reference, yet the document is still marked modified. A null question returns -1.
    EXPECT_EQ(doc.AddQuestion(a, 1, true), 0);
    EXPECT_EQ(order(), "ab");
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.AddQuestion(nullptr, 0, true), -1);
}

TEST_F(ListTest, InsertPositionsAndWhenTheyAutospace)
{
    // The new question "x" is 200 mm tall with a suggested space of 151 mm; autospacing
    // cuts that to what the 40..265 body leaves: 265 - (40 + 200) - 10 = 15.
    struct Case {
        const char* before;
        int index;
        int expectedReturn;
        const char* expectedOrder;
        bool autospaced;
    };
    // An index from 0 to size-1 inserts before that question; any other index appends and returns
    // the new size. Only a real insert autospaces. The suggestion is 1.5 x 100 + 1 = 151, cut to
    // 15 when inserted. On an empty test only index 0 counts as an insert.
    const Case cases[] = {
        {"ab", 0, 0, "xab", true},  {"ab", 1, 1, "axb", true},   {"ab", 2, 2, "abx", false},
        {"ab", 7, 2, "abx", false}, {"ab", -1, 2, "abx", false}, {"ab", -5, 2, "abx", false},
        {"", 0, 0, "x", true},      {"", -1, 0, "x", false},     {"", 1, 0, "x", false},
        {"", -5, 0, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " at " + std::to_string(c.index));
        TestDocument fresh;
        tdtest::use_round_geometry(fresh);
        fresh.SetAutospace(1);
        // Each character of before becomes a one-letter question with default sizes.
        for (const char* uid = c.before; *uid != 0; ++uid)
            fresh.AddQuestion(new FakeQuestion(std::string(1, *uid), sized(10, 20)), -1, false);
        auto* x = new FakeQuestion("x", sized(200, 100));
        EXPECT_EQ(fresh.AddQuestion(x, c.index, false), c.expectedReturn);
        std::string got;
        for (auto* question : fresh.GetQuestions())
            got += question->GetUid().utf8_string();
        EXPECT_EQ(got, c.expectedOrder);
        EXPECT_DOUBLE_EQ(x->GetSpace(), c.autospaced ? 15 : 151);
    }
}

TEST_F(ListTest, InsertingAtTheFrontOfAnEmptyTestWorks)
{
    auto* x = new FakeQuestion("x", sized(10, 20));
    EXPECT_EQ(doc.AddQuestion(x, 0, false), 0);
    EXPECT_EQ(order(), "x");
}

TEST_F(ListTest, MovesAndTheirEnds)
{
    auto* a = add("a");
    auto* b = add("b");
    auto* c = add("c");
    doc.SetModified(false);
    // a is already first: the index stays 0, yet the flag is still set.
    EXPECT_EQ(doc.MoveUp(a), 0);
    EXPECT_TRUE(doc.IsModified());
    // c is already last, so it stays at index 2.
    EXPECT_EQ(doc.MoveDown(c), 2);
    EXPECT_EQ(doc.MoveDown(a), 1);
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(doc.MoveTo(b, 2), 2);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(doc.MoveTo(b, 0), 0);
    EXPECT_EQ(order(), "bac");
    // Targets outside 0..size-1 are refused with -1 and leave the order alone.
    EXPECT_EQ(doc.MoveTo(b, 3), -1);
    EXPECT_EQ(doc.MoveTo(b, -1), -1);
    // Never added, so the document holds no reference to it and the stack object is not released
    // by it.
    FakeQuestion outsider("z", sized(10, 20));
    EXPECT_EQ(doc.MoveUp(&outsider), -1);
    EXPECT_EQ(doc.MoveDown(&outsider), -1);
    EXPECT_EQ(doc.MoveTo(&outsider, 0), -1);
    EXPECT_EQ(doc.IndexOf(&outsider), -1);
}

TEST_F(ListTest, RemoveReleasesOnlyWhenAsked)
{
    auto* a = add("a");
    // The counts run 1 after add, 2 here, 1 after a releasing remove, 2 after AddQuestion with
    // true, and 2 after a remove without release. The two Release calls drop the rest.
    a->AddRef(); // the test's own reference
    doc.RemoveQuestion(a, true);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_FALSE(doc.Contains(a));
    doc.AddQuestion(a, -1, true);
    doc.RemoveQuestion(a, false);
    EXPECT_EQ(a->GetRefCount(), 2);
    a->Release();
    a->Release();
}

TEST_F(ListTest, TotalMarksSumsCurrentMarks)
{
    add("a")->SetMarks(3);
    add("b")->SetMarks(-1);
    add("c")->SetMarks(5);
    // Negative marks are summed as they are: 3 + (-1) + 5 = 7.
    EXPECT_EQ(doc.GetTotalMarks(), 7);
}

TEST_F(ListTest, AutospaceModes)
{
    // Suggested space = 1.5 x solution height + 1.
    doc.SetAutospace(2);
    // A solution height of 20 gives 1.5 x 20 + 1 = 31.
    auto* a = add("a", 10, 20);
    EXPECT_DOUBLE_EQ(a->GetSpace(), 31); // mode 2 still gives the suggestion
    doc.SetAutospace(0);                 // 2 -> 0 keeps spaces
    EXPECT_DOUBLE_EQ(a->GetSpace(), 31);
    auto* b = add("b", 10, 20);
    // In mode 0 a new question gets no space.
    EXPECT_DOUBLE_EQ(b->GetSpace(), 0);
    doc.SetAutospace(1);
    // Switching to mode 1 applies the suggestion to questions already in the list.
    EXPECT_DOUBLE_EQ(b->GetSpace(), 31);
    doc.SetAutospace(0); // 1 -> 0 clears
    EXPECT_DOUBLE_EQ(a->GetSpace(), 0);
    EXPECT_DOUBLE_EQ(b->GetSpace(), 0);
}

TEST_F(ListTest, AutospaceOnlyShrinksToFitABody)
{
    tdtest::use_round_geometry(doc); // body 40..265
    auto* tall = add("tall", 300, 20);
    tall->SetSpace(50);
    auto* near = add("near", 200, 20);
    near->SetSpace(50);
    auto* zero = add("zero", 10, 20);
    // tall (300) is higher than the 225 mm body and is left at 50. near is cut from 50 to 15. zero
    // starts at 0 and is not raised, so autospacing never grows a space.
    doc.AutospaceAll();
    EXPECT_DOUBLE_EQ(tall->GetSpace(), 50); // taller than the body: untouched
    EXPECT_DOUBLE_EQ(near->GetSpace(), 15); // 265 - (40 + 200) - 10
    EXPECT_DOUBLE_EQ(zero->GetSpace(), 0);
}

TEST(Geometry, A4DefaultsAndFrames)
{
    TestDocument doc;
    EXPECT_DOUBLE_EQ(doc.pageWidth, 210);
    EXPECT_DOUBLE_EQ(doc.pageHeight, 297);
    // 264.6 lies 7 above 271.6, which is 297 less the 25.4 bottom margin; the body top adds a 6 mm
    // gap under the header.
    EXPECT_NEAR(doc.pageBottom, 264.6, 1e-9);
    EXPECT_DOUBLE_EQ(doc.GetTextWidth(), 170);
    EXPECT_DOUBLE_EQ(doc.answerColumnWidth, 105);
    EXPECT_NEAR(doc.testBodyTop, 25.4 + doc.testHeaderHeight + 6, 1e-9);
    doc.SetPaper(TestPaper::Letter);
    doc.UpdatePageGeometry();
    EXPECT_NEAR(doc.pageWidth, 215.9, 1e-9);
    EXPECT_NEAR(doc.pageHeight, 279.4, 1e-9);
    doc.SetPaper(TestPaper::A4);
}

TEST(Geometry, BodyTopOfPageOne)
{
    TestDocument doc;
    tdtest::use_round_geometry(doc);
    struct Case {
        bool firstDifferent, cover;
        double page1, page2;
    };
    // Page 1 uses the 30 mm front header (24 + 30 + 6 = 60) only when the first page differs and
    // there is no cover sheet. A cover sheet puts page 1 back to the 40 of the test body.
    for (const Case& c :
         {Case{false, false, 40, 40}, Case{true, false, 60, 40}, Case{true, true, 40, 40}, Case{false, true, 40, 40}}) {
        doc.firstPageDifferent = c.firstDifferent;
        doc.coverSheet = c.cover;
        EXPECT_DOUBLE_EQ(doc.GetBodyTop(1), c.page1);
        EXPECT_DOUBLE_EQ(doc.GetBodyTop(2), c.page2);
    }
}

// Headers of 5 mm lines around what an A4 page with 25.4 mm margins holds: the body ends at
// 264.6 mm and keeps 10 mm, so the header may reach 223.2 mm below the top margin.
TEST(Geometry, AHeaderIsCutOnlyWhenThePageCannotHoldItAndThenBetweenLines)
{
    // Cut positions at every 5 mm, one per line bottom.
    auto lines = [](int count) {
        std::vector<double> cuts;
        for (int line = 1; line <= count; ++line)
            cuts.push_back(line * 5.0);
        return cuts;
    };
    struct Case {
        const char* name;
        Quizmint::HeaderExtent header;
        double shown; // the height of header printed
        bool cut;
    } const cases[] = {
        {"40 lines", {200, lines(40)}, 200, false},
        {"44 lines", {220, lines(44)}, 220, false},
        {"exactly what the page holds", {223.2, {220, 223.2}}, 223.2, false},
        {"45 lines", {225, lines(45)}, 220, true},
        {"80 lines", {400, lines(80)}, 220, true},
        {"one picture taller than the page", {300, {300}}, 223.2, true},
        {"a first line the page cannot hold", {300, {230, 300}}, 223.2, true},
        {"no lines known", {300, {}}, 223.2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Quizmint::PageBody page = Quizmint::BodyOfPage(297, 25.4, 25.4, c.header);
        EXPECT_NEAR(page.headerShown, c.shown, 1e-9);
        EXPECT_EQ(page.headerCut, c.cut);
        EXPECT_DOUBLE_EQ(page.headerTop, 25.4);
        EXPECT_NEAR(page.top, 25.4 + c.shown + 6, 1e-9);
        EXPECT_NEAR(page.bottom, 264.6, 1e-9);
        EXPECT_NEAR(page.numberTop, 271.6, 1e-9);
        EXPECT_GE(page.bottom - page.top, Quizmint::kMinimumBody - 1e-9);
    }
    // The cover sheet has no body: its header may reach the bottom margin.
    const Quizmint::PageBody cover = Quizmint::CoverSheetOfPage(297, 25.4, 25.4, {400, lines(80)});
    EXPECT_DOUBLE_EQ(cover.headerShown, 245);
    EXPECT_TRUE(cover.headerCut);
}

// The test document asks the same rule for each kind of page, and lays out under it.
TEST(Geometry, EachPageTakesItsBodyFromItsOwnHeader)
{
    TestDocument doc;
    tdtest::use_round_geometry(doc); // body bottom 265; test and answer headers 10, front 30
    // The limit is 265 - 10 - 6 - 24 = 225, so the body top is 24 + 225 + 6 = 255. Page 1 still
    // uses the 30 mm front header (60), and answer pages use their 10 mm header (40).
    doc.testHeaderHeight = 400;      // cut at 225 (10 mm of body), no lines known
    doc.firstPageDifferent = true;
    doc.UpdatePageGeometry();
    EXPECT_DOUBLE_EQ(doc.GetPageBody(1).top, 60);
    EXPECT_DOUBLE_EQ(doc.GetPageBody(2).top, 255);
    EXPECT_TRUE(doc.GetPageBody(2).headerCut);
    EXPECT_DOUBLE_EQ(doc.GetPageBody(2, true).top, 40);
    EXPECT_DOUBLE_EQ(doc.testBodyTop, 255);
    EXPECT_DOUBLE_EQ(doc.answerBodyTop, 40);
    EXPECT_DOUBLE_EQ(doc.GetPageBody(2).bottom, 265);
    // 272 is 297 less the 25 mm bottom margin.
    EXPECT_DOUBLE_EQ(doc.GetPageBody(2).numberTop, 272);
    doc.coverSheet = true; // the walk starts page 2 at the test body top
    EXPECT_DOUBLE_EQ(doc.GetBodyTop(1), 255);
}

// Rendered headers: 40 lines of 12 points (about 195 mm) print whole on A4; 80 lines are
// cut at the bottom of a line, within a line of the lowest place the page allows.
TEST(Headers, ARenderedHeaderIsCutAtTheBottomOfOneOfItsLines)
{
    // \fs24 sets 12-point text; each \par ends one line, and each line gives one cut.
    auto header_of = [](int count) {
        wxString rtf = "{\\rtf1\\fs24 ";
        for (int line = 1; line <= count; ++line)
            rtf += wxString::Format("Line %d\\par ", line);
        return rtf + "}";
    };
    TestDocument doc;
    doc.testHeader = header_of(40);
    doc.RenderHeaders();
    ASSERT_EQ(doc.testHeaderCuts.size(), 40u);
    EXPECT_GT(doc.testHeaderHeight, 180);
    EXPECT_FALSE(doc.GetPageBody(2).headerCut);
    EXPECT_DOUBLE_EQ(doc.testBodyTop, 25.4 + doc.testHeaderHeight + 6);

    doc.testHeader = header_of(80);
    doc.RenderHeaders();
    const Quizmint::PageBody page = doc.GetPageBody(2);
    ASSERT_TRUE(page.headerCut);
    const auto& cuts = doc.testHeaderCuts;
    // The shown height must be one of the line bottoms, and it must lie within one line (cuts[0],
    // the first line's height) of the lowest allowed place.
    EXPECT_NE(std::find(cuts.begin(), cuts.end(), page.headerShown), cuts.end());
    const double line = cuts[0];
    const double lowest = page.bottom - Quizmint::kMinimumBody - Quizmint::kGapBelowHeader - page.headerTop;
    EXPECT_LE(page.headerShown, lowest);
    EXPECT_GT(page.headerShown, lowest - line);
}

TEST(Headers, BlankHeaderIsOneTenPointLine)
{
    TestDocument doc;
    ASSERT_NE(doc.GetTestHeaderPicture(), nullptr);
    // One 10-point line: a little over 3.5 mm.
    EXPECT_GT(doc.testHeaderHeight, 3.5);
    EXPECT_LT(doc.testHeaderHeight, 5.0);
    // The picture's physical size is divided by 100 to compare it in millimetres with the 170 mm
    // text width and the header height.
    const gfx::SizeF size = doc.GetTestHeaderPicture()->GetPhysicalDimension();
    EXPECT_NEAR(size.Width / 100.0, 170, 1e-3);
    EXPECT_NEAR(size.Height / 100.0, doc.testHeaderHeight, 1e-3);
}

TEST(Headers, RenderingFollowsMarginsAndHeights)
{
    TestDocument doc;
    const double oneLine = doc.testHeaderHeight;
    doc.testHeader = "{\\rtf1\\ansi\\pard\\fs20 Line one\\par Line two\\par\\fs40 Big\\par}";
    doc.RenderHeaders();
    // \fs20 is 10 points and \fs40 is 20 points, so two small lines plus one double-size line
    // exceed three blank-header lines.
    EXPECT_GT(doc.testHeaderHeight, 3 * oneLine);
    EXPECT_NEAR(doc.testBodyTop, doc.topMargin + doc.testHeaderHeight + 6, 1e-9);

    // A long line wraps at the narrower width and grows the header.
    doc.testHeader = "{\\rtf1\\fs20 " + wxString('w', 1) +
                     " the quick brown fox jumps over the lazy dog again and "
                     "again and again until the line is far wider than any page\\par}";
    doc.RenderHeaders();
    const double wide = doc.testHeaderHeight;
    // 210 - 80 - 80 leaves a 50 mm width, so the line wraps more and the header grows.
    doc.leftMargin = doc.rightMargin = 80;
    doc.RenderHeaders();
    EXPECT_GT(doc.testHeaderHeight, wide);
    EXPECT_NEAR(doc.GetTestHeaderPicture()->GetPhysicalDimension().Width / 100.0, 50, 1e-3);
}

} // namespace

namespace {

class CountingEngine : public Quizmint::EngineQuestion {
public:
    // Clones share the counter pointer, so generate calls on copies count into the same int.
    explicit CountingEngine(int* generated) : m_generated(generated) {}
    std::unique_ptr<EngineQuestion> Clone() const override { return std::make_unique<CountingEngine>(m_generated); }
    void generate() override { ++*m_generated; }
    void draw(wxGraphicsContext*, bool) override {}
    // A fixed 150 x 20 size with one break at 0, for either part.
    void getSize(bool, double& width, double& height) override { width = 150, height = 20; }
    void getBreaks(bool, std::vector<double>& breaks) override { breaks.assign(1, 0.0); }
    double getAnchor(bool) override { return 0; }
    int getMarks() override { return 1; }
    bool isStatic() override { return false; }
    void setStatic(bool) override {}
    void saveInputStates(XmlWriter&) override {}
    void saveLayout(XmlWriter&, bool) override {}

private:
    int* m_generated;
};

TEST(Regenerate, OnlyLoadedDynamicQuestionsAndNeitherTheFlagNorTheListChange)
{
    TestDocument doc;
    int generated = 0;
    // Only d1 gets an engine; d2 has none, so it counts as not loaded.
    auto* loadedDynamic = new Quizmint::DynamicQuestion(nullptr, "d1");
    loadedDynamic->SetEngineQuestion(std::make_unique<CountingEngine>(&generated));
    auto* notLoaded = new Quizmint::DynamicQuestion(nullptr, "d2");
    doc.AddQuestion(new FakeQuestion("f", sized(10, 20)), -1, false);
    doc.AddQuestion(loadedDynamic, -1, false);
    doc.AddQuestion(notLoaded, -1, false);
    const std::vector<Quizmint::Question*> before = doc.GetQuestions();
    for (bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        doc.SetModified(modified);
        doc.RegenerateQuestions();
        EXPECT_EQ(doc.IsModified(), modified);
        EXPECT_EQ(doc.GetQuestions(), before);
    }
    // One generate per call over two calls, so only d1 was regenerated; d2 is left without an
    // engine instead of being loaded.
    EXPECT_EQ(generated, 2);
    EXPECT_FALSE(notLoaded->HasEngineQuestion());
}

TEST(Regenerate, NothingToRegenerateLeavesTheTestAsItWas)
{
    TestDocument doc;
    // The list holds only a fake question, so RegenerateQuestions has nothing to generate and the
    // flag stays unset.
    doc.AddQuestion(new FakeQuestion("f", sized(10, 20)), -1, false);
    doc.SetModified(false);
    doc.RegenerateQuestions();
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
