// Rich text as we lay it out beside LibreOffice Writer's layout of the same RTF (where
// LibreOffice is installed): Symbol letters, justified lines, tab stops, line spacing and
// a picture wider than the text. Every case also checks that what we write keeps what we
// read.
#include "rich_text_reference.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

const std::string& kFonts = kRichTextFonts;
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
    };
}

} // namespace

TEST(RichTextBesideLibreOffice, WrittenRtfKeepsWhatWasRead)
{
    expect_written_rtf_keeps(cases());
}

TEST(RichTextBesideLibreOffice, InkLiesWhereLibreOfficePutsIt)
{
    expect_ink_beside_libreoffice(cases());
}
