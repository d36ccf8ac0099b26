// Rich text as we lay it out beside LibreOffice Writer's layout of the same RTF (where
// LibreOffice is installed): Symbol letters, justified lines, tab stops, line spacing, a
// picture wider than the text, and what teachers paste from word processors: long words,
// characters past U+FFFF, decimal tabs, math and script-named fonts, underlined
// superscripts, combining accents, justified lines ended by a line break. Every case also
// checks that what we write keeps what we read.
#include "emf_reference.h"

#include "platform/graphics/image.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <unistd.h>

using namespace qmtest;
namespace fs = std::filesystem;

namespace {

constexpr double kPxPerMm = 10;
constexpr int kTextTwips = 6804;   // the text's width: 120 mm
constexpr int kMarginTwips = 1134; // 20 mm on every side of the page
const double kTextMm = kTextTwips / richtext::kTwipsPerMm;
const double kMarginMm = kMarginTwips / richtext::kTwipsPerMm;

// Ink in mm from the text's top-left corner.
struct TextInk {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    bool any() const { return right >= left; }
};

TextInk ink_in(const gfx::ImageCanvas& c, double x0_mm, double y0_mm, double top, double bottom)
{
    TextInk ink;
    const int y_from = std::max(0, int((y0_mm + top) * kPxPerMm));
    const int y_to = std::min(c.height(), int((y0_mm + bottom) * kPxPerMm));
    for (int y = y_from; y < y_to; ++y)
        for (int x = 0; x < c.width(); ++x)
            if (is_ink(c.pixel(x, y))) {
                ink.left = std::min(ink.left, x / kPxPerMm - x0_mm);
                ink.right = std::max(ink.right, (x + 1) / kPxPerMm - x0_mm);
                ink.top = std::min(ink.top, y / kPxPerMm - y0_mm);
                ink.bottom = std::max(ink.bottom, (y + 1) / kPxPerMm - y0_mm);
            }
    return ink;
}

std::unique_ptr<gfx::ImageCanvas> ours(const std::string& rtf)
{
    double height = 0;
    auto picture = richtext::render_to_picture(richtext::read_rtf_bytes(rtf), kTextMm, &height);
    if (!picture)
        return nullptr;
    auto canvas = std::make_unique<gfx::ImageCanvas>(int(kTextMm * kPxPerMm) + 1, int(height * kPxPerMm) + 1,
                                                     kPxPerMm * 25.4);
    canvas->graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas->graphics().DrawImage(*picture, 0, 0, kTextMm, height);
    return canvas;
}

bool on_path(const char* program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The RTF with its page set to our text's width and margins.
std::string on_page(const std::string& rtf)
{
    std::string page = rtf;
    page.insert(page.find("\\rtf1") + 5, "\\paperw" + std::to_string(kTextTwips + 2 * kMarginTwips) +
                                             "\\paperh16838\\margl" + std::to_string(kMarginTwips) + "\\margr" +
                                             std::to_string(kMarginTwips) + "\\margt" + std::to_string(kMarginTwips) +
                                             "\\margb" + std::to_string(kMarginTwips) + " ");
    return page;
}

// LibreOffice's PDFs of RTF files, all made by one run of the office (it starts slowly).
bool convert_to_pdf(const std::vector<fs::path>& rtfs, const fs::path& dir)
{
    std::vector<std::string> argv = {"soffice",    "-env:UserInstallation=file://" + (dir / "profile").string(),
                                     "--headless", "--convert-to",
                                     "pdf",        "--outdir",
                                     dir.string()};
    for (const fs::path& rtf : rtfs)
        argv.push_back(rtf.string());
    return run_program(argv).status == 0;
}

// The first page of a PDF at 10 px/mm, or null.
std::unique_ptr<gfx::ImageCanvas> first_page(const fs::path& pdf)
{
    if (!fs::exists(pdf))
        return nullptr;
    const fs::path png = pdf.parent_path() / (pdf.stem().string() + "-page");
    RunResult r = run_program({"pdftoppm", "-r", std::to_string(kPxPerMm * 25.4), "-png", "-singlefile", "-f", "1",
                               "-l", "1", pdf.string(), png.string()});
    if (r.status != 0 || !fs::exists(png.string() + ".png"))
        return nullptr;
    const std::string bytes = read_file(png.string() + ".png");
    auto bitmap = gfx::Bitmap::FromPng(bytes.data(), bytes.size());
    if (!bitmap)
        return nullptr;
    auto canvas = std::make_unique<gfx::ImageCanvas>(bitmap->GetWidth(), bitmap->GetHeight());
    canvas->graphics().DrawImage(*bitmap, 0, 0, bitmap->GetWidth(), bitmap->GetHeight());
    return canvas;
}

const std::string kFonts = "{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}";
// Faces of pasted text: a math font, a face named for its script.
const std::string kPastedFonts = "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f2\\froman\\fcharset0 "
                                 "Cambria Math;}{\\f3\\froman\\fcharset204 Times New Roman Cyr;}}";
const std::string kWords = "Each test paper has a header and an answer sheet, printed with the marks of every "
                           "question and the space left for working. ";

struct Case {
    const char* name;
    std::string rtf;
    std::vector<const char*> kept; // what the written RTF must still say
    double tolerance_mm;           // for the edges of the ink beside LibreOffice's
    std::string oracle_rtf = {};   // what LibreOffice is given, when not the same text
    bool same_top = false;         // the first line's ink starts as far down as LibreOffice's
};

std::vector<Case> cases()
{
    // A picture shown 240 mm wide: twice the text's width.
    const std::string png = "{\\pict\\pngblip\\picw4\\pich2\\picwgoal13608\\pichgoal1134 89504e470d0a1a0a}";
    return {
        // LibreOffice draws the Symbol font's codes as nothing here: it gets the same
        // letters as Unicode, and its fonts' Greek is a little narrower than Symbol's.
        {"symbol letters",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\f0\\fs40 A\\f1 abg\\'b7\\'d6\\'a5\\f0 B\\par}",
         {"\\f1", "abg\\'b7\\'d6\\'a5"},
         2.5,
         "{\\rtf1\\ansi" + kFonts + "\\pard\\f0\\fs40 A\\u945?\\u946?\\u947?\\u8226?\\u8730?\\u8734?B\\par}"},
        {"justified",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\qj\\f0\\fs24 " + kWords + kWords + kWords + "\\par}",
         {"\\qj"},
         0.6},
        {"tab stops",
         "{\\rtf1\\ansi" + kFonts +
             "\\pard\\tx1440\\tqc\\tx3402\\tqr\\tldot\\tx6804\\f0\\fs24 Name\\tab "
             "Class\\tab Centre\\tab Marks\\par}",
         {"\\tx1440", "\\tqc\\tx3402", "\\tqr\\tldot\\tx6804"},
         0.6},
        {"double spacing",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\sl480\\slmult1\\f0\\fs24 First\\par Second\\par Third\\par}",
         {"\\sl480\\slmult1"},
         1.0},
        {"wide picture", "{\\rtf1\\ansi" + kFonts + "\\pard\\f0\\fs24 " + png + "\\par}", {"\\picwgoal13608"}, -1},
        // Text as word processors lay out what is pasted from them.
        {"word wider than the line",
         "{\\rtf1\\ansi" + kFonts +
             "\\pard\\f0\\fs24 Short Pneumonoultramicroscopicsilicovolcanoconiosis0123456789abcdefghijklmnopqrstuvwxyz"
             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 end\\par}",
         {"Pneumonoultramicroscopicsilicovolcanoconiosis"},
         0.6},
        // The two pick their fallback faces for these a little differently.
        {"characters past U+FFFF",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\f0\\fs40 A\\u-10187?\\u-8699?B\\u-10179?\\u-8704?C\\par}",
         {"\\u-10187?\\u-8699?", "\\u-10179?\\u-8704?"},
         1.0},
        {"decimal tab",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\tqdec\\tx3402\\f0\\fs24\\tab 12,345.67\\par\\tab 3.5\\par}",
         {"\\tqdec\\tx3402"},
         0.6},
        {"math font line",
         "{\\rtf1\\ansi" + kPastedFonts + "\\pard\\f0\\fs24 Before\\par x {\\f2 x} y\\par After\\par}",
         {"Cambria Math"},
         0.6,
         {},
         true},
        {"line spacing rules",
         "{\\rtf1\\ansi" + kFonts +
             "\\pard\\sl480\\slmult1\\f0\\fs24 Double\\par\\pard\\sl-720\\slmult0 Exactly\\par\\pard\\sl720\\slmult0 At "
             "least\\par\\pard Single\\par}",
         {"\\sl480\\slmult1", "\\sl-720\\slmult0", "\\sl720\\slmult0"},
         0.4,
         {},
         true},
        {"exact spacing first",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\sl-720\\slmult0\\f0\\fs24 Exactly\\par Again\\par}",
         {"\\sl-720\\slmult0"},
         0.4,
         {},
         true},
        {"at-least spacing first",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\sl720\\slmult0\\f0\\fs24 At least\\par Again\\par}",
         {"\\sl720\\slmult0"},
         0.4,
         {},
         true},
        {"face named for its script", "{\\rtf1\\ansi" + kPastedFonts + "\\pard\\f3\\fs40 Serif Text\\par}", {}, 1.0},
        {"underlined superscript",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\f0\\fs40 x{\\super\\ul 2}\\par}",
         {"\\super"},
         0.4},
        {"combining accents",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\f0\\fs48 e\\u769?a\\u768?x\\u770?\\par}",
         {"\\u769?", "\\u770?"},
         0.4},
        {"justified line break",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\qj\\f0\\fs24 two words here\\line next line\\par}",
         {"\\qj", "\\line"},
         0.6},
    };
}

} // namespace

