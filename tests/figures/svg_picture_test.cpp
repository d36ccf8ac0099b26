// SVG pictures of questions: made from SVG text, measured in millimetres, drawn at the
// context's origin on pages in millimetres, saved and re-read; the <svg> item.
#include "engine_fixture.h"
#include "platform/graphics/image_canvas.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/figures/svg_item.h"
#include "util/xml_reader.h"
#include "util/xml_writer.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/graphics.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace {

const char* const kSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"72pt\" height=\"36pt\" viewBox=\"0 0 72 36\">"
    "<rect x=\"0\" y=\"0\" width=\"36\" height=\"36\" style=\"fill:#ff0000;stroke:none\"/>"
    "<line x1=\"40\" y1=\"18\" x2=\"72\" y2=\"18\" style=\"stroke:#0000ff;stroke-width:4;fill:none\"/>"
    "</svg>";

// Wraps what save writes in an <image> element, so the root's children of the re-read tree are
// exactly the saved content; the memory stream is then copied out byte for byte.
std::string savedText(const qm::ImageInstance& picture)
{
    XmlWriter writer;
    writer.OpenElement("image");
    writer.BeginChildren();
    picture.save(writer);
    writer.EndChildren();
    wxMemoryOutputStream out;
    writer.Save(out);
    std::string text(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}

TEST(SvgPicture, MeasuresInMillimetresAndKeepsItsSizeThroughSaving)
{
    const qm::SvgInstance picture(kSquare, "sq");
    double w = 0, h = 0;
    picture.getSize(w, h);
    EXPECT_NEAR(w, 25.4, 1e-6);
    EXPECT_NEAR(h, 12.7, 1e-6);
    EXPECT_EQ(picture.getName(), "sq");

    const qmutil::XmlTree saved = qmutil::read_xml(savedText(picture));
    ASSERT_TRUE(saved.IsOk());
    // Builds the picture from the saved XML children rather than from SVG text, so the size must
    // survive the save format.
    const qm::SvgInstance reread(saved.GetRoot()->GetChildren(), "sq");
    double w2 = 0, h2 = 0;
    reread.getSize(w2, h2);
    EXPECT_NEAR(w2, w, 1e-6);
    EXPECT_NEAR(h2, h, 1e-6);

    // The clone must report the same size as the original.
    const auto copy = picture.clone();
    copy->getSize(w2, h2);
    EXPECT_NEAR(w2, w, 1e-6);
}

TEST(SvgPicture, TextThatIsNotSvgGivesAnEmptyPicture)
{
    // Covers empty text, non-XML, a wrong root element and an unclosed tag; w and h start at 1 so
    // the test sees that getSize writes 0.
    for (const char* text : {"", "not xml", "<html/>", "<svg"}) {
        const qm::SvgInstance picture(text, "x");
        double w = 1, h = 1;
        picture.getSize(w, h);
        EXPECT_EQ(w, 0) << text;
        EXPECT_EQ(h, 0) << text;
    }
}

// Draws the square at (10 mm, 5 mm) of a page in millimetres at 144 dpi, the picture
// itself and (through a copy) a clone, and answers the pixel at (mm x, mm y).
class DrawnPicture : public testing::Test {
protected:
    // Pixel = mm × 144 / 25.4; for example 12 mm gives 68.03, truncated to pixel 68.
    static constexpr double dpi = 144;
    // 300 × 200 pixels at 144 dpi is about 52.9 × 35.3 mm, room for the square drawn at (10, 5)
    // mm.
    gfx::ImageCanvas canvas{300, 200, dpi};

    void drawAt(const qm::ImageInstance& picture, double xMm, double yMm)
    {
        // Cleared before each draw because the test draws the original and the clone onto the same
        // canvas.
        canvas.clear();
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        wxGraphicsContext* gc = canvas.context();
        // The picture draws at the context's origin, so the translation places it; undoing it
        // leaves the context as it was.
        gc->Translate(xMm, yMm);
        picture.draw(gc);
        gc->Translate(-xMm, -yMm);
    }
    std::string pixelAtMm(double xMm, double yMm)
    {
        const gfx::Color c = canvas.pixel(static_cast<int>(xMm * dpi / 25.4), static_cast<int>(yMm * dpi / 25.4));
        return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," + std::to_string(c.GetB());
    }
};

TEST_F(DrawnPicture, DrawsItsFillsAndStrokesAtTheContextOriginAndPutsTheSurfaceBack)
{
    const qm::SvgInstance original(kSquare, "sq");
    const auto copy = original.clone();
    const std::vector<const qm::ImageInstance*> pictures{&original, copy.get()};
    for (const qm::ImageInstance* picture : pictures) {
        drawAt(*picture, 10, 5);
        // Drawing must put the page unit back to millimetres.
        EXPECT_EQ(canvas.graphics().GetPageUnit(), gfx::Unit::Millimeter);
        // The red square covers 10 ... 22.7 mm across, 5 ... 17.7 mm down.
        EXPECT_EQ(pixelAtMm(12, 7), "255,0,0");
        // 8 mm across is left of the square's edge at 10 mm.
        EXPECT_EQ(pixelAtMm(8, 7), "255,255,255");
        EXPECT_EQ(pixelAtMm(12, 3), "255,255,255");
        // The blue line runs at 11.35 mm down from 24.1 mm across, 1.4 mm thick.
        EXPECT_EQ(pixelAtMm(30, 11.35), "0,0,255");
        // 14 mm down is 2.65 mm below the line's centre, well beyond its 0.7 mm half-thickness.
        EXPECT_EQ(pixelAtMm(30, 14), "255,255,255");
    }
}

// Templates print their values through the database library's stringform.
class SvgItem : public qmtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The SVG template prints values through stringform, so the fixture defines it as plain
        // tostring.
        runGlobal("function stringform(v) return tostring(v) end");
    }
    std::unique_ptr<qm::SvgData> item(const std::string& xml)
    {
        const qmutil::XmlTree tree = qmutil::read_xml(xml);
        // The item reads its file through the fixture's reader, whose files map stands in for the
        // database.
        return std::make_unique<qm::SvgData>(&reader, *tree.GetRoot());
    }
};

