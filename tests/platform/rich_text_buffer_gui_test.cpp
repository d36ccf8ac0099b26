// The rich-text model in the editor's buffer and back: what goes in comes back out, and
// reading RTF straight into the buffer builds what reading it whole first would.
#include "platform/richtext/editor/bidi_lines.h"
#include "platform/richtext/editor/cell_lines.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/editor_char_format.h"
#include "platform/richtext/editor/editor_hidden_field.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/printed_paragraph.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/row_paragraph.h"
#include "platform/richtext/editor/shown_line.h"
#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using richtext::Document;

// Texts whose formats the editor holds exactly (whole points, faces of charset 0, no
// explicit black, distances in whole tenths of a millimetre, paragraphs that end in the
// format of their last run), the formats changing from paragraph to paragraph and back, so that a
// format taken over from the paragraph or run before shows.
const char* const kFonts = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}"
                           "{\\f1\\fnil\\fcharset0 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;}";

const std::string kRoundTrips[] = {
    std::string(kFonts) + "\\pard\\qc\\b\\fs28 Title\\par\\pard\\b0\\fs24 body\\par\\pard\\qc\\b\\fs28 Again\\par}",
    std::string(kFonts) + "\\pard one {\\i two} {\\f1\\cf1 three} four\\par\\pard {\\i two} end\\par\\pard\\f1 x\\par"
                          "\\pard\\f0{\\ul under} plain\\par}",
    std::string(kFonts) + "\\pard\\tx1440\\tqr\\tldot\\tx8640 a\\tab b\\par\\pard c\\par"
                          "\\pard\\tqc\\tx2880 d\\tab e\\par}",
    std::string(kFonts) + "\\pard\\sl480\\slmult1 spaced\\par\\pard\\sl-300 exact\\par\\pard single\\par}",
    std::string(kFonts) + "\\pard\\li567\\ri283\\sb113\\sa227 indented\\par\\pard\\fi-567\\li1134 hanging\\par"
                          "\\pard\\fs20\\par\\pard\\fs24 after an empty one\\par}",
    // Indents and spacing whose twips the editor's tenths of a millimetre round elsewhere.
    std::string(kFonts) + "\\pard\\fi-360\\li360\\ri11020\\sb100\\sa50 a hanging item\\par}",
    std::string(kFonts) + "\\pard\\f2 abg\\f0  roots\\line next\\par\\pard\\super 2\\nosupersub  {\\strike s} t\\par}",
    // Effects the editor shows in its own way or only keeps, and a table row.
    std::string(kFonts) +
        "\\pard{\\highlight1 marked} {\\caps caps} {\\scaps Small} {\\striked1 twice} {\\uldb db}"
        " {\\ulwave wave} {\\uldash dash} {\\ulw w} {\\up6 up} {\\dn4 down} {\\uldashd\\up2 both} end\\par}",
    // Tabs of every kind and leader, underlined tabs, tabs between runs of other formats,
    // tabs at a paragraph's start and end and side by side.
    std::string(kFonts) + "\\pard\\tx1440\\tqc\\tldot\\tx2880\\tqr\\tlhyph\\tx4320\\tqdec\\tlul\\tx5760"
                          "\\tlth\\tx7200\\tleq\\tx8640 a\\tab b\\tab c\\tab 1.5\\tab d\\tab e\\par}",
    std::string(kFonts) + "\\pard Name:{\\ul\\tab\\tab} Date:{\\uldb\\tab} end\\par\\pard\\tab first\\par"
                          "\\pard last\\tab\\par}",
    std::string(kFonts) + "\\pard\\tqr\\tx8640 {\\b bold}\\tab{\\i italic}{\\f1\\cf1\\tab}\\fs32 big\\par}",
    std::string(kFonts) + "\\pard before\\par\\trowd\\trgaph108\\trleft-108\\clbrdrb\\brdrs\\brdrw10\\cellx2000"
                          "\\cellx4000\\pard\\intbl a\\cell\\qc b\\cell\\row\\pard after\\par}",
    // List labels as Word writes them, hidden text, a centred row whose cells have stops of
    // their own.
    std::string(kFonts) +
        "\\pard\\fi-567\\li1134 {\\listtext\\pard\\plain\\f0 1.\\tab}one\\par "
        "{\\listtext\\pard\\plain\\f2\\'b7\\tab}two\\par\\pard a{\\v hidden\\tab}b\\par\\pard ends hidden{\\v !}\\par}",
    std::string(kFonts) + "\\trowd\\trqc\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl\\tqr\\tx1500 a\\tab b\\cell"
                          "\\pard\\intbl\\tx500 c\\tab d\\cell\\row}",
    // A row whose first cell has paragraphs of their own formats and labels, a line break
    // inside one, the row's and the cells' paddings and vertical places, right to left.
    std::string(kFonts) + "\\trowd\\rtlrow\\trgaph108\\trpaddl100\\trpaddfl3\\clpadt283\\clpadft3\\clpadl200"
                          "\\clpadfl3\\clvertalc\\cellx3000\\clvertalb\\cellx6000\\pard\\intbl\\li720 one\\par"
                          "\\pard\\intbl\\qc{\\listtext 1.\\tab}two\\line more\\par\\pard\\intbl\\qr\\sa120 three\\cell"
                          "\\pard\\intbl b\\cell\\row\\pard after\\par}",
    // Labels that end at their place (Word's list table, the old numbering) and a hidden
    // paragraph, which prints no line.
    std::string(kFonts) +
        "{\\*\\listtable{\\list{\\listlevel\\leveljc2}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1"
        "\\ls1}}\\pard\\fi-567\\li1134\\ls1 {\\listtext\\pard\\plain\\f0 ii.\\tab}two\\par\\pard\\fi-567\\li1134 "
        "{\\pntext\\f0 9.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnqc\\pnstart9{\\pntxta .}}nine\\par"
        "\\pard first\\par{\\v hidden paragraph\\par}\\pard shown{\\v  mark\\par}\\pard last\\par}",
    // Rows of a height at least and exactly, the second's cell with a hidden paragraph.
    std::string(kFonts) + "\\trowd\\trgaph108\\trrh1134\\clbrdrb\\brdrs\\brdrw30\\cellx3000\\clvertalb\\cellx6000"
                          "\\pard\\intbl Name:\\cell\\pard\\intbl Mark:\\cell\\row\\trowd\\trgaph108\\trrh-567"
                          "\\cellx6000\\pard\\intbl a\\par{\\v hidden\\par}b\\cell\\row\\pard after\\par}",
    // Cells whose sides each have a line of their own width, style and colour, and a row's
    // own borders.
    std::string(kFonts) + "\\trowd\\trgaph108\\trbrdrt\\brdrs\\brdrw30\\trbrdrh\\brdrdot\\brdrw10\\clbrdrt\\brdrs"
                          "\\brdrw10\\clbrdrl\\brdrdash\\brdrw20\\clbrdrb\\brdrdb\\brdrw45\\brdrcf1\\clbrdrr\\brdrs"
                          "\\brdrw60\\cellx3000\\clbrdrb\\brdrs\\cellx6000\\pard\\intbl Title\\cell\\pard\\intbl Mark"
                          "\\cell\\row\\pard after\\par}",
    // A right-to-left paragraph and runs, and a left-to-right paragraph after them.
    std::string(kFonts) + "\\pard\\rtlpar\\qr\\rtlch \\u1513?\\u1500?\\u1493?\\u1501? {\\ltrch abc} {\\up4 x} end\\par"
                          "\\pard\\ltrch after\\par}",
    // The kinds of faces the font table names, kept for faces that are not installed.
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Nowhere Roman;}{\\f1\\fswiss\\fcharset0 Nowhere Sans;}"
    "{\\f2\\fmodern\\fcharset0 Nowhere Mono;}{\\f3\\fdecor\\fcharset0\\fprq2 Algerian;}}\\pard roman {\\f1 sans} "
    "{\\f2\\up4 mono} {\\f3 decor} end\\par}",
};

