// Down through the header editor's lines with keys pressed on the X screen: from the start
// of a right-aligned line, Down goes to the first line of the paragraph after it, at any
// width of the text.
#include "rtf_editor_on_screen.h"

#include <string>

namespace {

using RtfEditorCaretLinesTest = uitest::RtfEditorOnScreenTest;

TEST_F(RtfEditorCaretLinesTest, DownFromARightAlignedLineGoesLineByLineThroughTheParagraphAfterIt)
{
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Calibri;}}\\pard\\f0\\fs16 Riverside High School\\par"
        "\\pard\\qr\\f0\\fs16 40\\par"
        "\\pard\\f0\\fs16 Answer every question in the space given. Show all your working; marks are given for "
        "method as well as for the answer. Calculators may be used unless a question says otherwise, and "
        "diagrams are not drawn to scale.\\par}";
    for (const int twips : {9330, 9360, 9450, 12700}) {
        SCOPED_TRACE(twips);
        frame->SetSize(900, 400);
        settle();
        frame->SetSize(900 + twips / 15 - text_width(), 400);
        settle();
        ASSERT_EQ(text_width(), twips / 15);
        load(rtf, 0);
        const wxRichTextParagraph& after = *text().GetBuffer().GetParagraphAtLine(2);
        ASSERT_GE(after.GetLines().size(), 2u);
        // The caret's line: shown at its top.
        const auto expect_on_line = [&](size_t line, const char* keys) {
            const int top = text().GetPhysicalPoint(after.GetLines()[line]->GetAbsolutePosition()).y;
            EXPECT_NEAR(text().GetCaret()->GetPosition().y, top, 2) << keys << ": not on the paragraph's line " << line;
        };
        key(WXK_HOME, wxMOD_CONTROL);
        key(WXK_DOWN);
        key(WXK_HOME);
        key(WXK_DOWN);
        expect_on_line(0, "Ctrl+Home, Down, Home, Down");
        key(WXK_DOWN);
        expect_on_line(1, "then Down");
    }
}

} // namespace
