// Moving a figure through the steps of its construction; picking and dragging.
#include "geometry/geom_arc.h"
#include "geometry/geom_figure.h"
#include "geometry/geom_point.h"
#include "geometry/geom_text.h"
#include "graph/coord_sys.h"

#include <gtest/gtest.h>

namespace {

// A coordSys that counts the repaints a window would get.
class counting_coord_sys : public coordSys {
public:
    // Incremented once per refreshWindow call.
    int repaints = 0;

protected:
    // Counts the repaint instead of painting, so the tests can tell which step moves asked for
    // one.
    void refreshWindow() override { ++repaints; }
};

// Step 0 shows ids up to 3. Step 1 shows the circle, clears traces and recolours point 3; its
// change to id 99 names no object. Step 2 forbids dragging, moves point 2 to x = 5, and gives the
// circle a parent list that includes the absent id 42.
const char* const stepped = R"(<geomfigure>
    <point id="1" x="-3" y="0" label="A"/>
    <point id="2" x="3" y="0"/>
    <point id="3" x="0" y="3" colour="blue"/>
    <arc id="4" constraint="3pts"><parent ref="1"/><parent ref="2"/><parent ref="3"/></arc>
    <steps>
      <step drawto="3"><description>Points</description></step>
      <step drawto="4" cleartrace="true">
        <description>Circle</description>
        <changeattr id="3" name="colour" from="blue" to="red"/>
        <changeattr id="99" name="colour" from="blue" to="red"/>
      </step>
      <step allowdrag="false">
        <description>Moved</description>
        <changeattr id="2" name="x" from="3" to="5"/>
        <changeparent id="4"><from><parent ref="1"/><parent ref="2"/><parent ref="3"/></from>
                             <to><parent ref="1"/><parent ref="42"/></to></changeparent>
      </step>
    </steps>
  </geomfigure>)";

// Each test starts from the figure loaded fresh, at step 0 with three steps, against a coordSys
// that counts repaints.
struct SteppedFigure : testing::Test {
    counting_coord_sys cs;
    geom_figure figure{&cs};
    void SetUp() override
    {
        cs.setDrawSize(200, 200);
        cs.layout();
        ASSERT_TRUE(figure.load_text(stepped)) << figure.last_error();
        ASSERT_EQ(figure.step_count(), 3);
    }
    // Yields null if the id is missing or is not a point.
    geom_point* point(int id) { return dynamic_cast<geom_point*>(figure.find_object(id)); }
};

TEST_F(SteppedFigure, ForwardAndBackWithinBounds)
{
    // prev_step at the first step fails and leaves the index at 0.
    EXPECT_EQ(figure.current_step_index(), 0);
    EXPECT_FALSE(figure.prev_step());
    EXPECT_EQ(figure.current_step_index(), 0);

    ASSERT_TRUE(figure.next_step());
    EXPECT_EQ(figure.step_description(), "Circle");
    EXPECT_EQ(point(3)->style.colour, *wxRED);
    ASSERT_TRUE(figure.next_step());
    // Step 2's changeattr moves point 2 from x = 3 to x = 5.
    EXPECT_EQ(point(2)->get_x(), 5);
    EXPECT_FALSE(figure.next_step());
    EXPECT_EQ(figure.current_step_index(), 2);

    // Back: the "from" values return.
    ASSERT_TRUE(figure.prev_step());
    EXPECT_EQ(point(2)->get_x(), 3);
    // The from list restores all three parents of the circle.
    EXPECT_EQ(figure.find_object(4)->get_parents().size(), 3u);
    ASSERT_TRUE(figure.prev_step());
    EXPECT_EQ(point(3)->style.colour, *wxBLUE);
}

TEST_F(SteppedFigure, ParentsNamingAMissingObjectLeaveNone)
{
    ASSERT_TRUE(figure.go_to_step(2));
    // A parent list naming an absent id is dropped whole: the circle is left with 0 parents, not
    // with the single parent id 1.
    EXPECT_TRUE(figure.find_object(4)->get_parents().empty());
    // Unsolvable now, the circle keeps what it had and nothing breaks.
    auto* circle = dynamic_cast<geom_arc*>(figure.find_object(4));
    EXPECT_NEAR(circle->get_radius(), 3, 1e-9);
    figure.update_all();
    // Unknown ids change nothing at all.
    figure.apply_attribute_change(77, "x", "1");
    figure.apply_parent_change(77, {1, 2});
    // A list whose ids all exist is applied, bringing the count back to 3.
    figure.apply_parent_change(4, {1, 2, 3});
    EXPECT_EQ(figure.find_object(4)->get_parents().size(), 3u);
}

