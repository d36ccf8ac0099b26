// The SVG-recording context and renderer: the document's size, groups for transforms and
// clips, shapes and their styles, pens, brushes and fonts as style text, paths as text, images, refused numbers, the
// write-read-write round trip, and a recorded scene drawn back against the same scene drawn directly.
#include "render_test_util.h"
#include "svg_test_util.h"

#include "platform/graphics/image_canvas.h"
#include "svg/gdiplus_data.h"
#include "svg/gdiplus_renderer.h"
#include "svg/svg_context.h"
#include "svg/svg_elements.h"
#include "svg/svg_recording_data.h"
#include "svg/svg_recording_renderer.h"

#include <gtest/gtest.h>

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Half a turn in radians; Rotate(kPi / 2) below is expected to be written as "rotate(90.000000)",
// so rotations are recorded in degrees.
constexpr double kPi = 3.141592653589793;

// Each test gets a fresh renderer and a context for a 150 by 80 page, so every test starts from an
// empty document with an identity matrix.
class SvgRecording : public ::testing::Test {
protected:
    SVG::SVGRenderer renderer;
    // Declared after renderer so that the renderer already exists when it creates the context.
    std::unique_ptr<SVG::SVGContext> context{renderer.CreateSizedContext(150, 80)};

    SVG::Document& document() { return context->GetDocument(); }
    // Uses at(), so a wrong index throws and fails the test instead of reading past the children.
    const SVG::Node& child(const SVG::Node& node, std::size_t i) { return *node.Children().at(i); }
};

// A context with both sides above zero writes width and height in millimetres and a viewBox of the
// same numbers. If either side is 0, none of these attributes is written.
TEST_F(SvgRecording, SizedAndUnsizedDocuments)
{
    EXPECT_EQ(document().GetAttribute("width"), "150.000000mm");
    EXPECT_EQ(document().GetAttribute("height"), "80.000000mm");
    EXPECT_EQ(document().GetAttribute("viewBox"), "0 0 150.000000 80.000000");
    // The native context is the document itself, which the measuring-context check below relies on
    // when it casts it.
    EXPECT_EQ(context->GetNativeContext(), &document());
    // Each pair has one zero side, so both directions of the rule are covered.
    for (auto [w, h] : {std::pair{0.0, 80.0}, std::pair{150.0, 0.0}}) {
        std::unique_ptr<SVG::SVGContext> unsized(renderer.CreateSizedContext(w, h));
        EXPECT_EQ(unsized->GetDocument().GetAttribute("width"), "");
        EXPECT_EQ(unsized->GetDocument().GetAttribute("viewBox"), "");
    }
    // A measuring context also carries a document, but one without a size.
    std::unique_ptr<wxGraphicsContext> measuring(renderer.CreateMeasuringContext());
    EXPECT_EQ(static_cast<SVG::Document*>(measuring->GetNativeContext())->GetAttribute("width"), "");
}

// Each transform or clip opens a new "g" that is nested in the group before it. The shapes drawn
// afterwards go inside the innermost group.
TEST_F(SvgRecording, TransformsAndClipsOpenNestedGroups)
{
    context->SetBrush(*wxRED_BRUSH);
    context->Translate(10, 5);
    context->DrawRectangle(1, 2, 3, 4);
    ASSERT_EQ(document().Children().size(), 1u);
    const SVG::Node& group = child(document(), 0);
    EXPECT_EQ(group.GetTagName(), "g");
    // The first group holds only the translation, not a matrix.
    EXPECT_EQ(group.GetAttribute("transform"), "translate(10.000000 5.000000)");
    ASSERT_EQ(group.Children().size(), 1u);
    EXPECT_EQ(child(group, 0).GetTagName(), "rect");

    context->Rotate(kPi / 2);
    // The rotation group is the second child of the translation group, after the rect that was
    // drawn first.
    EXPECT_EQ(child(group, 1).GetAttribute("transform"), "rotate(90.000000)");
    context->Scale(2, 0.5);
    EXPECT_EQ(child(child(group, 1), 0).GetAttribute("transform"), "scale(2.000000 0.500000)");
    context->Clip(1, 2, 30, 40);
    const SVG::Node& clip = child(child(child(group, 1), 0), 0);
    // A clip is its own group, written as a style and not as a clip path. The box is x, y, width
    // and height.
    EXPECT_EQ(clip.GetAttribute("style"), "clip: box(1.000000 2.000000 30.000000 40.000000);");
    wxDouble box[4] = {};
    context->GetClipBox(&box[0], &box[1], &box[2], &box[3]);
    // The clip box reports the width given to Clip, 30, and not a right edge of 31.
    EXPECT_EQ(box[2], 30.0);
}

