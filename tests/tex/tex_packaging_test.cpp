// Packaging: hpack and vpackage set glue by the highest order present and
// report boxes that are too loose, too tight or overfull.
#include <gtest/gtest.h>

#include "tex_engine_state_support.h"

namespace {

using namespace engine_state_test;

// Fixture shared by every test below: each test starts from a freshly started engine with fixed
// report limits and an emptied log.
class Packaging : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_engine();
        // With both badness limits at 1000, underfull and loose reports need badness above 1000;
        // tests that expect a report for smaller badness lower hbadness themselves.
        hbadness() = 1000;
        vbadness() = 1000;
        // A tenth of a point of fuzz: overflow up to this much draws no rule, as
        // OverfullWithinHfuzz relies on.
        hfuzz() = pt / 10;
        vfuzz() = pt / 10;
        // OverfullBoxGetsMaximumShrinkAndARule checks that the appended rule has this 5pt width.
        overfull_rule() = 5 * pt;
        // Discards the log written during start-up, so checks such as EXPECT_EQ(take_log(), "")
        // see only what the test itself produced.
        take_log();
    }
};

struct GlueCase {
    const char* what;
    // Orders are stored as scaled values in the same array and cast back to int when the glue node
    // is built.
    std::vector<std::array<scaled, 5>> glue; // width, stretch, order, shrink, order
    scaled target;
    int sign;
    int order;
    double ratio;
};

TEST_F(Packaging, GlueIsSetByTheHighestOrder)
{
    // Worked cases: "stretch normal" has natural width 15pt, target 16pt and 4pt of stretch,
    // giving 1/4. "fil beats normal" ignores the 2pt of normal stretch and spreads the 3pt over
    // 1pt of fil, giving 3. In "stretch cancels out" the fil totals pt - pt = 0, so the normal 3pt
    // takes the 3pt gap at ratio 1. With no stretch, "nothing to stretch" keeps sign normal and
    // ratio 0.
    const std::vector<GlueCase> cases = {
        {"natural", {{10 * pt, 2 * pt, normal, pt, normal}}, 10 * pt, normal, normal, 0.0},
        {"stretch normal",
         {{10 * pt, 2 * pt, normal, pt, normal}, {5 * pt, 2 * pt, normal, 0, normal}},
         16 * pt,
         stretching,
         normal,
         0.25},
        {"fil beats normal",
         {{10 * pt, 2 * pt, normal, 0, normal}, {0, pt, fil, 0, normal}},
         13 * pt,
         stretching,
         fil,
         3.0},
        {"fill beats fil", {{0, pt, fil, 0, normal}, {0, 2 * pt, fill, 0, normal}}, 4 * pt, stretching, fill, 2.0},
        {"filll beats fill", {{0, pt, fill, 0, normal}, {0, 4 * pt, filll, 0, normal}}, 2 * pt, stretching, filll, 0.5},
        {"shrink normal", {{10 * pt, 0, normal, 4 * pt, normal}}, 9 * pt, shrinking, normal, 0.25},
        {"shrink fil", {{10 * pt, 0, normal, 4 * pt, normal}, {0, 0, normal, pt, fil}}, 5 * pt, shrinking, fil, 5.0},
        {"nothing to stretch", {{10 * pt, 0, normal, 0, normal}}, 12 * pt, normal, normal, 0.0},
        {"stretch cancels out",
         {{10 * pt, pt, fil, 0, normal}, {0, -pt, fil, 0, normal}, {0, 3 * pt, normal, 0, normal}},
         13 * pt,
         stretching,
         normal,
         1.0},
    };
    for (const auto& c : cases) {
        std::vector<pointer> nodes;
        for (const auto& g : c.glue)
            nodes.push_back(glue_node_of(g[0], g[1], int(g[2]), g[3], int(g[4])));
        pointer h = hpack(chain(nodes), c.target, exactly);
        EXPECT_EQ(width(h), c.target) << c.what;
        EXPECT_EQ(glue_sign(h), c.sign) << c.what;
        EXPECT_EQ(glue_order(h), c.order) << c.what;
        EXPECT_FLOAT_EQ(glue_set(h), float(c.ratio)) << c.what;
        // the same list stacked vertically gives the same setting
        std::vector<pointer> vnodes;
        // A second set of nodes is built because the first list now belongs to box h.
        for (const auto& g : c.glue)
            vnodes.push_back(glue_node_of(g[0], g[1], int(g[2]), g[3], int(g[4])));
        pointer v = vpack(chain(vnodes), c.target, exactly);
        EXPECT_EQ(height(v), c.target) << c.what;
        EXPECT_EQ(glue_sign(v), c.sign) << c.what;
        EXPECT_EQ(glue_order(v), c.order) << c.what;
        EXPECT_FLOAT_EQ(glue_set(v), float(c.ratio)) << c.what;
    }
}

