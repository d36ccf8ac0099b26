// The rich-text editor on a display: RTF in and out, the toolbar's formatting on a
// selection, the size box, "Paste as picture" and rendering.
#include "platform/clipboard/clipboard_source.h"
#include "platform/emf/emf_writer.h"
#include "platform/graphics/image.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <gtest/gtest.h>
#include <wx/choice.h>

#include <functional>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/toolbar.h>

namespace {

using richtext::Document;

// Each test gets a new 800 by 500 frame holding one RTFCtrl, shown so that the control lays itself
// out; TearDown destroys the frame along with the control inside it.
class RtfCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "rtf", wxDefaultPosition, wxSize(800, 500));
        ctrl = new Quizmint::RTFCtrl(frame, true);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    // Sends the control's handler the tool event a toolbar click would, with the toolbar as its
    // source, so a tool id can be tried whether or not any button carries it.
    void click(int id)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(ctrl->GetToolBar());
        ctrl->GetEventHandler()->ProcessEvent(event);
    }
    // Parses what the control saves, so every check passes through both its RTF writer and the
    // reader.
    Document model() const { return richtext::read_rtf(ctrl->GetRTF()); }

    // The RTF the editor saves once " Anna" is typed after the first five characters of
    // `rtf` (a header's "Name:"); `before` what it held before.
    std::string typed_after_name(const char* rtf, Document& before)
    {
        // The header's first cell begins the buffer, so position 5 falls right after "Name:".
        ctrl->SetRTF(rtf);
        before = model();
        wxRichTextCtrl* text = ctrl->GetTextCtrl();
        text->SetInsertionPoint(5);
        text->WriteText(" Anna");
        return ctrl->GetRTF().ToStdString();
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* ctrl = nullptr;
};

TEST_F(RtfCtrlTest, TextComesBackAsSetUntilEdited)
{
    // A text the reader cannot take whole (too deep) stays as it is.
    const wxString deep = "{\\rtf1 keep" + wxString('{', 300) + "x" + wxString('}', 300) + "\\par}";
    // Three hundred nested groups push the reader past its depth, and the control must then hand
    // back the exact text it was given.
    ctrl->SetRTF(deep);
    EXPECT_EQ(ctrl->GetRTF(), deep);
    ctrl->SetRTF("{\\rtf1\\pard\\qc\\b\\fs28 9A Maths\\par}");
    ctrl->GetTextCtrl()->SetInsertionPointEnd();
    ctrl->GetTextCtrl()->WriteText("!");
    const wxString rtf = ctrl->GetRTF();
    // Every character of the saved RTF must be below 128, so any other letter has to be written as
    // an escape.
    for (wxUniChar c : rtf)
        ASSERT_LT(c.GetValue(), 128u);
    const Document doc = richtext::read_rtf(rtf);
    ASSERT_FALSE(doc.paragraphs.empty());
    EXPECT_EQ(doc.paragraphs[0].format.align, richtext::Align::Center);
    // Only the first eight characters are compared, because the "!" typed at the end follows them.
    EXPECT_EQ(doc.plain_text().substr(0, 8), "9A Maths");
    EXPECT_TRUE(doc.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.half_points, 28);
}

TEST_F(RtfCtrlTest, SettingATextLeavesNothingToUndo)
{
    // Loading is no edit: neither the text set nor an edit of the text before it can be
    // undone afterwards, and the text counts as unchanged.
    wxRichTextCtrl* text = ctrl->GetTextCtrl();
    ctrl->SetRTF("{\\rtf1 first\\par}");
    text->SetInsertionPointEnd();
    text->WriteText("typed");
    // Shows that typing made an undo step, so the false checks below can only come from SetRTF.
    ASSERT_TRUE(text->CanUndo());
    const wxString second = "{\\rtf1 second\\par third\\par}";
    ctrl->SetRTF(second);
    EXPECT_FALSE(text->CanUndo());
    EXPECT_FALSE(text->IsModified());
    // Undo right after SetRTF must change nothing, neither the saved text nor the buffer's two
    // paragraphs.
    text->Undo();
    EXPECT_EQ(ctrl->GetRTF(), second);
    EXPECT_EQ(richtext::document_from_buffer(text->GetBuffer()).plain_text(), "second\nthird\n");
}

