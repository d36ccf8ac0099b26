#pragma once
// Rich text as we lay it out beside LibreOffice Writer's layout of the same RTF (where
// LibreOffice is installed): each case is an RTF text, what the written RTF must still
// say, and how near the ink's edges must lie to LibreOffice's.
#include "line_differences.h"

#include <string>
#include <vector>

namespace richtext {
struct Document;
}

namespace qmtest {

// Every string the layout of `doc` at `width_mm` draws, in the order it draws them.
std::vector<PlacedText> placed_texts(const richtext::Document& doc, double width_mm);

// How a case's lines are compared with LibreOffice's: not at all, each holding the same
// letters, or each of both ending between two words.
enum class LinesBeside { NotCompared, Same, BetweenWords };

struct RichTextCase {
    const char* name;
    std::string rtf;
    std::vector<const char*> kept;   // what the written RTF must still say
    double tolerance_mm;             // for the edges of the ink beside LibreOffice's; < 0: not compared
    std::string oracle_rtf = {};     // what LibreOffice is given, when not the same text
    bool same_top = false;           // the first line's ink starts as far down as LibreOffice's
    double height_tolerance_mm = -1; // for the ink's height; < 0: 6 % of LibreOffice's
    bool same_colour = false;        // the ink has LibreOffice's colour
    LinesBeside lines = LinesBeside::NotCompared;
};

// The first word of the document's text (hidden text left out) that the lines (each its
// letters without blanks) split between two of them, or "" when each line holds whole
// words and all of them.
std::string split_word(const std::vector<std::u16string>& lines, const richtext::Document& doc);

// The letters of each line the layout of `doc` at `width_mm` draws, top to bottom, without
// blanks (a raised or lowered text stands on the line it is raised from).
std::vector<std::u16string> line_letters(const richtext::Document& doc, double width_mm);

// The font table of the cases: Times New Roman (f0) and Symbol (f1).
extern const std::string kRichTextFonts;

// Written and read back, each case keeps its paragraphs, and the written RTF says what
// `kept` lists.
void expect_written_rtf_keeps(const std::vector<RichTextCase>& cases);

// The ink of our layout at 120 mm beside LibreOffice's PDF of the same text on a page with
// a text 120 mm wide: left and right edges, height, the first line's ends, and where the
// case asks for them the ink's top, its colour and the letters of each line. Skips the test
// where LibreOffice or pdftoppm is missing.
void expect_ink_beside_libreoffice(const std::vector<RichTextCase>& cases);

// The character effects', the tables', right-to-left text's and words of several formats'
// cases, compared with LibreOffice in the same run as the other rich-text cases (one
// LibreOffice start for all).
std::vector<RichTextCase> rich_text_effect_cases();
std::vector<RichTextCase> rich_text_table_cases();
std::vector<RichTextCase> rich_text_bidi_cases();
std::vector<RichTextCase> rich_text_word_break_cases();

} // namespace qmtest