TEST_F(SvgItem, ExpandsItsTemplatePerVariation)
{
    // The width is filled in from w by Lua: 144pt is two inches, 50.8 mm.
    reader.files["p.svg"] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"<?lua= w ?>pt\" height=\"10pt\"/>";
    // pos is a Lua expression evaluated in the question environment: with n = 3 it gives "pic3".
    const auto svg = item("<svg file=\"p.svg\" pos=\"'pic' .. n\"><input>w = 144</input></svg>");
    qm::Environment root;
    root.run("n = 3", "<t>");
    wxString tex;
    qm::ImageList images;
    svg->instantiate(root, tex, images);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->getName(), "pic3");
    double w = 0, h = 0;
    images[0]->getSize(w, h);
    EXPECT_NEAR(w, 50.8, 1e-6);
}

TEST_F(SvgItem, ReportsMissingFilesAndMakesNoPictureFromABrokenTemplate)
{
    try {
        // A missing file attribute is a load error raised by the constructor.
        item("<svg pos=\"'a'\"/>");
        FAIL();
    } catch (const qm::LoadError& e) {
        EXPECT_EQ(e.getMessage(), "<svg> element has no file attribute");
    }
    try {
        // A file the reader lacks is also rejected at construction time.
        item("<svg file=\"none.svg\"/>");
        FAIL();
    } catch (const qm::LoadError& e) {
        EXPECT_EQ(e.getMessage(), "Could not find none.svg");
    }
    // The template is not valid Lua, yet the item still loads; the failure only shows when an
    // instance is made, which returns null.
    reader.files["bad.svg"] = "<svg><?lua if then ?></svg>";
    const auto broken = item("<svg file=\"bad.svg\" pos=\"'b'\"/>");
    qm::Environment root;
    EXPECT_EQ(broken->createInstance(root), nullptr);
}

} // namespace