TEST_F(SteppedFigure, GoToStepStopsAtTheEnds)
{
    // Start step, target step, expected return value and the step it should end on.
    const struct {
        int from, to;
        bool result;
        int ends_at;
    } cases[] = {
        {0, 2, true, 2},   {2, 0, true, 0}, {0, 3, false, 2}, // the step count: to the last, false
        {1, 4, false, 1},                                     // beyond the count: nothing
        {2, -1, false, 0},
    };
    // Every case first moves to its own start step, so the cases do not depend on each other. A
    // negative target still moves to step 0, yet returns false.
    for (const auto& c : cases) {
        ASSERT_TRUE(figure.go_to_step(c.from));
        EXPECT_EQ(figure.go_to_step(c.to), c.result) << c.from << " to " << c.to;
        EXPECT_EQ(figure.current_step_index(), c.ends_at) << c.from << " to " << c.to;
    }
    // last_step lands on index 2, the last of the three steps.
    figure.last_step();
    EXPECT_EQ(figure.current_step_index(), 2);
}

TEST_F(SteppedFigure, FirstStepReadsTheFigureAgain)
{
    ASSERT_TRUE(figure.go_to_step(2));
    // Moves point 1 by hand at the last step; first_step must undo this as well as the step
    // changes.
    point(1)->set_position(-4, 1);
    ASSERT_TRUE(figure.first_step());
    EXPECT_EQ(figure.current_step_index(), 0);
    EXPECT_EQ(point(1)->get_x(), -3);
    EXPECT_EQ(point(2)->get_x(), 3);
    EXPECT_EQ(figure.find_object(4)->get_parents().size(), 3u);

    // A figure with no steps still has one position, index 0, that can be reached but never left.
    geom_figure plain;
    ASSERT_TRUE(plain.load_text(R"(<geomfigure><point x="1"/></geomfigure>)"));
    EXPECT_TRUE(plain.first_step());
    EXPECT_FALSE(plain.next_step());
    EXPECT_FALSE(plain.prev_step());
    EXPECT_TRUE(plain.go_to_step(0));
}

TEST_F(SteppedFigure, WindowMovesRepaintAndClearTraces)
{
    // A default labelledPoint serves as a trace for the clearing checks.
    labelledPoint mark;
    cs.addLabelledPoint(mark);
    figure.step_forward(); // to the step that clears traces
    EXPECT_EQ(cs.repaints, 1);
    EXPECT_EQ(cs.getLabelledPointCount(), 0);
    cs.addLabelledPoint(mark);
    figure.step_forward(); // this one keeps them
    EXPECT_EQ(cs.getLabelledPointCount(), 1);
    // Forward from the last step does nothing, so the count stays at 2.
    figure.step_forward(); // no step left: no repaint
    EXPECT_EQ(cs.repaints, 2);
    // Moving back onto step 1, which has cleartrace, clears traces again and repaints a third
    // time.
    figure.step_back(); // back on the clearing step
    EXPECT_EQ(cs.getLabelledPointCount(), 0);
    EXPECT_EQ(cs.repaints, 3);
    figure.restart();
    EXPECT_EQ(cs.repaints, 4);
    EXPECT_EQ(figure.current_step_index(), 0);

    // Without a coordSys the moves happen all the same.
    geom_figure alone;
    // No coordSys is given here, so nothing can be repainted or cleared, yet the index still
    // moves.
    ASSERT_TRUE(alone.load_text(stepped));
    alone.step_forward();
    alone.step_back();
    alone.step_forward();
    // Forward, back, forward: 0 to 1, back to 0, then to 1 again.
    EXPECT_EQ(alone.current_step_index(), 1);
    alone.restart();
    EXPECT_EQ(alone.current_step_index(), 0);
}