// PopState closes the groups opened since the matching PushState, so the next shape goes back to
// the document level. The matrix it has built up is not restored.
TEST_F(SvgRecording, PopStateReturnsToTheGroupButKeepsTheMatrix)
{
    context->SetBrush(*wxRED_BRUSH);
    context->PushState();
    context->Translate(10, 0);
    context->PopState();
    context->DrawRectangle(0, 0, 1, 1);
    // Child 0 is the group opened by the translation and child 1 is the rect drawn after the pop.
    ASSERT_EQ(document().Children().size(), 2u);
    EXPECT_EQ(child(document(), 1).GetTagName(), "rect");
    wxDouble tx = 0;
    context->GetTransform().Get(nullptr, nullptr, nullptr, nullptr, &tx, nullptr);
    // The translation made between push and pop is still in the matrix after the pop.
    EXPECT_EQ(tx, 10.0);
    context->PopState(); // nothing left on the stack: nothing happens
    context->DrawRectangle(0, 0, 1, 1);
    // Even after the empty pop, each rectangle still records one shape at the document level.
    EXPECT_EQ(document().Children().size(), 3u);
}

// The concatenated group records the whole matrix kept so far, not just the matrix given. The
// translation of 10 plus the concatenated 5 gives tx 15.
TEST_F(SvgRecording, ConcatTransformRecordsTheWholeKeptMatrix)
{
    context->Translate(10, 0);
    context->ConcatTransform(context->CreateMatrix(1, 0, 0, 1, 5, 0));
    // The matrix group is nested inside the translation group, as every new transform group is.
    const SVG::Node& inner = child(child(document(), 0), 0);
    EXPECT_EQ(inner.GetAttribute("transform"), "matrix(1.000000 0.000000 0.000000 1.000000 15.000000 0.000000)");
    // SetTransform replaces the kept matrix: after (2, 0, 0, 2, 0, 0) the earlier tx of 15 is
    // gone.
    context->SetTransform(context->CreateMatrix(2, 0, 0, 2, 0, 0));
    wxDouble a = 0, tx = 0;
    context->GetTransform().Get(&a, nullptr, nullptr, nullptr, &tx, nullptr);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(tx, 0.0);
}

