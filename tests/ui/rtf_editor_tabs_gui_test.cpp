// Tabs in the editor on a display: the text after a left, centre, right or decimal tab
// stands where the printed header puts it (on the stop, centred on it, ending on it, its
// decimal point on it), measured where the caret goes; a tab's leader starts and ends where
// print's does; a typed tab reaches its stop and is undone as one; the editor's text and
// the clipboard's plain text keep their tab characters; pasted tabs reach their stops too.
#include "platform/clipboard/clipboard_source.h"
#include "platform/richtext/editor/cell_lines.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window_capture.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"
#include "rtf_editor_probe.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The text's place after its stop: where its first character starts, its middle, where its
// last character ends.
enum class Edge { Start, Middle, End };

struct Anchor {
    const char* text; // found after the paragraph's last tab before it
    Edge edge;
    int stop_twips;
};

class RtfEditorTabsTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tabs", wxDefaultPosition, wxSize(900, 300));
        ctrl = new Quizmint::RTFCtrl(frame, false);
        ctrl->SetSize(0, 0, 880, 260);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    Quizmint::RTFTextCtrl& text() const { return *static_cast<Quizmint::RTFTextCtrl*>(ctrl->GetTextCtrl()); }

    void load(const std::string& rtf)
    {
        ctrl->SetRTF(wxString::FromUTF8(rtf));
        text().CompleteLayout();
    }

    // Where the caret stands before the character at the position (buffer pixels): in a
    // table row, where the row shows it in its cell's column.
    int caret_x(long position)
    {
        wxRect rect;
        EXPECT_TRUE(text().GetCaretPositionForIndex(position - 1, rect)) << position;
        wxClientDC dc(&text());
        dc.SetFont(text().GetFont());
        wxRichTextDrawingContext context(&text().GetBuffer());
        if (const std::optional<wxRect> shown = richtext::shown_caret(text().GetBuffer(), position, dc, context))
            return shown->x;
        return rect.x;
    }

    int stop_x(int twips)
    {
        wxClientDC dc(&text());
        const wxRichTextParagraph* paragraph = text().GetBuffer().GetParagraphAtLine(0);
        return paragraph->GetPosition().x + int(std::lround(twips / 1440.0 * dc.GetPPI().x));
    }

    // The anchor's x as the edge takes it.
    int anchor_x(const Anchor& anchor)
    {
        const wxString value = text().GetValue();
        const size_t at = value.find(wxString::FromUTF8(anchor.text));
        EXPECT_NE(at, wxString::npos) << anchor.text;
        if (at == wxString::npos)
            return 0;
        const long start = long(at), end = long(at + strlen(anchor.text));
        switch (anchor.edge) {
        case Edge::Start: return caret_x(start);
        case Edge::Middle: return (caret_x(start) + caret_x(end)) / 2;
        case Edge::End: return caret_x(end);
        }
        return 0;
    }

    // What the editor shows, as a picture of its window: once it is drawn, two pictures
    // taken one after the other the same.
    wxImage shown(const std::string& name)
    {
        wxImage before;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const wxImage image = rtftest::painted_picture(text(), testing::TempDir() + "/" + name + ".png");
            EXPECT_TRUE(image.IsOk()) << name;
            if (before.IsOk() && image.IsOk() && before.GetSize() == image.GetSize() &&
                std::equal(image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight() * 3,
                           before.GetData()))
                return image;
            before = image;
            wxMilliSleep(20);
        }
        ADD_FAILURE() << "the editor is never drawn the same twice";
        return before;
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* ctrl = nullptr;
    platform::MemoryClipboard clipboard;
    platform::ClipboardReplacement useClipboard{clipboard};
};

const char* const kHead = "{\\rtf1{\\fonttbl{\\f0\\fnil Times New Roman;}}\\pard";

