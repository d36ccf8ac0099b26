// The label placement on small synthetic bitmaps: heat and its kernel, fitness and
// preferences, the integer geometry, label sets, angle anchors and group search.
#include "geometry/geom_label_placement.h"
#include "quizmint/figures/heatmap/heatmap_solver.h"
#include "quizmint/figures/tex_label.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace qm::heatmap;

// A white bitmap to draw black pixels on.
struct Bitmap {
    // Tests HeatMapSolver, which places label masks on a figure bitmap. setImage takes an RGB
    // buffer. buildHeatField turns dark pixels into heat spread by a decaying kernel.
    // labelFitness, placementMap and levelPreference then score the candidate offsets within each
    // label's searchHalf, and run does the whole search, setting placed, fixed and finalPosition.
    // Bitmap makes white RGB images with dark pixels, and Labels pairs tex_label objects with
    // one-grey masks. Points given to addLabel and addSegment come back offset by 200 in map
    // coordinates. Other tests cover segment order and merging, line geometry, label subsets,
    // angle anchors, label and search budgets, and the log hook.
    int w, h;
    // Three bytes per pixel, row by row, all 255 so the bitmap starts white.
    std::vector<std::uint8_t> rgb;
    // The width is cast to size_t before multiplying, so the byte count is computed in size_t
    // rather than int.
    Bitmap(int w, int h) : w(w), h(h), rgb(static_cast<std::size_t>(w) * h * 3, 255) {}
    void set(int x, int y, std::uint8_t grey)
    {
        // Bytes are found at (y * w + x) * 3; for example (2, 1) in a 40-wide bitmap starts at
        // byte 126.
        std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
        p[0] = p[1] = p[2] = grey;
    }
    // Both x0 and x1 are included.
    void hline(int x0, int x1, int y)
    {
        for (int x = x0; x <= x1; ++x)
            set(x, y, 0);
    }
};

// Labels with masks of one grey value (ink when below 230).
struct Labels {
    // objects owns the tex_labels, and each mask holds a raw pointer to one of them, so a Labels
    // must outlive the solver built on its masks.
    std::vector<std::unique_ptr<qm::tex_label>> objects;
    std::vector<qm::LabelMask> masks;
    qm::tex_label* add(int w, int h, std::uint8_t grey)
    {
        objects.push_back(std::make_unique<qm::tex_label>());
        // Each mask is w * h bytes of one grey value, with its width, height and owning label.
        masks.push_back({std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, grey), w, h, objects.back().get()});
        return objects.back().get();
    }
};

TEST(HeatMap, OneBlackPixelSpreadsTheKernelAsAMaximum)
{
    Bitmap bitmap(40, 40);
    bitmap.set(20, 20, 0);
    bitmap.set(22, 20, 0); // a second pixel: heat is the larger value, never a sum
    Labels labels;
    // A solver with no labels is enough to build and read the heat field.
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    solver.buildHeatField(0.2f);
    // Bitmap pixel (20, 20) is map pixel (220, 220).
    const int x = 220, y = 220;
    // Heat falls by a factor of 0.7 per pixel of distance, so the diagonal neighbour is 0.7 to the
    // power √2.
    EXPECT_FLOAT_EQ(solver.heatAt(x, y), 1.0f);
    EXPECT_FLOAT_EQ(solver.heatAt(x - 1, y), 0.7f);
    EXPECT_FLOAT_EQ(solver.heatAt(x + 1, y), 0.7f); // between the two: 0.7, not 1.4
    EXPECT_FLOAT_EQ(solver.heatAt(x, y + 1), 0.7f);
    EXPECT_FLOAT_EQ(solver.heatAt(x - 1, y - 1), std::pow(0.7f, std::sqrt(2.0f)));
    EXPECT_GT(solver.heatAt(x - 9, y), 0.0f);
    // The kernel still gives heat at distance 9 but none at distance 10.
    EXPECT_EQ(solver.heatAt(x - 10, y), 0.0f);
    EXPECT_EQ(solver.heatAt(x, y - 10), 0.0f);
    // Ink is 1 only on the dark pixel itself, unlike heat, which spreads.
    EXPECT_FLOAT_EQ(solver.inkAt(x, y), 1.0f);
    EXPECT_EQ(solver.inkAt(x - 1, y), 0.0f);
}

