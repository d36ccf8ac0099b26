// The preview's arithmetic and the edit tool's findings, without a window: virtual sizes per
// zoom and window, pixel <-> millimetre round trips, zoom steps, page numbers across the
// test/answer boundary, drop destinations, resize limits, hot zones and marks text.
#include "app/testdoc_fixtures.h"

#include "quizmint/ui/preview/mark_text_ctrl.h"
#include "quizmint/ui/preview/preview_editing.h"
#include "quizmint/ui/preview/preview_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quizmint;

namespace {

TEST(PreviewGeometry, VirtualSizePerZoomAndWindow)
{
    struct Case {
        double zoom;
        wxSize client;
        double w, h;
        wxSize expected;
    } const cases[] = {
        {1.0, {800, 600}, 210, 297, {787 + 16, 1113 + 16}},
        {0.5, {800, 600}, 210, 297, {393 + 16, 556 + 16}},
        {2.0, {300, 300}, 215.9, 279.4, {1619 + 16, 2095 + 16}},
        {kZoomPageWidth, {800, 600}, 210, 297, {736 + 16, 1040 + 16}},
        {kZoomPageHeight, {800, 600}, 210, 297, {378 + 16, 536 + 16}},
        {kZoomPageWidth, {1200, 900}, 215.9, 279.4, {1136 + 16, 1470 + 16}},
        // A tiny window still shows a small page.
        {kZoomPageWidth, {40, 40}, 210, 297, {16 + 16, 22 + 16}},
        {kZoomPageHeight, {10, 10}, 210, 297, {11 + 16, 16 + 16}},
    };
    for (const Case& c : cases) {
        const wxSize size = PreviewVirtualSize(c.zoom, c.client, c.w, c.h);
        EXPECT_EQ(size, c.expected) << c.zoom << " in " << c.client.x << "x" << c.client.y;
    }
    // Page Width needs no horizontal scrolling; Page Height none vertically.
    EXPECT_LE(PreviewVirtualSize(kZoomPageWidth, {800, 600}, 210, 297).x, 800);
    EXPECT_LE(PreviewVirtualSize(kZoomPageHeight, {800, 600}, 210, 297).y, 600);
}

TEST(PreviewGeometry, ScreenAndPageRoundTripsWithinAPixel)
{
    const double zooms[] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, kZoomPageWidth, kZoomPageHeight};
    const wxSize clients[] = {{800, 600}, {1280, 1000}, {401, 203}, {30, 30}};
    const wxPoint scrolls[] = {{0, 0}, {3, 17}, {40, 80}};
    const wxPoint pixels[] = {{0, 0}, {17, 33}, {399, 199}, {250, 10}};
    for (double zoom : zooms)
        for (const wxSize& client : clients) {
            const PreviewLayout layout = ComputePreviewLayout(zoom, client, 210, 297);
            ASSERT_GT(layout.scale, 0) << zoom;
            for (const wxPoint& scroll : scrolls)
                for (const wxPoint& pixel : pixels) {
                    const wxRealPoint page = PanelToPage(layout, pixel, scroll);
                    const wxPoint back = PageToPanel(layout, page, scroll);
                    EXPECT_LE(std::abs(back.x - pixel.x), 1) << zoom << " " << pixel.x;
                    EXPECT_LE(std::abs(back.y - pixel.y), 1) << zoom << " " << pixel.y;
                }
        }
    // Zoom 1 in a window narrower than the page: no centring, 3.75 pixels per millimetre.
    const PreviewLayout one = ComputePreviewLayout(1.0, {400, 300}, 210, 297);
    EXPECT_EQ(PageToPanel(one, wxRealPoint(20, 40), {0, 0}), wxPoint(75, 150));
    EXPECT_EQ(PageToPanel(one, wxRealPoint(20, 40), {0, 2}), wxPoint(75, 126));
    const wxRealPoint back = PanelToPage(one, wxPoint(75, 150), {0, 0});
    EXPECT_NEAR(back.x, 20, 1e-9);
    EXPECT_NEAR(back.y, 40, 1e-9);
    // Page Width in a wide window: the page is centred.
    const PreviewLayout fitted = ComputePreviewLayout(kZoomPageHeight, {1200, 600}, 210, 297);
    EXPECT_GT(fitted.offsetX, 50);
}

