// The rich-text editor's Paste: rich text, pictures and plain text from the clipboard
// replace the selection; text copied from one editor keeps its formatting in another;
// a clipboard with nothing the editor takes changes nothing. Every test has a clipboard
// of its own in place of the system's, which other tests and programs share.
#include "platform/clipboard/clipboard_source.h"
#include "platform/hex_digits.h"
#include "platform/richtext/rtf_reader.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>

namespace {

using richtext::Document;

std::vector<uint8_t> png_bytes()
{
    // PNG encoding needs a registered handler; checking first keeps repeated calls from
    // registering a second one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(12, 8);
    // Fills every pixel of the 12 by 8 image with the same green, so each call yields the same
    // picture and later tests can compare bytes exactly.
    image.SetRGB(wxRect(0, 0, 12, 8), 0, 160, 0);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    // The vector is sized from the encoded stream, so it holds exactly the PNG bytes with nothing
    // trailing.
    std::vector<uint8_t> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Each test gets a new frame and editor. While the fixture lives, the clipboard calls go to
// privateClipboard unless a test installs its own replacement.
class RtfCtrlPasteTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "paste", wxDefaultPosition, wxSize(800, 500));
        ctrl = new Quizmint::RTFCtrl(frame, true);
        frame->Show();
    }
    // The editor is a child of the frame, so destroying the frame removes it too.
    void TearDown() override { frame->Destroy(); }
    // Tests read the editor back through the RTF reader, so they check paragraphs, runs and
    // formats rather than the exact RTF text the editor writes.
    Document model() const { return richtext::read_rtf(ctrl->GetRTF()); }

    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* ctrl = nullptr;
    // Declared before usePrivate, so it is built before the replacement that refers to it and
    // outlives it when the fixture is torn down.
    platform::MemoryClipboard privateClipboard;
    platform::ClipboardReplacement usePrivate{privateClipboard};
};