TEST(RichTextBuffer, TextsComeBackAsTheyWentIn)
{
    for (const std::string& rtf : kRoundTrips) {
        const Document doc = richtext::read_rtf_bytes(rtf);
        wxRichTextBuffer buffer;
        richtext::load_rtf_into_buffer(wxString::FromUTF8(rtf), buffer);
        EXPECT_EQ(buffer.GetChildCount(), doc.paragraphs.size()) << rtf;
        const Document back = richtext::document_from_buffer(buffer);
        EXPECT_EQ(back.paragraphs, doc.paragraphs) << rtf << "\n" << dump(back) << "\n" << dump(doc);
    }
}

TEST(RichTextBuffer, EachTabIsATabObjectButTheEndsOfCells)
{
    // The editor's tabs reach to their stops as objects of their own; a table row's text
    // keeps its cell ends as tab characters, and a tab inside a cell is a tab object too.
    const std::string rtf = std::string(kFonts) +
                            "\\pard\\tqr\\tx5000 a\\tab{\\b b\\tab}c\\par\\trowd\\cellx2000\\cellx4000"
                            "\\pard\\intbl x\\tab y\\cell z\\cell\\row\\pard end\\par}";
    const Document doc = richtext::read_rtf_bytes(rtf);
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(wxString::FromUTF8(rtf), buffer);
    int tabs = 0, tab_characters = 0;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext())
        for (wxRichTextObjectList::compatibility_iterator child =
                 static_cast<wxRichTextCompositeObject*>(node->GetData())->GetChildren().GetFirst();
             child; child = child->GetNext()) {
            tabs += richtext::is_tab_field(*child->GetData());
            if (const auto* text = dynamic_cast<const wxRichTextPlainText*>(child->GetData()))
                tab_characters += int(text->GetText().Freq('\t'));
        }
    EXPECT_EQ(tabs, 3);
    EXPECT_EQ(tab_characters, 2);
    EXPECT_EQ(buffer.GetText(), "a\tb\tc\nx\ty\tz\t\nend");
    EXPECT_EQ(richtext::document_from_buffer(buffer).paragraphs, doc.paragraphs) << dump(doc);
}

TEST(RichTextBuffer, AShownLabelWithoutItsGroupPrintsAsShown)
{
    // The toolkit copies a labelled item's bullet to an item it makes from it (redoing an
    // Enter does), without the label's own group: it prints as the editor shows it.
    const std::string rtf = std::string(kFonts) +
                            "\\pard\\fi-567\\li1134{\\listtext\\pard\\plain\\f1 12.\\tab}item\\par}";
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(wxString::FromUTF8(rtf), buffer);
    auto* item = static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
    item->GetProperties().Clear();
    wxRichTextAttr attr = item->GetAttributes();
    attr.SetBulletText("13.");
    item->SetAttributes(attr);
    const richtext::Document doc = richtext::document_from_buffer(buffer);
    ASSERT_EQ(doc.paragraphs[0].label.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].label[0].text, U"13.\t");
    EXPECT_EQ(doc.paragraphs[0].label[0].format.face, attr.GetBulletFont().utf8_string());
    EXPECT_FALSE(doc.paragraphs[0].format.bullet);
}