// A shape's style joins the brush text and the pen text, with the brush first. A missing brush
// writes "fill: none;" and a missing pen writes "stroke: none;".
TEST_F(SvgRecording, ShapeStylesFromPenAndBrush)
{
    const std::string pen_text =
        "stroke-linecap:round;stroke-linejoin:round;stroke-dasharray:;stroke: #0000ff;stroke-width: 2.000000;";
    context->SetPen(wxPen(*wxBLUE, 2));
    context->DrawRectangle(1, 2, 3, 4);
    const SVG::Node& rect = child(document(), 0);
    EXPECT_EQ(rect.GetAttribute("style"), "fill: none;" + pen_text);
    EXPECT_EQ(rect.GetAttribute("x"), "1.000000");
    EXPECT_EQ(rect.GetAttribute("height"), "4.000000");

    // A brush set later also applies to the ellipse, and the earlier pen stays set.
    context->SetBrush(wxBrush(wxColour(0x12, 0x34, 0x56)));
    context->DrawEllipse(10, 20, 30, 40);
    const SVG::Node& ellipse = child(document(), 1);
    EXPECT_EQ(ellipse.GetAttribute("style"), "fill: #123456;" + pen_text);
    // The centre is the box corner plus half the size: 10 + 30 / 2 = 25. The radius ry is 40 / 2 =
    // 20.
    EXPECT_EQ(ellipse.GetAttribute("cx"), "25.000000");
    EXPECT_EQ(ellipse.GetAttribute("ry"), "20.000000");

    context->SetPen(wxNullPen);
    context->DrawRoundedRectangle(0, 0, 10, 10, 2);
    EXPECT_EQ(child(document(), 2).GetAttribute("style"), "fill: #123456;stroke: none;");
    EXPECT_EQ(child(document(), 2).GetAttribute("rx"), "2.000000");

    // Lines need a pen, polygons a brush; neither records anything without.
    const wxPoint2DDouble points[] = {{0, 0}, {10, 0}, {10, 10}};
    // The pen is still wxNullPen here, so this stroke records nothing.
    context->StrokeLines(3, points);
    context->SetBrush(wxNullBrush);
    // With neither a pen nor a brush, even a rectangle records nothing.
    context->DrawRectangle(0, 0, 1, 1);
    context->DrawLines(3, points);
    EXPECT_EQ(document().Children().size(), 3u);

    context->SetPen(*wxBLACK_PEN);
    // There is a pen but no brush, so DrawLines still records nothing, and only the StrokeLines
    // below adds child 3.
    context->DrawLines(3, points);
    context->StrokeLines(3, points);
    ASSERT_EQ(document().Children().size(), 4u);
    EXPECT_EQ(child(document(), 3).GetTagName(), "polyline");
    // Each point is written as "x y " with a trailing blank, including the last one.
    EXPECT_EQ(child(document(), 3).GetAttribute("points"), "0.000000 0.000000 10.000000 0.000000 10.000000 10.000000 ");
}

// Checks the stroke style text that each kind of wx pen produces: cap and join names, the dash
// array in pt, the colour and the width.
TEST_F(SvgRecording, PenStyleTexts)
{
    struct Case {
        const char* what;
        wxPen pen;
        std::string text;
    };
    // A user dash list of odd length is set, which the style record writes twice.
    wxPen user(*wxBLACK, 3, wxPENSTYLE_USER_DASH);
    static const wxDash dashes[] = {5, 1, 2};
    user.SetDashes(3, dashes);
    wxPen square(*wxRED, 1, wxPENSTYLE_DOT);
    square.SetCap(wxCAP_PROJECTING);
    square.SetJoin(wxJOIN_BEVEL);
    wxPen butt(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH);
    butt.SetCap(wxCAP_BUTT);
    butt.SetJoin(wxJOIN_MITER);
    const Case cases[] = {
        {"solid", wxPen(*wxBLACK, 1),
         "stroke-linecap:round;stroke-linejoin:round;stroke-dasharray:;stroke: #000000;stroke-width: 1.000000;"},
        {"dots, square caps, bevel joins", square,
         "stroke-linecap:square;stroke-linejoin:bevel;stroke-dasharray:1.000000pt, 1.000000pt, ;stroke: "
         "#ff0000;stroke-width: 1.000000;"},
        {"short dashes, butt caps, mitre joins", butt,
         "stroke-linecap:butt;stroke-linejoin:miter;stroke-dasharray:2.000000pt, 2.000000pt, ;stroke: "
         "#000000;stroke-width: 1.000000;"},
        {"long dashes", wxPen(*wxBLACK, 2, wxPENSTYLE_LONG_DASH),
         "stroke-linecap:round;stroke-linejoin:round;stroke-dasharray:4.000000pt, 4.000000pt, ;stroke: "
         "#000000;stroke-width: 2.000000;"},
        {"dot dash", wxPen(*wxBLACK, 1, wxPENSTYLE_DOT_DASH),
         "stroke-linecap:round;stroke-linejoin:round;stroke-dasharray:4.000000pt, 2.000000pt, 1.000000pt, "
         "2.000000pt, ;stroke: #000000;stroke-width: 1.000000;"},
        // User dashes keep their order; an odd list is doubled by the style record.
        {"user dashes", user,
         "stroke-linecap:round;stroke-linejoin:round;stroke-dasharray:5.000000pt, 1.000000pt, 2.000000pt, "
         "5.000000pt, 1.000000pt, 2.000000pt, ;stroke: #000000;stroke-width: 3.000000;"},
        // The thinnest pen is one unit wide, never 0.
        {"width 0", wxPen(*wxBLACK, 0),
         "stroke-linecap:round;stroke-linejoin:round;stroke-dasharray:;stroke: #000000;stroke-width: 1.000000;"},
    };
    for (const Case& c : cases) {
        // CreatePen on the context has to give recording pen data. Of returns null for any other
        // data, which the assertion reports.
        const wxGraphicsPen pen = context->CreatePen(c.pen);
        const SVG::SVGPenData* data = SVG::SVGPenData::Of(pen);
        ASSERT_NE(data, nullptr) << c.what;
        EXPECT_EQ(data->GetStyleText(), c.text) << c.what;
    }
}