// With threshold 0.1 the pale pixel counts as full ink, heat 1; with 0.2 it makes no heat at all.
TEST(HeatMap, LightGreyCountsAsInkOnlyWithTheGridThreshold)
{
    Bitmap bitmap(20, 20);
    bitmap.set(10, 10, 217); // ink 0.149
    Labels labels;
    HeatMapSolver grid(labels.masks, 50, 0, 0);
    grid.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    grid.buildHeatField(0.1f);
    EXPECT_FLOAT_EQ(grid.heatAt(210, 210), 1.0f);
    HeatMapSolver plain(labels.masks, 50, 0, 0);
    plain.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    plain.buildHeatField(0.2f);
    EXPECT_EQ(plain.heatAt(210, 210), 0.0f);
}

// On a white bitmap nothing pushes the label away from its anchor.
TEST(HeatMap, OnAWhiteBitmapASingleLabelStaysAtItsAnchor)
{
    Bitmap bitmap(100, 100);
    Labels labels;
    qm::tex_label* object = labels.add(10, 8, 0);
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    HeatMapLabel* label = solver.addLabel(Point(50, 50), "A", object);
    ASSERT_NE(label, nullptr);
    // inkSize is the mask size, and halfSize halves it: 10 by 8 gives 5 by 4.
    EXPECT_EQ(label->inkSize, Point(10, 8));
    EXPECT_EQ(label->halfSize, Point(5, 4));
    // The search half adds 15 to each half size here: 5 + 15 = 20 and 4 + 15 = 19.
    EXPECT_EQ(label->searchHalf, Point(20, 19));
    solver.run();
    EXPECT_TRUE(label->placed);
    // Anchor (50, 50) becomes map (250, 250), so the label is placed exactly at its anchor.
    EXPECT_EQ(label->finalPosition, Point(250, 250));
}

TEST(HeatMap, ALabelAvoidsInkAndMaskPixelsDecideWhatIsHot)
{
    // The square covers bitmap pixels 40 to 60 in both directions, and the anchor lies at its
    // centre.
    Bitmap bitmap(100, 100);
    for (int y = 40; y <= 60; ++y)
        bitmap.hline(40, 60, y); // a black square over the anchor
    Labels labels;
    qm::tex_label* object = labels.add(10, 8, 0);
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    HeatMapLabel* label = solver.addLabel(Point(50, 50), "A", object);
    solver.run();
    ASSERT_TRUE(label->placed);
    // Its box keeps clear of the square's heat.
    const Point c = label->finalPosition - Point(200, 200);
    // The label box, with half size 5 by 4, must lie wholly on one side of the square.
    const bool clear = c.x + 5 < 40 || c.x - 5 > 60 || c.y + 4 < 40 || c.y - 4 > 60;
    EXPECT_TRUE(clear) << c.x << "," << c.y;

    // A mask pixel counts as ink when darker than (1 - 0.2) * 255: 203 is, 204 is not.
    for (const auto& [grey, blocked] : {std::pair<std::uint8_t, bool>{203, true}, {204, false}}) {
        Labels pale;
        qm::tex_label* o = pale.add(6, 6, grey);
        HeatMapSolver s(pale.masks, 50, 0, 0);
        s.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
        HeatMapLabel* l = s.addLabel(Point(30, 50), "B", o);
        s.buildHeatField(0.2f);
        s.labelFitness(*l);
        // Beside the square: the column nearest to it is hot, the others free.
        const float score = s.placementScore(*l, 234, 250);
        // A score of exactly 0 means an ink pixel of the mask met heat; the 204 mask has no ink
        // pixels, so its score stays above 0.
        EXPECT_EQ(score == 0, blocked) << int(grey) << " " << score;
    }
}