TEST_F(RtfEditorTabsTest, TextAfterATabStandsWhereThePrintedHeaderPutsIt)
{
    struct Case {
        const char* name;
        const char* paragraph; // after \pard, up to \par
        std::vector<Anchor> anchors;
    };
    const Case cases[] = {
        {"left stop", "\\tx1440\\f0\\fs24 a\\tab Left", {{"Left", Edge::Start, 1440}}},
        {"centre stop", "\\tqc\\tx4320\\f0\\fs24 a\\tab Centred", {{"Centred", Edge::Middle, 4320}}},
        {"right stop", "\\tqr\\tx7200\\f0\\fs24 a\\tab Right", {{"Right", Edge::End, 7200}}},
        {"right stop, the blanks at the end not counted",
         "\\tqr\\tx7200\\f0\\fs24 a\\tab Right   ",
         {{"Right", Edge::End, 7200}}},
        {"right stop, runs of other formats after the tab",
         "\\tqr\\tx7200\\f0\\fs24 a\\tab {\\b Bold} {\\fs40 big}",
         {{"big", Edge::End, 7200}}},
        {"decimal point", "\\tqdec\\tx7200\\f0\\fs24 a\\tab 12.50", {{".", Edge::Start, 7200}}},
        {"decimal comma", "\\tqdec\\tx7200\\f0\\fs24 a\\tab 3,5", {{",", Edge::Start, 7200}}},
        {"thousands and a point", "\\tqdec\\tx7200\\f0\\fs24 a\\tab 12,345.67", {{".", Edge::Start, 7200}}},
        {"decimal stop, no point: ends on it", "\\tqdec\\tx7200\\f0\\fs24 a\\tab 1250", {{"1250", Edge::End, 7200}}},
        {"every kind on one line",
         "\\tx1440\\tqc\\tx4320\\tqr\\tx7200\\tqdec\\tx8640\\f0\\fs24 L\\tab Left\\tab Centre\\tab Right\\tab 9.75",
         {{"Left", Edge::Start, 1440},
          {"Centre", Edge::Middle, 4320},
          {"Right", Edge::End, 7200},
          {".", Edge::Start, 8640}}},
        {"leaders change nothing of the place",
         "\\tqr\\tldot\\tx7200\\f0\\fs24 Name\\tab {\\ul 40}",
         {{"40", Edge::End, 7200}}},
        {"an indented paragraph", "\\li720\\tqr\\tx7200\\f0\\fs24 a\\tab Right", {{"Right", Edge::End, 7200}}},
        {"default stops after the last own stop",
         "\\tx720\\f0\\fs24 a\\tab b\\tab Next",
         {{"Next", Edge::Start, 1440}}},
        {"the hanging indent", "\\fi-720\\li1440\\f0\\fs24 1.\\tab Item", {{"Item", Edge::Start, 1440}}},
        // A table cell's stops count from where print puts the cell's text: its gap (108
        // twips) in from the row's left.
        {"a right stop in a one-cell row",
         "\\trowd\\trgaph108\\cellx9000\\intbl\\tqr\\tx6000\\f0\\fs24 Name\\tab Mark\\cell\\row",
         {{"Mark", Edge::End, 108 + 6000}}},
        {"a stop of the second cell",
         "\\trowd\\cellx2000\\cellx8000\\intbl\\f0\\fs24 a\\cell\\pard\\intbl\\tx1000 b\\tab Mark\\cell\\row",
         {{"Mark", Edge::Start, 3000}}},
        {"two tabs in a row, the second to a right stop with a leader",
         "\\tx1400\\tqr\\tldot\\tx6500\\f0\\fs24 Name:\\tab\\tab Class",
         {{"Class", Edge::End, 6500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string(kHead) + c.paragraph + "\\par}");
        for (const Anchor& anchor : c.anchors)
            EXPECT_NEAR(anchor_x(anchor), stop_x(anchor.stop_twips), 2) << anchor.text;
    }
}

// Where the ink of a band of a picture lies across it: its first dark column and one past
// its last from `left` up to `right` (excluded), in the rows from `top` to `bottom`
// (excluded); none for no ink.
std::optional<std::pair<int, int>> ink_across(const wxImage& image, int left, int right, int top, int bottom)
{
    std::optional<std::pair<int, int>> ink;
    for (int x = std::max(0, left); x < std::min(right, image.GetWidth()); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160) {
                ink = ink ? std::pair{ink->first, x + 1} : std::pair{x, x + 1};
                break;
            }
    return ink;
}

// Every leader (dots, hyphens, a line, a thick line, two lines) to a right, a centre and a
// decimal stop, after a word ending in a letter and after one ending in a blank, in a
// paragraph and in a table cell, in a serif and a sans face: its ink starts and ends where
// print's does, within a pixel.
TEST_F(RtfEditorTabsTest, ALeaderStartsAndEndsWherePrintDrawsIt)
{
    frame->SetSize(900, 700);
    ctrl->SetSize(0, 0, 880, 660);
    // (the window takes its new size before it is drawn)
    for (int i = 0; i < 100 && text().GetClientSize().y < 500; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    const std::vector<std::pair<const char*, const char*>> leaders = {{"dots", "\\tldot"},
                                                                      {"hyphens", "\\tlhyph"},
                                                                      {"a line", "\\tlul"},
                                                                      {"a thick line", "\\tlth"},
                                                                      {"two lines", "\\tleq"}};
    const std::vector<std::pair<const char*, const char*>> stops = {
        {"right", "\\tqr"}, {"centre", "\\tqc"}, {"decimal", "\\tqdec"}};
    const std::vector<const char*> befores = {"Total", "Total "};
    const double px_per_mm = 96 / 25.4;
    std::string off;
    struct Face {
        std::string name, entry, size; // its font table's entry, its size
    };
    const std::vector<Face> faces = {{"Times 12 pt", "\\froman Times New Roman", "\\fs24"},
                                     {"Arial 10 pt", "\\fswiss Arial", "\\fs20"}};
    for (const Face& face : faces)
        for (const bool in_cell : {false, true})
            for (const auto& [leader_name, leader] : leaders) {
                // One line for each stop and word, top to bottom.
                std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0" + face.entry + ";}}";
                std::vector<std::string> names;
                for (const auto& [stop_name, stop] : stops)
                    for (const char* before : befores) {
                        const std::string line = std::string(stop) + leader + "\\tx5000\\f0" + face.size + " " +
                                                 before + "\\tab 12.50";
                        rtf += in_cell ? "\\trowd\\trgaph108\\cellx7000\\pard\\intbl" + line + "\\cell\\row"
                                       : "\\pard" + line + "\\par";
                        names.push_back(face.name + (in_cell ? ", in a cell, " : ", ") + leader_name + " to a " +
                                        stop_name + " stop after \"" + before + "\"");
                    }
                load(rtf + "\\pard\\par}");
                const wxImage screen = shown(std::string("rtf-editor-leaders-") + leader_name +
                                             (in_cell ? "-cell" : ""));
                ASSERT_TRUE(screen.IsOk());
                // Print, at the screen's 96 pixels an inch, as wide as the editor's text.
                const richtext::Document document = richtext::read_rtf(ctrl->GetRTF());
                const double width = rtftest::text_width(text()) * 25.4 / 96;
                double height = 0;
                const auto picture = richtext::render_to_picture(document, width, &height);
                ASSERT_TRUE(picture);
                gfx::ImageCanvas canvas(int(width * px_per_mm) + 1, int(height * px_per_mm) + 1, 96);
                canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
                canvas.graphics().DrawImage(*picture, 0, 0, width, height);
                const std::string print_png = testing::TempDir() + "/rtf-editor-leaders-print-" + leader_name +
                                              (in_cell ? "-cell" : "") + ".png";
                ASSERT_TRUE(canvas.save_png(print_png));
                wxImage printed;
                ASSERT_TRUE(printed.LoadFile(wxString::FromUTF8(print_png), wxBITMAP_TYPE_PNG));
                // Print's tabs, line by line, and the editor's, each after its "Total": print's
                // reaches from its place to that of the text after it.
                std::vector<std::pair<double, double>> printed_tabs;
                std::vector<std::pair<double, double>> bands; // each tab's line's top and bottom
                for (const richtext::PrintedLine& line : richtext::printed_lines(document, width)) {
                    const size_t at = strlen(befores[printed_tabs.size() % 2]);
                    const auto tab = std::find_if(line.places.begin(), line.places.end(),
                                                  [&](const auto& place) { return place.at == at; });
                    const auto after = std::find_if(line.places.begin(), line.places.end(),
                                                    [&](const auto& place) { return place.at == at + 1; });
                    if (tab == line.places.end() || after == line.places.end())
                        continue;
                    printed_tabs.emplace_back(tab->x * px_per_mm, after->x * px_per_mm);
                    bands.emplace_back(line.top * px_per_mm, (line.top + line.height) * px_per_mm);
                }
                ASSERT_EQ(printed_tabs.size(), names.size());
                const wxString value = text().GetValue();
                const int left = text().GetBuffer().GetParagraphAtLine(0)->GetPosition().x;
                size_t from = 0;
                for (size_t i = 0; i < names.size(); ++i) {
                    const auto print_ink = ink_across(
                        printed, int(std::lround(printed_tabs[i].first)), int(std::lround(printed_tabs[i].second)),
                        int(std::lround(bands[i].first)), int(std::lround(bands[i].second)));
                    const size_t at = value.find("Total", from);
                    ASSERT_NE(at, wxString::npos);
                    const long tab_at = long(at) + long(strlen(befores[i % 2]));
                    from = size_t(tab_at);
                    wxRect caret;
                    ASSERT_TRUE(text().GetCaretPositionForIndex(tab_at - 1, caret));
                    const auto shown_ink = ink_across(screen, caret_x(tab_at), caret_x(tab_at + 1), caret.y,
                                                      caret.y + caret.height);
                    ASSERT_TRUE(print_ink) << names[i];
                    if (!shown_ink) {
                        off += " " + names[i] + ": no leader shown;";
                        continue;
                    }
                    const int start = shown_ink->first - left, end = shown_ink->second - left;
                    if (std::abs(start - print_ink->first) > 1 || std::abs(end - print_ink->second) > 1)
                        off += " " + names[i] + ": shown " + std::to_string(start) + " to " + std::to_string(end) +
                               " px, print " + std::to_string(print_ink->first) + " to " +
                               std::to_string(print_ink->second) + ";";
                }
            }
    EXPECT_EQ(off, "") << "leaders stand elsewhere than print draws them";
}

TEST_F(RtfEditorTabsTest, ATabReachingPastTheLineBreaksNoLineItselfButTheTextAfterItGoesOn)
{
    // As in the printed header (and in LibreOffice): the text before the tab stays on its
    // line; the tab, its left stop beyond the line's end, goes on the next, and the text
    // after it on the one after.
    load(std::string(kHead) + "\\tx14400\\f0\\fs24 Marks 1\\tab of 40\\par}");
    const long of = long(text().GetValue().find("of"));
    const wxRichTextParagraph* paragraph = text().GetBuffer().GetParagraphAtLine(0);
    ASSERT_EQ(paragraph->GetLines().size(), 3u);
    EXPECT_EQ(paragraph->GetLines()[0]->GetAbsoluteRange(), wxRichTextRange(0, of - 2));
    EXPECT_EQ(paragraph->GetLines()[1]->GetAbsoluteRange(), wxRichTextRange(of - 1, of - 1));
}

TEST_F(RtfEditorTabsTest, TextAfterARightCentreOrDecimalStopPastTheLineEndsAtItsEdge)
{
    // As in the printed header: Word's right stop on the margin, or one beyond the window,
    // keeps "Date" on its line, ending at the line's right edge.
    for (const char* tabs : {"\\tqr\\tldot\\tx14400", "\\tqc\\tx14400", "\\tqdec\\tx14400"}) {
        SCOPED_TRACE(tabs);
        load(std::string(kHead) + tabs + "\\f0\\fs24 Name\\tab Date\\par}");
        const wxRichTextParagraph* paragraph = text().GetBuffer().GetParagraphAtLine(0);
        ASSERT_EQ(paragraph->GetLines().size(), 1u);
        const long end = long(text().GetValue().find("Date")) + 4;
        const int edge = paragraph->GetPosition().x + paragraph->GetCachedSize().x;
        EXPECT_LE(caret_x(end), edge);
        EXPECT_GE(caret_x(end), edge - 3);
    }
}

TEST_F(RtfEditorTabsTest, DefaultStopsFollowTheTextsSpacingAndAreWrittenBack)
{
    load("{\\rtf1\\deftab1134{\\fonttbl{\\f0\\fnil Times New Roman;}}\\pard\\f0\\fs24 a\\tab b\\tab c\\par}");
    EXPECT_NEAR(anchor_x({"b", Edge::Start, 0}), stop_x(1134), 2);
    EXPECT_NEAR(anchor_x({"c", Edge::Start, 0}), stop_x(2268), 2);
    EXPECT_NE(ctrl->GetRTF().Find("\\deftab1134"), wxNOT_FOUND) << ctrl->GetRTF();
    load(std::string(kHead) + "\\f0\\fs24 a\\tab b\\par}");
    EXPECT_NEAR(anchor_x({"b", Edge::Start, 0}), stop_x(720), 2) << "a new text: half an inch";
}

TEST_F(RtfEditorTabsTest, ATypedTabReachesItsStopAndIsUndoneAsOne)
{
    load(std::string(kHead) + "\\tqr\\tx7200\\f0\\fs24 Name\\par}");
    text().SetInsertionPoint(4);
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = WXK_TAB;
    key.m_uniChar = '\t';
    key.SetEventObject(&text());
    text().ProcessWindowEvent(key);
    text().WriteText("Total");
    text().LayoutContent();
    EXPECT_EQ(text().GetValue(), "Name\tTotal");
    const wxRichTextObject* tab = text().GetBuffer().GetLeafObjectAtPosition(4);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(richtext::is_tab_field(*tab));
    EXPECT_NEAR(anchor_x({"Total", Edge::End, 7200}), stop_x(7200), 2);
    // A click on the tab's right half or on the text after it finds the characters there.
    wxRect caret;
    ASSERT_TRUE(text().GetCaretPositionForIndex(6, caret));
    long clicked = -1;
    EXPECT_EQ(text().HitTest(wxPoint(caret.x + 1, caret.y + caret.height / 2), &clicked), wxTE_HT_ON_TEXT);
    EXPECT_EQ(clicked, 7);
    EXPECT_EQ(text().HitTest(wxPoint(caret_x(5) - 3, caret.y + caret.height / 2), &clicked), wxTE_HT_ON_TEXT);
    EXPECT_EQ(clicked, 4);

    text().Undo();
    EXPECT_EQ(text().GetValue(), "Name\t");
    text().Undo();
    EXPECT_EQ(text().GetValue(), "Name");
    text().Redo();
    EXPECT_EQ(text().GetValue(), "Name\t");
    ASSERT_TRUE(text().GetBuffer().GetLeafObjectAtPosition(4));
    EXPECT_TRUE(richtext::is_tab_field(*text().GetBuffer().GetLeafObjectAtPosition(4)));
}

TEST_F(RtfEditorTabsTest, TheTextAndThePlainTextCopiedKeepTheirTabs)
{
    load(std::string(kHead) + "\\tqr\\tx7200\\f0\\fs24 Name\\tab {\\b 40}\\par}");
    EXPECT_EQ(text().GetValue(), "Name\t40");
    EXPECT_EQ(text().GetRange(2, 6), "me\t4");
    text().SetSelection(2, 6);
    EXPECT_EQ(text().GetStringSelection(), "me\t4");
    ASSERT_TRUE(ctrl->Copy());
    const auto plain = clipboard.Read("text/plain;charset=utf-8", 100);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "me\t4");
}

