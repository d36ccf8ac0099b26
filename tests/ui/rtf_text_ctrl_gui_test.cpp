// The editor's text control on a display: its text is laid out line for line as the
// toolkit's own control lays out the editor's paragraphs, before and after edits, however
// long it is. A long text is laid out in part first (what is shown), and the rest in idle
// time or when it is reached; once all is laid out, it is laid out as the toolkit's control
// lays it out.
#include "platform/richtext/editor/edited_paragraphs.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/window_capture.h"
#include "quizmint/ui/rtf_text_ctrl.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

#include <functional>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// Every paragraph's place and size and every line's range, place, size and descent.
std::string layout_of(wxRichTextCtrl& text)
{
    std::ostringstream out;
    for (wxRichTextObjectList::compatibility_iterator node = text.GetBuffer().GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto* para = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
        if (!para)
            continue;
        out << "para " << para->GetRange().GetStart() << " at " << para->GetPosition().x << ',' << para->GetPosition().y
            << " size " << para->GetCachedSize().x << 'x' << para->GetCachedSize().y << '\n';
        for (const wxRichTextLine* l : para->GetLines()) {
            out << "  line " << l->GetRange().GetStart() << '-' << l->GetRange().GetEnd() << " at "
                << l->GetPosition().x << ',' << l->GetPosition().y << " size " << l->GetSize().x << 'x'
                << l->GetSize().y << " descent " << l->GetDescent() << '\n';
        }
    }
    return out.str();
}

class RtfTextCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "rtf", wxDefaultPosition, wxSize(900, 500));
        ours = new Quizmint::RTFTextCtrl(frame);
        theirs = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, 200),
                                    wxRE_MULTILINE | wxVSCROLL | wxBORDER_SUNKEN);
        ours->SetSize(0, 0, 420, 300);
        theirs->SetSize(440, 0, 420, 300);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    void load(const std::string& rtf)
    {
        for (wxRichTextCtrl* text : {static_cast<wxRichTextCtrl*>(ours), theirs}) {
            richtext::load_into_buffer(richtext::read_rtf(rtf), text->GetBuffer());
            text->LayoutContent();
        }
        ours->CompleteLayout();
    }

    // Both controls take the text; ours lays out what it shows only.
    void load_in_part(const std::string& rtf)
    {
        ours->SetPartialLayoutThreshold(100);
        for (wxRichTextCtrl* text : {static_cast<wxRichTextCtrl*>(ours), theirs}) {
            richtext::load_into_buffer(richtext::read_rtf(rtf), text->GetBuffer());
            text->SetInsertionPoint(0);
            text->LayoutContent();
        }
        // The scrollbars that came with the text have narrowed both windows.
        wxYield();
        theirs->LayoutContent();
        ours->Update();
    }

    // Idle time until ours has laid out all of its text; the toolkit's control is laid out
    // at its present width.
    void idle_until_laid_out()
    {
        wxYield();
        for (int turn = 0; turn < 100000 && ours->IsLayoutPending(); ++turn)
            wxTheApp->ProcessIdle();
        ASSERT_FALSE(ours->IsLayoutPending());
        // (the paragraphs the toolkit made anew in an edit are laid out as the editor's)
        richtext::prepare_edited_paragraphs(theirs->GetBuffer(), wxRICHTEXT_ALL);
        theirs->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        theirs->LayoutContent();
    }

    // The paragraphs that reach into the shown part.
    static std::vector<const wxRichTextParagraph*> shown_paragraphs(wxRichTextCtrl& text)
    {
        const int top = text.GetLogicalPoint(wxPoint(0, 0)).y, bottom = top + text.GetClientSize().y;
        std::vector<const wxRichTextParagraph*> shown;
        for (wxRichTextObjectList::compatibility_iterator node = text.GetBuffer().GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            const auto* para = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
            if (para && para->GetPosition().y < bottom && para->GetPosition().y + para->GetCachedSize().y > top)
                shown.push_back(para);
        }
        return shown;
    }

    static size_t estimated_paragraphs(wxRichTextCtrl& text)
    {
        size_t count = 0;
        for (wxRichTextObjectList::compatibility_iterator node = text.GetBuffer().GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            const auto* para = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
            count += para && richtext::is_estimated(*para);
        }
        return count;
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFTextCtrl* ours = nullptr;
    wxRichTextCtrl* theirs = nullptr;
};