TEST(PreviewGeometry, KeypadZoomSteps)
{
    std::vector<double> in = {kZoomPageHeight};
    for (int i = 0; i < 8; ++i)
        in.push_back(ZoomIn(in.back()));
    EXPECT_EQ(in, (std::vector<double>{-1, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 4.0, 4.0}));
    std::vector<double> out = {4.0};
    for (int i = 0; i < 7; ++i)
        out.push_back(ZoomOut(out.back()));
    EXPECT_EQ(out, (std::vector<double>{4.0, 3.0, 2.0, 1.5, 1.0, 0.75, 0.5, 0.5}));
    EXPECT_EQ(ZoomIn(kZoomPageWidth), 1.5);
    EXPECT_EQ(ZoomOut(kZoomPageWidth), 0.5);
    EXPECT_EQ(ZoomOut(kZoomPageHeight), kZoomPageHeight);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ChoiceOfZoom(ZoomOfChoice(i)), i);
    EXPECT_EQ(ChoiceOfZoom(1.25), -1);
}

TEST(PreviewPages, NumbersAcrossTheTestAnswerBoundary)
{
    // Three test pages, two answer pages.
    struct Case {
        int page;
        bool answers;
        int entry;
    } const cases[] = {{1, false, 0}, {3, false, 2}, {4, true, 0}, {5, true, 1}};
    for (const Case& c : cases) {
        const ShownPage shown = ShownPageOf(c.page, 3);
        EXPECT_EQ(shown.answerSheet, c.answers) << c.page;
        EXPECT_EQ(shown.entry, c.entry) << c.page;
        EXPECT_EQ(PageOfShown(shown, 3), c.page);
    }
    EXPECT_EQ(ClampPage(0, 5), 1);
    EXPECT_EQ(ClampPage(9, 5), 5);
    EXPECT_EQ(ClampPage(3, 0), 1);
}

// ---- the edit tool on a laid-out test --------------------------------------------------

class EditTool : public ::testing::Test {
protected:
    void SetUp() override { tdtest::use_round_geometry(doc); }
    void TearDown() override { doc.ClearQuestions(); }
    // Body from 40 to 265 mm; each question is its height + 3 mm high.
    void add(std::vector<double> heights)
    {
        for (double h : heights) {
            tdtest::FakeSpec spec;
            spec.height = h;
            spec.marks = 2;
            auto* q = new tdtest::FakeQuestion("q" + std::to_string(doc.GetQuestions().size()), spec);
            doc.AddQuestion(q, -1, false);
        }
    }
    Question* q(int index) { return doc.GetQuestions()[size_t(index)]; }
    TestDocument doc;
};

TEST_F(EditTool, DropDestinations)
{
    add({50, 50, 50, 50, 50}); // page 1 at 40, 93, 146, 199; page 2: the fifth at 40
    ASSERT_EQ(doc.GetPageOfQuestion(q(4)), 2);
    struct Case {
        int dragged;
        double x, y;
        int page;
        bool valid;
        int index;
        double line;
    } const cases[] = {
        {2, 100, 50, 1, true, 0, 40},   // up onto the first: its upper edge
        {0, 100, 160, 1, true, 2, 199}, // down onto the third: its lower edge
        {2, 100, 150, 1, true, 2, 146}, // onto itself
        {2, 10, 50, 1, false, 0, 0},    // left of the text column
        {2, 195, 50, 1, false, 0, 0},   // right of it
        {0, 100, 30, 2, true, 3, 40},   // above page 2's body: just before its first question
        {4, 100, 258, 1, true, 4, 252}, // below page 1's last, from page 2: after it
        {0, 100, 258, 1, true, 3, 252}, // below the last on its own page: onto it
        {0, 100, 100, 2, true, 4, 93},  // below page 2's only question, from page 1: after it
    };
    for (const Case& c : cases) {
        const MoveDestination d = FindMoveDestination(doc, q(c.dragged), wxRealPoint(c.x, c.y), c.page);
        EXPECT_EQ(d.valid, c.valid) << c.dragged << " to " << c.x << "," << c.y << " p" << c.page;
        if (!c.valid || !d.valid)
            continue;
        EXPECT_EQ(d.index, c.index) << c.dragged << " to " << c.x << "," << c.y << " p" << c.page;
        EXPECT_DOUBLE_EQ(d.insertionY, c.line) << c.dragged << " to " << c.x << "," << c.y << " p" << c.page;
    }
}

TEST_F(EditTool, AbovePageTwoWhoseFirstQuestionIsTheSecond)
{
    add({200, 50, 50}); // the first fills page 1; page 2 starts with index 1
    ASSERT_EQ(doc.GetPageOfQuestion(q(1)), 2);
    const MoveDestination d = FindMoveDestination(doc, q(0), wxRealPoint(100, 30), 2);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.index, 1);              // that question itself: the dragged one goes after it
    EXPECT_DOUBLE_EQ(d.insertionY, 93); // its lower edge
}