// Brushes and fonts each turn into a style fragment. A transparent-style brush and the null brush
// both give "fill: none;".
TEST_F(SvgRecording, BrushAndFontStyleTexts)
{
    EXPECT_EQ(SVG::SVGBrushData::Of(renderer.CreateBrush(wxBrush(wxColour(1, 2, 3))))->GetStyleText(),
              "fill: #010203;");
    EXPECT_EQ(SVG::SVGBrushData::Of(renderer.CreateBrush(wxBrush(*wxBLACK, wxBRUSHSTYLE_TRANSPARENT)))->GetStyleText(),
              "fill: none;");
    EXPECT_EQ(SVG::SVGBrushData::Of(renderer.CreateBrush(wxNullBrush))->GetStyleText(), "fill: none;");
    // Translucent colours show as they would over white paper; fully transparent is none.
    const struct {
        wxColour colour;
        const char* style;
    } translucent[] = {
        {wxColour(0, 0, 255, 64), "fill: #bfbfff;"},
        {wxColour(200, 100, 0, 128), "fill: #e3b17f;"},
        {wxColour(10, 20, 30, 0), "fill: none;"},
    };
    for (const auto& c : translucent)
        EXPECT_EQ(SVG::SVGBrushData::Of(renderer.CreateBrush(wxBrush(c.colour)))->GetStyleText(), c.style);
    // Pen colours are mixed over white in the same way as brush colours.
    EXPECT_EQ(SVG::SVGPenData::Of(renderer.CreatePen(wxGraphicsPenInfo(wxColour(0, 0, 255, 64))))
                      ->GetStyleText()
                      .find("stroke: #bfbfff;") != std::string::npos,
              true);
    wxGraphicsGradientStops stops(*wxRED, *wxBLUE);
    // A gradient brush is not recorded as a gradient. Its style text is a plain black fill.
    EXPECT_EQ(SVG::SVGBrushData::Of(renderer.CreateLinearGradientBrush(0, 0, 1, 1, stops))->GetStyleText(),
              "fill: #000000;");

    // A 10 pt font is written in millimetres: 10 * 25.4 / 72 = 3.527778.
    wxFont font(wxFontInfo(10).FaceName("Liberation Serif").Bold());
    const wxGraphicsFont recorded = renderer.CreateFont(font, *wxBLUE);
    EXPECT_EQ(SVG::SVGFontData::Of(recorded)->GetStyleText(),
              "font-family:Liberation Serif;font-style:normal;font-weight:bold;font-size:3.527778;fill: #0000ff;");

    // A font set on the context is a label font of that size in figure pixels.
    context->SetFontByName(9, wxString::FromUTF8("Caf\xc3\xa9"), *wxBLACK, false, true);
    context->DrawTextAtBaseline("x", 0, 0);
    EXPECT_EQ(child(document(), 0).GetAttribute("style"),
              "font-family:Caf_;font-style:italic;font-weight:normal;font-size:20.000000;fill: #000000;");
}

