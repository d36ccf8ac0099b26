#pragma once
// Header paragraphs drawn at random from the kinds of text a school header holds, for
// comparing where print breaks their lines with where another program breaks them: words
// short and wider than the line, numbers and units, runs of marks, every kind of hyphen and
// dash at a run's edge, between letters and beside digits, formats changing inside words,
// non-breaking spaces and tabs, Hebrew and Arabic words in either direction of paragraph;
// in four faces at 9 to 14 points, aligned three ways, in a plain paragraph or a table's
// cell, at several widths. The same seed gives the same paragraphs on every machine.
#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

struct GeneratedParagraph {
    uint64_t seed = 0; // of the generator that drew it
    int index = 0;     // its place among the paragraphs of that seed
    std::string face;  // "Times New Roman", "Arial", "Carlito" or "DejaVu Sans"
    int half_points = 24;
    char align = 'l'; // 'l', 'c' (centred) or 'j' (justified)
    bool right_to_left = false;
    bool in_cell = false;
    int width_twips = 0;            // of its lines: the cell's right edge, or the text's width less the right indent
    std::string runs;               // its text, in RTF
    std::u32string shown;           // the letters it shows in reading order with their blanks (hidden
                                    // text left out; an optional hyphen as U+00AD)
    std::vector<std::string> kinds; // the kinds of text drawn into it ("tab", "hebrew", ...)

    // Where to find it again and what it is, for a failure's message: the seed and index,
    // the face, size, alignment, place and width, and its kinds.
    std::string description() const;
    // The paragraph (or the table row holding it) in RTF, its lines as wide as
    // `width_twips` in a text `text_twips` wide.
    std::string rtf_body(int text_twips) const;
};

// The font and colour tables every paragraph's RTF refers to.
extern const std::string kGeneratedParagraphTables;

// `count` paragraphs drawn from `seed`.
std::vector<GeneratedParagraph> generate_paragraphs(uint64_t seed, int count);

// A document of the paragraph alone, its text `text_twips` wide.
std::string paragraph_document(const GeneratedParagraph& paragraph, int text_twips);

// A document of several paragraphs, each on a page of its own (pages of `text_twips` text
// between margins of `margin_twips`, tall enough for any paragraph drawn).
std::string paged_document(const std::vector<GeneratedParagraph>& paragraphs, int text_twips, int margin_twips);

} // namespace qmtest