// Dark pixels of the window as the screen shows it.
long dark_pixels(wxWindow* window, const std::string& png)
{
    std::string error;
    if (!platform::capture_window_png(window, png, &error)) {
        ADD_FAILURE() << error;
        return 0;
    }
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG))
        return 0;
    long dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128)
                ++dark;
    return dark;
}

TEST_F(RtfTextCtrlTest, UnderlinedTabsAndLeadersAreDrawnAsTheyPrint)
{
    // "Name: ____" and a dotted leader up to a stop two inches further on, beside the same
    // text with plain tabs.
    const std::string dir = testing::TempDir();
    long dark[2] = {0, 0};
    const char* const marks[2] = {"\\tldot", ""};
    const char* const underline[2] = {"\\ul", ""};
    for (int i = 0; i < 2; ++i) {
        load(std::string("{\\rtf1{\\fonttbl{\\f0\\fnil Times New Roman;}}\\pard\\tx2880") + marks[i] +
             "\\tx5760\\f0\\fs24 Name:" + underline[i] + "\\tab\\ulnone  Mark\\tab 40\\par}");
        ours->Refresh();
        ours->Update();
        wxYield();
        dark[i] = dark_pixels(ours, dir + "/rtf-tabs-" + std::to_string(i) + ".png");
    }
    // The line under the first tab alone is more than a hundred pixels long.
    EXPECT_GT(dark[0], dark[1] + 150) << dir;
}

TEST_F(RtfTextCtrlTest, LaysOutAsTheToolkitsControl)
{
    // Faces, sizes, styles, scripts, alignments, indents, bullets, tabs, line spacing and
    // paragraphs that wrap; short paragraphs repeated, as long headers have them.
    std::string rtf =
        "{\\rtf1{\\fonttbl{\\f0\\fnil Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier New;}}"
        "\\pard\\qc\\b\\fs40 Class test\\b0\\par"
        "\\pard\\f1\\fs20 Name:\\tab\\tab Date:\\par"
        "\\pard\\tx1440\\tqr\\tx8000\\f0\\fs24 Marks\\tab 1\\tab of 40\\par"
        "\\pard\\sl480\\slmult1\\qj The quick brown fox jumps over the lazy dog, again and again, until "
        "the line is full and wraps onto a second line and even a third one at this width.\\par"
        "\\pard{\\*\\pn\\pnlvlblt}\\fi-495\\li990 a bullet point {\\i in italics} and {\\ul underlined}\\par"
        "\\pard\\li720\\ri720\\sb240\\sa120 indented x{\\super 2} + y{\\sub 1}\\par"
        "\\pard\\qr\\f2\\fs18 right in Courier\\par";
    for (int i = 0; i < 300; ++i)
        rtf += "\\pard\\f0\\fs24 Row " + std::to_string(i % 7) + (i % 3 ? "\\par" : " \\b bold\\b0\\par");
    rtf += "}";
    load(rtf);
    ASSERT_GT(ours->GetBuffer().GetChildCount(), 300u);
    EXPECT_EQ(layout_of(*ours), layout_of(*theirs));
    EXPECT_EQ(ours->GetBuffer().GetCachedSize(), theirs->GetBuffer().GetCachedSize());

    // Edits lay out again only what they touch: typed text that makes a line wrap, a split
    // paragraph, a deletion across paragraphs, a paragraph made bigger.
    for (wxRichTextCtrl* text : {static_cast<wxRichTextCtrl*>(ours), theirs}) {
        text->SetInsertionPoint(30);
        text->WriteText("typed words that make this short paragraph wrap at the width of the editor");
        text->SetInsertionPoint(200);
        text->Newline();
        text->Remove(260, 320);
        text->SetStyle(400, 420, wxRichTextAttr(wxTextAttr(*wxBLACK, wxNullColour, wxFontInfo(28))));
        text->LayoutContent();
    }
    EXPECT_EQ(layout_of(*ours), layout_of(*theirs));
}

