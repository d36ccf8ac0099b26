// The header editor shows a justified paragraph as it prints: each line but the paragraph's
// last (a line ended by a line break too) reaches the text's right edge, the room going to
// the spaces after the line's last tab; the caret, a click and the selection go with the
// words where they are shown. Checked on the screen's picture of the editor.
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window_capture.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "ui_fixtures.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kWords = "Write your name and your class at the top of every sheet, answer each question in the "
                           "space below it and show how you found your answers, as marks are given for the working. ";

std::string paragraph_rtf(const std::string& body, const char* align = "\\qj")
{
    return std::string("{\\rtf1{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\pard") + align + "\\f0\\fs24 " + body + "\\par}";
}

bool is_dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
}

class RtfEditorJustifyTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "justify", wxDefaultPosition, wxSize(560, 420));
        text = new Quizmint::RTFTextCtrl(frame);
        // A second window keeps the frame from stretching the editor over its whole area.
        new wxWindow(frame, wxID_ANY, wxPoint(530, 0), wxSize(20, 20));
        text->SetSize(0, 0, 520, 380);
        frame->Show();
        Flush(50);
    }
    void TearDown() override
    {
        frame->Destroy();
        // A selection made with the mouse went to the primary selection; the toolkit frees
        // what it holds there only when it is cleared.
        wxTheClipboard->UsePrimarySelection(true);
        wxTheClipboard->Clear();
        wxTheClipboard->UsePrimarySelection(false);
        Flush();
    }

    static void Flush(int milliseconds = 0) { uitest::run_events(milliseconds); }

    void load(const std::string& rtf)
    {
        richtext::load_into_buffer(richtext::read_rtf(rtf), text->GetBuffer());
        text->LayoutContent();
        text->CompleteLayout();
        text->SetInsertionPoint(0);
        text->Refresh();
        text->Update();
        Flush(50);
    }

    // The editor as the screen shows it, in the editor's window coordinates; drawn again
    // whole first, or as it has drawn itself.
    wxImage shown(const std::string& name, bool redrawn = true)
    {
        if (redrawn) {
            text->Refresh();
            text->Update();
        }
        Flush(300);
        wxYield();
        const std::string png = testing::TempDir() + "/justify-" + name + ".png";
        std::string error;
        wxImage image;
        if (!platform::capture_window_png(text, png, &error)) {
            ADD_FAILURE() << error;
            return image;
        }
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG)) << png;
        return image;
    }

    wxRichTextParagraph& paragraph(int index = 0)
    {
        return *wxDynamicCast(text->GetBuffer().GetChild(size_t(index)), wxRichTextParagraph);
    }

    std::vector<const wxRichTextLine*> lines(int index = 0)
    {
        std::vector<const wxRichTextLine*> out;
        for (const wxRichTextLine* line : paragraph(index).GetLines())
            out.push_back(line);
        return out;
    }

    // The text's right edge (the first column past it).
    int edge()
    {
        wxClientDC dc(text);
        wxRichTextDrawingContext context(&text->GetBuffer());
        const wxRect area = text->GetBuffer().GetAvailableContentArea(dc, context, wxRect(text->GetClientSize()));
        return area.x + area.width;
    }

    // The rightmost column with ink in the line's band; -1 if none.
    static int ink_right(const wxImage& image, const wxRichTextLine& line)
    {
        const int top = line.GetAbsolutePosition().y;
        for (int x = image.GetWidth() - 1; x >= 0; --x)
            for (int y = top; y < top + line.GetSize().y && y < image.GetHeight(); ++y)
                if (is_dark(image, x, y))
                    return x;
        return -1;
    }

    // Where the toolkit lays out the place after the character at `position`.
    int laid_out_x(long position)
    {
        wxClientDC dc(text);
        wxRichTextDrawingContext context(&text->GetBuffer());
        wxPoint at;
        int height = 0;
        paragraph().FindPosition(dc, context, position, at, &height, false);
        return at.x;
    }

    struct Word {
        long start = 0, end = 0; // positions of its first letter and past its last
    };
    // The last word of a line.
    Word last_word(const wxRichTextLine& line)
    {
        const wxRichTextRange range = line.GetAbsoluteRange();
        const wxString chars = paragraph().GetTextForRange(range);
        long end = long(chars.find_last_not_of(wxString(" ") + wxRichTextLineBreakChar)) + 1;
        long start = end;
        while (start > 0 && chars[size_t(start - 1)] != ' ')
            --start;
        return {range.GetStart() + start, range.GetStart() + end};
    }

    // The last word of the first line, where the spread line shows it: ending at the edge.
    struct ShownWord {
        Word word;
        int width = 0;
        wxPoint middle;
    };
    ShownWord shown_last_word()
    {
        const wxRichTextLine& line = *lines().front();
        ShownWord shown;
        shown.word = last_word(line);
        shown.width = laid_out_x(shown.word.end - 1) - laid_out_x(shown.word.start - 1);
        shown.middle = wxPoint(edge() - shown.width / 2, line.GetAbsolutePosition().y + line.GetSize().y / 2);
        return shown;
    }

    // The mouse at a place of the editor's window, through the editor's own handling.
    void mouse(wxEventType type, const wxPoint& at, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetLeftDown(leftDown);
        event.SetEventObject(text);
        text->ProcessWindowEvent(event);
        Flush(20);
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFTextCtrl* text = nullptr;
};