TEST_F(SteppedFigure, PickingFollowsTheStep)
{
    // Step 0 draws ids up to 3 only: the circle cannot be picked.
    EXPECT_EQ(figure.object_at(0, -3, 0.1), nullptr);
    EXPECT_EQ(figure.object_at(3, 0, 0.1), figure.find_object(2));
    ASSERT_TRUE(figure.next_step());
    // At step 1 the circle is drawn, so it can be picked at (0, -3).
    EXPECT_EQ(figure.object_at(0, -3, 0.1), figure.find_object(4));
    // A point on the circle wins over the circle listed after it.
    EXPECT_EQ(figure.object_at(3, 0, 0.1), figure.find_object(2));
    // The last step allows no dragging.
    ASSERT_TRUE(figure.next_step());
    // Point 2 now sits at (5, 0), but allowdrag="false" on this step means nothing can be picked.
    EXPECT_EQ(figure.object_at(5, 0, 0.1), nullptr);
}

TEST(FigurePicking, LastPointHitWinsThenLastObject)
{
    geom_figure figure;
    ASSERT_TRUE(figure.load_text(R"(<geomfigure>
        <point id="1" x="0" y="0"/>
        <arc id="2" x="1" y="0" r="1"/>
        <point id="3" x="0.05" y="0"/>
        <arc id="4" x="-1" y="0" r="1"/>
        <point id="5" x="0" y="0.05" visible="false"/>
        <point id="6" x="0" y="-0.05" cangrab="false"/>
        <arc id="7" x="3" y="0" r="1"/>
      </geomfigure>)"));
    // With tolerance 0.1, points 1, 3, 5 and 6 are all within 0.05 of the origin; 5 and 6 are
    // excluded, and of 1 and 3 the later, 3, wins. With 0.01 only point 1 is close enough.
    EXPECT_EQ(figure.object_at(0, 0, 0.1)->get_id(), 3);
    EXPECT_EQ(figure.object_at(0, 0, 0.01)->get_id(), 1);
    // No point there: the later of the two circles meeting at (2, 0).
    EXPECT_EQ(figure.object_at(2, 0, 0.01)->get_id(), 7);
    // No object lies within 0.1 of (9, 9).
    EXPECT_EQ(figure.object_at(9, 9, 0.1), nullptr);
}

TEST(FigureDragging, GrabbedObjectMovesAndItsDependentsFollow)
{
    geom_figure figure;
    ASSERT_TRUE(figure.load_text(R"(<geomfigure>
        <point id="1" x="-3" y="0"/><point id="2" x="3" y="0"/><point id="3" x="0" y="3"/>
        <arc id="4" constraint="3pts"><parent ref="1"/><parent ref="2"/><parent ref="3"/></arc>
        <text id="5" x="1" y="1" label="T"/>
      </geomfigure>)"));
    // Dragging with nothing grabbed must neither move anything nor grab anything.
    figure.drag_grabbed({0, 0}, {1, 1}); // nothing grabbed: nothing moves
    EXPECT_EQ(figure.get_grabbed(), nullptr);

    // Picks point 3, at (0, 3).
    geom_obj* top = figure.object_at(0, 3, 0.1);
    ASSERT_NE(top, nullptr);
    figure.set_grabbed(top);
    figure.drag_grabbed({0, 3}, {0, 4});
    // Recomputes the circle from its moved parent before its centre is read.
    figure.update_all();
    figure.release_grabbed();
    EXPECT_EQ(figure.get_grabbed(), nullptr);
    // The centre (0, k) lies as far from (3, 0) as from (0, 4): 9 + k² = (4 - k)², so 8k = 7.
    auto* circle = dynamic_cast<geom_arc*>(figure.find_object(4));
    EXPECT_EQ(dynamic_cast<geom_point*>(top)->get_y(), 4);
    // The circle through (±3, 0) and (0, 4): centre (0, 7/8).
    EXPECT_NEAR(circle->get_centre().m_y, 0.875, 1e-9);

    // The text ends at (2, 0), which is both the drop point and its old place (1, 1) moved by the
    // drag (1, -1).
    figure.set_grabbed(figure.find_object(5));
    figure.drag_grabbed({1, 1}, {2, 0});
    EXPECT_EQ(dynamic_cast<geom_text*>(figure.find_object(5))->get_position(), geom_pt(2, 0));
    // clear(false) also drops the grab.
    figure.clear(false);
    EXPECT_EQ(figure.get_grabbed(), nullptr);
}

} // namespace