TEST_F(RtfTextCtrlTest, ALongTextScrollsToItsEndAndTakesTyping)
{
    std::string rtf = "{\\rtf1\\pard\\f0\\fs24 ";
    const int rows = 1000;
    for (int i = 0; i < rows; ++i)
        rtf += "Row " + std::to_string(i) + "\\par\r\n";
    rtf += "}";
    load(rtf);
    // The end is shown, the caret there, and what is typed lands in the last row.
    const wxString lastRow = wxString::Format("Row %d", rows - 1);
    const long end = long(ours->GetValue().rfind(lastRow) + lastRow.length());
    ours->SetInsertionPoint(end);
    ours->ShowPosition(end);
    wxYield();
    const wxRichTextLine* last = ours->GetBuffer().GetLineAtPosition(end);
    ASSERT_TRUE(last);
    int x = 0, y = 0, ppuX = 0, ppuY = 0;
    ours->GetViewStart(&x, &y);
    ours->GetScrollPixelsPerUnit(&ppuX, &ppuY);
    EXPECT_GT(last->GetAbsolutePosition().y, 1000);
    EXPECT_GE(last->GetAbsolutePosition().y, y * ppuY);
    EXPECT_LE(last->GetAbsolutePosition().y + last->GetSize().y, y * ppuY + ours->GetClientSize().y);
    ours->WriteText("!");
    EXPECT_EQ(ours->GetCaretPosition(), end);
    EXPECT_NE(ours->GetValue().find(wxString::Format("Row %d\nRow %d!", rows - 2, rows - 1)), wxString::npos);
    ours->SelectAll();
    EXPECT_EQ(ours->GetStringSelection(), ours->GetValue());
    // The same edit in the toolkit's control leaves the same layout.
    theirs->SetInsertionPoint(end);
    theirs->WriteText("!");
    ours->LayoutContent();
    theirs->LayoutContent();
    EXPECT_EQ(layout_of(*ours), layout_of(*theirs));
}

// A long text whose paragraphs are of different heights, so that estimates are wrong:
// short rows, large rows, rows that wrap.
std::string mixed_rows(int rows)
{
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fnil Times New Roman;}{\\f1\\fswiss Arial;}}";
    for (int i = 0; i < rows; ++i) {
        if (i % 13 == 5)
            rtf += "\\pard\\f1\\fs40 Large row " + std::to_string(i) + "\\par\r\n";
        else if (i % 17 == 3)
            rtf += "\\pard\\qj\\f0\\fs24 Row " + std::to_string(i) +
                   " is long enough to wrap onto a second line at the width of the editor, and a third.\\par\r\n";
        else
            rtf += "\\pard\\f0\\fs24 Row " + std::to_string(i) + "\\par\r\n";
    }
    return rtf + "}";
}

void ctrl_end(wxRichTextCtrl& text)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_END;
    key.SetControlDown(true);
    key.SetEventObject(&text);
    text.ProcessWindowEvent(key);
}