// Natural size: width 3 + 1 + 7 + 2 = 13pt. The raised box gives height 4 + 2 = 6pt and depth 1 -
// 2 = -1pt, so the rule's 3pt depth is the largest.
TEST_F(Packaging, NaturalSizeOfMixedList)
{
    internal_font_number f = null_font;
    (void)f;
    pointer box = new_null_box();
    width(box) = 7 * pt;
    height(box) = 4 * pt;
    depth(box) = pt;
    shift_amount(box) = -2 * pt; // raised: more height, less depth
    pointer list = chain(
        {rule_node_of(3 * pt, 2 * pt, 3 * pt), kern_node_of(pt), box, glue_node_of(2 * pt, 0, normal, 0, normal)});
    // A target of 0 with additional packs at natural width.
    pointer h = hpack(list, 0, additional);
    EXPECT_EQ(width(h), 13 * pt);
    EXPECT_EQ(height(h), 6 * pt);
    EXPECT_EQ(depth(h), 3 * pt);
    EXPECT_EQ(glue_sign(h), normal);
    EXPECT_EQ(take_log(), "");

    // "spread" adds to the natural width
    pointer g = glue_node_of(2 * pt, pt, normal, 0, normal);
    // Spread 3pt: width 2 + 3 = 5pt, covered by 1pt of stretch at ratio 3.
    pointer s = hpack(g, 3 * pt, additional);
    EXPECT_EQ(width(s), 5 * pt);
    EXPECT_FLOAT_EQ(glue_set(s), 3.0f);
}

// Each case packs a 10pt rule with only normal stretch, setting hbadness first, so the global
// last_badness and the log depend on the case alone.
TEST_F(Packaging, UnderfullAndLooseReports)
{
    struct Case {
        const char* what;
        scaled stretch;
        scaled target;
        integer badness_limit;
        const char* report; // nullptr: no report
        integer badness;
    };
    // "underfull" needs 10pt from 1pt of stretch, so its badness saturates at 10000. "loose" uses
    // half of 2pt, which gives badness 12. That is above a limit of 10 but below 100, so the
    // report says Loose rather than Underfull. "exact fit" stays silent even with limit -1,
    // because no glue needs setting.
    const std::vector<Case> cases = {
        {"underfull", pt, 20 * pt, 1000, "Underfull \\hbox (badness 10000) detected at line 0", 10000},
        {"loose", 2 * pt, 11 * pt, 10, "Loose \\hbox (badness 12) detected at line 0", 12},
        {"below the limit", 2 * pt, 11 * pt, 1000, nullptr, 12},
        {"exact fit", 2 * pt, 10 * pt, -1, nullptr, 0},
    };
    for (const auto& c : cases) {
        hbadness() = c.badness_limit;
        pointer list = chain({rule_node_of(10 * pt, pt, 0), glue_node_of(0, c.stretch, normal, 0, normal)});
        pointer h = hpack(list, c.target, exactly);
        std::string log = take_log();
        EXPECT_EQ(last_badness, c.badness) << c.what;
        if (c.report) {
            EXPECT_NE(log.find(c.report), std::string::npos) << c.what << "\n" << log;
            // The report is followed by the box itself, shown with the rule's 1pt height and zero
            // depth.
            EXPECT_NE(log.find("\\hbox(1.0+0.0)x"), std::string::npos) << c.what << ": the box is shown\n" << log;
        } else {
            EXPECT_EQ(log, "") << c.what;
        }
        (void)h;
    }
}