TEST_F(RtfEditorJustifyTest, EachLineButTheLastReachesTheRightEdge)
{
    // The text's edge, and an inch short of it in a paragraph indented on the right.
    struct Case {
        const char* indents;
        int inches_short;
    };
    for (const Case& c : {Case{"", 0}, Case{"\\ri1440\\li720\\fi360 ", 1}}) {
        load(paragraph_rtf(c.indents + kWords + kWords + "The end."));
        const wxImage image = shown("lines-" + std::to_string(c.inches_short));
        const std::vector<const wxRichTextLine*> laid_out = lines();
        ASSERT_GE(laid_out.size(), 4u);
        const int right = edge() - c.inches_short * wxClientDC(text).GetPPI().x;
        // Print ends the line's last word at the edge by its own measure of the word, and
        // the screen shows the word from where print starts it: the line ends where the
        // word ends on screen, within the few pixels the screen's font measures it
        // otherwise than print.
        for (size_t i = 0; i + 1 < laid_out.size(); ++i) {
            const int word_end = laid_out_x(last_word(*laid_out[i]).end - 1);
            EXPECT_NEAR(ink_right(image, *laid_out[i]), word_end - 1, 2)
                << c.indents << "line " << i << ", " << testing::TempDir();
            EXPECT_NEAR(word_end, right, 4) << c.indents << "line " << i;
        }
        // The last line keeps its words as laid out.
        const wxRichTextLine& last = *laid_out.back();
        ASSERT_LT(last.GetSize().x, right - 20);
        EXPECT_LE(ink_right(image, last), last.GetAbsolutePosition().x + last.GetSize().x + 1);
    }
}

TEST_F(RtfEditorJustifyTest, AnEditedLineIsShownSpreadAgain)
{
    // Typed words move the line's breaks; each line is drawn spread where it now ends.
    load(paragraph_rtf(kWords + kWords + "The end."));
    text->SetFocus();
    text->SetInsertionPoint(5);
    text->WriteText("down ");
    Flush(50);
    text->SetInsertionPoint(20);
    text->WriteText("and ");
    Flush(50);
    const wxImage image = shown("edited", false);
    const std::vector<const wxRichTextLine*> laid_out = lines();
    for (size_t i = 0; i + 1 < laid_out.size(); ++i)
        EXPECT_NEAR(ink_right(image, *laid_out[i]), edge() - 1, 2) << "line " << i << ", " << testing::TempDir();
}