TEST_F(RtfTextCtrlTest, ALongTextShowsItsFirstScreenLaidOutAndTheRestLater)
{
    load_in_part(mixed_rows(600));
    ASSERT_TRUE(ours->IsLayoutPending());
    // What is shown is laid out as the toolkit lays it out; most of the text waits.
    const std::vector<const wxRichTextParagraph*> shown = shown_paragraphs(*ours);
    ASSERT_FALSE(shown.empty());
    for (const wxRichTextParagraph* para : shown)
        EXPECT_FALSE(richtext::is_estimated(*para));
    EXPECT_GT(estimated_paragraphs(*ours), 300u);
    const std::string whole = layout_of(*theirs);
    const std::string firstScreen = layout_of(*ours).substr(0, 300);
    EXPECT_EQ(whole.substr(0, firstScreen.size()), firstScreen);

    // The text itself is all there, whatever is laid out.
    EXPECT_EQ(ours->GetValue(), theirs->GetValue());
    ours->SelectAll();
    EXPECT_EQ(ours->GetStringSelection(), theirs->GetValue());
    ours->SelectNone();

    // Idle time lays out the rest, and the scrollbar ends where the text does.
    idle_until_laid_out();
    EXPECT_EQ(estimated_paragraphs(*ours), 0u);
    EXPECT_EQ(layout_of(*ours), layout_of(*theirs));
    EXPECT_EQ(ours->GetBuffer().GetCachedSize(), theirs->GetBuffer().GetCachedSize());
    int ours_w = 0, ours_h = 0, theirs_w = 0, theirs_h = 0;
    ours->GetVirtualSize(&ours_w, &ours_h);
    theirs->GetVirtualSize(&theirs_w, &theirs_h);
    EXPECT_EQ(ours_h, theirs_h);
}

// Whatever is done to a text laid out in part, once all is laid out it is laid out as the
// toolkit's control lays out the same text after the same edits.
TEST_F(RtfTextCtrlTest, ALongTextLaidOutInPartTakesEditsAndMovesAsTheToolkitsControl)
{
    struct Case {
        const char* name;
        std::function<void(wxRichTextCtrl&)> act;
        // idle steps of ours before the edit: the step after it looks for what waits from
        // where the last one started, in the text as it was before the edit
        int steps_before = 0;
    };
    const Case cases[] = {
        {"typing at the start",
         [](wxRichTextCtrl& text) {
             text.SetInsertionPoint(0);
             text.WriteText("Typed at the start, and long enough to make the first row wrap at this width.");
         }},
        {"typing at the end",
         [](wxRichTextCtrl& text) {
             text.SetInsertionPointEnd();
             text.WriteText("!");
         }},
        {"a new paragraph deep inside",
         [](wxRichTextCtrl& text) {
             text.SetInsertionPoint(text.GetLastPosition() / 2);
             text.Newline();
         }},
        {"deleting across the middle",
         [](wxRichTextCtrl& text) { text.Remove(text.GetLastPosition() / 3, text.GetLastPosition() / 2); }},
        {"deleting nearly all", [](wxRichTextCtrl& text) { text.Remove(10, text.GetLastPosition() - 10); }},
        {"deleting across the middle after a step of layout",
         [](wxRichTextCtrl& text) { text.Remove(text.GetLastPosition() / 4, text.GetLastPosition() / 2); }, 1},
        {"deleting nearly all after a step of layout",
         [](wxRichTextCtrl& text) { text.Remove(10, text.GetLastPosition() - 10); }, 1},
        {"a larger font over the middle",
         [](wxRichTextCtrl& text) {
             text.SetStyle(text.GetLastPosition() / 2, text.GetLastPosition() / 2 + 2000,
                           wxRichTextAttr(wxTextAttr(*wxBLACK, wxNullColour, wxFontInfo(20))));
         }},
        {"a narrower window",
         [](wxRichTextCtrl& text) {
             text.SetSize(text.GetSize().x - 120, text.GetSize().y);
             text.SendSizeEvent();
         }},
        {"showing the middle", [](wxRichTextCtrl& text) { text.ShowPosition(text.GetLastPosition() / 2); }},
        {"a picture the text flows around, then a narrower window",
         [](wxRichTextCtrl& text) {
             text.SetInsertionPoint(text.GetLastPosition() / 2);
             wxRichTextAttr floating;
             floating.GetTextBoxAttr().SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT);
             text.WriteImage(wxImage(60, 80), wxBITMAP_TYPE_PNG, floating);
             text.LayoutContent();
             text.SetSize(text.GetSize().x - 120, text.GetSize().y);
             text.SendSizeEvent();
         }},
    };
    // (600 rows leave three idle steps of layout after the first screen, each a chunk of
    // 200 paragraphs: as many boundaries between laid-out and waiting text as a longer text)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // (a control of its own for each case: an idle step lays out as many paragraphs as
        // the steps before it laid out in its time, which on a quick machine soon is all)
        ours->Destroy();
        ours = new Quizmint::RTFTextCtrl(frame);
        ours->SetSize(0, 0, 420, 300);
        load_in_part(mixed_rows(600));
        ASSERT_TRUE(ours->IsLayoutPending());
        for (int step = 0; step < c.steps_before; ++step)
            wxTheApp->ProcessIdle();
        ASSERT_TRUE(ours->IsLayoutPending());
        for (wxRichTextCtrl* text : {static_cast<wxRichTextCtrl*>(ours), theirs}) {
            c.act(*text);
            text->LayoutContent();
        }
        ours->Update();
        for (const wxRichTextParagraph* para : shown_paragraphs(*ours))
            EXPECT_FALSE(richtext::is_estimated(*para));
        EXPECT_EQ(ours->GetValue(), theirs->GetValue());
        idle_until_laid_out();
        EXPECT_EQ(layout_of(*ours), layout_of(*theirs));
        EXPECT_EQ(ours->GetBuffer().GetCachedSize(), theirs->GetBuffer().GetCachedSize());
        ours->SetSize(0, 0, 420, 300);
        theirs->SetSize(440, 0, 420, 300);
    }
}