TEST_F(SvgRecording, TextIsUtf8AndPlacedOnItsBaseline)
{
    context->SetFontByName(9, "Liberation Sans", *wxBLACK, false, false);
    context->DrawTextAtBaseline(wxString::FromUTF8("caf\xc3\xa9"), 1, 2);
    const SVG::Node& text = child(document(), 0);
    // The text attribute keeps the UTF-8 bytes as given.
    EXPECT_EQ(text.GetAttribute("text"), "caf\xc3\xa9");
    EXPECT_EQ(text.GetAttribute("y"), "2.000000");
    // The style and the coordinates must be plain ASCII, so no locale or name bytes leak into the
    // numbers.
    for (const char* name : {"style", "x", "y"})
        for (const char c : text.GetAttribute(name))
            EXPECT_LT(static_cast<unsigned char>(c), 128u) << name;

    // Drawn from its top: moved down by the ascent of an "x" of the font, in points.
    context->DrawText("Top", 1, 2);
    double y = 0;
    // Reads the y value back as a number to check that it moved, instead of comparing the text.
    ASSERT_TRUE(std::sscanf(child(document(), 1).GetAttribute("y").c_str(), "%lf", &y) == 1);
    EXPECT_GT(y - 2, 10);
    EXPECT_LT(y - 2, 20);

    wxDouble width = -1, height = -1, descent = -1, leading = -1;
    // Leading is asked for as well, to check that it is filled in and not negative.
    context->GetTextExtent("Top", &width, &height, &descent, &leading);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, descent);
    EXPECT_GE(leading, 0);

    // Without a recording font nothing is measured or drawn.
    std::unique_ptr<SVG::SVGContext> bare(renderer.CreateSizedContext(10, 10));
    width = -1;
    // Without a font the out value stays at -1, so GetTextExtent leaves its outputs untouched.
    bare->GetTextExtent("Top", &width, nullptr);
    EXPECT_EQ(width, -1);
    bare->DrawText("Top", 0, 0);
    EXPECT_TRUE(bare->GetDocument().Children().empty());
}

// Stroking, filling and stroking a line each record a "path" whose d text is built from the path
// calls. A close writes "Z" with no blank after it.
TEST_F(SvgRecording, PathsAreReadBackAsText)
{
    context->SetPen(*wxBLACK_PEN);
    context->SetBrush(*wxGREEN_BRUSH);
    wxGraphicsPath path = context->CreatePath();
    path.MoveToPoint(1, 2);
    path.AddLineToPoint(3, 4);
    path.AddCurveToPoint(5, 6, 7, 8, 9, 10);
    path.CloseSubpath();
    context->StrokePath(path);
    const SVG::Node& stroked = child(document(), 0);
    EXPECT_EQ(stroked.GetTagName(), "path");
    EXPECT_EQ(stroked.GetAttribute("d"), "M1.000000 2.000000 L3.000000 4.000000 C5.000000 6.000000 7.000000 "
                                         "8.000000 9.000000 10.000000 Z");
    // For a stroked path the pen text comes first and "fill: none;" is last, the reverse of the
    // rectangle order.
    EXPECT_EQ(stroked.GetAttribute("style").substr(stroked.GetAttribute("style").size() - 11), "fill: none;");
    context->FillPath(path);
    // The same path, filled, records the brush only, with "stroke: none;".
    EXPECT_EQ(child(document(), 1).GetAttribute("style"), "fill: #00ff00;stroke: none;");

    // A line the toolkit draws is a two-point path.
    context->StrokeLine(0, 0, 5, 5);
    EXPECT_EQ(child(document(), 2).GetAttribute("d"), "M0.000000 0.000000 L5.000000 5.000000 ");

    // Paths of another renderer are not recorded.
    context->StrokePath(wxGraphicsRenderer::GetCairoRenderer()->CreatePath());
    EXPECT_EQ(document().Children().size(), 3u);
}

