// The recording renderer's paths and matrices: the SVG path text each path call writes
// (arcs as arcs), transformations of paths, the matrix operations, and paths with arcs
// drawn back from the recording against the same paths drawn by Cairo.
#include "render_test_util.h"

#include "platform/graphics/image_canvas.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_path.h"
#include "svg/svg_recording_renderer.h"

#include <gtest/gtest.h>

#include <wx/brush.h>
#include <wx/pen.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr double kHalfTurn = std::numbers::pi;

// Returns the path's recorded text. A path from another renderer gives "(no path data)" and text
// that GetText refuses gives "(not writable)", so a failing check shows which case happened.
std::string text_of(const wxGraphicsPath& path)
{
    const SVG::SVGPathData* data = SVG::SVGPathData::Of(path);
    std::string text = "(no path data)";
    if (data && !data->GetText(text))
        text = "(not writable)";
    return text;
}

// Each case builds one path and compares the SVG d text it records. Every command but "Z" ends
// with a blank.
TEST(SvgRecordingPath, CommandsAsText)
{
    SVG::SVGRenderer renderer;
    struct Case {
        const char* name;
        std::function<void(wxGraphicsPath&)> build;
        const char* text;
    } cases[] = {
        {"a line on a new path is a move", [](wxGraphicsPath& p) { p.AddLineToPoint(1, 2); }, "M1.000000 2.000000 "},
        {"a close has no blank after it",
         [](wxGraphicsPath& p) {
             p.MoveToPoint(0, 0);
             p.AddLineToPoint(10, 0);
             p.CloseSubpath();
             p.MoveToPoint(5, 5);
         },
         "M0.000000 0.000000 L10.000000 0.000000 ZM5.000000 5.000000 "},
        {"curve",
         [](wxGraphicsPath& p) {
             p.MoveToPoint(1, 2);
             p.AddCurveToPoint(3, 4, 5, 6, 7, 8);
         },
         "M1.000000 2.000000 C3.000000 4.000000 5.000000 6.000000 7.000000 8.000000 "},
        {"rectangle", [](wxGraphicsPath& p) { p.AddRectangle(1, 2, 3, 4); },
         "M1.000000 2.000000 L4.000000 2.000000 L4.000000 6.000000 L1.000000 6.000000 Z"},
        {"anticlockwise quarter: the long way round",
         [](wxGraphicsPath& p) { p.AddArc(0, 0, 10, 0, kHalfTurn / 2, false); },
         "M10.000000 0.000000 A10.000000 10.000000 0 1 0 0.000000 10.000000 "},
        {"clockwise quarter: the short way, growing angles",
         [](wxGraphicsPath& p) { p.AddArc(0, 0, 10, 0, kHalfTurn / 2, true); },
         "M10.000000 0.000000 A10.000000 10.000000 0 0 1 0.000000 10.000000 "},
        {"clockwise past a full turn's end", [](wxGraphicsPath& p) { p.AddArc(0, 0, 10, kHalfTurn / 2, 0, true); },
         "M0.000000 10.000000 A10.000000 10.000000 0 1 1 10.000000 0.000000 "},
        {"anticlockwise from a negative angle",
         [](wxGraphicsPath& p) {
             p.MoveToPoint(0, 0);
             p.AddArc(0, 0, 10, -kHalfTurn / 2, -kHalfTurn, false);
         },
         "M0.000000 0.000000 L-0.000000 -10.000000 A10.000000 10.000000 0 0 0 -10.000000 0.000000 "},
        {"an arc after a point joins it with a line",
         [](wxGraphicsPath& p) {
             p.MoveToPoint(0, 0);
             p.AddArc(0, 0, 2, kHalfTurn, 3 * kHalfTurn / 2, false);
         },
         "M0.000000 0.000000 L-2.000000 0.000000 A2.000000 2.000000 0 1 0 -0.000000 -2.000000 "},
    };
    // Each case gets a fresh path, so the texts do not run into each other.
    for (const Case& c : cases) {
        wxGraphicsPath path = renderer.CreatePath();
        c.build(path);
        EXPECT_EQ(text_of(path), c.text) << c.name;
    }
}