// The last line is shown whole in the window.
void expect_last_line_shown(wxRichTextCtrl& text)
{
    const wxRichTextLine* last = text.GetBuffer().GetLineAtPosition(text.GetLastPosition(), true);
    ASSERT_TRUE(last);
    const int top = text.GetLogicalPoint(wxPoint(0, 0)).y;
    EXPECT_GT(last->GetAbsolutePosition().y, 1000);
    EXPECT_GE(last->GetAbsolutePosition().y, top);
    EXPECT_LE(last->GetAbsolutePosition().y + last->GetSize().y, top + text.GetClientSize().y);
}

// How far below the window's top the text ends.
int end_below_top(wxRichTextCtrl& text)
{
    const wxRichTextLine* last = text.GetBuffer().GetLineAtPosition(text.GetLastPosition(), true);
    return last->GetAbsolutePosition().y + last->GetSize().y - text.GetLogicalPoint(wxPoint(0, 0)).y;
}

// The window scrolls in whole units: keeping what is shown in place while the text above
// is laid out must not let the roundings add up and carry the end off the bottom. At every
// step the end stays shown whole, within a unit of where it was shown.
TEST_F(RtfTextCtrlTest, AnEndShownStaysWhereItIsAtEveryStepOfTheLayoutAbove)
{
    for (int rows : {1500, 1501, 1502}) {
        for (int stepsBefore : {0, 1}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(stepsBefore) + " steps before");
            ours->SetPartialLayoutThreshold(100);
            richtext::load_into_buffer(richtext::read_rtf(mixed_rows(rows)), ours->GetBuffer());
            ours->SetInsertionPoint(0);
            ours->LayoutContent();
            wxYield();
            for (int step = 0; step < stepsBefore; ++step)
                wxTheApp->ProcessIdle();
            ours->SetFocus();
            ctrl_end(*ours);
            ours->Update();
            expect_last_line_shown(*ours);
            const int shownAt = end_below_top(*ours);
            int unitX = 0, unitY = 0;
            ours->GetScrollPixelsPerUnit(&unitX, &unitY);
            const bool failedBefore = HasFailure();
            for (int turn = 0; turn < 10000 && ours->IsLayoutPending() && HasFailure() == failedBefore; ++turn) {
                wxTheApp->ProcessIdle();
                ours->Update();
                EXPECT_LE(end_below_top(*ours), ours->GetClientSize().y) << "step " << turn;
                EXPECT_LT(std::abs(end_below_top(*ours) - shownAt), unitY) << "step " << turn;
            }
            EXPECT_FALSE(ours->IsLayoutPending());
        }
    }
}