TEST(HeatMap, LevelPreferenceKeepsTheAnchorRow)
{
    Bitmap bitmap(80, 80);
    Labels labels;
    qm::tex_label* object = labels.add(6, 6, 0);
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    HeatMapLabel* label = solver.addLabel(Point(40, 40), "A", object);
    solver.buildHeatField(0.2f);
    // The order matters: fitness, then the placement map, then levelPreference, which rescales the
    // placement map in place.
    solver.labelFitness(*label);
    solver.placementMap(*label);
    // Copied before levelPreference runs, so the scores before and after can be compared.
    const std::vector<float> plain = label->placement;
    solver.levelPreference(*label);
    const int rx = label->searchHalf.x, ry = label->searchHalf.y;
    // Placement is stored row by row, (2 * rx + 1) wide, with offset (0, 0) at the centre.
    auto at = [&](const std::vector<float>& m, int dx, int dy) { return m[(dy + ry) * (2 * rx + 1) + dx + rx]; };
    // Offsets in the anchor's row keep their score.
    EXPECT_FLOAT_EQ(at(label->placement, 3, 0), at(plain, 3, 0));
    // Two rows off, straight above or below, the score is scaled by 0.75.
    EXPECT_FLOAT_EQ(at(label->placement, 0, 2), at(plain, 0, 2) * 0.75f);
    // Two rows and two columns off, it is scaled by 0.5.
    EXPECT_FLOAT_EQ(at(label->placement, 2, 2), at(plain, 2, 2) * 0.5f);
    // The plain score must be nonzero, or the halved comparison above would prove nothing.
    EXPECT_GT(at(plain, 2, 2), 0.0f);
}

TEST(HeatMapGeometry, SegmentsAreStoredLeftEndFirstThenTopEndFirst)
{
    Labels labels;
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    // (30, 5)–(10, 9) runs leftward, so it is stored from (10, 9): map points (210, 209) then
    // (230, 205).
    const HeatMapSegment* leftward = solver.addSegment(nullptr, Point(30, 5), Point(10, 9));
    EXPECT_EQ(leftward->p0, Point(210, 209));
    EXPECT_EQ(leftward->p1, Point(230, 205));
    // With equal x the upper end comes first: (7, 10) becomes p0, at map (207, 210).
    const HeatMapSegment* upward = solver.addSegment(nullptr, Point(7, 40), Point(7, 10));
    EXPECT_EQ(upward->p0, Point(207, 210));
    // The length is 30, as in the points given, although p0 and p1 are shifted into the map.
    EXPECT_FLOAT_EQ(upward->length, 30.0f);
}

TEST(HeatMapGeometry, SidesDistancesAndCrossings)
{
    const Line horizontal{{0, 10}, {20, 10}};
    // A point below a left-to-right line has a positive distance.
    EXPECT_EQ(signedDistance(Point(5, 14), horizontal), 4.0f); // below is positive
    const Line vertical{{10, 0}, {10, 20}};
    // For a downward line, a point 3 to its left gets −3.
    EXPECT_EQ(signedDistance(Point(7, 5), vertical), -3.0f);
    Point crossing;
    ASSERT_TRUE(intersection(horizontal, vertical, crossing));
    EXPECT_EQ(crossing, Point(10, 10));
    // Parallel lines report no crossing.
    EXPECT_FALSE(intersection(horizontal, Line{{0, 12}, {20, 12}}, crossing));
    // sameSide tests whether the first point is on the same side of the line through the middle
    // two as the last point.
    EXPECT_TRUE(sameSide(Point(5, 5), Point(0, 10), Point(20, 10), Point(15, 0)));
    EXPECT_FALSE(sameSide(Point(5, 15), Point(0, 10), Point(20, 10), Point(15, 0)));
    // A point on the line counts with the non-negative side.
    EXPECT_TRUE(sameSide(Point(5, 10), Point(0, 10), Point(20, 10), Point(15, 0)));
    EXPECT_FALSE(sameSide(Point(5, 10), Point(0, 10), Point(20, 10), Point(15, 20)));
    // insideAngle tests the point against the angle with arms toward the first and last points
    // around the middle vertex; (5, 5) lies inside this quarter.
    EXPECT_TRUE(insideAngle(Point(5, 5), Point(20, 0), Point(0, 0), Point(0, 20)));
    EXPECT_FALSE(insideAngle(Point(-5, 5), Point(20, 0), Point(0, 0), Point(0, 20)));
    // With a last argument of −1, insideWedge accepts (−5, 5), which insideAngle rejects.
    EXPECT_TRUE(insideWedge(Point(-5, 5), Point(20, 0), Point(0, 0), Point(0, 20), -1));
}

