// The header editor shows a line with right-to-left text in the order the printed header
// shows it, its runs placed by their reading order; the caret and a click go with the
// letters where they are shown.
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window_capture.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "ui_fixtures.h"

#include <gtest/gtest.h>
#include <wx/caret.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <string>

namespace {

// A right-to-left paragraph whose runs change format: a bold word, a plain one, a Latin
// word in italics. Printed from the right: the bold word at the right end, "abc" at the left.
const char* const kRightToLeft =
    "{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}}\\pard\\rtlpar\\qr\\fs28 "
    "{\\b \\u1513?\\u1500?\\u1493?\\u1501?} \\u1506?\\u1493?\\u1500?\\u1501? {\\i abc}\\par}";
constexpr long kLatinStart = 10; // "abc" after "shalom olam "

class RtfEditorBidiTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bidi", wxDefaultPosition, wxSize(560, 300));
        text = new Quizmint::RTFTextCtrl(frame);
        new wxWindow(frame, wxID_ANY, wxPoint(530, 0), wxSize(20, 20));
        text->SetSize(0, 0, 520, 260);
        frame->Show();
        uitest::run_events(50);
        richtext::load_into_buffer(richtext::read_rtf(kRightToLeft), text->GetBuffer());
        text->LayoutContent();
        text->CompleteLayout();
        text->SetFocus();
        text->Refresh();
        text->Update();
        uitest::run_events(50);
    }
    void TearDown() override { frame->Destroy(); }

    int caret_x(long position)
    {
        text->SetInsertionPoint(position);
        text->PositionCaret();
        uitest::run_events(20);
        return text->GetCaret() ? text->GetCaret()->GetPosition().x : -1;
    }

    void click(const wxPoint& at)
    {
        for (const auto& [type, down] : {std::pair{wxEVT_LEFT_DOWN, true}, std::pair{wxEVT_LEFT_UP, false}}) {
            wxMouseEvent event(type);
            event.SetPosition(at);
            event.SetLeftDown(down);
            event.SetEventObject(text);
            text->ProcessWindowEvent(event);
            uitest::run_events(20);
        }
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFTextCtrl* text = nullptr;
};

TEST_F(RtfEditorBidiTest, TheCaretGoesWithTheLettersWhereTheyAreShown)
{
    // Before the first Hebrew letter: the line's right end; within the Hebrew word the caret
    // moves left as the letters go on; "abc" stands left of all the Hebrew and reads on to
    // the right.
    const int start = caret_x(0);
    const int in_word = caret_x(2);
    const int latin = caret_x(kLatinStart);
    const int latin_end = caret_x(kLatinStart + 3);
    EXPECT_LT(in_word, start);
    EXPECT_LT(latin, in_word);
    EXPECT_GT(latin_end, latin);
    EXPECT_LT(latin_end, in_word);
}

TEST_F(RtfEditorBidiTest, AClickOnTheShownLatinWordPutsTheCaretInIt)
{
    const int left = caret_x(kLatinStart), right = caret_x(kLatinStart + 3);
    ASSERT_GT(right - left, 6);
    const wxRichTextLine* line = text->GetBuffer().GetLineAtPosition(0);
    ASSERT_TRUE(line);
    click(wxPoint((left + right) / 2, line->GetAbsolutePosition().y + line->GetSize().y / 2));
    const long at = text->GetInsertionPoint();
    EXPECT_GT(at, kLatinStart);
    EXPECT_LT(at, kLatinStart + 3);
}

} // namespace
