// Rich text as we lay it out beside LibreOffice Writer's layout of the same RTF (where
// LibreOffice is installed): Symbol letters, justified lines, tab stops, line spacing, a
// picture wider than the text, and what teachers paste from word processors: long words,
// characters past U+FFFF, decimal tabs, math and script-named fonts, underlined
// superscripts, combining accents, justified lines ended by a line break, a right stop on
// the margin and the text's own default stops. Every case also
// checks that what we write keeps what we read.
#include "rich_text_reference.h"

#include "emf_reference.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image_canvas.h"
#include "platform/hex_digits.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "test_environment.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

const std::string& kFonts = kRichTextFonts;
// Faces of pasted text: a math font, a face named for its script.
const std::string kPastedFonts = "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f2\\froman\\fcharset0 "
                                 "Cambria Math;}{\\f3\\froman\\fcharset204 Times New Roman Cyr;}}";
// Arial and red: the document's tables of the cases whose groups read tables of their own.
const std::string kArialAndRed = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}";
const std::string kSymbolTable = "{\\fonttbl{\\f0\\fnil\\fcharset2 Symbol;}}";
const std::string kWords = "Each test paper has a header and an answer sheet, printed with the marks of every "
                           "question and the space left for working. ";

std::vector<RichTextCase> cases()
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
        // Word's right stop on the margin, a fraction of a twip past it.
        {"right stop past the margin",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\tqr\\tldot\\tx6805\\f0\\fs24 Name\\tab Date\\par}",
         {"\\tqr\\tldot\\tx6805"},
         0.6},
        {"default stops of the text",
         "{\\rtf1\\ansi\\deftab1134" + kFonts + "\\pard\\f0\\fs24 a\\tab b\\tab c\\par}",
         {"\\deftab1134"},
         0.6},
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
        // A table read inside a group ends with it, or is not the document's: the text after
        // a pasted fragment with its own font table, or after a stray font table, is in
        // Arial, and text coloured red after a field's result with its own colour table red.
        {"a pasted fragment with its own font table",
         "{\\rtf1\\ansi" + kArialAndRed + "\\pard\\f0\\fs40 Before{\\rtf1\\ansi" + kSymbolTable +
             "\\f0}\\par more text in Arial\\par}",
         {"Arial"},
         0.6},
        {"a stray font table in the text",
         "{\\rtf1\\ansi" + kArialAndRed + "\\pard\\f0\\fs40 first " + kSymbolTable + " second\\par}",
         {"first  second"},
         0.6},
        {"a colour table in a field's result",
         "{\\rtf1\\ansi" + kArialAndRed +
             "\\pard\\f0\\fs40 {\\field{\\*\\fldinst PAGE}{\\fldrslt{\\colortbl;\\red0\\green0\\blue255;}1}} {\\cf1 red "
             "text}\\par}",
         {"\\red255\\green0\\blue0;"},
         0.6,
         {},
         false,
         -1,
         true},
        {"justified line break",
         "{\\rtf1\\ansi" + kFonts + "\\pard\\qj\\f0\\fs24 two words here\\line next line\\par}",
         {"\\qj", "\\line"},
         0.6},
    };
}

} // namespace

TEST(RichTextBesideLibreOffice, WrittenRtfKeepsWhatWasRead)
{
    expect_written_rtf_keeps(cases());
}

// The heaviest of these (LibreOffice converts every case, each page is rendered twice): a
// suite of its own, which ctest runs beside the others.
TEST(RichTextInkBesideLibreOffice, InkLiesWhereLibreOfficePutsIt)
{
    std::vector<RichTextCase> all = cases();
    for (auto more :
         {rich_text_effect_cases(), rich_text_table_cases(), rich_text_bidi_cases(), rich_text_word_break_cases()})
        all.insert(all.end(), more.begin(), more.end());
    expect_ink_beside_libreoffice(all);
}

TEST(RichTextBesideLibreOffice, ADingbatFontsCharactersReachAnotherProgramAsThatFonts)
{
    // Wingdings' check mark is its byte 0xFC: written as Unicode, another program reads the
    // letter "u" with dots in its place. LibreOffice keeps a symbol font's bytes in the
    // private-use area, at 0xF000 on.
    if (!libreoffice_available())
        GTEST_SKIP() << "LibreOffice is not installed";
    const std::filesystem::path dir = make_temp_dir("rtf-lo-dingbats");
    const std::filesystem::path rtf = dir / "dingbats.rtf";
    write_file(rtf, richtext::write_rtf(richtext::read_rtf_bytes(
                        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 "
                        "Wingdings;}}\\pard\\f1\\'fc\\f0  done\\par}")));
    if (libreoffice_convert(rtf, "txt:Text", dir).status != 0)
        GTEST_SKIP() << "LibreOffice could not convert RTF";
    const std::string text = read_file(dir / "dingbats.txt");
    EXPECT_NE(text.find("\xEF\x83\xBC done"), std::string::npos) << text; // U+F0FC
    EXPECT_EQ(text.find("\xC3\xBC"), std::string::npos) << text;          // not U+00FC
}