TEST_F(RtfCtrlPasteTest, ClipboardContentReplacesTheSelection)
{
    struct Case {
        const char* name;
        const char* format;
        std::vector<uint8_t> bytes;
        const char* text; // the text afterwards
        bool bold_middle; // the pasted text is bold
        bool picture;     // a picture was pasted
    };
    // Copies the characters without a terminator, so the clipboard gets exactly the payload bytes.
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    // In the second case the pasted \par ends a paragraph, so " after" moves to a new one. For the
    // picture, the expected text keeps only the two spaces that were around "middle".
    const Case cases[] = {
        {"rtf", "text/rtf", bytes("{\\rtf1\\ansi {\\b NEW}}"), "before NEW after\n", true, false},
        {"rtf ending its paragraph", "text/rtf", bytes("{\\rtf1 NEW\\par\r\n}"), "before NEW\n after\n", false, false},
        {"text", "UTF8_STRING", bytes("NEW"), "before NEW after\n", false, false},
        {"lines", "text/plain", bytes("A\r\nB"), "before A\nB after\n", false, false},
        {"picture", "image/png", png_bytes(), "before  after\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs its own clipboard for one loop pass, so a format put in one case
        // cannot reach the next.
        platform::MemoryClipboard clipboard;
        platform::ClipboardReplacement use(clipboard);
        clipboard.Put(c.format, c.bytes);
        ctrl->SetRTF("{\\rtf1 before middle after\\par}");
        // "before " spans 0 to 6, so 7 to 13 selects exactly "middle", the text every case
        // replaces.
        ctrl->GetTextCtrl()->SetSelection(7, 13);
        ASSERT_TRUE(ctrl->Paste());
        const Document doc = model();
        std::string text = doc.plain_text();
        EXPECT_EQ(text, c.text) << richtext::dump(doc);
        bool bold = false, picture = false;
        for (const auto& paragraph : doc.paragraphs)
            for (const auto& run : paragraph.runs) {
                // Only a bold run that contains NEW counts, so bold elsewhere in the document
                // cannot satisfy the rtf case.
                bold = bold || (run.format.bold && run.text.find(U"NEW") != std::u32string::npos);
                picture = picture || run.is_picture;
            }
        EXPECT_EQ(bold, c.bold_middle) << richtext::dump(doc);
        EXPECT_EQ(picture, c.picture) << richtext::dump(doc);
    }
}

// A picture copied from Word or LibreOffice comes with groups that say things about it
// (\picprop, \blipuid) and a second picture for other readers: pasted, it is one picture
// with its own bytes, and stays so when the header is saved and read again.
TEST_F(RtfCtrlPasteTest, APictureFromAWordProcessorKeepsItsBytes)
{
    const std::vector<uint8_t> png = png_bytes();
    // The PNG is written as hex digits, which is how \pict groups carry picture data in RTF.
    std::string hex;
    for (const uint8_t b : png)
        platform::append_hex_byte(hex, b);
    const std::string picprop = "{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv School logo}}{\\sp{\\sn wzName}{\\sv }}}";
    // Both cases give a \shppict picture followed by a \nonshppict fallback in metafile form.
    // Word's also tags each with \bliptag and \blipuid groups.
    const struct {
        const char* name;
        std::string picture;
    } cases[] = {
        {"LibreOffice", "{\\*\\shppict{\\pict" + picprop +
                            "\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw12\\pich8"
                            "\\picwgoal180\\pichgoal120\\pngblip\r\n" +
                            hex + "}}{\\nonshppict{\\pict" + picprop + "\\picw12\\pich8\\wmetafile8\r\n0100090000}}"},
        {"Word", "{\\*\\shppict{\\pict" + picprop +
                     "\\picw12\\pich8\\picwgoal180\\pichgoal120\\pngblip"
                     "\\bliptag255{\\*\\blipuid 000000ff0a1b2c3d4e5f60718293a4b5}" +
                     hex +
                     "}}{\\nonshppict{\\pict\\picw12\\pich8\\wmetafile8\\bliptag255"
                     "{\\*\\blipuid 000000ff0a1b2c3d4e5f60718293a4b5}0100090000}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryClipboard clipboard;
        platform::ClipboardReplacement use(clipboard);
        const std::string rtf = "{\\rtf1\\ansi " + c.picture + "\\par}";
        clipboard.Put("text/rtf", std::vector<uint8_t>(rtf.begin(), rtf.end()));
        ctrl->SetRTF("{\\rtf1 School Maths\\par}");
        // Position 7 is just after "School ", so the picture goes in before "Maths".
        ctrl->GetTextCtrl()->SetInsertionPoint(7);
        ASSERT_TRUE(ctrl->Paste());
        const Document doc = model();
        std::vector<std::vector<uint8_t>> pictures;
        for (const auto& paragraph : doc.paragraphs)
            for (const auto& run : paragraph.runs)
                if (run.is_picture)
                    pictures.push_back(run.picture.data);
        // Exactly one picture: the \nonshppict fallback must not add a second one.
        ASSERT_EQ(pictures.size(), 1u) << richtext::dump(doc);
        // The bytes must match the PNG, not the metafile fallback or hex-decoded group text.
        EXPECT_EQ(pictures[0], png);
    }
}

TEST_F(RtfCtrlPasteTest, NothingUsableChangesNothing)
{
    platform::MemoryClipboard clipboard;
    platform::ClipboardReplacement use(clipboard);
    // HTML is the clipboard's only format here, so Paste has nothing it takes and returns false.
    clipboard.Put("text/html", "<b>x</b>");
    const wxString rtf = "{\\rtf1 kept\\par}";
    ctrl->SetRTF(rtf);
    EXPECT_FALSE(ctrl->Paste());
    // The RTF string must match exactly, so even a change to the document's form would fail here.
    EXPECT_EQ(ctrl->GetRTF(), rtf);
}

TEST_F(RtfCtrlPasteTest, CopiedTextKeepsItsFormattingInAnotherEditor)
{
    // The second editor is a child of the frame and is destroyed with it.
    auto* other = new Quizmint::RTFCtrl(frame, false);
    ctrl->SetRTF("{\\rtf1 {\\b Bold} plain\\par}");
    ctrl->GetTextCtrl()->SelectAll();
    // As the editor's Ctrl+C sends it.
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    // Sending the copy command through the text control's handler takes the keyboard path. The
    // result lands in the fixture's privateClipboard, since this test installs no clipboard of its
    // own.
    ctrl->GetTextCtrl()->GetEventHandler()->ProcessEvent(copy);
    // The target starts empty, so its first run can only come from the paste.
    other->SetRTF(wxString());
    ASSERT_TRUE(other->Paste());
    const Document doc = richtext::read_rtf(other->GetRTF());
    ASSERT_FALSE(doc.paragraphs.empty());
    ASSERT_FALSE(doc.paragraphs[0].runs.empty());
    // The first run must be bold, showing that formatting crossed from one editor to the other.
    EXPECT_TRUE(doc.paragraphs[0].runs[0].format.bold) << richtext::dump(doc);
    EXPECT_NE(doc.plain_text().find("Bold plain"), std::string::npos) << richtext::dump(doc);
}

TEST_F(RtfCtrlPasteTest, CopyOffersRichAndPlainText)
{
    // A PNG is already on the clipboard, so the format list checked below shows that Copy cleared
    // it.
    privateClipboard.Put("image/png", png_bytes()); // replaced, not added to
    ctrl->SetRTF("{\\rtf1 {\\b Bold} plain\\par}");
    // Positions 0 to 4 select "Bold" only.
    ctrl->GetTextCtrl()->SetSelection(0, 4);
    ASSERT_TRUE(ctrl->Copy());
    const std::vector<std::string> formats = privateClipboard.GetFormats();
    // Both the order and the count of formats are checked.
    EXPECT_EQ(formats, (std::vector<std::string>{"text/rtf", "text/plain;charset=utf-8"}));
    const auto text = privateClipboard.Read("text/plain;charset=utf-8", 100);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), "Bold");
    const auto rtf = privateClipboard.Read("text/rtf", 10000);
    ASSERT_TRUE(rtf);
    const Document copied = richtext::read_rtf_bytes(std::string(rtf->begin(), rtf->end()));
    // rfind from position 0 tests that the copied text starts with "Bold".
    EXPECT_EQ(copied.plain_text().rfind("Bold", 0), 0u) << richtext::dump(copied);
    // Nothing past the selection may be copied.
    EXPECT_EQ(copied.plain_text().find("plain"), std::string::npos) << richtext::dump(copied);
}

