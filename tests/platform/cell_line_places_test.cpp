// The parts of a cell's line shown at print's places: split where a word print places
// starts inside a part, each word at print's x, a run of another format inside a word (or
// after hidden text inside it) kept with the word's start, and the room shown after each
// part up to the next.
#include "platform/richtext/editor/cell_line_places.h"
#include "platform/richtext/editor/editor_hidden_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <wx/richtext/richtextbuffer.h>

namespace {

using richtext::ShownLine;

// Every letter is laid out 10 pixels wide; print's millimetre is 10 pixels too.
constexpr int kLetter = 10;

ShownLine::Piece laid_part(wxRichTextObject& object, long start, long end, int x)
{
    ShownLine::Piece part;
    part.object = &object;
    part.range = wxRichTextRange(start, end);
    part.laid_out = x;
    part.width = int(end - start + 1) * kLetter;
    part.x = x + 100;
    return part;
}

TEST(CellLinePlaces, EachWordStandsAtPrintsPlaceAndAWordsRunsStayWithIt)
{
    // "every ques" + hidden text + "tion in " then an italic "the": laid out from x = 0.
    wxRichTextPlainText first("every ques"), second("tion in "), third("the");
    first.SetRange(wxRichTextRange(0, 9));
    const std::unique_ptr<wxRichTextObject> hidden(richtext::new_hidden_field("hidden", wxRichTextAttr()));
    hidden->SetRange(wxRichTextRange(10, 10));
    second.SetRange(wxRichTextRange(11, 18));
    third.SetRange(wxRichTextRange(19, 21));
    ShownLine::Piece hidden_part = laid_part(*hidden, 10, 10, 100);
    hidden_part.width = 0;
    const std::vector<ShownLine::Piece> line = {laid_part(first, 0, 9, 0), hidden_part, laid_part(second, 11, 18, 100),
                                                laid_part(third, 19, 21, 180)};
    // Print puts "every" at 0, "ques" at 6.5 mm, "tion" (a piece of its own, going on with
    // its word after the hidden text) at 11 mm, "in" at 16 and "the" at 19.5 mm.
    const std::vector<richtext::PrintedRowLine> printed = {
        {0, 0, {{0, 0}, {6, 6.5}, {11, 11, 0, false}, {16, 16}, {19, 19.5}}}};
    const std::vector<richtext::PrintedPiece> pieces = richtext::printed_pieces(printed);
    const auto shown_x = [](double mm) { return 1000 + int(mm * kLetter); };
    const auto width_before = [](const ShownLine::Piece& part, long position) {
        return int(position - part.range.GetStart()) * kLetter;
    };
    const std::vector<ShownLine::Piece> shown = richtext::at_printed_places(line, pieces, shown_x, width_before);

    struct Expected {
        long start, end;
        int laid_out_x, width, shown_x, gap;
    };
    const std::vector<Expected> expected = {
        {0, 5, 0, 60, 1000, 5},      // "every " at print's 0
        {6, 9, 60, 40, 1065, 0},     // "ques" at print's 6.5 mm
        {10, 10, 100, 0, 1105, 0},   // the hidden text, after "ques"
        {11, 15, 100, 50, 1105, 5},  // "tion " goes on with its word, not at print's 11 mm
        {16, 18, 150, 30, 1160, 5},  // "in " at print's 16 mm
        {19, 21, 180, 30, 1195, 0}}; // "the" at print's 19.5 mm
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].range, wxRichTextRange(expected[i].start, expected[i].end));
        EXPECT_EQ(shown[i].laid_out, expected[i].laid_out_x);
        EXPECT_EQ(shown[i].width, expected[i].width);
        EXPECT_EQ(shown[i].x, expected[i].shown_x);
        EXPECT_EQ(shown[i].gap, expected[i].gap);
    }
}

TEST(CellLinePlaces, PiecesOfAnotherPrintedLineAndPartsBeforeTheFirstPieceStandAsTheyWere)
{
    // The editor's line "ab cd" where print ends its line after "ab " and puts "cd" on the
    // next: only the pieces of the line that holds the first are taken.
    wxRichTextPlainText text("ab cd");
    text.SetRange(wxRichTextRange(0, 4));
    const std::vector<ShownLine::Piece> line = {laid_part(text, 0, 4, 0)};
    const std::vector<richtext::PrintedRowLine> printed = {{0, 0, {{0, 2}}}, {0, 3, {{3, 0}}}};
    const auto shown_x = [](double mm) { return int(mm * kLetter); };
    const auto width_before = [](const ShownLine::Piece& part, long position) {
        return int(position - part.range.GetStart()) * kLetter;
    };
    const std::vector<ShownLine::Piece> shown = richtext::at_printed_places(line, richtext::printed_pieces(printed),
                                                                            shown_x, width_before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].x, 20);
    EXPECT_EQ(shown[0].range, wxRichTextRange(0, 4));
    // With no piece of print's on it, the line stands where it stood.
    const std::vector<ShownLine::Piece> alone = richtext::at_printed_places(line, {}, shown_x, width_before);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].x, 100);
}

} // namespace