TEST(HeatMapSearch, LabelSetsLargestFirstInLexicographicOrder)
{
    using Sets = std::vector<std::vector<std::size_t>>;
    // Only subsets of two or more labels are listed: n = 2 gives just {0, 1}.
    EXPECT_EQ(HeatMapSubsets(2).sets, (Sets{{0, 1}}));
    EXPECT_EQ(HeatMapSubsets(3).sets, (Sets{{0, 1, 2}, {0, 1}, {0, 2}, {1, 2}}));
    // For 4 labels this is 1 set of four, 4 of three and 6 of two, 11 in all.
    EXPECT_EQ(HeatMapSubsets(4).sets.size(), 1u + 4u + 6u);
    EXPECT_EQ(HeatMapSubsets(4).sets[1], (std::vector<std::size_t>{0, 1, 2}));
}

TEST(HeatMapSearch, AngleLabelsSitOnTheBisectorAtTheirDistance)
{
    struct Case {
        double degrees;
        double distance; // map pixels from the vertex
    };
    // 90°: L = 11; 170°: L = 0.96, at least 10; 20°: L = 62.4.
    for (const Case c : {Case{90, 11}, Case{170, 10}, Case{20, 62.4}}) {
        // A fresh solver and label for each case; the anchor given to addLabel is replaced by
        // makeAngleLabel.
        Labels labels;
        qm::tex_label* object = labels.add(8, 8, 0);
        HeatMapSolver solver(labels.masks, 50, 0, 0);
        HeatMapLabel* label = solver.addLabel(Point(0, 0), "a", object);
        // Degrees are converted to radians for both b and the angle argument.
        const double t = c.degrees * 3.14159265358979 / 180;
        // Figure pixels, y down: A along +x, B turned anticlockwise on the page.
        const Point v(300, 300), a(500, 300);
        // b lies 200 pixels from v at angle t, with y subtracted because the figure's y grows
        // downward.
        const Point b(static_cast<int>(300 + 200 * std::cos(t)), static_cast<int>(300 - 200 * std::sin(t)));
        solver.makeAngleLabel(*label, a, v, b, t);
        EXPECT_EQ(label->kind, HeatMapLabel::angle);
        // The vertex in map pixels: 300 / 1.277 = 234.9, plus 66.5 and 200, which truncates to
        // 501.
        const Point vm(truncInt(66.5 + 300 / 1.277 + 200), truncInt(66.5 + 300 / 1.277 + 200));
        // The anchor must lie within 1.5 map pixels of the distance expected for each angle.
        EXPECT_NEAR(distance(label->anchor, vm), c.distance, 1.5) << c.degrees;
        // On the bisector: the direction halves the angle.
        const double dir = std::atan2(-(label->anchor.y - vm.y), label->anchor.x - vm.x);
        // Negating y turns the direction back to upward, to compare with half the angle.
        EXPECT_NEAR(dir, t / 2, 0.12) << c.degrees;
    }
}

TEST(HeatMapSearch, AnAngleLabelStaysInsideItsAngle)
{
    // Arms from the vertex (60, 60) to the right and straight up, drawn in the bitmap.
    Bitmap bitmap(140, 140);
    bitmap.hline(60, 130, 60);
    for (int y = 0; y <= 60; ++y)
        bitmap.set(60, y, 0);
    Labels labels;
    qm::tex_label* object = labels.add(10, 12, 0);
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    HeatMapLabel* label = solver.addLabel(Point(0, 0), "a", object);
    // Figure pixels whose bitmap pixels are the drawn arms: p / 1.277 + 66.5 = b.
    auto figure = [](int b) { return static_cast<int>(std::lround((b - 66.5) * 1.277)); };
    // The arms are A to the right and B straight up from the vertex, a right angle of π / 2.
    solver.makeAngleLabel(*label, Point(figure(130), figure(60)), Point(figure(60), figure(60)),
                          Point(figure(60), figure(0)), 3.14159265358979 / 2);
    solver.run();
    // Mapped back with the 200 offset, the box lies inside the angle and off both arms.
    ASSERT_TRUE(label->placed);
    const Point c = label->finalPosition - Point(200, 200);
    // Right of the vertical arm and above the horizontal one, clear of both.
    EXPECT_GT(c.x - label->halfSize.x, 60) << c.x << "," << c.y;
    // The box bottom stays above row 60, the horizontal arm.
    EXPECT_LT(c.y + label->halfSize.y, 60) << c.x << "," << c.y;
}

