/*
 * Compares our rich-text layout with LibreOffice Writer's layout of the same RTF and checks that
 * written RTF reads back the same. Each case is written to a temporary RTF file with page size and
 * margins added, and all of them go through one LibreOffice conversion to PDF. pdftoppm then turns
 * the first page of each PDF into pixels, and its ink's bounding box, measured from the text's
 * corner, is compared with that of our own rendering. Line contents are compared separately, from
 * pdftotext's lines against the strings that our EMF rendering places.
 */
#include "rich_text_reference.h"

#include "emf_reference.h"

#include "platform/graphics/image.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rich_text_model.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <sstream>

namespace qmtest {

namespace fs = std::filesystem;

namespace {

// Pixels per millimetre for both renderings; pdftoppm is given the same density as dots per inch
// (10 × 25.4 = 254).
constexpr double kPxPerMm = 10;
constexpr int kTextTwips = 6804;   // the text's width: 120 mm
constexpr int kMarginTwips = 1134; // 20 mm on every side of the page
const double kTextMm = kTextTwips / richtext::kTwipsPerMm;
const double kMarginMm = kMarginTwips / richtext::kTwipsPerMm;

// Ink in mm from the text's top-left corner.
struct TextInk {
    // Extremes that any inked pixel replaces; while no pixel is found, left stays above right, so
    // any() is false.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    bool any() const { return right >= left; }
};

// Searches every column of the rows lying from `top` to `bottom` mm below the origin's y. Each
// pixel covers [x, x+1) tenths of a mm, so right and bottom use x+1: pixel 25 with x0_mm 0 gives
// left 2.5 and right 2.6.
TextInk ink_in(const gfx::ImageCanvas& c, double x0_mm, double y0_mm, double top, double bottom)
{
    TextInk ink;
    // Row range clamped to the canvas, so a band beyond the image yields no ink.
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

// The ink's colour: what share of the light under the ink each of red, green and blue
// loses (black text loses each a third, red text only green and blue).
std::array<double, 3> ink_colour(const gfx::ImageCanvas& c)
{
    std::array<double, 3> lost{};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (const gfx::Color p = c.pixel(x, y); is_ink(p)) {
                lost[0] += 255 - p.GetR();
                lost[1] += 255 - p.GetG();
                lost[2] += 255 - p.GetB();
            }
    // Shares are normalised to sum to 1, so the comparison ignores how dark or how large the text
    // is; a canvas without ink gives all zeros.
    const double all = lost[0] + lost[1] + lost[2];
    for (double& share : lost)
        share = all > 0 ? share / all : 0;
    return lost;
}

// Renders the model at the text width, which yields its height, then draws it into a canvas one
// pixel larger than that size at 254 dpi, with millimetre page units. Returns null when no picture
// is rendered.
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

// The RTF with its page set to our text's width and margins.
std::string on_page(const std::string& rtf)
{
    std::string page = rtf;
    // Inserted just after "\rtf1" (five characters). The page is 6804 + 2 × 1134 = 9072 twips
    // wide, and the trailing blank ends the last control word before the original header
    // continues.
    page.insert(page.find("\\rtf1") + 5, "\\paperw" + std::to_string(kTextTwips + 2 * kMarginTwips) +
                                             "\\paperh16838\\margl" + std::to_string(kMarginTwips) + "\\margr" +
                                             std::to_string(kMarginTwips) + "\\margt" + std::to_string(kMarginTwips) +
                                             "\\margb" + std::to_string(kMarginTwips) + " ");
    return page;
}

// LibreOffice's PDFs of RTF files, all made by one run of the office (it starts slowly).
bool convert_to_pdf(const std::vector<fs::path>& rtfs, const fs::path& dir)
{
    return libreoffice_convert(rtfs, "pdf", dir).status == 0;
}

// The first page of a PDF at 10 px/mm, or null.
std::unique_ptr<gfx::ImageCanvas> first_page(const fs::path& pdf)
{
    if (!fs::exists(pdf))
        return nullptr;
    // With -singlefile, pdftoppm writes this prefix plus ".png", which is the file checked and
    // read below.
    const fs::path png = pdf.parent_path() / (pdf.stem().string() + "-page");
    RunResult r = run_program({"pdftoppm", "-r", std::to_string(kPxPerMm * 25.4), "-png", "-singlefile", "-f", "1",
                               "-l", "1", pdf.string(), png.string()});
    if (r.status != 0 || !fs::exists(png.string() + ".png"))
        return nullptr;
    return read_png_canvas(png.string() + ".png");
}

// Splits code points above U+FFFF into surrogate pairs: U+1D400 gives 0xD400, and 0xD400 >> 10 =
// 0x35, so the pair is 0xD835 followed by 0xDC00 + 0 = 0xDC00.
std::u16string utf8_to_utf16(const std::string& text)
{
    std::u16string out;
    for (const char32_t c : from_utf8(text)) {
        if (c > 0xFFFF) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

// LibreOffice's lines of its PDF as pdftotext reads them, each its letters without blanks;
// empty lines (between paragraphs and pages) left out.
std::vector<std::u16string> pdf_line_letters(const fs::path& pdf)
{
    const fs::path text = pdf.parent_path() / (pdf.stem().string() + ".txt");
    if (run_program({"pdftotext", "-enc", "UTF-8", pdf.string(), text.string()}).status != 0)
        return {};
    std::vector<std::u16string> lines;
    std::istringstream in(read_file(text));
    // Form feeds from page breaks are dropped with the blanks, so lines holding only those vanish.
    for (std::string line; std::getline(in, line);) {
        std::u16string letters;
        for (const char16_t c : utf8_to_utf16(line))
            if (c != u' ' && c != u'\f')
                letters.push_back(c);
        if (!letters.empty())
            lines.push_back(letters);
    }
    return lines;
}

} // namespace

const std::string kRichTextFonts = "{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}";

// For each case, every entry of `kept` must appear in the written RTF, and reading that RTF back
// must give paragraphs equal to the first read.
void expect_written_rtf_keeps(const std::vector<RichTextCase>& cases)
{
    for (const RichTextCase& c : cases) {
        const richtext::Document doc = richtext::read_rtf_bytes(c.rtf);
        const std::string out = richtext::write_rtf(doc);
        for (const char* word : c.kept)
            EXPECT_NE(out.find(word), std::string::npos) << c.name << ": " << word << "\n" << out;
        EXPECT_EQ(richtext::read_rtf_bytes(out).paragraphs, doc.paragraphs) << c.name << "\n" << out;
    }
}

// All files are written before the single conversion, and each is named case<i> so that the i-th
// PDF belongs to the i-th case.
void expect_ink_beside_libreoffice(const std::vector<RichTextCase>& cases)
{
    if (!libreoffice_available() || !program_on_path("pdftoppm"))
        GTEST_SKIP() << "LibreOffice or pdftoppm is not installed";
    const fs::path dir = make_temp_dir("rtf-lo");
    const std::vector<RichTextCase>& all = cases;
    std::vector<fs::path> rtfs;
    for (size_t i = 0; i < all.size(); ++i) {
        const RichTextCase& c = all[i];
        rtfs.push_back(dir / ("case" + std::to_string(i) + ".rtf"));
        // LibreOffice gets oracle_rtf when a case gives one, but our side always lays out c.rtf.
        write_file(rtfs.back(), on_page(c.oracle_rtf.empty() ? c.rtf : c.oracle_rtf));
    }
    if (!convert_to_pdf(rtfs, dir))
        GTEST_SKIP() << "LibreOffice could not convert RTF";
    for (size_t i = 0; i < all.size(); ++i) {
        const RichTextCase& c = all[i];
        SCOPED_TRACE(c.name);
        // Line comparison runs only when pdftotext is on the path; otherwise it is passed over
        // without a failure.
        if (c.lines != LinesBeside::NotCompared && program_on_path("pdftotext")) {
            const std::vector<std::u16string> theirs = pdf_line_letters(dir / ("case" + std::to_string(i) + ".pdf"));
            const richtext::Document doc = richtext::read_rtf_bytes(c.rtf);
            const std::vector<std::u16string> mine = line_letters(doc, kTextMm);
            if (theirs.empty()) {
                ADD_FAILURE() << "pdftotext read no lines";
            } else if (c.lines == LinesBeside::Same) {
                EXPECT_EQ(mine, theirs) << "the lines hold other letters than LibreOffice's";
            } else {
                EXPECT_EQ(split_word(theirs, doc), "") << "LibreOffice ends a line inside this word";
                EXPECT_EQ(split_word(mine, doc), "") << "a line ends inside this word";
            }
        }
        // A negative tolerance ends the case here, after any line comparison.
        if (c.tolerance_mm < 0)
            continue;
        auto lo = first_page(dir / ("case" + std::to_string(i) + ".pdf"));
        // GTEST_SKIP returns from this function, so the cases after this one are not compared
        // either.
        if (!lo)
            GTEST_SKIP() << "LibreOffice could not convert " << c.name;
        auto mine = ours(c.rtf);
        ASSERT_TRUE(mine);
        // Our canvas starts at the text's corner. LibreOffice's page is shifted by the margins,
        // and only its first 200 mm below them are searched.
        const TextInk a = ink_in(*mine, 0, 0, 0, 1000);
        const TextInk b = ink_in(*lo, kMarginMm, kMarginMm, 0, 200);
        ASSERT_TRUE(a.any());
        ASSERT_TRUE(b.any());
        EXPECT_NEAR(a.left, b.left, c.tolerance_mm);
        EXPECT_NEAR(a.right, b.right, c.tolerance_mm);
        // Lines, their spacing included, take the same height.
        EXPECT_NEAR(a.bottom - a.top, b.bottom - b.top,
                    c.height_tolerance_mm >= 0 ? c.height_tolerance_mm
                                               : std::max(c.tolerance_mm, 0.06 * (b.bottom - b.top)));
        // The first line's ends: justified lines fill the width, tabbed text ends at its stop.
        const TextInk first_a = ink_in(*mine, 0, 0, a.top, a.top + 3.0);
        // Both bands span 3 mm from each rendering's own ink top, so a vertical offset between the
        // two does not shift which line is measured.
        const TextInk first_b = ink_in(*lo, kMarginMm, kMarginMm, b.top, b.top + 3.0);
        EXPECT_NEAR(first_a.left, first_b.left, c.tolerance_mm);
        EXPECT_NEAR(first_a.right, first_b.right, c.tolerance_mm);
        if (c.same_top) {
            EXPECT_NEAR(a.top, b.top, c.tolerance_mm);
        }
        if (c.same_colour) {
            // Each channel's share may differ by up to 0.1.
            const std::array<double, 3> colour_a = ink_colour(*mine), colour_b = ink_colour(*lo);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(colour_a[k], colour_b[k], 0.1) << "red, green, blue: " << k;
        }
    }
}

// A word breaks at each blank and at each paragraph's end; hidden runs and pictures add no
// letters. Each line takes whole words until it holds at least as many letters as the line. For
// words "ab" and "cd" with lines "abc" and "d", the first line holds "abcd", which begins with
// "abc", so "cd" is returned.
std::string split_word(const std::vector<std::u16string>& lines, const richtext::Document& doc)
{
    // The printed words, each without its blanks; a paragraph ends its last word.
    std::vector<std::u16string> words;
    for (const richtext::Paragraph& p : doc.paragraphs) {
        words.emplace_back();
        for (const richtext::Run& run : p.runs) {
            if (run.format.hidden || run.is_picture)
                continue;
            for (const char32_t c : run.text)
                if (c != U' ')
                    words.back().push_back(char16_t(c));
                else if (!words.back().empty())
                    words.emplace_back();
        }
        // Drops the empty word left by an empty paragraph or a trailing blank.
        if (words.back().empty())
            words.pop_back();
    }
    // Each UTF-16 unit is cast to a char, so only ASCII letters read back unchanged in messages.
    const auto narrow = [](const std::u16string& text) { return std::string(text.begin(), text.end()); };
    size_t next = 0;
    for (const std::u16string& line : lines) {
        std::u16string held;
        while (held.size() < line.size() && next < words.size())
            held += words[next++];
        if (held != line)
            return held.size() > line.size() && held.starts_with(line) ? narrow(words[next - 1])
                                                                       : "(other letters: " + narrow(line) + ")";
    }
    // Words not reached by any line are reported by the first of them.
    return next == words.size() ? "" : "(words missing from " + narrow(words[next]) + ")";
}

// Texts are grouped by their distance from the first baseline of the current line, not from the
// previous text. With baselines 5.0, 4.0 (raised) and 5.0, all three fall on one line, while a
// baseline of 10.0 starts a new one.
std::vector<std::u16string> line_letters(const richtext::Document& doc, double width_mm)
{
    // A line starts where the text's baseline moves by more than a raised or lowered text's
    // does (less than half the smallest line's height).
    constexpr double kRaisedMm = 2.0;
    std::vector<std::u16string> lines;
    double line_baseline = 0;
    for (const PlacedText& t : placed_texts(doc, width_mm)) {
        if (lines.empty() || std::abs(t.baseline - line_baseline) > kRaisedMm) {
            lines.emplace_back();
            line_baseline = t.baseline;
        }
        for (const char16_t c : t.text)
            if (c != u' ')
                lines.back().push_back(c);
    }
    // Lines holding only blanks are removed, as pdf_line_letters does.
    std::erase_if(lines, [](const std::u16string& line) { return line.empty(); });
    return lines;
}

std::vector<PlacedText> placed_texts(const richtext::Document& doc, double width_mm)
{
    double height = 0;
    bool malformed = false;
    // The text positions come from parsing the EMF rendering; the height it reports is not used,
    // and a malformed EMF fails the calling test.
    std::vector<PlacedText> placed = placed_texts_of_emf(richtext::render_to_emf(doc, width_mm, &height), &malformed);
    EXPECT_FALSE(malformed);
    return placed;
}

} // namespace qmtest