TEST_F(EditTool, ResizeStopsAboveTheBodyBottomAndNeverGoesNegative)
{
    add({50});
    EXPECT_DOUBLE_EQ(ResizedSpace(doc, 100, 90, 5), 15);
    EXPECT_DOUBLE_EQ(ResizedSpace(doc, 300, 100, 5), 265 - 5 - 100 + 5);
    EXPECT_DOUBLE_EQ(ResizedSpace(doc, 260, 100, 0), 160);
    EXPECT_DOUBLE_EQ(ResizedSpace(doc, 50, 100, 5), 0);
}

TEST_F(EditTool, HotZones)
{
    add({50}); // at y 40: question part 50 mm, layout 53 mm
    Question* first = q(0);
    // Marks label: right 20 mm of the text column, 1.8 mm above to 2.2 mm below the part end.
    EXPECT_TRUE(IsOnMarksLabel(doc, first, {175, 91}));
    EXPECT_TRUE(IsOnMarksLabel(doc, first, {189, 88.2}));
    EXPECT_FALSE(IsOnMarksLabel(doc, first, {165, 91}));
    EXPECT_FALSE(IsOnMarksLabel(doc, first, {175, 92.5}));
    doc.showMarks = false;
    EXPECT_FALSE(IsOnMarksLabel(doc, first, {175, 91}));
    doc.showMarks = true;
    // Bottom edge: within 3 mm of 93, except on the marks label.
    EXPECT_TRUE(IsOnBottomEdge(doc, first, {100, 95.5}));
    EXPECT_TRUE(IsOnBottomEdge(doc, first, {100, 90.5}));
    EXPECT_FALSE(IsOnBottomEdge(doc, first, {100, 96.5}));
    EXPECT_FALSE(IsOnBottomEdge(doc, first, {175, 91}));
    // Header area: from the top margin to the body top on test pages.
    EXPECT_TRUE(IsOnHeaderArea(doc, 1, {100, 30}));
    EXPECT_FALSE(IsOnHeaderArea(doc, 1, {100, 20}));
    EXPECT_FALSE(IsOnHeaderArea(doc, 1, {100, 45}));
    EXPECT_FALSE(IsOnHeaderArea(doc, 1, {-1, 30}));
    EXPECT_TRUE(IsOnHeaderArea(doc, 2, {100, 39})); // the answer page
    doc.coverSheet = true;
    EXPECT_TRUE(IsOnHeaderArea(doc, 1, {100, 200})); // the whole cover sheet
    doc.coverSheet = false;
}

// Under a header taller than the page (cut so that the body starts at 255 mm) and a first
// page with a header of its own (body from 60 mm), a click on a question finds the question,
// on every page where it lies.
TEST_F(EditTool, UnderATallHeaderTheQuestionIsNoPartOfTheHeader)
{
    doc.testHeaderHeight = 400;
    doc.firstPageDifferent = true;
    doc.UpdatePageGeometry();
    add({200, 5}); // page 1 at 60; page 2 at 255
    ASSERT_EQ(doc.GetPageOfQuestion(q(1)), 2);
    struct Case {
        int page;
        double y;
        bool header;
    } const cases[] = {{1, 59, true}, {1, 61, false}, {2, 254, true}, {2, 256, false}, {3, 39, true}, {3, 41, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsOnHeaderArea(doc, c.page, {100, c.y}), c.header) << "page " << c.page << " at " << c.y;
    EXPECT_EQ(doc.QuestionAt({100, 256}, 2), q(1));
    const MoveDestination below = FindMoveDestination(doc, q(0), wxRealPoint(100, 256), 2);
    ASSERT_TRUE(below.valid);
    EXPECT_EQ(below.index, 1);
    EXPECT_DOUBLE_EQ(below.insertionY, 263);
}

TEST(MarksEditor, TextToMarks)
{
    struct Case {
        const char* text;
        int marks;
    } const cases[] = {{"15", 15}, {"15abc", 15}, {" 7", 7}, {"", 4},    {"abc", 4},
                       {"0", 1},   {"150", 99},   {"-3", 1}, {"99", 99}, {"12345678901234567890", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(MarkTextCtrl::MarksOfText(c.text, 4), c.marks) << c.text;
}

} // namespace