// A full anticlockwise turn from 0 is written as four quarter arcs that start at the top (0, -10),
// sweep 1, then a "Z" and a move to the arc's end at angle 0, which is (10, 0). The current point
// is then that end.
TEST(SvgRecordingPath, AFullTurnIsFourQuartersFromTheTop)
{
    SVG::SVGRenderer renderer;
    wxGraphicsPath path = renderer.CreatePath();
    path.AddArc(0, 0, 10, 0, 2 * kHalfTurn, false);
    const std::string quarters = "M0.000000 -10.000000 A10.000000 10.000000 0 0 1 10.000000 0.000000 "
                                 "A10.000000 10.000000 0 0 1 0.000000 10.000000 "
                                 "A10.000000 10.000000 0 0 1 -10.000000 0.000000 "
                                 "A10.000000 10.000000 0 0 1 0.000000 -10.000000 ZM10.000000 ";
    EXPECT_EQ(text_of(path).substr(0, quarters.size()), quarters);
    double x = 0, y = 1;
    path.GetCurrentPoint(&x, &y);
    EXPECT_DOUBLE_EQ(x, 10);
    // The y value is checked within a tolerance, since the sine of a full turn is not exactly 0.
    EXPECT_NEAR(y, 0, 1e-12);
}

// A turn in the arc's own direction is a whole circle whatever angle it starts at: the
// geometry figures draw a full arc from 0 to -2 pi anticlockwise.
TEST(SvgRecordingPath, EveryFullTurnIsACircleWhereverItStarts)
{
    // Each case is a turn or more in its own direction, so each must give the same four quarters:
    // a start at the top and a quarter ending at (-10, 0).
    SVG::SVGRenderer renderer;
    struct Case {
        const char* name;
        double start, end;
        bool clockwise;
    } cases[] = {
        {"clockwise from a quarter", kHalfTurn / 2, 5 * kHalfTurn / 2, true},
        {"clockwise from a negative quarter", -kHalfTurn / 2, 3 * kHalfTurn / 2, true},
        {"anticlockwise from a half turn", kHalfTurn, -kHalfTurn, false},
        {"anticlockwise from 0 to minus a turn", 0, -2 * kHalfTurn, false},
        {"more than a turn", 0, 3 * kHalfTurn, false},
    };
    for (const Case& c : cases) {
        wxGraphicsPath path = renderer.CreatePath();
        path.AddArc(0, 0, 10, c.start, c.end, c.clockwise);
        const std::string text = text_of(path);
        // The first 21 characters are the move to the top, "M0.000000 -10.000000 ".
        EXPECT_EQ(text.substr(0, 21), "M0.000000 -10.000000 ") << c.name << ": " << text;
        EXPECT_NE(text.find("A10.000000 10.000000 0 0 1 -10.000000 0.000000 "), std::string::npos)
            << c.name << ": " << text;
    }
}

// AddPath appends only the other path's text. The current point stays at (1, 1) rather than taking
// the other path's end at (9, 9), and a path from another renderer is ignored.
TEST(SvgRecordingPath, AddPathAppendsTextOnly)
{
    SVG::SVGRenderer renderer;
    wxGraphicsPath path = renderer.CreatePath();
    path.MoveToPoint(1, 1);
    wxGraphicsPath other = renderer.CreatePath();
    other.MoveToPoint(7, 8);
    other.AddLineToPoint(9, 9);
    path.AddPath(other);
    path.AddPath(wxGraphicsRenderer::GetCairoRenderer()->CreatePath()); // ignored
    EXPECT_EQ(text_of(path), "M1.000000 1.000000 M7.000000 8.000000 L9.000000 9.000000 ");
    wxDouble x = 0, y = 0;
    path.GetCurrentPoint(&x, &y);
    EXPECT_EQ(wxPoint2DDouble(x, y), wxPoint2DDouble(1, 1));
    // A path with no box and no inside.
    wxDouble box[4] = {-1, -1, -1, -1};
    // GetBox leaves every output at -1, so a recording path has no bounds, and Contains is false
    // everywhere.
    path.GetPathData()->GetBox(&box[0], &box[1], &box[2], &box[3]);
    EXPECT_EQ(box[2], -1);
    EXPECT_FALSE(path.Contains(8, 8));
}

