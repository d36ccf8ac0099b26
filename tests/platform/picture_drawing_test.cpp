// Pictures drawn apart from the page: one that breaks the context it draws on leaves the
// page, its surface and what is drawn after it as they were (on pixels it is dropped
// whole; on recordings and PDF pages what it drew before failing stays), and every
// picture is cut at its box. On pixels, on a recording drawn later, on a PDF page, and
// through a wxGraphicsContext as figures draw.
#include "canvas_probes.h"
#include "test_environment.h"

#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/graphics/pdf_canvas.h"
#include "platform/graphics/picture_drawing.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/graphics.h>

#include <functional>
#include <sstream>

using namespace gfx;
namespace fs = std::filesystem;

namespace {

using qmtest::is_blue;
using qmtest::is_dark;
using qmtest::is_white;

// Fills its rectangle black and as much again to the right of it, then, when it breaks,
// restores a state it never saved: Cairo's error for good on the context it drew on.
class Picture : public Image {
public:
    explicit Picture(bool breaks) : breaks_(breaks) {}
    SizeF GetPhysicalDimension() const override { return SizeF(100, 100); }
    Status draw_into(Graphics& g, double x, double y, double w, double h) const override
    {
        g.FillRectangle(SolidBrush(Color(0, 0, 0)), x, y, 2 * w, h);
        if (breaks_)
            cairo_restore(g.native());
        return Status::Ok;
    }

private:
    bool breaks_;
};

// On a page whose unit is one pixel (or millimetre): the picture in the box (20, 20) to
// (50, 50), then a blue square from (60, 60) to (80, 80).
void draw_page(Graphics& g, bool breaks)
{
    const Status status = g.DrawImage(Picture(breaks), 20, 20, 30, 30);
    EXPECT_EQ(status == Status::Ok, !breaks);
    EXPECT_EQ(cairo_status(g.native()), CAIRO_STATUS_SUCCESS);
    g.FillRectangle(SolidBrush(Color(0, 0, 255)), 60, 60, 20, 20);
}

enum class Target { Pixels, Commands };

void expect_page(const std::function<Color(int, int)>& pixel, bool breaks, Target target, const char* what)
{
    SCOPED_TRACE(std::string(what) + (breaks ? ", breaking picture" : ", sound picture"));
    // The picture; of one that broke, nothing on pixels, what it drew before on commands.
    EXPECT_EQ(is_dark(pixel(35, 35)), !breaks || target == Target::Commands);
    EXPECT_TRUE(is_white(pixel(55, 35))); // beyond its box
    EXPECT_TRUE(is_blue(pixel(70, 70)));  // drawn after it
    EXPECT_TRUE(is_white(pixel(10, 10)));
}

// A PDF page's raster at one pixel per millimetre, as colours.
std::function<Color(int, int)> pdf_pixels(const fs::path& pdf)
{
    const fs::path base = pdf.parent_path() / "page";
    const auto run = qmtest::run_program({"pdftoppm", "-r", "25.4", "-singlefile", pdf.string(), base.string()});
    EXPECT_EQ(run.status, 0);
    auto in = std::make_shared<std::istringstream>(qmtest::read_file(base.string() + ".ppm"));
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    *in >> magic >> width >> height >> maxval;
    in->get();
    auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes->size(), size_t(width) * height * 3);
    return [bytes, width, height](int x, int y) {
        if (x >= width || y >= height)
            return Color(128, 128, 128);
        const size_t at = (size_t(y) * width + x) * 3;
        return Color((unsigned char)(*bytes)[at], (unsigned char)(*bytes)[at + 1], (unsigned char)(*bytes)[at + 2]);
    };
}

} // namespace

TEST(PictureDrawing, APictureThatBreaksItsContextFailsAloneAndEveryPictureStaysInItsBox)
{
    for (bool breaks : {false, true}) {
        {
            ImageCanvas canvas(100, 100);
            draw_page(canvas.graphics(), breaks);
            expect_page([&](int x, int y) { return canvas.pixel(x, y); }, breaks, Target::Pixels, "pixels");
        }
        {
            // A recording of 100 x 100 of its pixels (96 dpi), drawn later on pixels.
            auto recording = Metafile::CreateRecording(100 * 25.4 / 96, 100 * 25.4 / 96);
            draw_page(recording->recording_graphics(), breaks);
            ImageCanvas canvas(100, 100);
            EXPECT_EQ(canvas.graphics().DrawImage(*recording, 0, 0, 100, 100), Status::Ok);
            expect_page([&](int x, int y) { return canvas.pixel(x, y); }, breaks, Target::Commands, "recording");
        }
        if (qmtest::run_shell("pdftoppm -v >/dev/null 2>&1") == 0) {
            // A page in millimetres, drawn on directly or from a recording of it (as
            // headers are).
            for (bool recorded : {false, true}) {
                const fs::path pdf = qmtest::make_temp_dir("picture") / "page.pdf";
                auto recording = Metafile::CreateRecording(100, 100);
                recording->recording_graphics().SetPageUnit(Unit::Millimeter);
                {
                    PdfCanvas canvas(pdf.string());
                    ASSERT_TRUE(canvas.begin_page(100, 100));
                    if (recorded) {
                        draw_page(recording->recording_graphics(), breaks);
                        EXPECT_EQ(canvas.graphics().DrawImage(*recording, 0, 0, 100, 100), Status::Ok);
                    } else {
                        draw_page(canvas.graphics(), breaks);
                    }
                    EXPECT_TRUE(canvas.finish());
                }
                expect_page(pdf_pixels(pdf), breaks, Target::Commands, recorded ? "recording on a PDF page" : "PDF");
            }
        }
    }
}

TEST(PictureDrawing, AFigureOnAContextThatBreaksIsDroppedAlone)
{
    for (bool breaks : {false, true}) {
        ImageCanvas canvas(100, 100);
        wxGraphicsContext* gc = canvas.context();
        ASSERT_NE(gc, nullptr);
        gc->Translate(20, 20);
        const Status status = draw_picture(gc, RectF(0, 0, 30, 30), [&](wxGraphicsContext* own) {
            own->SetBrush(*wxBLACK_BRUSH);
            own->DrawRectangle(0, 0, 60, 30);
            if (breaks)
                cairo_restore(static_cast<cairo_t*>(own->GetNativeContext()));
        });
        EXPECT_EQ(status == Status::Ok, !breaks);
        gc->SetBrush(*wxBLUE_BRUSH);
        gc->DrawRectangle(40, 40, 20, 20);
        gc->Flush();
        expect_page([&](int x, int y) { return canvas.pixel(x, y); }, breaks, Target::Pixels, "wx context");
    }
}