TEST(RichTextBuffer, TheEditorShowsLabelsAndHidesHiddenText)
{
    // A list item's label is the bullet the editor draws, in the label's font; hidden text
    // is there but not shown, and text typed beside it (an object shown) comes out shown.
    const std::string rtf = std::string(kFonts) + "\\pard\\fi-567\\li1134{\\listtext\\pard\\plain\\f1 12.\\tab}item"
                                                  "\\par\\pard a{\\v hidden\\tab}b\\par}";
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(wxString::FromUTF8(rtf), buffer);
    ASSERT_EQ(buffer.GetChildCount(), 2u);
    const auto* item = static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
    const wxRichTextAttr attr = item->GetAttributes();
    EXPECT_EQ(attr.GetBulletStyle(), wxTEXT_ATTR_BULLET_STYLE_SYMBOL);
    EXPECT_EQ(attr.GetBulletText(), "12.");
    EXPECT_EQ(attr.GetBulletFont(), "Arial");
    auto* second = static_cast<wxRichTextParagraph*>(buffer.GetChild(1));
    wxString shown, hidden;
    wxRichTextObject* field = nullptr;
    for (wxRichTextObjectList::compatibility_iterator child = second->GetChildren().GetFirst(); child;
         child = child->GetNext()) {
        if (richtext::hidden_field_text(*child->GetData(), hidden))
            field = child->GetData();
        else if (const auto* text = dynamic_cast<const wxRichTextPlainText*>(child->GetData()))
            shown += text->GetText();
    }
    EXPECT_EQ(shown, "ab");
    EXPECT_EQ(hidden, "hidden\t");
    ASSERT_TRUE(field);
    wxSize size(-1, -1);
    int descent = 0;
    wxMemoryDC dc;
    wxRichTextDrawingContext context(&buffer);
    EXPECT_TRUE(field->GetRangeSize(field->GetRange(), size, descent, dc, context, wxRICHTEXT_UNFORMATTED));
    EXPECT_EQ(size.x, 0);
    // Text typed beside it, in its attributes, shows.
    second->GetChildren().GetLast()->GetData()->SetAttributes(field->GetAttributes());
    const Document back = richtext::document_from_buffer(buffer);
    ASSERT_EQ(back.paragraphs.size(), 2u);
    ASSERT_EQ(back.paragraphs[1].runs.size(), 3u);
    EXPECT_TRUE(back.paragraphs[1].runs[1].format.hidden);
    EXPECT_FALSE(back.paragraphs[1].runs[2].format.hidden);
    EXPECT_EQ(back.paragraphs[1].runs[2].text, U"b");
}

// A table row's lines end at each of its line breaks and its cells' paragraphs' ends,
// wherever they lie: after a picture, a cell's end or a change of format too, where the
// toolkit alone saw none. The paragraph after the row starts below its last line.
// A picture of 16 by 16 pixels, a centimetre wide and high.
const char* const kLogo = "{\\pict\\pngblip\\picw16\\pich16\\picwgoal567\\pichgoal567 "
                          "89504e470d0a1a0a0000000d49484452000000100000001001000000003788c2cc0000000c4944415478da63"
                          "60200d0000003000012874497d0000000049454e44ae426082}";

// Where a paragraph's lines lie down the text and how tall they are: each line's first
// position, top, height and descent, then the paragraph's top and height, and whether
// floating objects reach it (a box's layout after an edit goes on laying out paragraphs
// until one they do not reach).
std::vector<std::string> lines_down(const wxRichTextBuffer& buffer)
{
    std::vector<std::string> down;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const auto& paragraph = *static_cast<const wxRichTextParagraph*>(node->GetData());
        std::string shown;
        for (const wxRichTextLine* line : paragraph.GetLines())
            shown += "line at " + std::to_string(line->GetAbsoluteRange().GetStart()) + ": top " +
                     std::to_string(line->GetAbsolutePosition().y) + ", " + std::to_string(line->GetSize().y) +
                     " high, descent " + std::to_string(line->GetDescent()) + "; ";
        down.push_back(shown + "paragraph at " + std::to_string(paragraph.GetPosition().y) + ", " +
                       std::to_string(paragraph.GetCachedSize().y) + " high, floats reaching it " +
                       std::to_string(paragraph.GetImpactedByFloatingObjects()));
    }
    return down;
}