// Transform maps the recorded points and refits each arc's radii, rotation and sweep. The current
// point is left as it was.
TEST(SvgRecordingPath, TransformMapsPointsAndArcs)
{
    SVG::SVGRenderer renderer;
    const auto text = [](const char* moves, const char* arc) { return std::string(moves) + arc; };
    struct Case {
        const char* name;
        wxGraphicsMatrix matrix;
        std::string text;
    } cases[] = {
        {"translation", renderer.CreateMatrix(1, 0, 0, 1, 10, 0),
         text("M11.000000 1.000000 C11.000000 2.000000 12.000000 2.000000 13.000000 3.000000 Z ",
              "M22.000000 5.000000 A2.000000 1.000000 0 0 1 20.000000 6.000000 ")},
        {"scale along the axes", renderer.CreateMatrix(3, 0, 0, 2, 0, 0),
         text("M3.000000 2.000000 C3.000000 4.000000 6.000000 4.000000 9.000000 6.000000 Z ",
              "M36.000000 10.000000 A6.000000 2.000000 0 0 1 30.000000 12.000000 ")},
        {"a mirror turns the sweep", renderer.CreateMatrix(1, 0, 0, -1, 0, 0),
         text("M1.000000 -1.000000 C1.000000 -2.000000 2.000000 -2.000000 3.000000 -3.000000 Z ",
              "M12.000000 -5.000000 A2.000000 1.000000 0 0 0 10.000000 -6.000000 ")},
        {"a quarter turn turns the ellipse", renderer.CreateMatrix(0, 1, -1, 0, 0, 0),
         text("M-1.000000 1.000000 C-2.000000 1.000000 -2.000000 2.000000 -3.000000 3.000000 Z ",
              "M-5.000000 12.000000 A2.000000 1.000000 90.000000 0 1 -6.000000 10.000000 ")},
    };
    for (Case& c : cases) {
        wxGraphicsPath path = renderer.CreatePath();
        path.MoveToPoint(1, 1);
        path.AddCurveToPoint(1, 2, 2, 2, 3, 3);
        path.CloseSubpath();
        // A quarter of an ellipse of radii 2 and 1 about (10, 5).
        wxGraphicsPath arc = renderer.CreatePath();
        arc.AddArc(5, 5, 1, 0, kHalfTurn / 2, true);
        arc.Transform(renderer.CreateMatrix(2, 0, 0, 1, 0, 0));
        path.AddPath(arc);
        // For the quarter turn (0, 1, -1, 0) a point (x, y) goes to (-y, x): (1, 1) becomes (-1,
        // 1) and the arc start (12, 5) becomes (-5, 12).
        path.Transform(c.matrix);
        EXPECT_EQ(text_of(path), c.text) << c.name;
        wxDouble x = 0, y = 0;
        path.GetCurrentPoint(&x, &y); // not moved by the transformation
        EXPECT_EQ(wxPoint2DDouble(x, y), wxPoint2DDouble(1, 1)) << c.name;
    }
}