TEST_F(RtfEditorJustifyTest, AnUnderlinedLineKeepsItsLineAcrossTheWidenedSpaces)
{
    load(paragraph_rtf(std::string("\\ul ") + kWords + kWords));
    const wxImage image = shown("underlined");
    const wxRichTextLine& line = *lines().front();
    const int left = line.GetAbsolutePosition().x, top = line.GetAbsolutePosition().y;
    // Some row below the letters is dark from the line's start to the text's edge.
    int longest = 0;
    for (int y = top + line.GetSize().y / 2; y < top + line.GetSize().y; ++y) {
        int run = 0;
        for (int x = left + 1; x < edge() - 1; ++x)
            run = is_dark(image, x, y) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_EQ(longest, edge() - left - 2) << testing::TempDir();
}

TEST_F(RtfEditorJustifyTest, ALineEndedByALineBreakIsSpread)
{
    load(paragraph_rtf("School of the town, class of the year\\line " + kWords + "\\line Date and name"));
    const wxImage image = shown("break");
    const std::vector<const wxRichTextLine*> laid_out = lines();
    ASSERT_GE(laid_out.size(), 3u);
    ASSERT_LT(laid_out[0]->GetSize().x, edge() - 150);
    EXPECT_NEAR(ink_right(image, *laid_out[0]), edge() - 1, 2);
    const wxRichTextLine& last = *laid_out.back();
    EXPECT_LE(ink_right(image, last), last.GetAbsolutePosition().x + last.GetSize().x + 1);
    // The line before the last break is spread too (its last word from where print starts
    // it, as wide as the screen's font makes it).
    const wxRichTextLine& before_last = *laid_out[laid_out.size() - 2];
    const int word_end = laid_out_x(last_word(before_last).end - 1);
    EXPECT_NEAR(ink_right(image, before_last), word_end - 1, 2);
    EXPECT_NEAR(word_end, edge(), 4);
}

TEST_F(RtfEditorJustifyTest, OnlyTheSpacesAfterALinesLastTabAreSpread)
{
    // The same line left-aligned and justified: up to the end of the first word after the
    // tab, the two look alike; the justified one reaches the edge.
    const std::string body = "\\tx2880 Name: Ann Lee\\tab Class " + kWords;
    load(paragraph_rtf(body, "\\ql"));
    const wxImage left = shown("tab-left");
    load(paragraph_rtf(body));
    const wxImage spread = shown("tab-justified");
    const wxRichTextLine& line = *lines().front();
    const wxString chars = paragraph().GetTextForRange(line.GetAbsoluteRange());
    const long tab = long(chars.find('\t'));
    ASSERT_GE(tab, 0);
    const long class_end = long(chars.find(' ', size_t(tab) + 2));
    const int same_until = laid_out_x(class_end - 1);
    ASSERT_GT(same_until, laid_out_x(tab) + 10);
    const int top = line.GetAbsolutePosition().y;
    int differing = 0;
    for (int y = top; y < top + line.GetSize().y; ++y)
        for (int x = 0; x < same_until; ++x)
            if (is_dark(left, x, y) != is_dark(spread, x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << testing::TempDir();
    EXPECT_NEAR(ink_right(spread, line), edge() - 1, 2);
    // Left-aligned, the line stops short of the edge.
    EXPECT_LT(ink_right(left, line), edge() - 10);
}

TEST_F(RtfEditorJustifyTest, TheCaretAfterALinesLastWordIsAtTheRightEdge)
{
    load(paragraph_rtf(kWords + kWords));
    text->SetFocus();
    const Word word = last_word(*lines().front());
    text->SetInsertionPoint(word.end);
    text->PositionCaret();
    Flush(50);
    ASSERT_TRUE(text->GetCaret());
    EXPECT_NEAR(text->GetCaret()->GetPosition().x, edge(), 2);
    // At the start of a line the caret stays where the line starts.
    text->SetInsertionPoint(lines()[1]->GetAbsoluteRange().GetStart());
    text->PositionCaret();
    EXPECT_EQ(text->GetCaret()->GetPosition().x, lines()[1]->GetAbsolutePosition().x);
}

TEST_F(RtfEditorJustifyTest, AClickOnAShownWordPutsTheCaretInIt)
{
    load(paragraph_rtf(kWords + kWords));
    const auto [word, width, middle] = shown_last_word();
    ASSERT_GT(width, 10);
    // Pressed and let go at the word where it is shown.
    mouse(wxEVT_LEFT_DOWN, middle, true);
    mouse(wxEVT_LEFT_UP, middle, false);
    const long at = text->GetInsertionPoint();
    EXPECT_GT(at, word.start);
    EXPECT_LT(at, word.end);
}

TEST_F(RtfEditorJustifyTest, ADoubleClickAndADragSelectInTheShownWord)
{
    load(paragraph_rtf(kWords + kWords));
    const auto [word, width, middle] = shown_last_word();
    mouse(wxEVT_LEFT_DOWN, middle, true);
    mouse(wxEVT_LEFT_UP, middle, false);
    mouse(wxEVT_LEFT_DCLICK, middle, true);
    mouse(wxEVT_LEFT_UP, middle, false);
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    // The word's letters ("sheet" of "sheet,"), the space after it at most.
    EXPECT_EQ(from, word.start);
    EXPECT_GE(to, word.end - 1);
    EXPECT_LE(to, word.end + 1);

    // Dragged from the middle of the word as shown to its end.
    text->SelectNone();
    const wxPoint end(edge() - 1, middle.y);
    mouse(wxEVT_LEFT_DOWN, middle, true);
    mouse(wxEVT_MOTION, end, true);
    mouse(wxEVT_LEFT_UP, end, false);
    text->GetSelection(&from, &to);
    EXPECT_GT(from, word.start);
    EXPECT_LT(from, word.end);
    EXPECT_EQ(to, word.end);
}

TEST_F(RtfEditorJustifyTest, ASelectionIsHighlightedUnderTheShownWords)
{
    load(paragraph_rtf(kWords + kWords));
    const wxRichTextLine& line = *lines().front();
    const auto [word, width, middle] = shown_last_word();
    text->SetSelection(word.start, word.end);
    const wxImage image = shown("selection");
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    auto highlighted = [&](int x) {
        for (int y = line.GetAbsolutePosition().y; y < line.GetAbsolutePosition().y + line.GetSize().y; ++y)
            if (std::abs(image.GetRed(x, y) - highlight.Red()) + std::abs(image.GetGreen(x, y) - highlight.Green()) +
                    std::abs(image.GetBlue(x, y) - highlight.Blue()) <
                30)
                return true;
        return false;
    };
    int under_word = 0;
    for (int x = edge() - width + 1; x < edge() - 1; ++x)
        under_word += highlighted(x) ? 1 : 0;
    EXPECT_EQ(under_word, width - 2) << testing::TempDir();
    // Left of the word as shown, nothing is highlighted.
    EXPECT_FALSE(highlighted(edge() - width - 4));
}

TEST_F(RtfEditorJustifyTest, ALongTextLaidOutInPartIsShownSpreadWhereverItIsShown)
{
    // Paragraphs waiting for their layout are not spread; those laid out when they are
    // shown are, at the top and at the end.
    text->SetPartialLayoutThreshold(50);
    std::string body;
    for (int i = 0; i < 400; ++i)
        body += kWords + "\\par ";
    richtext::load_into_buffer(richtext::read_rtf(paragraph_rtf(body)), text->GetBuffer());
    text->SetInsertionPoint(0);
    text->LayoutContent();
    ASSERT_TRUE(text->IsLayoutPending());
    const wxImage top = shown("long-top");
    const wxRichTextLine& first = *lines().front();
    EXPECT_NEAR(ink_right(top, first), edge() - 1, 2) << testing::TempDir();

    text->ShowPosition(text->GetLastPosition());
    const wxImage end = shown("long-end");
    const int last = int(text->GetBuffer().GetChildCount()) - 2; // the text ends with an empty paragraph
    const wxPoint scrolled = text->GetViewStart();
    int unitX = 0, unitY = 0;
    text->GetScrollPixelsPerUnit(&unitX, &unitY);
    const wxRichTextLine& line = *lines(last).front();
    ASSERT_FALSE(richtext::is_estimated(paragraph(last)));
    const int y = line.GetAbsolutePosition().y - scrolled.y * unitY;
    ASSERT_GE(y, 0);
    ASSERT_LT(y + line.GetSize().y, end.GetHeight());
    int right = -1;
    for (int x = end.GetWidth() - 1; x >= 0 && right < 0; --x)
        for (int row = y; row < y + line.GetSize().y; ++row)
            if (is_dark(end, x, row))
                right = x;
    // The line ends where its last word ends as shown (from where print starts it, in the
    // width the paragraph was laid out in when it was shown).
    const wxRichTextRange range = line.GetAbsoluteRange();
    const wxString chars = paragraph(last).GetTextForRange(range);
    const long word_end = range.GetStart() + long(chars.find_last_not_of(' '));
    wxClientDC dc(text);
    wxRichTextDrawingContext context(&text->GetBuffer());
    wxPoint after;
    int height = 0;
    ASSERT_TRUE(paragraph(last).FindPosition(dc, context, word_end, after, &height, false));
    EXPECT_NEAR(right, after.x - 1, 2) << testing::TempDir();
    EXPECT_GT(right, edge() - 20) << "the line is not spread";
}

} // namespace