TEST_F(RtfEditorTabsTest, PastedTabsReachTheirStops)
{
    struct Case {
        const char* name;
        const char* format;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain text", "text/plain;charset=utf-8", "x\tTotal"},
        {"rich text", "text/rtf", "{\\rtf1 x\\tab Total}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string(kHead) + "\\tqr\\tx7200\\f0\\fs24 Name \\par}");
        clipboard.Clear();
        clipboard.Put(c.format, c.bytes);
        text().SetInsertionPoint(5);
        ASSERT_TRUE(ctrl->Paste());
        text().LayoutContent();
        EXPECT_EQ(text().GetValue(), "Name x\tTotal");
        ASSERT_TRUE(text().GetBuffer().GetLeafObjectAtPosition(6));
        EXPECT_TRUE(richtext::is_tab_field(*text().GetBuffer().GetLeafObjectAtPosition(6)));
        EXPECT_NEAR(anchor_x({"Total", Edge::End, 7200}), stop_x(7200), 2);
        const richtext::Document doc = richtext::read_rtf(ctrl->GetRTF());
        EXPECT_EQ(doc.plain_text(), "Name x\tTotal\n") << richtext::dump(doc);
    }
}

TEST_F(RtfEditorTabsTest, AnUnderlinedTabDrawsItsLineInItsStyleAsThePrintedHeader)
{
    // Dark pixels of the editor showing a text whose two tabs are underlined in a style.
    auto ink = [&](const char* underline) {
        load(std::string(kHead) + "\\f0\\fs24 Name:{" + underline + "\\tab\\tab}x\\par}");
        const wxImage image = shown("rtf-editor-tabs");
        if (!image.IsOk())
            return 0L;
        long dark = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
        return dark;
    };
    const long plain = ink(""), single = ink("\\ul"), twice = ink("\\uldb"), words = ink("\\ulw");
    // The two tabs reach from the end of "Name:" to an inch: a line of some fifty pixels,
    // two of them for a double line; a line under words alone leaves the tabs blank.
    EXPECT_GT(single, plain + 40);
    EXPECT_GT(twice, single + 40);
    EXPECT_EQ(words, plain);
}

} // namespace