TEST(RichTextBesideLibreOffice, WrittenRtfKeepsWhatWasRead)
{
    for (const Case& c : cases()) {
        const richtext::Document doc = richtext::read_rtf_bytes(c.rtf);
        const std::string out = richtext::write_rtf(doc);
        for (const char* word : c.kept)
            EXPECT_NE(out.find(word), std::string::npos) << c.name << ": " << word << "\n" << out;
        EXPECT_EQ(richtext::read_rtf_bytes(out).paragraphs, doc.paragraphs) << c.name << "\n" << out;
    }
}

TEST(RichTextBesideLibreOffice, InkLiesWhereLibreOfficePutsIt)
{
    if (!libreoffice_available() || !on_path("pdftoppm"))
        GTEST_SKIP() << "LibreOffice or pdftoppm is not installed";
    const fs::path dir = make_temp_dir("rtf-lo");
    const std::vector<Case> all = cases();
    std::vector<fs::path> rtfs;
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        rtfs.push_back(dir / ("case" + std::to_string(i) + ".rtf"));
        write_file(rtfs.back(), on_page(c.oracle_rtf.empty() ? c.rtf : c.oracle_rtf));
    }
    if (!convert_to_pdf(rtfs, dir))
        GTEST_SKIP() << "LibreOffice could not convert RTF";
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        if (c.tolerance_mm < 0)
            continue;
        SCOPED_TRACE(c.name);
        auto lo = first_page(dir / ("case" + std::to_string(i) + ".pdf"));
        if (!lo)
            GTEST_SKIP() << "LibreOffice could not convert " << c.name;
        auto mine = ours(c.rtf);
        ASSERT_TRUE(mine);
        const TextInk a = ink_in(*mine, 0, 0, 0, 1000);
        const TextInk b = ink_in(*lo, kMarginMm, kMarginMm, 0, 200);
        ASSERT_TRUE(a.any());
        ASSERT_TRUE(b.any());
        EXPECT_NEAR(a.left, b.left, c.tolerance_mm);
        EXPECT_NEAR(a.right, b.right, c.tolerance_mm);
        // Lines, their spacing included, take the same height.
        EXPECT_NEAR(a.bottom - a.top, b.bottom - b.top, std::max(c.tolerance_mm, 0.06 * (b.bottom - b.top)));
        // The first line's ends: justified lines fill the width, tabbed text ends at its stop.
        const TextInk first_a = ink_in(*mine, 0, 0, a.top, a.top + 3.0);
        const TextInk first_b = ink_in(*lo, kMarginMm, kMarginMm, b.top, b.top + 3.0);
        EXPECT_NEAR(first_a.left, first_b.left, c.tolerance_mm);
        EXPECT_NEAR(first_a.right, first_b.right, c.tolerance_mm);
        if (c.same_top) {
            EXPECT_NEAR(a.top, b.top, c.tolerance_mm);
        }
    }
}