TEST_F(Packaging, OverfullBoxGetsMaximumShrinkAndARule)
{
    // Natural width 10pt, target 8pt, 1pt of shrink: full shrink still leaves 1pt too wide.
    pointer list = chain({rule_node_of(10 * pt, pt, 0), glue_node_of(0, 0, normal, pt, normal)});
    pointer h = hpack(list, 8 * pt, exactly);
    EXPECT_EQ(glue_sign(h), shrinking);
    EXPECT_FLOAT_EQ(glue_set(h), 1.0f);
    // An overfull box is given badness 1000000 whether or not it is reported.
    EXPECT_EQ(last_badness, 1000000);
    pointer last = list_ptr(h);
    while (link(last) != null)
        last = link(last);
    ASSERT_EQ(type(last), rule_node);
    EXPECT_EQ(width(last), 5 * pt) << "a rule of \\overfullrule's width marks the box";
    EXPECT_NE(take_log().find("Overfull \\hbox (1.0pt too wide) detected at line 0"), std::string::npos);
}

TEST_F(Packaging, OverfullWithinHfuzz)
{
    // 0.05pt too wide: silent with \hbadness>=100, reported without a rule below 100.
    for (integer limit : {1000, 99}) {
        hbadness() = limit;
        // The rule is 3277sp, about 0.05pt, wider than the target, and there is no shrink; the
        // excess stays below the 0.1pt hfuzz.
        pointer list = chain({rule_node_of(10 * pt + 3277, pt, 0), glue_node_of(0, 0, normal, 0, normal)});
        pointer h = hpack(list, 10 * pt, exactly);
        // The overfull badness is set even though no rule is appended.
        EXPECT_EQ(last_badness, 1000000);
        pointer last = list_ptr(h);
        while (link(last) != null)
            last = link(last);
        EXPECT_EQ(type(last), glue_node) << "no rule within \\hfuzz";
        std::string log = take_log();
        if (limit >= 100)
            EXPECT_EQ(log, "");
        else
            EXPECT_NE(log.find("Overfull \\hbox (0.05pt too wide)"), std::string::npos) << log;
    }
}

TEST_F(Packaging, TightAndInfiniteAreHandledApart)
{
    hbadness() = 10;
    // Using 1pt of the 2pt shrink gives ratio 0.5 and badness 12, over the limit of 10.
    pointer tight = chain({rule_node_of(10 * pt, pt, 0), glue_node_of(0, 0, normal, 2 * pt, normal)});
    hpack(tight, 9 * pt, exactly);
    EXPECT_EQ(last_badness, 12);
    EXPECT_NE(take_log().find("Tight \\hbox (badness 12)"), std::string::npos);

    // Infinite glue is never reported, however much it stretches.
    hbadness() = -1;
    // One scaled point of fil stretch is spread over 999pt, yet no report appears even with
    // hbadness at -1.
    pointer fil_list = chain({rule_node_of(pt, pt, 0), glue_node_of(0, 1, fil, 0, normal)});
    hpack(fil_list, 1000 * pt, exactly);
    EXPECT_EQ(take_log(), "");

    // An empty list is never reported either.
    pointer empty = hpack(null, 50 * pt, exactly);
    EXPECT_EQ(glue_sign(empty), normal);
    EXPECT_EQ(take_log(), "");
}

TEST_F(Packaging, ReportNamesTheParagraphOrAlignment)
{
    // A positive pack_begin_line names a paragraph, a negative one an alignment; its absolute
    // value is the first line and line is the last.
    pack_begin_line = 3;
    line = 7;
    hpack(chain({rule_node_of(10 * pt, pt, 0), glue_node_of(0, 0, normal, 0, normal)}), 9 * pt, exactly);
    EXPECT_NE(take_log().find(") in paragraph at lines 3--7"), std::string::npos);
    pack_begin_line = -3;
    hpack(chain({rule_node_of(10 * pt, pt, 0), glue_node_of(0, 0, normal, 0, normal)}), 9 * pt, exactly);
    EXPECT_NE(take_log().find(") in alignment at lines 3--7"), std::string::npos);
    // Reset because pack_begin_line is global engine state that later packing would read.
    pack_begin_line = 0;
}

