// Rich text as we lay it out beside LibreOffice Writer's layout of the same RTF (where
// LibreOffice is installed): Symbol letters, justified lines, tab stops, line spacing, a
// picture wider than the text, and what teachers paste from word processors: long words,
// characters past U+FFFF, decimal tabs, math and script-named fonts, underlined
// superscripts, combining accents, justified lines ended by a line break, a right stop on
// the margin and the text's own default stops. Every case also
// checks that what we write keeps what we read.
#include "rich_text_reference.h"

#include "emf_reference.h"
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

TEST(RichTextBesideLibreOffice, InkLiesWhereLibreOfficePutsIt)
{
    std::vector<RichTextCase> all = cases();
    for (auto more : {rich_text_effect_cases(), rich_text_table_cases(), rich_text_bidi_cases()})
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
