// The layout instance: figure references, sizes without typeset text, and saving and
// loading the "layout" element (DVI and pictures) without running TeX again.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "platform/graphics/image_canvas.h"
#include "tex/dvi/tex_result.h"
#include "tex/runner/tex_runner.h"
#include "util/xml_writer.h"

#include <wx/sstream.h>

namespace {

using qmtest::QuestionTest;

// Tests the layout instance, which typesets TeX text with named pictures at a given width (150
// here, which is also the width reported for typeset text), measures and draws it, and saves it as
// a "layout" element holding DVI and pictures that loads back without typesetting. Figure
// references are expanded first by expandFigures using each picture's size; a picture too large
// for TeX or a failing TeX run leaves no result and a message in typesetError. An ink_of helper
// renders a drawing on a pixel canvas and measures its dark pixels to check the drawn error
// messages, and a saved helper turns a layout into its XML string.
std::string saved(const qm::LayoutInstance& layout)
{
    XmlWriter writer;
    layout.save(writer);
    wxStringOutputStream out;
    writer.Save(out);
    return out.GetString().ToStdString();
}

TEST(LayoutFigures, ReferencesBecomeSizedFiguresOrDisappear)
{
    // Picture names map to width and height; the name "}x" starts with a brace to test where the
    // closing brace is searched for.
    const std::map<wxString, std::pair<double, double>> sizes{{"rect", {40, 25}}, {"}x", {1, 2}}};
    struct Case {
        const char* source;
        const char* expanded;
    };
    const Case cases[] = {
        {"no figures", "no figures"},
        {"a\\figure{rect}b", "a\\realfigure{rect}{40.000000}{25.000000}b"},
        {"\\figure{rect}\\figure{rect}",
         "\\realfigure{rect}{40.000000}{25.000000}\\realfigure{rect}{40.000000}{25.000000}"},
        {"a\\figure{none}b", "ab"},
        // the search for the closing brace starts one past the name's first character
        {"\\figure{}x}", "\\realfigure{}x}{1.000000}{2.000000}"},
        // an unmatched reference anywhere empties the whole text
        {"\\figure{rect} and \\figure{rect", ""},
    };
    // Missing images and unmatched braces are reported as warnings, recorded here for the checks
    // below.
    qmtest::LogRecorder log;
    for (const Case& c : cases)
        EXPECT_EQ(qm::LayoutInstance::expandFigures(c.source, sizes), c.expanded) << c.source;
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Image 'none' not found"));
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Unmatched braces in \\figure{...}"));
}

TEST_F(QuestionTest, ALayoutWithoutTypesetTextMeasuresFiftyAndCannotBeSaved)
{
    // Empty text gives no result, a 50 by 50 size, anchor 0, and a SaveError when saved.
    qm::LayoutInstance empty("", {}, 150);
    EXPECT_FALSE(empty.hasResult());
    double w = 0, h = 0;
    empty.getSize(w, h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(empty.getAnchor(), 0);
    try {
        saved(empty);
        ADD_FAILURE();
    } catch (const qm::SaveError& e) {
        EXPECT_EQ(e.getMessage(), "Tried to save empty instance.");
    }
    // Typeset text without an "eop" label: the height of a missing end.
    qm::LayoutInstance noEnd("A", {}, 150);
    ASSERT_TRUE(noEnd.hasResult());
    // The result is changed in place through const_cast to remove the end-of-page label.
    const_cast<TexResult*>(noEnd.texResult())->labels().erase("eop");
    noEnd.getSize(w, h);
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 52);
}

TEST_F(QuestionTest, APictureTooLargeForTeXFailsTheTextWithItsName)
{
    // Sides in points; TeX holds at most some 5758 mm (16322 pt).
    struct Case {
        const char* side;
        bool placed;
    } const cases[] = {{"100", true}, {"16000", true}, {"16400", false}, {"1e308", false}};
    for (const Case& c : cases) {
        const std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + c.side +
                                "pt\" height=\"" + c.side + "pt\"><rect width=\"1\" height=\"1\"/></svg>";
        qm::ImageList pictures;
        pictures.push_back(std::make_unique<qm::SvgInstance>(svg, "p"));
        // A new recorder per case, so the warning checked belongs to this picture.
        qmtest::LogRecorder log;
        const qm::LayoutInstance layout("A\\figure{p}B", std::move(pictures), 150);
        EXPECT_EQ(layout.hasResult(), c.placed) << c.side;
        if (c.placed) {
            EXPECT_EQ(layout.typesetError(), "") << c.side;
            continue;
        }
        EXPECT_TRUE(layout.typesetError().StartsWith("The picture 'p' is too large to place: "))
            << c.side << ": " << layout.typesetError();
        // The same message is also logged as a warning.
        EXPECT_TRUE(log.contains(wxLOG_Warning, layout.typesetError())) << c.side;
    }
    // An unreferenced picture is not placed, so its size fails nothing.
    qm::ImageList unused;
    unused.push_back(std::make_unique<qm::SvgInstance>(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e308pt\" height=\"1e308pt\"/>", "p"));
    EXPECT_TRUE(qm::LayoutInstance("A", std::move(unused), 150).hasResult());
}

TEST_F(QuestionTest, ALayoutWhoseTeXFailsKeepsTeXsFirstMessage)
{
    // In error-stop mode any TeX error fails the run.
    texwx::set_error_stop_mode(true);
    qmtest::LogRecorder log;
    const qm::LayoutInstance layout("\\hskip x", {}, 150);
    texwx::set_error_stop_mode(false);
    EXPECT_FALSE(layout.hasResult());
    // The failure message keeps TeX's first error, a missing number after \hskip.
    EXPECT_EQ(layout.typesetError(), "TeX returned an error code: Missing number, treated as zero.");
}

// The ink of a drawing on a millimetre page at 100 dpi, in millimetres.
struct InkBox {
    double width = 0, height = 0;
};

// Renders into an 800 by 300 pixel canvas at 100 dpi with millimetre units, takes the bounding box
// of pixels that are not transparent and darker than mid-grey (RGB sum under 384), and converts
// pixels to millimetres by 25.4 / 100, so 76 pixels give 19.3 mm.
template <class Draw>
InkBox ink_of(Draw draw)
{
    const double dpi = 100;
    gfx::ImageCanvas canvas(800, 300, dpi);
    canvas.clear();
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    draw(canvas.context());
    int left = 800, right = -1, top = 300, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 800; ++x) {
            const gfx::Color c = canvas.pixel(x, y);
            if (c.GetA() > 0 && int(c.GetR()) + c.GetG() + c.GetB() < 3 * 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        return {};
    return {(right - left + 1) * 25.4 / dpi, (bottom - top + 1) * 25.4 / dpi};
}

TEST_F(QuestionTest, ErrorMessagesAreNinePointTypeOnAMillimetrePage)
{
    // 9-point fixed-pitch letters are 5.4 points wide and under 9 points high: a message of
    // n letters is about n x 1.9 mm by 2.5 mm, not the same in millimetres for points.
    qm::LayoutInstance broken("\\figure{open", {}, 150);
    ASSERT_FALSE(broken.hasResult());
    // The question is never generated, so it has no layout and draws the loading error instead.
    qm::DynamicQuestion unloaded(&reader, xml("<question><qdata><tex>A</tex></qdata></question>"));
    ASSERT_EQ(unloaded.getLayout(false), nullptr);
    struct Case {
        const char* text;
        InkBox ink;
    } const cases[] = {
        {"Error in generation!", ink_of([&](wxGraphicsContext* gc) { broken.draw(gc); })},
        {"Error loading question!", ink_of([&](wxGraphicsContext* gc) { unloaded.draw(gc, false); })},
    };
    for (const Case& c : cases) {
        const double letters = double(std::string(c.text).size());
        // "Error in generation!" has 20 letters: 20 x 5.4 x 25.4 / 72 gives about 38.1 mm, checked
        // within 4 mm; height must stay under 9 pt, about 3.2 mm.
        EXPECT_NEAR(c.ink.width, letters * 5.4 * 25.4 / 72, 4.0) << c.text;
        EXPECT_GT(c.ink.height, 1.5) << c.text;
        EXPECT_LT(c.ink.height, 9 * 25.4 / 72) << c.text;
    }
}

TEST_F(QuestionTest, ASavedLayoutLoadsWithTheSameDviLabelsAndPictures)
{
    // The text uses \qnum and a bp special so the saved DVI carries labels besides the end of
    // page.
    qm::LayoutInstance layout("\\qnum Text.\\par\\special{bp}More.\\par", {}, 150);
    ASSERT_TRUE(layout.hasResult()) << log.all();
    const std::string text = saved(layout);
    wxXmlNode* element = xml(text);
    ASSERT_NE(element, nullptr);
    qm::LayoutInstance loaded(*element);
    ASSERT_TRUE(loaded.hasResult());
    EXPECT_EQ(loaded.texResult()->dvi(), layout.texResult()->dvi());
    EXPECT_EQ(loaded.texResult()->labels(), layout.texResult()->labels());
    // Loading and saving again reproduces the saved string, so labels and DVI are written without
    // change.
    EXPECT_EQ(saved(loaded), text);

    // Pictures the engine cannot draw are kept and written back unchanged.
    const std::string withImages = "<layout><dvi>" + xml(text)->GetChildren()->GetNodeContent().ToStdString() +
                                   "</dvi><image tag=\"poly\"><svg width=\"4mm\"><line x1=\"0\"/></svg></image>"
                                   "<image><svg/></image></layout>";
    qm::LayoutInstance pictures(*xml(withImages));
    // The untagged image only logs a warning and is kept, so two pictures are held.
    EXPECT_TRUE(log.contains(wxLOG_Warning, "Image tag is empty"));
    ASSERT_EQ(pictures.pictures().size(), 2u);
    EXPECT_EQ(pictures.pictures()[0]->getName(), "poly");
    // A copy of the loaded layout writes the kept SVG back unchanged apart from the writer's
    // indentation.
    const std::string resaved = saved(qm::LayoutInstance(pictures));
    EXPECT_NE(resaved.find("<image tag=\"poly\">\n  <svg width=\"4mm\">\n   <line x1=\"0\"/>"), std::string::npos)
        << resaved;
}

TEST_F(QuestionTest, LoadingALayoutChecksItsElement)
{
    try {
        // Any root other than "layout" is rejected with a LoadError.
        qm::LayoutInstance loaded(*xml("<layouts/>"));
        ADD_FAILURE();
    } catch (const qm::LoadError& e) {
        EXPECT_EQ(e.getMessage(), "Not a layout instance.");
    }
    // Garbage DVI gives no typeset text, never a crash.
    qm::LayoutInstance garbage(*xml("<layout><dvi>AAAA</dvi></layout>"));
    double w = 0, h = 0;
    garbage.getSize(w, h);
    EXPECT_GE(h, 0);
}

} // namespace