TEST_F(RtfTextCtrlTest, CtrlEndBeforeTheRestIsLaidOutShowsTheEndAndTakesTyping)
{
    load_in_part(mixed_rows(600));
    ASSERT_TRUE(ours->IsLayoutPending());
    for (wxRichTextCtrl* text : {static_cast<wxRichTextCtrl*>(ours), theirs}) {
        text->SetFocus();
        ctrl_end(*text);
        text->Update();
    }
    EXPECT_EQ(ours->GetCaretPosition(), theirs->GetCaretPosition());
    // The end is laid out and shown, though the middle still waits.
    EXPECT_TRUE(ours->IsLayoutPending());
    EXPECT_FALSE(
        richtext::is_estimated(*ours->GetBuffer().GetLineAtPosition(ours->GetLastPosition(), true)->GetParent()));
    expect_last_line_shown(*ours);
    for (const wxRichTextParagraph* para : shown_paragraphs(*ours))
        EXPECT_FALSE(richtext::is_estimated(*para));

    // Typed at the end before the rest is laid out, as in the toolkit's control; the end
    // stays shown while the rest is laid out above it.
    for (wxRichTextCtrl* text : {static_cast<wxRichTextCtrl*>(ours), theirs})
        text->WriteText("Z");
    ours->Update();
    EXPECT_EQ(ours->GetValue(), theirs->GetValue());
    EXPECT_EQ(ours->GetCaretPosition(), theirs->GetCaretPosition());
    idle_until_laid_out();
    ours->Update();
    expect_last_line_shown(*ours);
    EXPECT_EQ(layout_of(*ours), layout_of(*theirs));
}

TEST_F(RtfTextCtrlTest, ScrollingIntoTextNotLaidOutLaysItOutBeforeItIsDrawn)
{
    load_in_part(mixed_rows(600));
    ASSERT_TRUE(ours->IsLayoutPending());
    int ppuX = 0, ppuY = 0;
    ours->GetScrollPixelsPerUnit(&ppuX, &ppuY);
    ASSERT_GT(ppuY, 0);
    ours->Scroll(0, ours->GetBuffer().GetCachedSize().y / 2 / ppuY);
    ours->Refresh();
    ours->Update();
    const std::vector<const wxRichTextParagraph*> shown = shown_paragraphs(*ours);
    ASSERT_FALSE(shown.empty());
    for (const wxRichTextParagraph* para : shown)
        EXPECT_FALSE(richtext::is_estimated(*para));
    EXPECT_TRUE(ours->IsLayoutPending());
    ours->CompleteLayout();
    EXPECT_EQ(layout_of(*ours), layout_of(*theirs));
}

