// The editor's text control on a display: its text is laid out line for line as the
// toolkit's own control lays it out, before and after edits, however long it is.
#include "platform/richtext/rich_text_buffer.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_text_ctrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include <sstream>
#include <string>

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
            out << "  line " << l->GetRange().GetStart() << '-' << l->GetRange().GetEnd() << " at " << l->GetPosition().x
                << ',' << l->GetPosition().y << " size " << l->GetSize().x << 'x' << l->GetSize().y << " descent "
                << l->GetDescent() << '\n';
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
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFTextCtrl* ours = nullptr;
    wxRichTextCtrl* theirs = nullptr;
};

TEST_F(RtfTextCtrlTest, LaysOutAsTheToolkitsControl)
{
    // Faces, sizes, styles, scripts, alignments, indents, bullets, tabs, line spacing and
    // paragraphs that wrap; short paragraphs repeated, as long headers have them.
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0\\fnil Times New Roman;}{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier New;}}"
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

} // namespace