TEST_F(RtfCtrlPasteTest, CopyOrCutThenPasteGivesTheTextBack)
{
    struct Case {
        const char* name;
        const char* rtf;
        long from, to; // the selection copied or cut
        bool cut;
        long pasteFrom, pasteTo; // the selection pasted over
        const char* text;
    };
    // For "keep cut", 4 to 8 is " cut". For "one two three", 4 to 7 is "two" and 13 is the end, so
    // pasting there gives "threetwo".
    const Case cases[] = {
        {"cut the end of a paragraph, paste it back", "{\\rtf1 keep cut\\par}", 4, 8, true, 4, 4, "keep cut\n"},
        {"copy a word, paste it over itself", "{\\rtf1 one two\\par}", 0, 3, false, 0, 3, "one two\n"},
        {"copy a middle word to the end", "{\\rtf1 one two three\\par}", 4, 7, false, 13, 13, "one two threetwo\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->SetRTF(c.rtf);
        ctrl->GetTextCtrl()->SetSelection(c.from, c.to);
        // Cut's result is not checked; only the paste that follows must succeed.
        if (c.cut)
            ctrl->Cut();
        else
            ASSERT_TRUE(ctrl->Copy());
        ctrl->GetTextCtrl()->SetSelection(c.pasteFrom, c.pasteTo);
        // For an empty range, the insertion point is also set so the paste lands at pasteFrom.
        if (c.pasteFrom == c.pasteTo)
            ctrl->GetTextCtrl()->SetInsertionPoint(c.pasteFrom);
        ASSERT_TRUE(ctrl->Paste());
        EXPECT_EQ(model().plain_text(), c.text) << richtext::dump(model());
    }
}

} // namespace