// A row the toolkit made anew (pasting and undoing make plain paragraphs) waits for its
// layout at the top of what is shown while the rest is laid out in idle time: the layout
// replaces its object by a row's, and the shown part stays where it was (the old object,
// freed by then, is not read: the sanitizers' build catches it).
TEST_F(RtfTextCtrlTest, ARowMadeAnewAtTheTopStaysShownWhileTheRestIsLaidOut)
{
    load_in_part("{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl Name\\cell Class\\cell\\row " +
                 mixed_rows(600).substr(6));
    ASSERT_TRUE(ours->IsLayoutPending());
    wxRichTextBuffer& buffer = ours->GetBuffer();
    wxRichTextObjectList::compatibility_iterator first = buffer.GetChildren().GetFirst();
    auto* row = dynamic_cast<wxRichTextParagraph*>(first->GetData());
    ASSERT_TRUE(row && richtext::is_table_row(*row));
    const int top = row->GetPosition().y;
    const wxRichTextRange range = row->GetRange();
    auto* made = new wxRichTextParagraph(*row);
    made->SetParent(&buffer);
    first->SetData(made);
    row->Dereference();
    buffer.Invalidate(range);

    wxTheApp->ProcessIdle();
    ours->Update();
    const auto* laid = dynamic_cast<const wxRichTextParagraph*>(buffer.GetChildren().GetFirst()->GetData());
    ASSERT_TRUE(laid && richtext::is_table_row(*laid));
    EXPECT_NE(laid, made);
    EXPECT_EQ(laid->GetPosition().y, top);
    EXPECT_EQ(ours->GetLogicalPoint(wxPoint(0, 0)).y, 0);
    ours->CompleteLayout();
    EXPECT_EQ(ours->GetValue().BeforeFirst('\n'), "Name\tClass\t");
}

// Enter after a list item whose label the text gave makes the next item: the next number or
// letter, a bullet again; the editor shows the label the new item prints with.
TEST_F(RtfTextCtrlTest, EnterAfterALabelledItemGivesTheNextItemTheLabelThatFollows)
{
    struct Case {
        const char* label; // as RTF, in \\listtext
        std::u32string next;
    };
    const Case cases[] = {
        {"\\f1 12.", U"13."}, {"\\f1 9)", U"10)"},      {"\\f1 (b)", U"(c)"}, {"\\f1 Q19.", U"Q20."},
        {"\\f1 z.", U"z."},   {"\\f2\\'b7", U"\u2022"}, {"\\f3 l", U"l"},     {"\\f1 -", U"-"},
    };
    const char* const kListFonts = "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
                                   "{\\f2\\fnil\\fcharset2 Symbol;}{\\f3\\fnil\\fcharset2 Wingdings;}}";
    auto press_enter = [this] {
        wxKeyEvent enter(wxEVT_CHAR);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(ours);
        ours->ProcessWindowEvent(enter);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load(std::string("{\\rtf1") + kListFonts + "\\pard\\fi-567\\li1134{\\listtext\\pard\\plain " + c.label +
             "\\tab}item\\par\\pard after\\par}");
        ours->SetFocus();
        ours->SetInsertionPoint(4);
        press_enter();
        ours->WriteText("new");
        const richtext::Document doc = richtext::document_from_buffer(ours->GetBuffer());
        ASSERT_EQ(doc.paragraphs.size(), 3u);
        ASSERT_EQ(doc.paragraphs[1].label.size(), 1u);
        EXPECT_EQ(doc.paragraphs[1].label[0].text, c.next + U"\t");
        EXPECT_EQ(doc.paragraphs[1].label[0].format.face, doc.paragraphs[0].label[0].format.face);
        const auto* shown = static_cast<wxRichTextParagraph*>(ours->GetBuffer().GetChild(1));
        EXPECT_EQ(shown->GetAttributes().GetBulletText(), wxString(std::wstring(c.next.begin(), c.next.end())));
        // The item it was made from keeps its label; the paragraph after the list has none.
        EXPECT_EQ(doc.paragraphs[0].label,
                  richtext::read_rtf(std::string("{\\rtf1") + kListFonts + "\\pard{\\listtext\\pard\\plain " + c.label +
                                     "\\tab}x\\par}")
                      .paragraphs[0]
                      .label);
        EXPECT_TRUE(doc.paragraphs[2].label.empty());
    }
    // Enter in a paragraph without a label makes none.
    load("{\\rtf1\\pard plain\\par}");
    ours->SetInsertionPoint(5);
    press_enter();
    for (const richtext::Paragraph& p : richtext::document_from_buffer(ours->GetBuffer()).paragraphs)
        EXPECT_TRUE(p.label.empty());
}