// Every call that is handed NaN or infinity is refused as a whole. No group, shape, text or path
// is recorded, and no "nan" or "inf" reaches the saved text.
TEST_F(SvgRecording, NumbersThatCannotBeWrittenRecordNothing)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    context->SetPen(*wxBLACK_PEN);
    context->SetBrush(*wxRED_BRUSH);
    context->Translate(nan, 0);
    context->Scale(inf, 1);
    context->Rotate(inf);
    context->Clip(0, 0, nan, 1);
    // The refused SetTransform, like the refused Translate, leaves the kept matrix as it was,
    // which the check on tx below relies on.
    context->SetTransform(context->CreateMatrix(1, 0, 0, 1, inf, 0));
    context->DrawRectangle(0, nan, 1, 1);
    context->DrawEllipse(inf, 0, 1, 1);
    const wxPoint2DDouble points[] = {{0, 0}, {nan, 1}};
    context->StrokeLines(2, points);
    context->DrawLines(2, points);
    context->SetFontByName(9, "Arial", *wxBLACK, false, false);
    context->DrawTextAtBaseline("x", nan, 0);
    wxGraphicsPath path = context->CreatePath();
    path.MoveToPoint(0, 0);
    // An arc with a NaN end angle makes the path text unwritable, so StrokePath records nothing.
    path.AddArc(0, 0, 1, 0, nan, false);
    context->StrokePath(path);
    EXPECT_TRUE(document().Children().empty());
    wxDouble tx = -1;
    context->GetTransform().Get(nullptr, nullptr, nullptr, nullptr, &tx, nullptr);
    // The matrix is still the identity, so none of the refused transforms reached it.
    EXPECT_EQ(tx, 0.0);
    const std::string text = svgtest::save_svg_text(document());
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

// Numbers are written with a point even while the C numeric locale uses a decimal comma.
TEST_F(SvgRecording, NumbersIgnoreTheProcessLocale)
{
    // Saved first, so the locale in use before the test can be put back.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null and keeps the current locale when a locale is missing, so the skip
    // leaves the process locale unchanged.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale";
    context->Translate(1.5, 2.25);
    // Restored before the checks, so that a failing expectation cannot leave the locale changed
    // for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(child(document(), 0).GetAttribute("transform"), "translate(1.500000 2.250000)");
}

TEST_F(SvgRecording, ImagesBecomeDataUris)
{
    // The two bytes are written as base64 in a data URI with a DVI type. A zero size is still
    // written as width 0.
    context->DrawDviImage(std::string("\xf7\x02", 2), 0, 0, 0, 0);
    const SVG::Node& image = child(document(), 0);
    EXPECT_EQ(image.GetTagName(), "image");
    EXPECT_EQ(image.GetAttribute("xlink:href"), "data:application/x-dvi;base64,9wI=");
    EXPECT_EQ(image.GetAttribute("width"), "0.000000");

    wxImage picture(3, 2);
    picture.SetRGB(wxRect(0, 0, 3, 2), 255, 0, 0);
    wxGraphicsBitmap bitmap = renderer.CreateBitmapFromImage(picture);
    context->DrawBitmap(bitmap, 1, 2, 30, 20);
    const std::string href = child(document(), 1).GetAttribute("xlink:href");
    // The prefix is 22 characters long: "data:image/png;base64,".
    EXPECT_EQ(href.substr(0, 22), "data:image/png;base64,");
    // The renderer reads it back as a 3 x 2 picture.
    SVG::GdiplusRenderer reader(nullptr);
    // The image data takes the whole href, and a non-null image shows that the PNG was decoded.
    auto data = reader.CreateImageData();
    data->Set(href);
    EXPECT_NE(static_cast<const SVG::GdiplusImageData&>(*data).image(), nullptr);
}

// The same scene through wx's own Cairo context and through the recording, drawn back
// by the SVG renderer: integer pens, no text.
template <typename Draw>
void draw_scene(wxGraphicsContext* gc, Draw&& extra)
{
    // Uses integer pen widths and no text, so that both drawings can match closely pixel by pixel.
    gc->SetPen(wxPen(wxColour(0, 0, 200), 3));
    gc->SetBrush(wxBrush(wxColour(250, 200, 0)));
    gc->DrawRectangle(20, 20, 100, 60);
    gc->DrawEllipse(150, 30, 80, 50);
    // The push, transforms and pop leave the pen and brush changes outside them in effect for the
    // shapes drawn afterwards.
    gc->PushState();
    gc->Translate(60, 150);
    gc->Rotate(0.3);
    gc->SetBrush(wxBrush(wxColour(0, 160, 0)));
    gc->DrawRectangle(-30, -20, 60, 40);
    gc->PopState();
    wxGraphicsPath path = gc->CreatePath();
    path.MoveToPoint(150, 180);
    path.AddArc(200, 180, 40, 0, kPi, false);
    path.CloseSubpath();
    gc->SetPen(wxPen(*wxBLACK, 2));
    gc->SetBrush(wxBrush(wxColour(200, 0, 0)));
    gc->DrawPath(path);
    const wxPoint2DDouble line[] = {{20, 230}, {80, 200}, {120, 235}};
    gc->StrokeLines(3, line);
    // extra lets a caller add drawing after the shared scene. The round-trip test adds text and an
    // image there, which the pixel comparison leaves out.
    extra(gc);
}