TEST_F(Packaging, VboxDepthLimitAndReports)
{
    pointer a = new_null_box();
    height(a) = 2 * pt;
    depth(a) = pt;
    pointer b = new_null_box();
    height(b) = 3 * pt;
    depth(b) = 4 * pt;
    width(b) = 6 * pt;
    // A depth limit of 0: the last box's 4pt depth moves into the height, giving 2 + 1 + 1 + 3 + 4
    // = 11pt. The width is the widest box's 6pt.
    pointer v = vpackage(chain({a, kern_node_of(pt), b}), 0, additional, 0);
    EXPECT_EQ(depth(v), 0);
    EXPECT_EQ(height(v), 2 * pt + pt + pt + 3 * pt + 4 * pt) << "the depth beyond the limit joins the height";
    EXPECT_EQ(width(v), 6 * pt);

    // Height 10pt against a 5pt target with 1pt of shrink leaves it 4pt too high.
    pointer overfull = vpack(chain({rule_node_of(pt, 10 * pt, 0), glue_node_of(0, 0, normal, pt, normal)}), 5 * pt,
                             exactly);
    EXPECT_EQ(last_badness, 1000000);
    EXPECT_EQ(type(list_ptr(overfull)), rule_node);
    std::string log = take_log();
    EXPECT_NE(log.find("Overfull \\vbox (4.0pt too high) detected at line"), std::string::npos) << log;
}

TEST_F(Packaging, AdjustmentsMoveOutOfTheBox)
{
    pointer mark = get_node(small_node_size);
    type(mark) = mark_node;
    subtype(mark) = 0;
    mark_ptr(mark) = null;
    pointer r = rule_node_of(pt, pt, 0);
    // Pointing adjust_tail at adjust_head makes hpack move the mark out of the box and onto the
    // adjustment list.
    adjust_tail = adjust_head;
    link(adjust_head) = null;
    pointer h = hpack(chain({r, mark}), 0, additional);
    EXPECT_EQ(list_ptr(h), r);
    EXPECT_EQ(link(r), null);
    EXPECT_EQ(link(adjust_head), mark);
    EXPECT_EQ(adjust_tail, mark);
    // Cleared afterwards so later packing leaves marks in place.
    adjust_tail = null;
}

TEST_F(Packaging, AppendToVlistUsesBaselineskipOrLineskip)
{
    // Baselineskip 12pt with lineskiplimit 0; lineskip is a separate 1pt spec, so its identity can
    // be checked at 273.
    pointer bs = new_spec(zero_glue);
    width(bs) = 12 * pt;
    baseline_skip() = bs;
    line_skip_limit() = 0;
    pointer ls = new_spec(zero_glue);
    width(ls) = pt;
    glue_par(line_skip_code) = ls;

    prev_depth() = 2 * pt;
    pointer b = new_null_box();
    height(b) = 7 * pt;
    depth(b) = 3 * pt;
    pointer before = tail();
    // Interline glue is 12 - 2 - 7 = 3pt, which is not below the 0pt limit, so baselineskip-based
    // glue is inserted.
    append_to_vlist(b);
    pointer g = link(before);
    ASSERT_EQ(type(g), glue_node);
    EXPECT_EQ(width(glue_ptr(g)), 3 * pt) << "12pt - 2pt - 7pt";
    EXPECT_EQ(link(g), b);
    EXPECT_EQ(prev_depth(), 3 * pt);

    pointer tall = new_null_box();
    height(tall) = 11 * pt;
    before = tail();
    // Here 12 - 3 - 11 = -2pt falls below the limit, so the lineskip spec itself is linked in.
    append_to_vlist(tall);
    EXPECT_EQ(glue_ptr(link(before)), ls) << "below \\lineskiplimit the \\lineskip glue is used";

    // With ignore_depth as the previous depth, the next box is appended with no interline glue.
    prev_depth() = ignore_depth;
    pointer after_rule = new_null_box();
    before = tail();
    append_to_vlist(after_rule);
    EXPECT_EQ(link(before), after_rule) << "no interline glue after a rule";
}

} // namespace