// Enter in a right-to-left paragraph makes a right-to-left one, as it carries the paragraph's
// other settings: the RTF the editor writes gives both paragraphs \\rtlpar and their indents
// from the right (\\lin), and a right-to-left list's new item is one of the list.
TEST_F(RtfTextCtrlTest, EnterCarriesTheParagraphsDirection)
{
    struct Case {
        const char* name;
        std::string rtf;
        long at; // where Enter is pressed
        bool labelled;
    };
    const Case cases[] = {
        {"at the end", "{\\rtf1\\pard\\rtlpar\\qr\\li1440 abc\\par\\pard after\\par}", 3, false},
        {"in the middle", "{\\rtf1\\pard\\rtlpar\\qr\\li1440 abc\\par\\pard after\\par}", 1, false},
        {"in a list item", "{\\rtf1\\pard\\rtlpar\\fi-567\\li1440{\\listtext 1.\\tab}item\\par\\pard after\\par}", 4,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.rtf);
        ours->SetFocus();
        ours->SetInsertionPoint(c.at);
        wxKeyEvent enter(wxEVT_CHAR);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(ours);
        ours->ProcessWindowEvent(enter);
        ours->WriteText("new");
        const std::string written = richtext::write_rtf(richtext::document_from_buffer(ours->GetBuffer()));
        const richtext::Document doc = richtext::read_rtf(written);
        ASSERT_EQ(doc.paragraphs.size(), 3u) << written;
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(doc.paragraphs[i].format.rtl) << written;
            EXPECT_EQ(doc.paragraphs[i].format.left_indent, 1440);
            EXPECT_NE(written.find("\\lin1440"), std::string::npos);
        }
        EXPECT_FALSE(doc.paragraphs[2].format.rtl);
        if (c.labelled) {
            EXPECT_EQ(doc.paragraphs[1].label.at(0).text, U"2.\t");
        }
        size_t rtlpars = 0;
        for (size_t at = written.find("\\rtlpar"); at != std::string::npos; at = written.find("\\rtlpar", at + 1))
            ++rtlpars;
        EXPECT_EQ(rtlpars, 2u) << written;
    }
}

// Labels a list level aligns to the right or centres show so, keep their alignment in the
// text that comes back, and pass it on to the item Enter makes after them.
TEST_F(RtfTextCtrlTest, AlignedLabelsShowAndStayAligned)
{
    for (const auto& [jc, align, shown] :
         {std::tuple{"2", richtext::Align::Right, int(wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT)},
          std::tuple{"1", richtext::Align::Center, int(wxTEXT_ATTR_BULLET_STYLE_ALIGN_CENTRE)}}) {
        SCOPED_TRACE(jc);
        load(std::string("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\leveljc") + jc +
             "}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\fi-567\\li1134\\ls1"
             "{\\listtext 9.\\tab}item\\par\\pard after\\par}");
        ours->SetFocus();
        ours->SetInsertionPoint(4);
        wxKeyEvent enter(wxEVT_CHAR);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(ours);
        ours->ProcessWindowEvent(enter);
        ours->WriteText("new");
        const richtext::Document doc = richtext::document_from_buffer(ours->GetBuffer());
        ASSERT_EQ(doc.paragraphs.size(), 3u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(doc.paragraphs[i].label_align, align) << i;
            const auto* para = static_cast<wxRichTextParagraph*>(ours->GetBuffer().GetChild(i));
            EXPECT_EQ(para->GetAttributes().GetBulletStyle() & shown, shown) << i;
        }
        EXPECT_EQ(doc.paragraphs[1].label.at(0).text, U"10.\t");
        EXPECT_EQ(richtext::read_rtf(richtext::write_rtf(doc)).paragraphs[1].label_align, align);
    }
}

} // namespace