// The matrix maps (x, y) to (a x + c y + tx, b x + d y + ty). IsEqual is false for a matrix from
// another renderer even with the same numbers.
TEST(SvgRecordingMatrix, Operations)
{
    SVG::SVGRenderer renderer;
    wxGraphicsMatrix m = renderer.CreateMatrix(1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(m.IsEqual(renderer.CreateMatrix(1, 2, 3, 4, 5, 6)));
    EXPECT_FALSE(m.IsEqual(wxGraphicsRenderer::GetCairoRenderer()->CreateMatrix(1, 2, 3, 4, 5, 6)));
    m.Invert(); // does nothing
    EXPECT_TRUE(m.IsEqual(renderer.CreateMatrix(1, 2, 3, 4, 5, 6)));
    EXPECT_FALSE(m.IsIdentity());
    EXPECT_TRUE(renderer.CreateMatrix().IsIdentity());

    wxDouble b = 0, ty = 0;
    m.Get(nullptr, &b, nullptr, nullptr, nullptr, &ty);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(ty, 6);

    wxDouble x = 1, y = 1;
    // (1, 1) goes to (1 + 3 + 5, 2 + 4 + 6) = (9, 12). The distance below leaves out the
    // translation, which gives (4, 6).
    m.TransformPoint(&x, &y);
    EXPECT_EQ(wxPoint2DDouble(x, y), wxPoint2DDouble(9, 12));
    x = 1, y = 1;
    m.TransformDistance(&x, &y);
    EXPECT_EQ(wxPoint2DDouble(x, y), wxPoint2DDouble(4, 6));

    // Concat: the other matrix acts first; other renderers' matrices are ignored; a copy
    // that changes leaves the original as it was.
    wxGraphicsMatrix copy = m;
    copy.Concat(renderer.CreateMatrix(1, 0, 0, 1, 1, 0));
    copy.Concat(wxGraphicsRenderer::GetCairoRenderer()->CreateMatrix(2, 0, 0, 2, 0, 0));
    // The translation by (1, 0) is mapped through the linear part first, which adds a = 1 to tx
    // and b = 2 to ty: (5, 6) becomes (6, 8). The scale from the other renderer changes nothing.
    EXPECT_TRUE(copy.IsEqual(renderer.CreateMatrix(1, 2, 3, 4, 6, 8)));
    EXPECT_TRUE(m.IsEqual(renderer.CreateMatrix(1, 2, 3, 4, 5, 6)));

    wxGraphicsMatrix turned = renderer.CreateMatrix();
    turned.Translate(10, 0);
    turned.Scale(2, 2);
    // The latest operation acts first. (1, 0) is rotated to (0, 1), scaled to (0, 2) and moved to
    // (10, 2).
    turned.Rotate(kHalfTurn / 2);
    x = 1, y = 0;
    turned.TransformPoint(&x, &y);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
}

// Paths with arcs drawn by Cairo and drawn back from their recording: the same pixels,
// but for the edges.
TEST(SvgRecordingPath, ArcsDrawBackLikeCairo)
{
    // Each case builds its path given the context, so the turned cases can make their matrix from
    // the renderer of that context.
    struct Case {
        const char* name;
        std::function<void(wxGraphicsContext*, wxGraphicsPath&)> build;
    } cases[] = {
        {"anticlockwise sector",
         [](wxGraphicsContext*, wxGraphicsPath& p) {
             p.MoveToPoint(60, 60);
             p.AddArc(60, 60, 40, -0.3, -2.0, false);
             p.CloseSubpath();
         }},
        {"clockwise sector",
         [](wxGraphicsContext*, wxGraphicsPath& p) {
             p.MoveToPoint(60, 60);
             p.AddArc(60, 60, 40, 0.5, 2.0, true);
             p.CloseSubpath();
         }},
        {"clockwise past zero",
         [](wxGraphicsContext*, wxGraphicsPath& p) {
             p.MoveToPoint(60, 60);
             p.AddArc(60, 60, 40, 5.5, 1.0, true);
             p.CloseSubpath();
         }},
        {"circle", [](wxGraphicsContext*, wxGraphicsPath& p) { p.AddCircle(60, 60, 35); }},
        {"ellipse", [](wxGraphicsContext*, wxGraphicsPath& p) { p.AddEllipse(10, 30, 100, 50); }},
        {"rounded rectangle", [](wxGraphicsContext*, wxGraphicsPath& p) { p.AddRoundedRectangle(15, 25, 90, 70, 18); }},
        {"arc to a point",
         [](wxGraphicsContext*, wxGraphicsPath& p) {
             p.MoveToPoint(10, 100);
             p.AddArcToPoint(100, 100, 100, 10, 40);
             p.AddLineToPoint(100, 10);
         }},
        {"turned ellipse",
         [](wxGraphicsContext* gc, wxGraphicsPath& p) {
             // A circle as large as the ellipse: Cairo's curves for a circle of radius 1
             // would be too coarse to compare with.
             p.AddCircle(0, 0, 50);
             wxGraphicsMatrix m = gc->CreateMatrix();
             m.Translate(60, 60);
             m.Rotate(-0.6);
             m.Scale(1, 0.4);
             p.Transform(m);
         }},
        {"mirrored arc",
         [](wxGraphicsContext* gc, wxGraphicsPath& p) {
             p.MoveToPoint(0, 0);
             p.AddArc(0, 0, 40, 0.2, 2.5, false);
             p.CloseSubpath();
             p.Transform(gc->CreateMatrix(1, 0, 0, -1, 60, 60));
         }},
    };
    constexpr int kSide = 120;
    // The same pen, brush and path calls are made on both contexts, so any difference comes from
    // the recording.
    const auto draw = [](wxGraphicsContext* gc, const Case& c) {
        gc->SetPen(wxPen(wxColour(0, 0, 200), 3));
        gc->SetBrush(wxBrush(wxColour(250, 200, 0)));
        wxGraphicsPath path = gc->CreatePath();
        c.build(gc, path);
        gc->DrawPath(path);
    };
    for (const Case& c : cases) {
        gfx::ImageCanvas direct(kSide, kSide);
        draw(direct.context(), c);

        SVG::SVGRenderer renderer;
        std::unique_ptr<SVG::SVGContext> recording(renderer.CreateSizedContext(kSide * 25.4 / 96, kSide * 25.4 / 96));
        recording->Scale(25.4 / 96, 25.4 / 96);
        draw(recording.get(), c);
        gfx::ImageCanvas back(kSide, kSide);
        // The recording is saved as text and rendered into a separate canvas, which also checks
        // the saved form and not just the live document.
        ASSERT_TRUE(svgtest::render_svg_text(recording->GetDocument().SaveToString(), back)) << c.name;

        int differ = 0, ink = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const gfx::Color a = direct.pixel(x, y), b = back.pixel(x, y);
                // Counts the direct pixels whose blue is below 128, which is the yellow fill
                // against white. Needing more than 300 such pixels stops a blank pair of canvases
                // from passing.
                ink += a.GetB() < 128 ? 1 : 0;
                if (std::abs(a.GetR() - b.GetR()) > 64 || std::abs(a.GetG() - b.GetG()) > 64 ||
                    std::abs(a.GetB() - b.GetB()) > 64)
                    ++differ;
            }
        EXPECT_GT(ink, 300) << c.name;
        // As in the scene test, a pixel differs if a channel is off by more than 64. The limit is
        // 120 * 120 / 100 = 144 pixels per case.
        EXPECT_LT(differ, kSide * kSide / 100) << c.name << ": pixels that differ";
    }
}

} // namespace