// The editor lays a paragraph outside a table out on print's lines itself: where print
// breaks its lines as the toolkit does (at a line break, or wrapping the same words), each line is as far down, as
// tall and with the descent the toolkit's own layout gives it, whatever the sizes, scripts,
// pictures and hidden text on it, the spacing around and between its lines, a label or a
// tab; and each paragraph is as tall.
TEST(RichTextBuffer, AParagraphOnPrintsLinesIsAsTallAsTheToolkitLaysItOut)
{
    struct Case {
        const char* name;
        std::string body;
        int narrow = 2000; // a width its lines wrap at (pixels)
    };
    const Case cases[] = {
        {"sizes and scripts on a line", "\\pard\\fs20 small {\\fs40 big} {\\fs28\\super 2} x{\\sub 1} end\\par"},
        {"lines of their own sizes",
         "\\pard\\fs24 first\\line a{\\fs48 second} b\\par\\pard\\fs24 c\\line d{\\fs16 third}{\\f1\\fs20 more}\\par"},
        {"spacing around and between lines",
         "\\pard\\sb240\\sa360\\sl480\\slmult1 one\\line two\\par\\pard\\sl-300 exact\\line lines\\par"
         "\\pard\\sl360\\slmult1 after\\par"},
        {"a picture and hidden text", std::string("\\pard a and\\line b ") + kLogo + " c{\\v hidden}d{\\v x}\\par"},
        {"an empty paragraph", "\\pard a\\par\\pard\\fs40\\par\\pard\\fs16\\par\\pard b\\par"},
        {"a list item and tabs", "\\pard\\fi-567\\li1134 {\\listtext\\pard\\plain\\f0\\fs32 1.\\tab}one\\line two\\par"
                                 "\\pard\\tx1440\\tqr\\tx4320 a b\\line c\\tab{\\fs36 d}\\tab e\\par"},
        {"wrapped lines of their own sizes",
         "\\pard\\fs24 Answer every question {\\fs40 in the} space provided and {\\fs16 show all} of your working, "
         "since marks{\\super 2} are given for a {\\fs36 correct} method as well as for the final answer.\\par"
         "\\pard\\sb120\\sl360\\slmult1\\fs20 Calculators may be used unless a question says otherwise.\\par",
         230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString rtf = wxString::FromUTF8(std::string(kFonts) + c.body + "}");
        wxRichTextBuffer editor, toolkit;
        richtext::load_rtf_into_buffer(rtf, editor);
        richtext::load_rtf_into_buffer(rtf, toolkit);
        // (the toolkit's own paragraphs, of the same contents)
        for (wxRichTextObjectList::compatibility_iterator node = toolkit.GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            auto* paragraph = static_cast<wxRichTextParagraph*>(node->GetData());
            auto* plain = new wxRichTextParagraph(*paragraph);
            plain->SetParent(&toolkit);
            node->SetData(plain);
            paragraph->Dereference();
        }
        ASSERT_TRUE(dynamic_cast<richtext::PrintedParagraph*>(editor.GetChild(0)));
        ASSERT_FALSE(dynamic_cast<richtext::PrintedParagraph*>(toolkit.GetChild(0)));
        wxMemoryDC dc;
        wxRichTextDrawingContext editor_context(&editor), toolkit_context(&toolkit);
        // (wide, breaking only where a line break stands, and narrow, where both wrap lines)
        for (const int width : {2000, c.narrow}) {
            SCOPED_TRACE(width);
            const wxRect area(0, 0, width, 2000);
            editor.Invalidate(wxRICHTEXT_ALL);
            toolkit.Invalidate(wxRICHTEXT_ALL);
            editor.Layout(dc, editor_context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
            toolkit.Layout(dc, toolkit_context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
            EXPECT_EQ(lines_down(editor), lines_down(toolkit));
            EXPECT_EQ(editor.GetCachedSize().y, toolkit.GetCachedSize().y);
        }
    }
}

// A justified paragraph the toolkit lays out (as left) is shown spread: its first line's
// pieces follow one another through the line, its last letter reaches the text's right
// edge, each character's caret stands after the one before it, and the point a quarter into
// a character is found to be before that character.
TEST(RichTextBuffer, AJustifiedLineTheToolkitLaysOutIsShownSpreadAndFoundWhereShown)
{
    const char* const cases[] = {
        "\\pard\\qj\\fs24 Answer every question in the space provided and show all of your working.\\par",
        "\\pard\\qj\\fs24 Answer {\\b every question } in{\\i  the  space} provided {\\ul and show all} of it.\\par",
        "\\pard\\qj\\ri567\\fs20 Name:\\tab class and the date of the test in the boxes below it.\\par",
    };
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        wxRichTextBuffer buffer;
        richtext::load_rtf_into_buffer(wxString::FromUTF8(std::string(kFonts) + body + "}"), buffer);
        // (the toolkit's own paragraph, of the same contents)
        wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst();
        auto* printed = static_cast<wxRichTextParagraph*>(node->GetData());
        auto* paragraph = new wxRichTextParagraph(*printed);
        paragraph->SetParent(&buffer);
        node->SetData(paragraph);
        printed->Dereference();
        wxMemoryDC dc;
        wxRichTextDrawingContext context(&buffer);
        const int width = 300;
        const wxRect area(0, 0, width, 2000);
        buffer.Invalidate(wxRICHTEXT_ALL);
        buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        ASSERT_GT(paragraph->GetLines().size(), 1u);
        const wxRichTextLine& line = *paragraph->GetLines().front();
        const std::optional<richtext::ShownLine> shown = richtext::spread_line(*paragraph, line, dc, context, width);
        ASSERT_TRUE(shown);
        // The pieces, in order, hold the line's positions one after another.
        const wxRichTextRange range = line.GetAbsoluteRange();
        long next = range.GetStart();
        for (const richtext::ShownLine::Piece& piece : shown->pieces) {
            EXPECT_EQ(piece.range.GetStart(), next);
            next = piece.range.GetEnd() + 1;
        }
        EXPECT_EQ(next, range.GetEnd() + 1);
        // (the line's last letter: before the blanks that end it)
        const wxString text = paragraph->GetTextForRange(range);
        long last = range.GetEnd();
        while (last > range.GetStart() && text[size_t(last - range.GetStart())] == ' ')
            --last;
        const int right = width - paragraph->ConvertTenthsMMToPixels(dc, paragraph->GetAttributes().GetRightIndent());
        EXPECT_NEAR(*richtext::shown_caret_x(*shown, last, dc, context), right, 1);
        std::string apart;
        int before = *richtext::shown_caret_x(*shown, range.GetStart() - 1, dc, context);
        for (long at = range.GetStart(); at <= last; ++at) {
            const int after = *richtext::shown_caret_x(*shown, at, dc, context);
            if (after < before)
                apart += " caret after " + std::to_string(at) + " left of the one before it;";
            if (after - before >= 4) {
                const std::optional<richtext::ShownHit> hit = richtext::shown_hit(*shown, before + (after - before) / 4,
                                                                                  dc, context);
                if (!hit || hit->position != at || hit->side != wxRICHTEXT_HITTEST_BEFORE)
                    apart += " " + std::to_string(at) + " found as " + std::to_string(hit ? hit->position : -1) + ";";
            }
            before = after;
        }
        EXPECT_EQ(apart, "");
    }
}

TEST(RichTextBuffer, ARowBreaksItsLinesAtEachLineBreak)
{
    const std::string row = std::string(kFonts) + "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl\\f0 ";
    const std::string logo = kLogo;
    struct Case {
        const char* name;
        std::string rtf;
        std::vector<std::string> lines; // a line break shown as '/', a cell's end as '|'
    };
    const Case cases[] = {
        {"after a change of format",
         row + "A1 {\\b bold}\\line next\\cell B1\\cell\\row\\pard after\\par}",
         {"A1 bold/", "next|B1|"}},
        {"after a picture and a cell's end",
         row + logo + "\\cell\\b Title\\b0\\par\\pard\\intbl Second\\cell\\row\\pard after\\par}",
         {"|Title/", "Second|"}},
        {"after a cell's end", row + "A1\\cell B1\\line B2\\cell\\row\\pard after\\par}", {"A1|B1/", "B2|"}},
        {"two after a change of format",
         row + "{\\b x}\\line y\\line z\\cell\\cell\\row\\pard after\\par}",
         {"x/", "y/", "z||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBuffer buffer;
        richtext::load_rtf_into_buffer(wxString::FromUTF8(c.rtf), buffer);
        wxMemoryDC dc;
        wxRichTextDrawingContext context(&buffer);
        const wxRect area(0, 0, 2000, 2000);
        buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        ASSERT_EQ(buffer.GetChildCount(), 2u);
        const auto& row_paragraph = *static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
        std::vector<std::string> lines;
        int bottom = 0;
        for (const wxRichTextLine* line : row_paragraph.GetLines()) {
            std::string shown;
            for (wxUniChar ch : row_paragraph.GetTextForRange(line->GetAbsoluteRange()))
                shown += ch == wxRichTextLineBreakChar ? '/' : ch == '\t' ? '|' : char(ch.GetValue());
            lines.push_back(shown);
            EXPECT_GE(line->GetAbsolutePosition().y, bottom) << shown;
            bottom = line->GetAbsolutePosition().y + line->GetSize().y;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_GE(buffer.GetChild(1)->GetPosition().y, bottom);
    }
}

// A row's lines do not change with how many follow them: a row of many objects (which the
// toolkit took seconds to lay out) has the lines a row of a few has, each where that one has
// it, as tall and wide, and shown in the same place in its cell; a line of tabs and words
// wider than the page breaks only where its cell breaks it, as print does.
TEST(RichTextBuffer, ARowOfManyObjectsIsLaidOutAsARowOfFew)
{
    struct Case {
        const char* name;
        const char* cell_start; // the cells before and the paragraph format
        const char* piece;      // repeated
        const char* between;    // between two pieces
        int few, many;          // pieces in the row of a few objects and in the one of many
    };
    const Case cases[] = {
        {"cell paragraphs with a tab", "\\cellx6000\\pard\\intbl\\tx1440 ", "a\\tab b", "\\par ", 20, 200},
        {"a line of tabs and words", "\\cellx6000\\pard\\intbl\\tx1440 ", "a\\tab b ", "", 40, 300},
        {"centred paragraphs beside a cell", "\\cellx2000\\cellx6000\\pard\\intbl Name:\\cell\\pard\\intbl\\qc ",
         "{\\b word} and more", "\\line ", 20, 300},
        {"right-to-left words with a tab", "\\cellx2000\\cellx6000\\pard\\intbl Name:\\cell\\pard\\intbl\\tx1440 ",
         "\\u1513?\\u1500? a\\tab 1", "\\par ", 20, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row_of = [&](int pieces) {
            std::string rtf = std::string(kFonts) + "\\trowd\\trgaph108" + c.cell_start;
            for (int i = 0; i < pieces; ++i)
                rtf += std::string(i > 0 ? c.between : "") + c.piece;
            return rtf + "\\cell\\row\\pard after\\par}";
        };
        wxRichTextBuffer few, many;
        richtext::load_rtf_into_buffer(wxString::FromUTF8(row_of(c.few)), few);
        richtext::load_rtf_into_buffer(wxString::FromUTF8(row_of(c.many)), many);
        auto& few_row = *static_cast<wxRichTextParagraph*>(few.GetChild(0));
        auto& many_row = *static_cast<wxRichTextParagraph*>(many.GetChild(0));
        ASSERT_LT(few_row.GetChildCount(), 300u);
        ASSERT_GT(many_row.GetChildCount(), 500u);
        wxMemoryDC dc;
        const wxRect area(0, 0, 1200, 2000);
        wxRichTextDrawingContext few_context(&few), many_context(&many);
        few.Layout(dc, few_context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        many.Layout(dc, many_context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        // (the last line of the few is the end of their row, not so in the many)
        const auto& few_lines = few_row.GetLines();
        const auto& many_lines = many_row.GetLines();
        ASSERT_GT(few_lines.size(), 3u);
        ASSERT_GT(many_lines.size(), few_lines.size());
        for (size_t i = 0; i + 1 < few_lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(many_lines[i]->GetRange(), few_lines[i]->GetRange());
            EXPECT_EQ(many_lines[i]->GetPosition(), few_lines[i]->GetPosition());
            EXPECT_EQ(many_lines[i]->GetSize(), few_lines[i]->GetSize());
            EXPECT_EQ(many_lines[i]->GetDescent(), few_lines[i]->GetDescent());
        }
        const wxRichTextLine& last = *many_lines.back();
        EXPECT_GE(many.GetChild(1)->GetPosition().y, last.GetAbsolutePosition().y + last.GetSize().y);

        const std::shared_ptr<const richtext::RowLines> few_shown = richtext::row_lines(few_row, dc, few_context);
        const std::shared_ptr<const richtext::RowLines> many_shown = richtext::row_lines(many_row, dc, many_context);
        ASSERT_TRUE(few_shown && many_shown);
        const long before_last = few_lines.back()->GetAbsoluteRange().GetStart();
        size_t compared = 0;
        // Each piece shown before the few rows' last line, and its line, shown alike in both.
        const auto found_in = [](const richtext::RowLines& row, const wxRichTextRange& range) {
            for (const richtext::ShownLine& line : row.lines())
                for (const richtext::ShownLine::Piece& piece : line.pieces)
                    if (piece.range == range)
                        return std::make_pair(&line, &piece);
            return std::pair<const richtext::ShownLine*, const richtext::ShownLine::Piece*>(nullptr, nullptr);
        };
        for (const richtext::ShownLine& line : few_shown->lines())
            for (const richtext::ShownLine::Piece& piece : line.pieces) {
                if (piece.range.GetEnd() >= before_last)
                    continue;
                SCOPED_TRACE(piece.range.GetStart());
                const auto [same_line, same] = found_in(*many_shown, piece.range);
                ASSERT_TRUE(same);
                EXPECT_EQ(same->x, piece.x);
                EXPECT_EQ(same->laid_out, piece.laid_out);
                EXPECT_EQ(same->width, piece.width);
                EXPECT_EQ(same_line->in_cell->top, line.in_cell->top);
                EXPECT_EQ(same_line->in_cell->laid_out_top, line.in_cell->laid_out_top);
                EXPECT_EQ(same_line->in_cell->laid_out_height, line.in_cell->laid_out_height);
                ++compared;
            }
        EXPECT_GT(compared, 3u);
    }
}

// A row shown as laid out (one cell without padding, wide enough for its line of one word of
// 600 objects, which is wider than the window) drawn in a small box, as a caret's blink
// paints it, shows there what drawing it whole shows.
TEST(RichTextBuffer, ARowDrawnInASmallBoxShowsThereWhatItShowsWhole)
{
    std::string rtf = std::string(kFonts) + "\\trowd\\cellx30000\\pard\\intbl\\f0\\fs12 ";
    for (int i = 0; i < 300; ++i)
        rtf += "a{\\i f}";
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(wxString::FromUTF8(rtf + "\\cell\\row\\pard after\\par}"), buffer);
    const wxRect area(0, 0, 600, 100);
    wxBitmap bitmap(area.GetSize(), 24);
    wxMemoryDC dc(bitmap);
    wxRichTextDrawingContext context(&buffer);
    buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    auto& row = *static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
    ASSERT_FALSE(richtext::row_lines(row, dc, context)) << "the row is shown as laid out";
    ASSERT_GT(row.GetLines().front()->GetSize().x, area.width);
    const auto drawn = [&](const wxRect& box) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        buffer.Draw(dc, context, buffer.GetOwnRange(), wxRichTextSelection(), box, 0, 0);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return image;
    };
    const wxImage whole = drawn(area);
    const int lineHeight = row.GetLines().front()->GetSize().y;
    for (const int x : {2, 150, 301, 580}) {
        SCOPED_TRACE(x);
        const wxRect box(x, row.GetPosition().y, 12, lineHeight);
        const wxImage was = whole.GetSubImage(box), is = drawn(box).GetSubImage(box);
        EXPECT_TRUE(std::equal(was.GetData(), was.GetData() + 3 * box.GetWidth() * box.GetHeight(), is.GetData()));
    }
}

// The row's model knows each of the row's objects by its place among them, keeps itself
// through layouts, which change no text, and is read again after an edit.
TEST(RichTextBuffer, ARowsModelIndexesItsObjectsAndLastsUntilAnEdit)
{
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(
        wxString::FromUTF8(std::string(kFonts) + "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl\\tx500\\f0 "
                                                 "a\\tab {\\b b}\\par\\pard\\intbl c\\tab 1.5\\cell d\\line "
                                                 "e\\cell\\row\\pard after\\par}"),
        buffer);
    auto* row = dynamic_cast<richtext::RowParagraph*>(buffer.GetChild(0));
    ASSERT_TRUE(row);
    const std::shared_ptr<const richtext::RowModel> model = row->Model();
    ASSERT_EQ(model->objects().size(), row->GetChildCount());
    size_t i = 0;
    for (wxRichTextObjectList::compatibility_iterator node = row->GetChildren().GetFirst(); node;
         node = node->GetNext(), ++i) {
        EXPECT_EQ(model->objects()[i], node->GetData());
        EXPECT_EQ(model->index_of(*node->GetData()), i);
    }
    EXPECT_EQ(model->index_of(*buffer.GetChild(1)), std::nullopt);

    wxMemoryDC dc;
    wxRichTextDrawingContext context(&buffer);
    const wxRect area(0, 0, 2000, 2000);
    // (laid out as the editor does, everything marked laid out after it)
    for (int layout = 0; layout < 2; ++layout) {
        buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        buffer.Invalidate(wxRICHTEXT_NONE);
    }
    EXPECT_EQ(row->Model(), model) << "a layout read the row again";

    // A letter typed over another: the same range and number of objects, a new text.
    auto* first = dynamic_cast<wxRichTextPlainText*>(row->GetChild(0));
    ASSERT_TRUE(first);
    first->SetText("z" + first->GetText().Mid(1));
    buffer.Invalidate(wxRichTextRange(0, 0));
    const std::shared_ptr<const richtext::RowModel> edited = row->Model();
    EXPECT_NE(edited, model);
    EXPECT_EQ(edited->objects().front()->GetTextForRange(wxRichTextRange(0, 0)), "z");
}

// The row's model measures a part of an object as the object measures it, wherever it
// stands and at any scale, though it keeps what it measured: a part of a text, a tab, and
// a text with a cell end (as wide as where it stands makes it).
TEST(RichTextBuffer, ARowsModelMeasuresAsItsObjectsDo)
{
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(
        wxString::FromUTF8(std::string(kFonts) + "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl\\tx500\\f0 "
                                                 "a\\tab {\\b bold words}\\par\\pard\\intbl c\\tab 1.5\\cell "
                                                 "{\\fs40 d}\\line e\\cell\\row\\pard after\\par}"),
        buffer);
    auto* row = dynamic_cast<richtext::RowParagraph*>(buffer.GetChild(0));
    ASSERT_TRUE(row);
    wxBitmap bitmap(400, 200, 24);
    wxMemoryDC dc(bitmap);
    wxRichTextDrawingContext context(&buffer);
    const wxRect area(0, 0, 2000, 2000);
    buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    const std::shared_ptr<const richtext::RowModel> model = row->Model();
    size_t tabs = 0, cell_ends = 0;
    for (const double scale : {1.0, 2.0, 1.0}) {
        dc.SetUserScale(scale, scale);
        for (wxRichTextObject* object : model->objects()) {
            const wxRichTextRange own = object->GetRange();
            tabs += richtext::is_tab_field(*object) ? 1 : 0;
            cell_ends += object->GetTextForRange(own).Contains("\t") ? 1 : 0;
            // (the whole object, its first letter, its last ones; twice, each at two places)
            const wxRichTextRange parts[] = {own, wxRichTextRange(own.GetStart(), own.GetStart()),
                                             wxRichTextRange(std::min(own.GetEnd(), own.GetStart() + 1), own.GetEnd())};
            for (int time = 0; time < 2; ++time)
                for (const wxRichTextRange& part : parts)
                    for (const int x : {0, 437}) {
                        SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << part.GetStart() << "-"
                                                        << part.GetEnd() << " at " << x);
                        wxSize size;
                        int descent = 0;
                        object->GetRangeSize(part, size, descent, dc, context, wxRICHTEXT_UNFORMATTED, wxPoint(x, 0));
                        const richtext::RowModel::Extent measured = model->measure(*object, part, wxPoint(x, 0), dc,
                                                                                   context);
                        EXPECT_EQ(measured.size, size);
                        EXPECT_EQ(measured.descent, descent);
                    }
        }
    }
    EXPECT_GE(tabs, 2u);
    EXPECT_GE(cell_ends, 1u);
    EXPECT_EQ(row->Model(), model) << "measuring read the row again";
}

// A tab of a row is as wide as its stop makes it at the resolution it is placed at: the
// row's model measures it again at another (the buffer's dimensions scaled here).
TEST(RichTextBuffer, ARowsTabsAreMeasuredAgainAtAnotherResolution)
{
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(
        wxString::FromUTF8(std::string(kFonts) + "\\trowd\\trgaph108\\cellx4000\\cellx6000\\pard\\intbl\\tx1500\\f0 "
                                                 "a\\tab b\\cell c\\cell\\row\\pard after\\par}"),
        buffer);
    auto* row = dynamic_cast<richtext::RowParagraph*>(buffer.GetChild(0));
    ASSERT_TRUE(row);
    wxBitmap bitmap(400, 200, 24);
    wxMemoryDC dc(bitmap);
    wxRichTextDrawingContext context(&buffer);
    const std::shared_ptr<const richtext::RowModel> model = row->Model();
    wxRichTextObject* tab = nullptr;
    for (wxRichTextObject* object : model->objects())
        if (richtext::is_tab_field(*object))
            tab = object;
    ASSERT_TRUE(tab);
    std::vector<int> widths;
    for (const double dimensions : {1.0, 2.0}) {
        buffer.SetDimensionScale(dimensions);
        wxSize size;
        int descent = 0;
        tab->GetRangeSize(tab->GetRange(), size, descent, dc, context, wxRICHTEXT_UNFORMATTED, wxPoint(0, 0));
        EXPECT_EQ(model->measure(*tab, tab->GetRange(), wxPoint(0, 0), dc, context).size, size)
            << "dimensions scaled by " << dimensions;
        widths.push_back(size.x);
    }
    EXPECT_NE(widths[0], widths[1]);
    EXPECT_EQ(row->Model(), model);
}

// Whether a row may read from the right is kept by its model; after an edit the row's new
// model reads again only the formats of what the edit reached, where the row read left to
// right before: a letter of a right-to-left script typed anywhere in it is seen, and so is
// a run made right-to-left.
TEST(RichTextBuffer, ARowReadsItsDirectionAgainWhereAnEditReached)
{
    struct Case {
        const char* name;
        wchar_t from, to; // the letter typed over
        bool rtl_run;     // its run made right-to-left instead
        bool rtl;
    };
    const Case cases[] = {
        {"a Hebrew letter in the row's first text", L'a', L'\u05D0', false, true},
        {"a Hebrew letter in its last cell", L'e', L'\u05D0', false, true},
        {"a right-to-left run in its last cell", L'e', L'e', true, true},
        {"a Latin letter", L'e', L'x', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBuffer buffer;
        richtext::load_rtf_into_buffer(
            wxString::FromUTF8(std::string(kFonts) + "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl\\tx500\\f0 "
                                                     "a\\tab b\\cell d\\line e\\cell\\row\\pard after\\par}"),
            buffer);
        auto* row = dynamic_cast<richtext::RowParagraph*>(buffer.GetChild(0));
        ASSERT_TRUE(row);
        wxBitmap bitmap(400, 200, 24);
        wxMemoryDC dc(bitmap);
        wxRichTextDrawingContext context(&buffer);
        const wxRect area(0, 0, 2000, 2000);
        buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        ASSERT_FALSE(richtext::may_read_from_the_right(*row));
        const std::shared_ptr<const richtext::RowModel> model = row->Model();

        wxRichTextPlainText* typed = nullptr;
        for (wxRichTextObjectList::compatibility_iterator node = row->GetChildren().GetFirst(); node && !typed;
             node = node->GetNext())
            if (auto* text = dynamic_cast<wxRichTextPlainText*>(node->GetData());
                text && text->GetText().Contains(c.from))
                typed = text;
        ASSERT_TRUE(typed);
        wxString chars = typed->GetText();
        const size_t at = size_t(chars.Find(c.from));
        chars[at] = c.to;
        typed->SetText(chars);
        if (c.rtl_run) {
            richtext::CharFormat format = richtext::editor_char_format(
                row->GetCombinedAttributes(typed->GetAttributes()));
            format.rtl = true;
            typed->SetAttributes(richtext::editor_char_attributes(format));
        }
        const long position = typed->GetRange().GetStart() + long(at);
        buffer.Invalidate(wxRichTextRange(position, position));
        buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        EXPECT_NE(row->Model(), model);
        EXPECT_EQ(richtext::may_read_from_the_right(*row), c.rtl);
    }
}

// A measure scope gives the resolution it read of its own context only, and one inside it
// ends without leaving itself behind.
TEST(RichTextBuffer, AMeasureScopeGivesItsOwnContextsResolution)
{
    wxMemoryDC outer_dc, inner_dc;
    richtext::TabMeasureScope outer(outer_dc);
    EXPECT_EQ(outer.Resolution(outer_dc), outer_dc.GetPPI().x);
    EXPECT_EQ(outer.Resolution(inner_dc), std::nullopt);
    {
        richtext::TabMeasureScope inner(inner_dc);
        EXPECT_EQ(inner.Resolution(inner_dc), inner_dc.GetPPI().x);
        EXPECT_EQ(inner.Resolution(outer_dc), outer_dc.GetPPI().x);
    }
    richtext::TabMeasureScope next(outer_dc);
    EXPECT_EQ(next.Resolution(inner_dc), std::nullopt);
}

// A row shown in its columns is drawn again over what the toolkit drew in the band a paint
// covers (an edit's lines, a caret's blink): only its own part of that band, whichever
// lines of the row the band starts or ends in. The paragraphs before and after it, drawn
// in the same band, keep their letters.
TEST(RichTextBuffer, ARowDrawnInABandLeavesTheParagraphsAroundIt)
{
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer(
        wxString::FromUTF8(std::string(kFonts) + "\\pard\\f0 Before\\par\\trowd\\trgaph108\\cellx2000\\cellx4000"
                                                 "\\pard\\intbl A1\\line A2\\cell B1\\cell\\row\\pard After\\par}"),
        buffer);
    ASSERT_EQ(buffer.GetChildCount(), 3u);
    const wxRect area(0, 0, 400, 200);
    wxBitmap bitmap(area.GetSize(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRichTextDrawingContext context(&buffer);
    buffer.Layout(dc, context, area, area, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    buffer.Draw(dc, context, buffer.GetOwnRange(), wxRichTextSelection(), area, 0, 0);
    auto& row = *static_cast<wxRichTextParagraph*>(buffer.GetChild(1));
    ASSERT_TRUE(richtext::row_lines(row, dc, context)) << "B1, laid out after A2, is shown beside A1";
    // (as a paint of the whole window draws it)
    richtext::draw_row_lines(dc, buffer, context, wxRichTextSelection(), *wxWHITE, area.GetTop(), area.GetBottom());
    const auto shown = [&] {
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return image;
    };
    const auto box_of = [&](size_t child) {
        return wxRect(buffer.GetChild(child)->GetPosition(), buffer.GetChild(child)->GetCachedSize());
    };
    const wxRect before = box_of(0), rowBox = box_of(1), after = box_of(2);
    const wxImage whole = shown();
    const auto has_ink = [&](const wxRect& box) {
        const wxImage part = whole.GetSubImage(box);
        for (int y = 0; y < part.GetHeight(); ++y)
            for (int x = 0; x < part.GetWidth(); ++x)
                if (part.GetRed(x, y) < 128)
                    return true;
        return false;
    };
    ASSERT_TRUE(has_ink(before) && has_ink(after));

    struct Band {
        const char* name;
        int top, bottom;
    };
    const int middle = rowBox.GetTop() + rowBox.GetHeight() / 2;
    const Band bands[] = {
        {"from the row's second line into the paragraph after", middle, after.GetBottom()},
        {"from the paragraph before into the row's first line", before.GetTop(), middle},
        {"the row's last pixels and the paragraph after's first", rowBox.GetBottom() - 2, after.GetTop() + 3},
        {"the row's first pixels and the paragraph before's last", before.GetBottom() - 3, rowBox.GetTop() + 2},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.name);
        dc.DrawBitmap(wxBitmap(whole), 0, 0);
        richtext::draw_row_lines(dc, buffer, context, wxRichTextSelection(), *wxWHITE, band.top, band.bottom);
        const wxImage now = shown();
        for (const wxRect& box : {before, after}) {
            const wxImage was = whole.GetSubImage(box), is = now.GetSubImage(box);
            EXPECT_TRUE(std::equal(was.GetData(), was.GetData() + 3 * box.GetWidth() * box.GetHeight(), is.GetData()))
                << "the paragraph at " << box.GetTop() << " was painted over";
        }
    }
}

TEST(RichTextBuffer, TabsComeBackThroughTheToolkitsOwnFormat)
{
    // Text moved or copied between editors in the toolkit's own format keeps its tabs.
    wxRichTextBuffer buffer;
    richtext::load_rtf_into_buffer("{\\rtf1\\pard\\tqr\\tx5000 a\\tab{\\b b}\\par}", buffer);
    wxRichTextXMLHandler xml;
    wxMemoryOutputStream out;
    ASSERT_TRUE(xml.SaveFile(&buffer, out));
    wxMemoryInputStream in(out);
    wxRichTextBuffer back;
    ASSERT_TRUE(xml.LoadFile(&back, in));
    EXPECT_EQ(back.GetText(), "a\tb");
    const wxRichTextObject* tab = back.GetLeafObjectAtPosition(1);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(richtext::is_tab_field(*tab));
    EXPECT_EQ(richtext::document_from_buffer(back).paragraphs, richtext::document_from_buffer(buffer).paragraphs);
}

TEST(RichTextBuffer, ReadingStraightInBuildsWhatTheDocumentWould)
{
    // Texts the editor does not hold exactly too: half points, a picture, numbering, plain
    // text, nothing at all. Loading a second text replaces the first.
    std::string cases[] = {
        "{\\rtf1\\fs23 half\\par\\fs25\\par}",
        "{\\rtf1 before {\\pict\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal300 89504e47} after\\par}",
        "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}first\\par{\\*\\pn\\pnlvlblt}point\\par}",
        "plain line\nsecond",
        "",
        "{\\rtf1 no final par}",
    };
    wxRichTextBuffer straight;
    for (const std::string& rtf : cases) {
        wxRichTextBuffer viaDocument;
        richtext::load_into_buffer(richtext::read_rtf_bytes(rtf), viaDocument);
        richtext::load_rtf_into_buffer(wxString::FromUTF8(rtf), straight);
        EXPECT_EQ(straight.GetChildCount(), viaDocument.GetChildCount()) << rtf;
        EXPECT_EQ(straight.GetText(), viaDocument.GetText()) << rtf;
        EXPECT_EQ(dump(richtext::document_from_buffer(straight)), dump(richtext::document_from_buffer(viaDocument)))
            << rtf;
    }
    // The editor always holds a paragraph, even of an empty text.
    richtext::load_rtf_into_buffer("", straight);
    EXPECT_EQ(straight.GetChildCount(), 1u);
    EXPECT_TRUE(richtext::document_from_buffer(straight).paragraphs.empty());
}

} // namespace