TEST_F(RtfCtrlTest, AnEditKeepsTabStopsLineSpacingAndSymbolLetters)
{
    ctrl->SetRTF("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}"
                 "\\pard\\tx1440\\tqr\\tldot\\tx8640\\sl480\\slmult1\\qj\\f0\\fs24 Name\\tab Marks\\par"
                 "\\pard\\f1 abg\\'b7\\'d6\\f0  roots\\par}");
    const Document before = model();
    ASSERT_EQ(before.paragraphs.size(), 2u);
    // An edit in each paragraph, and a new paragraph split off the first one.
    wxRichTextCtrl* text = ctrl->GetTextCtrl();
    // "Name" becomes "Names", the second paragraph gets "!" at its end, and the break at position
    // 1 splits "N" from "ames\tMarks", which gives the three paragraphs asked for below.
    text->SetInsertionPoint(4);
    text->WriteText("s");
    text->SetInsertionPointEnd();
    text->WriteText("!");
    text->SetInsertionPoint(1);
    text->Newline();
    const Document after = model();
    ASSERT_EQ(after.paragraphs.size(), 3u) << dump(after);
    // Both halves of the split first paragraph must keep its tab stops, exact double line spacing
    // and justification.
    for (size_t i : {0u, 1u}) {
        const richtext::ParaFormat& f = after.paragraphs[i].format;
        EXPECT_EQ(f.tabs, before.paragraphs[0].format.tabs) << i << "\n" << dump(after);
        EXPECT_EQ(f.line_spacing, 480) << i;
        EXPECT_TRUE(f.line_multiple) << i;
        EXPECT_EQ(f.align, richtext::Align::Justify) << i;
    }
    // The Symbol-font letters must read back as their Unicode characters, while the saved RTF
    // below still holds the original byte codes under that font.
    EXPECT_EQ(after.plain_text(), "N\names\tMarks\n\xCE\xB1\xCE\xB2\xCE\xB3\xE2\x80\xA2\xE2\x88\x9A roots!\n");
    const std::string rtf = ctrl->GetRTF().ToStdString();
    EXPECT_NE(rtf.find("\\tqr\\tldot\\tx8640"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\sl480\\slmult1"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("abg\\'b7\\'d6"), std::string::npos) << rtf;
}

TEST_F(RtfCtrlTest, AnEditKeepsTheRowsHeightsAndACellsHiddenParagraph)
{
    // A header's Name/Mark row of at least 20 mm, and a row of exactly 10 mm whose cell
    // has a hidden paragraph.
    Document before;
    const std::string rtf = typed_after_name(
        "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\trowd\\trgaph108\\trrh1134"
        "\\clbrdrb\\brdrs\\brdrw30\\cellx3000\\clvertalb\\cellx6000\\pard\\intbl\\f0\\fs24 Name:\\cell"
        "\\pard\\intbl Mark:\\cell\\row\\trowd\\trgaph108\\trrh-567\\cellx6000\\pard\\intbl a\\par"
        "{\\v hidden\\par}b\\cell\\row\\pard after\\par}",
        before);
    // The three paragraphs read before the edit are the header row, the second row's cell and the
    // paragraph after the table; "hidden" is not one of them.
    ASSERT_EQ(before.paragraphs.size(), 3u) << dump(before);
    EXPECT_NE(rtf.find("\\trrh1134"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\trrh-567"), std::string::npos) << rtf;
    const Document after = richtext::read_rtf(wxString::FromUTF8(rtf));
    ASSERT_EQ(after.paragraphs.size(), 3u) << dump(after);
    // Each cell's text ends in a tab and the row in a newline; the hidden paragraph's text is
    // still there, so it was not lost in the edit.
    EXPECT_EQ(after.plain_text(), "Name: Anna\tMark:\t\na\nhidden\nb\t\nafter\n");
    for (size_t i : {0u, 1u})
        EXPECT_EQ(after.paragraphs[i].format.row, before.paragraphs[i].format.row) << i << "\n" << dump(after);
}

TEST_F(RtfCtrlTest, AnEditKeepsEachSideOfACellsBorder)
{
    // A title row with a thick rule under it and a thick right side of its first cell, in red,
    // and the row's own borders.
    Document before;
    const std::string rtf = typed_after_name(
        "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\trowd\\trgaph108\\trbrdrh\\brdrdot\\brdrw10\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
        "\\clbrdrb\\brdrdb\\brdrw45\\clbrdrr\\brdrs\\brdrw60\\brdrcf1\\cellx3000\\clbrdrb\\brdrs\\brdrw45"
        "\\cellx6000\\pard\\intbl\\f0\\fs24 Name:\\cell\\pard\\intbl Mark:\\cell\\row\\pard after\\par}",
        before);
    ASSERT_EQ(before.paragraphs.size(), 2u) << dump(before);
    // Each side of the cell border and the row's inner rule must be written back with its own
    // style and width, and the right side with its colour.
    for (const char* side : {"\\clbrdrt\\brdrs\\brdrw10", "\\clbrdrb\\brdrdb\\brdrw45",
                             "\\clbrdrr\\brdrs\\brdrw60\\brdrcf", "\\trbrdrh\\brdrdot\\brdrw10"})
        EXPECT_NE(rtf.find(side), std::string::npos) << side << "\n" << rtf;
    const Document after = richtext::read_rtf(wxString::FromUTF8(rtf));
    ASSERT_EQ(after.paragraphs.size(), 2u) << dump(after);
    EXPECT_EQ(after.plain_text(), "Name: Anna\tMark:\t\nafter\n");
    EXPECT_EQ(after.paragraphs[0].format.row, before.paragraphs[0].format.row) << dump(after);
}

// The selection 0 to 10 covers "plain " and "bold", so it is partly bold: the first click must
// make all of it bold and the second must clear all of it.
TEST_F(RtfCtrlTest, BoldOnAPartlyBoldSelectionSetsThenClears)
{
    ctrl->SetRTF("{\\rtf1 plain {\\b bold}\\par}");
    ctrl->GetTextCtrl()->SetSelection(0, 10);
    click(5126);
    Document doc = model();
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    for (const auto& run : doc.paragraphs[0].runs)
        EXPECT_TRUE(run.format.bold) << richtext::dump(doc);
    click(5126);
    doc = model();
    for (const auto& run : doc.paragraphs[0].runs)
        EXPECT_FALSE(run.format.bold) << richtext::dump(doc);
}

TEST_F(RtfCtrlTest, AlignmentAndBullets)
{
    // Only the first paragraph starts with a bullet and an indent; the click on the whole text
    // must give the second both, and the next click must take the bullets off again.
    ctrl->SetRTF("{\\rtf1\\pard{\\*\\pn\\pnlvlblt}\\fi-495\\li990 one\\par\\pard two\\par}");
    ctrl->GetTextCtrl()->SelectAll();
    click(5133);
    Document doc = model();
    ASSERT_EQ(doc.paragraphs.size(), 2u) << richtext::dump(doc);
    EXPECT_TRUE(doc.paragraphs[0].format.bullet);
    EXPECT_TRUE(doc.paragraphs[1].format.bullet);
    EXPECT_GT(doc.paragraphs[1].format.left_indent, 0);
    click(5133);
    doc = model();
    EXPECT_FALSE(doc.paragraphs[0].format.bullet);
    EXPECT_FALSE(doc.paragraphs[1].format.bullet);
    // A selection inside the first paragraph centres only that one; the second stays left aligned.
    ctrl->GetTextCtrl()->SetSelection(0, 2);
    click(5128);
    doc = model();
    EXPECT_EQ(doc.paragraphs[0].format.align, richtext::Align::Center);
    EXPECT_EQ(doc.paragraphs[1].format.align, richtext::Align::Left);
}

TEST_F(RtfCtrlTest, ToolbarCasesOnGetRTF)
{
    using Check = std::function<bool(const Document&)>;
    // Runs with no text are skipped, and a document with no paragraphs never passes.
    auto all_runs = [](std::function<bool(const richtext::CharFormat&)> pred) -> Check {
        return [pred](const Document& d) {
            for (const auto& p : d.paragraphs)
                for (const auto& r : p.runs)
                    if (!r.text.empty() && !pred(r.format))
                        return false;
            return !d.paragraphs.empty();
        };
    };
    auto aligns = [](std::vector<richtext::Align> want) -> Check {
        return [want](const Document& d) {
            // Only the leading paragraphs named in `want` are compared; any after them may be
            // aligned in any way.
            if (d.paragraphs.size() < want.size())
                return false;
            for (size_t i = 0; i < want.size(); ++i)
                if (d.paragraphs[i].format.align != want[i])
                    return false;
            return true;
        };
    };
    auto text_is = [](std::string want) -> Check {
        return [want](const Document& d) { return d.plain_text() == want; };
    };
    struct Case {
        const char* what;
        const char* rtf;
        long from, to;          // the selection
        std::vector<int> tools; // clicked in this order
        Check check;
    } cases[] = {
        {"italic on a partly italic selection sets it",
         "{\\rtf1 plain {\\i slanted}\\par}",
         0,
         13,
         {5127},
         all_runs([](const auto& f) { return f.italic; })},
        {"a second italic click clears it",
         "{\\rtf1 plain {\\i slanted}\\par}",
         0,
         13,
         {5127, 5127},
         all_runs([](const auto& f) { return !f.italic; })},
        {"underline on a partly underlined selection sets it",
         "{\\rtf1 {\\ul under} plain\\par}",
         0,
         11,
         {5132},
         all_runs([](const auto& f) { return f.underline; })},
        {"a second underline click clears it",
         "{\\rtf1 {\\ul under} plain\\par}",
         0,
         11,
         {5132, 5132},
         all_runs([](const auto& f) { return !f.underline; })},
        {"bold, italic and underline together",
         "{\\rtf1 word\\par}",
         0,
         4,
         {5126, 5127, 5132},
         all_runs([](const auto& f) { return f.bold && f.italic && f.underline; })},
        {"right aligns only the selected paragraph",
         "{\\rtf1\\pard one\\par\\pard two\\par}",
         0,
         2,
         {5130},
         aligns({richtext::Align::Right, richtext::Align::Left})},
        {"left undoes a centring",
         "{\\rtf1\\pard\\qc one\\par\\pard\\qc two\\par}",
         0,
         7,
         {5131},
         aligns({richtext::Align::Left, richtext::Align::Left})},
        {"centre, then right: the last wins",
         "{\\rtf1\\pard one\\par}",
         0,
         3,
         {5128, 5130},
         aligns({richtext::Align::Right})},
        {"cut takes the selection out", "{\\rtf1 keep cut\\par}", 4, 8, {5031}, text_is("keep\n")},
        {"a tool of no action changes nothing", "{\\rtf1\\b kept\\par}", 0, 4, {9999}, all_runs([](const auto& f) {
             return f.bold;
         })},
    };
    // Each case loads its own text first and selects after loading, so nothing from the case
    // before carries over.
    for (const Case& c : cases) {
        ctrl->SetRTF(c.rtf);
        ctrl->GetTextCtrl()->SetSelection(c.from, c.to);
        for (int tool : c.tools)
            click(tool);
        const Document doc = model();
        EXPECT_TRUE(c.check(doc)) << c.what << "\n" << richtext::dump(doc);
        const wxString rtf = ctrl->GetRTF();
        // Whatever the tools did, the saved RTF must stay all ASCII, as in the first test.
        for (wxUniChar ch : rtf)
            ASSERT_LT(ch.GetValue(), 128u) << c.what;
    }
}

TEST_F(RtfCtrlTest, FaceChoiceSetsTheSelectionsFaceAndAnOverlongNameGivesNone)
{
    wxChoice* faces = ctrl->GetFaceChoice();
    ASSERT_TRUE(faces);
    // A new control shows Times New Roman at size 12 before any text is set.
    EXPECT_EQ(faces->GetStringSelection(), "Times New Roman");
    EXPECT_EQ(ctrl->GetSizeBox()->GetValue(), "12");
    // DejaVu Sans when the list has it, otherwise the list's second entry, so the test also runs
    // on machines without that font.
    const wxString other = faces->FindString("DejaVu Sans") != wxNOT_FOUND ? "DejaVu Sans" : faces->GetString(1);
    const wxString overlong(wxUniChar('A'), 32);
    faces->Append(overlong);
    // A name of 32 characters or more is applied as no name: the text falls back to the
    // document's default face.
    struct Case {
        wxString face;
        std::string expected; // the face of the selected word afterwards
    } cases[] = {{other, other.ToStdString()}, {overlong, "Times New Roman"}, {other, other.ToStdString()}};
    ctrl->SetRTF("{\\rtf1 word rest\\par}");
    for (const Case& c : cases) {
        ctrl->GetTextCtrl()->SetSelection(0, 4);
        faces->SetStringSelection(c.face);
        wxCommandEvent event(wxEVT_CHOICE, Quizmint::RTFCtrl::ID_FONT_FACE);
        event.SetEventObject(faces);
        // The event carries the face name as its string as well as the choice's selection, as a
        // real choice event does.
        event.SetString(c.face);
        faces->GetEventHandler()->ProcessEvent(event);
        const Document doc = model();
        ASSERT_FALSE(doc.paragraphs.empty());
        EXPECT_EQ(doc.paragraphs[0].runs[0].format.face, c.expected) << c.face << "\n" << richtext::dump(doc);
        // "rest" lies outside the selection 0 to 4, so the paragraph's last run must keep the
        // default face every time.
        EXPECT_EQ(doc.paragraphs[0].runs.back().format.face, "Times New Roman") << richtext::dump(doc);
    }
}

TEST_F(RtfCtrlTest, SizeBoxAppliesEachNumberTyped)
{
    ctrl->SetRTF("{\\rtf1\\fs24 size\\par}");
    ctrl->GetTextCtrl()->SetSelection(0, 4);
    struct Step {
        const char* typed;
        int half_points;
    };
    // A box without a number changes nothing.
    const Step steps[] = {{"1", 2}, {"14", 28}, {"abc", 28}, {"", 28}, {" 9pt", 18}};
    for (const Step& step : steps) {
        // ChangeValue raises no event, so the one text event sent below is the only one the
        // control sees for each step.
        ctrl->GetSizeBox()->ChangeValue(step.typed);
        wxCommandEvent event(wxEVT_TEXT, Quizmint::RTFCtrl::ID_FONT_SIZE);
        event.SetEventObject(ctrl->GetSizeBox());
        ctrl->GetSizeBox()->GetEventHandler()->ProcessEvent(event);
        const Document doc = model();
        ASSERT_FALSE(doc.paragraphs.empty());
        EXPECT_EQ(doc.paragraphs[0].runs[0].format.half_points, step.half_points) << step.typed;
    }
}

TEST_F(RtfCtrlTest, PasteAsPictureAppendsAtTheEnd)
{
    ctrl->SetRTF("{\\rtf1 before middle after\\par}");
    // The selection 7 to 13 is "middle"; the checks below show that it stays in the text and the
    // picture goes after "after".
    ctrl->GetTextCtrl()->SetSelection(7, 13);
    wxImage image(20, 10);
    image.SetRGB(wxRect(0, 0, 20, 10), 200, 0, 0);
    // The PNG handler is added only when none is registered, so it is never added twice.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream png;
    ASSERT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
    std::vector<uint8_t> bytes(png.GetSize());
    png.CopyTo(bytes.data(), bytes.size());
    platform::MemoryClipboard clipboard;
    // While `use` lives, PasteAsPicture reads from the memory clipboard filled on the next line.
    platform::ClipboardReplacement use(clipboard);
    clipboard.Put("image/png", bytes);
    ASSERT_TRUE(ctrl->PasteAsPicture());
    const Document doc = model();
    ASSERT_EQ(doc.paragraphs.size(), 1u) << richtext::dump(doc);
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u) << richtext::dump(doc);
    EXPECT_EQ(runs[0].text, U"before middle after");
    EXPECT_TRUE(runs[1].is_picture);
    EXPECT_EQ(runs[1].picture.kind, richtext::Picture::Kind::Png);
}

TEST_F(RtfCtrlTest, PasteAsPictureTakesAMetafileAsItIs)
{
    // A 2 by 1 pixel picture whose size is given as 30 by 15 mm, as the twip checks below take it.
    const std::vector<uint8_t> emf = gfx::write_raster_emf(2, 1, {0xffff0000u, 0xff0000ffu}, 30, 15);
    ASSERT_FALSE(emf.empty());
    platform::MemoryClipboard clipboard;
    platform::ClipboardReplacement use(clipboard);
    clipboard.Put("image/x-emf", emf);
    ctrl->SetRTF("{\\rtf1 before middle after\\par}");
    ctrl->GetTextCtrl()->SetSelection(7, 13);
    ASSERT_TRUE(ctrl->PasteAsPicture());
    const Document doc = model();
    ASSERT_EQ(doc.paragraphs.size(), 1u) << richtext::dump(doc);
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u) << richtext::dump(doc);
    EXPECT_EQ(runs[0].text, U"before middle after");
    ASSERT_TRUE(runs[1].is_picture);
    EXPECT_EQ(runs[1].picture.kind, richtext::Picture::Kind::Emf);
    // The metafile's bytes must reach the document unchanged, not converted to another format.
    EXPECT_EQ(runs[1].picture.data, emf);
    // 1440 twips to the inch and 25.4 mm to the inch give 30 mm as about 1700.8 twips; the
    // tolerance of 2 allows for rounding.
    EXPECT_NEAR(runs[1].picture.width_twips(), 30 * 1440 / 25.4, 2);
    EXPECT_NEAR(runs[1].picture.height_twips(), 15 * 1440 / 25.4, 2);
}

TEST_F(RtfCtrlTest, RendersAtTheWidth)
{
    ctrl->SetRTF("{\\rtf1\\qc\\fs40 Title\\par}");
    double height = -1;
    auto picture = ctrl->RenderToMetafile(120, &height);
    ASSERT_TRUE(picture);
    // The picture's physical width divided by 100 must be the 120 asked for, within 0.001.
    EXPECT_NEAR(picture->GetPhysicalDimension().Width / 100.0, 120, 1e-3);
    // The height written back must be more than 6 for one centred line of 20-point text.
    EXPECT_GT(height, 6);
    EXPECT_TRUE(ctrl->RenderToMetafile(65));
    // A width of 0 gives no picture and still writes 0 into the height.
    EXPECT_FALSE(ctrl->RenderToMetafile(0, &height));
    EXPECT_EQ(height, 0);
}

} // namespace