namespace {

// A school's logo: a disc and a square, black on white, 60 x 30 pixels.
std::string logo_png()
{
    gfx::ImageCanvas canvas(60, 30);
    canvas.clear();
    const gfx::SolidBrush black(gfx::Color(0, 0, 0));
    canvas.graphics().FillEllipse(black, 3, 3, 24, 24);
    canvas.graphics().FillRectangle(black, 35, 5, 20, 20);
    return canvas.png_bytes();
}

// The group that opens at `from` in the text, braces escaped by a backslash not counted.
std::string group_at(const std::string& text, size_t from)
{
    int depth = 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return text.substr(from, i - from + 1);
        }
    }
    return {};
}

} // namespace

// A logo as LibreOffice saves it (its \picprop in the picture, a metafile for other readers
// after it) and as Word writes it (\bliptag, \blipuid): read with its own bytes, it prints
// once, where LibreOffice prints it.
TEST(RichTextBesideLibreOffice, ALogoAsLibreOfficeAndWordSaveItPrintsWhereLibreOfficePrintsIt)
{
    if (!libreoffice_available())
        GTEST_SKIP() << "LibreOffice is not installed";
    const std::filesystem::path dir = make_temp_dir("rtf-lo-logo");
    const std::string png = logo_png();
    write_file(dir / "logo.png", png);
    write_file(dir / "header.html",
               "<html><body><p>School <img src=\"logo.png\" width=\"120\" height=\"60\"> Maths</p></body></html>");
    if (libreoffice_convert(dir / "header.html", "rtf:Rich Text Format", dir).status != 0)
        GTEST_SKIP() << "LibreOffice could not save RTF";
    const std::string saved = read_file(dir / "header.rtf");
    ASSERT_NE(saved.find("\\picprop"), std::string::npos) << "LibreOffice's pictures say their properties";

    const richtext::Document doc = richtext::read_rtf_bytes(saved);
    std::vector<const richtext::Picture*> pictures;
    for (const richtext::Paragraph& p : doc.paragraphs)
        for (const richtext::Run& run : p.runs)
            if (run.is_picture)
                pictures.push_back(&run.picture);
    ASSERT_EQ(pictures.size(), 1u) << richtext::dump(doc);
    EXPECT_EQ(pictures[0]->kind, richtext::Picture::Kind::Png);
    EXPECT_EQ(pictures[0]->data, std::vector<uint8_t>(png.begin(), png.end()));

    // LibreOffice's picture groups as it wrote them, and Word's form of the same picture, in
    // a text of the cases' page.
    const size_t shape = saved.find("{\\*\\shppict");
    ASSERT_NE(shape, std::string::npos);
    const std::string shppict = group_at(saved, shape);
    const std::string nonshppict = group_at(saved, shape + shppict.size());
    ASSERT_NE(nonshppict.find("\\nonshppict"), std::string::npos) << nonshppict;
    std::string hex;
    for (const char c : png)
        platform::append_hex_byte(hex, uint8_t(c));
    const std::string word =
        "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fFlipH}{\\sv 0}}"
        "{\\sp{\\sn wzDescription}{\\sv Logo}}{\\sp{\\sn fLayoutInCell}{\\sv 1}}}\\picscalex200\\picscaley200"
        "\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw1587\\pich794\\picwgoal900\\pichgoal450\\pngblip"
        "\\bliptag-1530462317{\\*\\blipuid a4c78a938f6e1d0b2c3d4e5f60718293}" +
        hex +
        "}}{\\nonshppict{\\pict\\picscalex200\\picscaley200\\picw1587\\pich794\\picwgoal900\\pichgoal450"
        "\\wmetafile8\\bliptag-1530462317{\\*\\blipuid a4c78a938f6e1d0b2c3d4e5f60718293}"
        "010009000003}}";
    const auto text_with = [&](const std::string& picture) {
        return "{\\rtf1\\ansi" + kFonts + "\\pard\\f0\\fs24 School " + picture + " Maths\\par}";
    };
    const std::vector<RichTextCase> logos = {
        {"logo as LibreOffice saves it", text_with(shppict + nonshppict), {"\\pngblip"}, 0.6},
        {"logo as Word writes it", text_with(word), {"\\pngblip"}, 0.6},
    };
    for (const RichTextCase& c : logos) {
        SCOPED_TRACE(c.name);
        // One picture with the logo's bytes: Word's picture for other readers is none.
        const richtext::Document read = richtext::read_rtf_bytes(c.rtf);
        ASSERT_EQ(read.paragraphs.size(), 1u);
        size_t count = 0;
        for (const richtext::Run& run : read.paragraphs[0].runs)
            if (run.is_picture) {
                ++count;
                EXPECT_EQ(run.picture.data, pictures[0]->data);
            }
        EXPECT_EQ(count, 1u);
    }
    expect_written_rtf_keeps(logos);
    expect_ink_beside_libreoffice(logos);
}