// The scene is drawn directly on a Cairo canvas and, separately, recorded and then drawn back into
// a second canvas. The two are compared channel by channel.
TEST(SvgRecordingScene, DrawsBackLikeTheDirectDrawing)
{
    constexpr int kWidth = 260, kHeight = 250;
    gfx::ImageCanvas direct(kWidth, kHeight);
    draw_scene(direct.context(), [](wxGraphicsContext*) {});

    SVG::SVGRenderer renderer;
    // A page in millimetres whose drawing unit is one pixel at 96 dpi.
    std::unique_ptr<SVG::SVGContext> recording(renderer.CreateSizedContext(kWidth * 25.4 / 96, kHeight * 25.4 / 96));
    // One drawing unit is scaled to 25.4 / 96 mm, so a 260-unit width fills the 260 * 25.4 / 96 mm
    // page.
    recording->Scale(25.4 / 96, 25.4 / 96);
    draw_scene(recording.get(), [](wxGraphicsContext*) {});

    gfx::ImageCanvas back(kWidth, kHeight);
    SVG::Document& document = recording->GetDocument();
    SVG::GdiplusRenderer builder(nullptr);
    // Build runs with a renderer that has no graphics before Draw runs with one that has.
    document.Build(builder);
    // The back canvas is set to the point page unit before it is drawn on.
    back.graphics().SetPageUnit(gfx::Unit::Point);
    SVG::GdiplusRenderer renderer_back(&back.graphics());
    document.Draw(renderer_back);

    // A pixel counts as bad if any channel differs by more than 64. Fewer than 1% may be bad,
    // which is 650 pixels here, so edges may differ.
    long bad = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const gfx::Color a = direct.pixel(x, y), b = back.pixel(x, y);
            if (std::abs(a.GetR() - b.GetR()) > 64 || std::abs(a.GetG() - b.GetG()) > 64 ||
                std::abs(a.GetB() - b.GetB()) > 64)
                ++bad;
        }
    EXPECT_LT(bad, kWidth * kHeight / 100) << "pixels that differ";
    // (70, 50) lies inside the rectangle 20 to 120 by 20 to 80. (60, 150) is the centre of the
    // turned rectangle, because it spans -30 to 30 about the translated origin, so the rotation
    // cannot move that point.
    EXPECT_EQ(back.pixel(70, 50), gfx::Color(250, 200, 0));
    EXPECT_EQ(back.pixel(60, 150), gfx::Color(0, 160, 0));
}

// Saving, loading and saving again must give the same text. The scene adds text with "<" and "&"
// and an image, so the escaping and data URIs are read back as they were written.
TEST(SvgRecordingScene, WriteReadWriteIsIdentical)
{
    SVG::SVGRenderer renderer;
    std::unique_ptr<SVG::SVGContext> recording(renderer.CreateSizedContext(70, 65));
    recording->Scale(25.4 / 96, 25.4 / 96);
    draw_scene(recording.get(), [](wxGraphicsContext* gc) {
        auto* svg = static_cast<SVG::SVGContext*>(gc);
        svg->SetFontByName(9, "Arial", *wxBLACK, true, false);
        svg->DrawTextAtBaseline(wxString::FromUTF8("a < b & \xc3\xa9"), 10, 20);
        svg->DrawDviImage(std::string("\xf7\x02\x00", 3), 0, 0, 0, 0);
    });
    const std::string once = svgtest::save_svg_text(recording->GetDocument());
    SVG::Document read;
    ASSERT_TRUE(svgtest::load_svg_text(read, once));
    EXPECT_EQ(svgtest::save_svg_text(read), once);
}

} // namespace