// A right angle with its arms drawn, and one angle label of `width` x 12 pixels at its
// vertex (60, 60) of a 400 x 140 bitmap.
struct RightAngle {
    // 400 pixels wide, so even the 300-pixel label can fit to the right of the vertical arm.
    Bitmap bitmap{400, 140};
    Labels labels;
    std::unique_ptr<HeatMapSolver> solver;
    HeatMapLabel* label = nullptr;
    // Draws the same arms as the previous test and builds the angle label, but does not run the
    // solver, so each test can set budgets first.
    explicit RightAngle(int width)
    {
        bitmap.hline(60, 390, 60);
        for (int y = 0; y <= 60; ++y)
            bitmap.set(60, y, 0);
        qm::tex_label* object = labels.add(width, 12, 0);
        solver = std::make_unique<HeatMapSolver>(labels.masks, 50, 0, 0);
        solver->setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
        label = solver->addLabel(Point(0, 0), "a", object);
        auto figure = [](int b) { return static_cast<int>(std::lround((b - 66.5) * 1.277)); };
        solver->makeAngleLabel(*label, Point(figure(390), figure(60)), Point(figure(60), figure(60)),
                               Point(figure(60), figure(0)), 3.14159265358979 / 2);
    }
};

// A wide angle label searches as far as a text label of its size, no further: its
// search grew with the square of its width before.
TEST(HeatMapSearch, AWideAngleLabelSearchesAsFarAsATextLabel)
{
    // Widths of 10, 40 and 300 pixels check that the search reach does not grow with the width.
    for (const int width : {10, 40, 300}) {
        RightAngle angle(width);
        // A text label's search half is its half size plus searchReach on each axis; the angle
        // label may not exceed that.
        const Point textSearch = angle.label->halfSize + Point(searchReach, searchReach);
        EXPECT_LE(angle.label->searchHalf.x, textSearch.x) << width;
        EXPECT_LE(angle.label->searchHalf.y, textSearch.y) << width;
        angle.solver->run();
        ASSERT_TRUE(angle.label->placed) << width;
        // As in the previous test, the border is removed before the box is checked against the
        // arms.
        const Point c = angle.label->finalPosition - Point(border, border);
        EXPECT_GT(c.x - angle.label->halfSize.x, 60) << width << ": " << c.x << "," << c.y;
        EXPECT_LT(c.y + angle.label->halfSize.y, 60) << width << ": " << c.x << "," << c.y;
    }
}

// Angle labels take their candidates from the figure's shared label budget; one it
// cannot pay for keeps the place its object gave it.
TEST(HeatMapSearch, AngleLabelsAreChargedToTheFiguresLabelBudget)
{
    RightAngle paid(40);
    geom_label_budget budget;
    paid.solver->setLabelBudget(&budget);
    paid.solver->run();
    EXPECT_TRUE(paid.label->placed);
    const Point r = paid.label->searchHalf;
    // The run is charged one unit per candidate offset, (2 * rx + 1) * (2 * ry + 1), taken from
    // the full budget.
    EXPECT_EQ(budget.work_left, geom_label_budget::full - static_cast<long long>(2 * r.x + 1) * (2 * r.y + 1));

    RightAngle unpaid(40);
    geom_label_budget spent;
    // Only 100 units are left, too few for the label's candidates, so it stays unplaced and the
    // budget is spent down to 0.
    spent.work_left = 100;
    unpaid.solver->setLabelBudget(&spent);
    unpaid.solver->run();
    EXPECT_FALSE(unpaid.label->placed);
    EXPECT_EQ(spent.work_left, 0);
}

TEST(HeatMapSearch, TwoLabelsOnAHorizontalLineShareTheirTopEdge)
{
    Bitmap bitmap(200, 100);
    bitmap.hline(20, 180, 50);
    Labels labels;
    qm::tex_label* first = labels.add(12, 10, 0);
    qm::tex_label* second = labels.add(12, 14, 0);
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    // The segment is given to the solver as well as drawn, so the two labels are found on one
    // line.
    solver.addSegment(nullptr, Point(20, 50), Point(180, 50));
    HeatMapLabel* a = solver.addLabel(Point(60, 50), "a", first);
    HeatMapLabel* b = solver.addLabel(Point(110, 50), "b", second);
    solver.run();
    ASSERT_TRUE(a->placed && b->placed);
    // Both labels were placed together by the group search, so both are fixed.
    EXPECT_TRUE(a->fixed && b->fixed);
    // finalPosition minus cornerOffset is the top edge, and it is equal although the heights are
    // 10 and 14.
    EXPECT_EQ(a->finalPosition.y - a->cornerOffset.y, b->finalPosition.y - b->cornerOffset.y);
    // Off the line, and not on each other.
    for (const HeatMapLabel* l : {a, b})
        EXPECT_TRUE(l->finalPosition.y + l->halfSize.y < 250 || l->finalPosition.y - l->halfSize.y > 250);
}

