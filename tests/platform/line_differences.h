#pragma once
// Where print ends the lines of generated paragraphs beside where LibreOffice Writer ends
// them in its PDF of the same RTF: each paragraph on a page of its own, judged on its own;
// a difference is told by the first place where one of the two ends a line and the other
// does not, and looked up in a list of known differences, each with its reason.
#include "generated_paragraphs.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace richtext {
struct Document;
}

namespace qmtest {

// A text record of the layout's metafile: what is drawn, in which face, from where to where
// (millimetres from the picture's left; the baseline's height).
struct PlacedText {
    std::u16string text;
    std::u16string face;
    double left = 0, right = 0, baseline = 0;
};

// Every string the metafile draws, in the order it draws them; `malformed` (when given)
// says whether its records ended in a broken one.
std::vector<PlacedText> placed_texts_of_emf(const std::vector<uint8_t>& emf, bool* malformed = nullptr);

// A paragraph's lines, top to bottom, each the letters it shows without blanks, made
// comparable between the two programs: a non-breaking or optional hyphen shown as "-",
// Arabic letters in any of their joined forms as one letter, ligatures as their letters, a
// closing bracket as the opening one (mirrored in right-to-left text).
using LineLetters = std::vector<std::u32string>;

// The text's letters as the lines compare them; optional hyphens (U+00AD) left out unless
// `optional_hyphens`, then shown as "-".
std::u32string comparable_letters(std::u32string_view text, bool optional_hyphens = true);

// The paragraph's shown text cut where the lines end, each piece its letters as the lines
// compare them, optional hyphens left out: what a program that shows the lines in reading
// order (the editor) shows on each.
LineLetters shown_text_on_lines(const GeneratedParagraph& paragraph, const LineLetters& lines);

// The text as UTF-8, and UTF-8 text as its characters.
std::string to_utf8(std::u32string_view text);
std::u32string from_utf8(const std::string& text);

// Print's lines of the document laid out at the width.
LineLetters printed_line_letters(const richtext::Document& document, double width_mm);

// The lines of each page of a PDF as pdftotext reads its words (grouped into lines by
// where they stand, so a raised or larger word stays on its line); empty with `error` set
// when pdftotext cannot read it.
std::vector<LineLetters> pdf_page_lines(const std::filesystem::path& pdf, std::string* error);

struct LineDifference {
    // Who ends a line where the other does not: "libreoffice" or "ours"; "letters" when the
    // two end it at the same place but show other letters on it; "width" when print's lines
    // laid out a little wider or narrower (up to kWidthTie) end where LibreOffice's do up to
    // that line: the two programs' measures of the same text differ (the lines after it are
    // then not judged).
    std::string breaks;
    std::string at;  // the paragraph's text round that place, "|" marking it (UTF-8)
    size_t line = 0; // the first line that differs
};

// How much wider or narrower (a share of their width) print's lines may be laid out for a
// difference to be the two programs' measures of the text rather than a rule: LibreOffice's
// advances of the same letters in the same face come out up to 0.75 % narrower than ours
// ("Antidisestablishmentari" in Carlito at 12 pt: 114.7 pt against 115.6 pt).
constexpr double kWidthTie = 0.01;

// The first difference between print's lines and LibreOffice's of the paragraph, or none.
// A line holding right-to-left letters, or of a right-to-left paragraph, is compared
// without regard to the order of its letters.
std::optional<LineDifference> first_line_difference(const GeneratedParagraph& paragraph, const LineLetters& ours,
                                                    const LineLetters& theirs);

// A difference kept on purpose: which side breaks, a pattern of the text round the place
// (ECMAScript), one of the paragraph's description, each matching anything when empty.
struct KnownDifference {
    std::string breaks, at, paragraph, reason;
};

// The list's entries: blocks of "breaks:", "at:", "paragraph:" and "reason:" lines parted by
// blank lines, "#" starting a comment. Sets `error` for a block without a reason or with a
// pattern that does not compile.
std::vector<KnownDifference> read_known_differences(const std::string& text, std::string* error);

// The first entry of `known` that explains the difference, or null.
const KnownDifference* known_difference(const std::vector<KnownDifference>& known, const LineDifference& difference,
                                        const GeneratedParagraph& paragraph);

struct ParagraphVerdict {
    GeneratedParagraph paragraph;
    LineLetters ours, theirs;
    std::optional<LineDifference> difference;
    const KnownDifference* known = nullptr;
    std::string missing; // why LibreOffice's lines could not be read
};

// Print's lines and LibreOffice's of every paragraph: the paragraphs go `batch` to an RTF
// in `dir`, all of them converted by one run of LibreOffice. False with `error` set when
// LibreOffice converts none.
bool lines_beside_libreoffice(const std::vector<GeneratedParagraph>& paragraphs,
                              const std::vector<KnownDifference>& known, const std::filesystem::path& dir, size_t batch,
                              std::vector<ParagraphVerdict>* verdicts, std::string* error);

// A verdict's difference as a failure message: the paragraph's description (its seed
// first), the difference, its RTF and both programs' lines.
std::string describe_verdict(const ParagraphVerdict& verdict);

// Whether a program can be run from PATH.
bool program_on_path(const char* program);

} // namespace qmtest