// buildConstraints joins the two abutting pieces on row 10 and drops the piece one row below that
// lies along them, leaving two segments with the joined one first.
TEST(HeatMapSearch, CollinearPiecesJoinAndCoveredPiecesGo)
{
    Labels labels;
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    Bitmap bitmap(10, 10);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    solver.addSegment(nullptr, Point(0, 10), Point(50, 10));
    solver.addSegment(nullptr, Point(50, 10), Point(100, 10));
    solver.addSegment(nullptr, Point(20, 11), Point(30, 11)); // lies along the first
    solver.addSegment(nullptr, Point(0, 60), Point(0, 90));
    solver.buildConstraints();
    ASSERT_EQ(solver.segments().size(), 2u);
    EXPECT_EQ(solver.segments()[0]->p0, Point(200, 210));
    EXPECT_EQ(solver.segments()[0]->p1, Point(300, 210));
}

// The budget of 50 is too small for a group search over five labels, yet every label still gets
// placed.
TEST(HeatMapSearch, AnExhaustedBudgetKeepsTheBestAndPlacesTheRestSingly)
{
    Bitmap bitmap(300, 100);
    bitmap.hline(10, 290, 50);
    Labels labels;
    std::vector<qm::tex_label*> objects;
    for (int i = 0; i < 5; ++i)
        objects.push_back(labels.add(12, 10, 0));
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    solver.addSegment(nullptr, Point(10, 50), Point(290, 50));
    for (int i = 0; i < 5; ++i)
        solver.addLabel(Point(40 + 50 * i, 50), std::string(1, char('a' + i)), objects[i]);
    // The budget is set before run; budgetExhausted then reports that it ran out.
    solver.setSearchBudget(50);
    solver.run();
    EXPECT_TRUE(solver.budgetExhausted());
    for (const auto& l : solver.labels())
        EXPECT_TRUE(l->placed) << l->text;
}

// 100 labels 12 pixels apart along one line, each 8 wide.
TEST(HeatMapSearch, AVeryLongRowOfLabelsIsPlacedOneByOne)
{
    Bitmap bitmap(1200, 100);
    bitmap.hline(0, 1199, 50);
    Labels labels;
    std::vector<qm::tex_label*> objects;
    for (int i = 0; i < 100; ++i)
        objects.push_back(labels.add(8, 10, 0));
    HeatMapSolver solver(labels.masks, 50, 0, 0);
    solver.setImage(bitmap.rgb.data(), bitmap.w, bitmap.h);
    solver.addSegment(nullptr, Point(0, 50), Point(1199, 50));
    for (int i = 0; i < 100; ++i)
        solver.addLabel(Point(10 + 12 * i, 50), "x", objects[i]);
    solver.run();
    int placed = 0;
    for (const auto& l : solver.labels()) {
        placed += l->placed;
        // With this many labels no group search runs, so no label is fixed.
        EXPECT_FALSE(l->fixed); // no group search for a row this long
    }
    // More than half of the labels must still be placed one at a time.
    EXPECT_GT(placed, 50);
}

TEST(HeatMapLog, NothingIsFormattedWithoutAHookAndLongTextsAreCut)
{
    std::vector<std::string> lines;
    // With no hook set, nothing is recorded.
    heatmap_log("%s", "unheard");
    heatmap_set_log_hook([&lines](const std::string& line) { lines.push_back(line); });
    heatmap_log("Start Label: '%s' x=%d y=%d", "A", 1, 2);
    // A 5000-character text reaches the hook cut to 1023 characters.
    heatmap_log("%s", std::string(5000, 'x').c_str());
    // The hook captures lines by reference, so it is cleared before lines goes out of scope.
    heatmap_set_log_hook(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Start Label: 'A' x=1 y=2");
    EXPECT_EQ(lines[1].size(), 1023u);
}

} // namespace
