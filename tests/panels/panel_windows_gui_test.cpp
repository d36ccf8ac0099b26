// The windows around the input controls on real toolkit windows: the expression box
// (typeset preview and editor), the typeset drop-down, the restriction popup (content,
// layout, hit tests, showing and hiding) and the authors' variables and XML windows.
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/panels/dynamic_question_debug.h"
#include "quizmint/quizmintcore/input_components.h"
#include "quizmint/panels/debug_windows.h"
#include "quizmint/panels/expr_box.h"
#include "quizmint/panels/expr_combo_box.h"
#include "quizmint/panels/input_panel.h"
#include "quizmint/panels/restriction_window.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "platform/graphics/font.h"
#include "tex/dvi/tex_result.h"
#include "tex/fonts/dvi_font.h"
#include "input_colours.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

namespace {

using qmtest::QuestionTest;

// The program's fonts, so that typeset results draw their glyphs.
void loadProgramFonts()
{
    // The static is filled once by the lambda. The collection then lives until the process ends,
    // since `set_font_collection` is given only a raw pointer to it.
    static std::unique_ptr<gfx::PrivateFontCollection> fonts = [] {
        auto collection = std::make_unique<gfx::PrivateFontCollection>();
        // The fonts come from a zip archive. Only entries ending in ".FONT" are added, each named
        // without the extension: an entry "a.FONT" is registered as "a".
        wxFFileInputStream file(std::string(QM_DATA_DIR) + "/fonts.dat");
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry;
        // The comma expression moves to the next entry and then tests it, so the loop ends when
        // `GetNextEntry` returns null.
        while (entry.reset(zip.GetNextEntry()), entry) {
            const wxString name = entry->GetName();
            if (!name.EndsWith(".FONT"))
                continue;
            std::vector<char> bytes;
            char buffer[65536];
            // The entry is read in 64 KiB chunks until a read returns nothing, and `LastRead`
            // gives how many bytes each chunk holds.
            while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
                bytes.insert(bytes.end(), buffer, buffer + zip.LastRead());
            collection->AddMemoryFont(bytes.data(), bytes.size(), name.BeforeLast('.').ToStdString());
        }
        return collection;
    }();
    // This runs in every SetUp; after the first test it only sets the pointer again.
    set_font_collection(fonts.get());
}

using qmtest::kErrorColour;

// Lets the toolkit deliver what the display sends for a while.
void yieldFor(int ms)
{
    // This loop runs for wall-clock time instead of a fixed count. Each pass yields and then
    // sleeps 5 ms, so it can run up to one pass past `ms`.
    wxStopWatch watch;
    while (watch.Time() < ms) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// This fixture is like the input panel's, but it loads the program's fonts so typeset results can
// draw. Its Generate button has no handler; the tests call `generate()` themselves.
class WindowsTest : public QuestionTest {
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        loadProgramFonts();
        reader.files["d.lua"] = "function before() end function part() end";
        // The frame is placed at the screen origin.
        frame = new wxFrame(nullptr, wxID_ANY, "windows", wxPoint(0, 0), wxSize(600, 500));
        generate = new wxButton(frame, wxID_ANY, "Generate");
    }
    void TearDown() override
    {
        // The restriction popup's current window and its switch are reached through static
        // functions. Closing the popup and switching popups back on keeps either from carrying
        // into the next test.
        qm::RestrictionWindow::close();
        qm::RestrictionWindow::setEnabled(true);
        if (panel != nullptr)
            panel->Destroy();
        question.reset();
        frame->Destroy();
        QuestionTest::TearDown();
    }
    // The question's input panel on the right of the frame, so that a popup has room.
    void show(const std::string& definition)
    {
        // The generation report check works as in the input panel fixture: `reports[0]` is read
        // only when the list is not empty.
        question = std::make_unique<qm::DynamicQuestion>(&reader, xml(definition));
        question->generate();
        EXPECT_TRUE(reports.empty()) << reports[0];
        reports.clear();
        panel = new qm::InputPanel(frame);
        panel->build(*question, generate);
        // In a horizontal sizer with equal stretch, the button takes the left half. A popup placed
        // to the left of the panel, as one test checks, has room there.
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(generate, 1);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
    }
    template <typename T>
    T* control(int id)
    {
        return dynamic_cast<T*>(panel->questionWindow->FindWindow(id));
    }
    // Only ticks are needed here. The extra long value is set as a state would set it.
    static void check(wxCheckBox* box)
    {
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetInt(1);
        event.SetExtraLong(1); // as a state sets it: no focus moves
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    wxButton* generate = nullptr;
    qm::InputPanel* panel = nullptr;
    std::unique_ptr<qm::DynamicQuestion> question;
};

// --- the expression box ---

TEST_F(WindowsTest, ThePreviewTypesetsTheParsedExpressionInsideALongBracket)
{
    // Each case gives typed text and the TeX the preview should produce: surrounding spaces are
    // trimmed, brackets that would close a long string come out separated, and an expression that
    // does not parse becomes a red bold "(Invalid)".
    struct Case {
        const char* typed;
        const char* tex;
    } const table[] = {
        {"", ""},
        {"x^2", "{x^2}"},
        {"  a+b ", "{a+b}"},
        {"x]]+[[1", "{x] ] + [ [1}"}, // no "]]" can end parse's long bracket
        {"x = 1", "\\hbox{\\red{\\bf (Invalid)}}"},
        {"]]..os.exit()..[[", "{] ] ..os.exit().. [ [}"}, // parsed as text, never run
    };
    for (const Case& c : table)
        EXPECT_EQ(qm::previewTex(c.typed), c.tex) << c.typed;
}

TEST_F(WindowsTest, AnExpressionBoxEditsInItsFieldAndPreviewsTheTypesetResult)
{
    // The box is made straight in the frame with identifier 7, apart from any question.
    auto* box = new qm::ExprBox(frame, 7);
    frame->Show();
    // An empty box previews nothing at the default size.
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(box->result, nullptr);
    // An empty box has no result and keeps a preview size of 158×28.
    EXPECT_EQ(box->preview->GetMinSize(), wxSize(158, 28));

    // `setValue` typesets at once: a result exists and the editor stays hidden.
    box->setValue("x^2+1");
    ASSERT_NE(box->result, nullptr);
    EXPECT_EQ(box->getValue(), "x^2+1");
    EXPECT_FALSE(box->textCtrl->IsShown());
    const wxSize typeset = box->preview->GetMinSize();
    EXPECT_NE(typeset, wxSize(158, 28));
    EXPECT_GT(typeset.y, 8);

    // Clicking (focusing) the box opens the editor with the whole text selected.
    box->SetFocus();
    EXPECT_TRUE(box->isEditing());
    EXPECT_FALSE(box->preview->IsShown());
    long from = 0, to = 0;
    box->textCtrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 5);

    // Leaving it typesets what was typed.
    const TexResult* before = box->result.get();
    box->textCtrl->ChangeValue("y^3");
    box->endEdit();
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(box->preview->IsShown());
    ASSERT_NE(box->result, nullptr);
    EXPECT_NE(box->result.get(), before);
    EXPECT_EQ(box->getValue(), "y^3");

    // What does not parse is typeset as "(Invalid)", still a result.
    box->setValue("x = 1");
    EXPECT_NE(box->result, nullptr);
    box->clear();
    EXPECT_EQ(box->result, nullptr);

    // A refusal colours the preview and the editor alike.
    box->SetBackgroundColour(kErrorColour);
    EXPECT_EQ(box->preview->GetBackgroundColour(), kErrorColour);
    EXPECT_EQ(box->textCtrl->GetBackgroundColour(), kErrorColour);
}

TEST_F(WindowsTest, GenerateRefusesExpressionsInTheErrorColourAndKeepsThem)
{
    show("<question><defs file='d.lua'/><defsgui>"
         "<input type='expression' var='e' name='Function'/></defsgui></question>");
    // The expression input's box is 1 and its check box is 2; ticking it makes Generate read the
    // expression.
    check(control<wxCheckBox>(2));
    auto* box = control<qm::ExprBox>(1);
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* typed;
        const char* message; // "" generates
    } const table[] = {
        {"   ", "'Function' must not be empty."},
        {"x = 1", "'Function' must be a valid expression."},
        {"2*x+1", ""},
    };
    // The cases are refused for blank text, refused for text that does not parse, and accepted for
    // a valid expression. After each, the typed text is still in the box.
    for (const Case& c : table) {
        reports.clear();
        box->setValue(c.typed);
        question->generate();
        if (*c.message == 0) {
            ASSERT_TRUE(reports.empty()) << reports[0];
            // On success, the input's `expr` field in Lua holds the text exactly as typed.
            EXPECT_EQ(question->getQuestionScope()->evalString("e.expr"), c.typed);
            EXPECT_NE(box->GetBackgroundColour(), kErrorColour);
            EXPECT_NE(box->result, nullptr);
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.typed;
            EXPECT_EQ(reports[0], c.message);
            EXPECT_EQ(box->GetBackgroundColour(), kErrorColour) << c.typed;
            EXPECT_EQ(box->preview->GetBackgroundColour(), kErrorColour) << c.typed;
            EXPECT_EQ(box->getValue(), c.typed);
        }
    }
}

TEST_F(WindowsTest, ARestrictionThatFailsInLuaColoursTheFieldUntilTheValueIsMended)
{
    // The restriction's condition, error and text are Lua taking its arguments. In XML, ">=" and
    // "<=" must be written as &gt;= and &lt;=. The error joins the input's name to a phrase, so
    // the name Count gives "Count is out of range".
    qm::loadRestrictions(xml("<restrictions><restrict id='range'><arg>min</arg><arg>max</arg>"
                             "<cond>value &gt;= min and value &lt;= max</cond>"
                             "<error>name .. ' is out of range'</error><text>'in range'</text></restrict>"
                             "</restrictions>"));
    show("<question><defs file='d.lua'/><defsgui>"
         "<input type='number' var='n' name='Count'><restrict ref='range' min='1' max='9'/></input>"
         "</defsgui></question>");
    check(control<wxCheckBox>(2));
    auto* field = control<wxTextCtrl>(1);
    struct Case {
        const char* typed;
        const char* message; // "" generates
    } const table[] = {{"12", "Count is out of range"}, {"5", ""}, {"0", "Count is out of range"}};
    for (const Case& c : table) {
        reports.clear();
        field->ChangeValue(c.typed);
        question->generate();
        if (*c.message == 0) {
            ASSERT_TRUE(reports.empty()) << reports[0];
            EXPECT_NE(field->GetBackgroundColour(), kErrorColour);
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.typed;
            EXPECT_EQ(reports[0], c.message);
            EXPECT_EQ(field->GetBackgroundColour(), kErrorColour) << c.typed;
        }
        // The typed value is kept whether the restriction passed or failed.
        EXPECT_EQ(field->GetValue(), c.typed);
    }
}

TEST_F(WindowsTest, ClicksAndTabOpenAndCloseTheExpressionBoxesOfAnInput)
{
    // Within the group, the two expression boxes get identifiers 1 and 2.
    show("<question><defs file='d.lua'/><defsgui><group>"
         "<input type='expression' var='e'/><input type='expression' var='f'/>"
         "</group></defsgui></question>");
    auto* first = control<qm::ExprBox>(1);
    auto* second = control<qm::ExprBox>(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The frame is raised so its windows can take the focus.
    frame->Raise();

    // A click on the preview opens its box.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(first->preview);
    first->preview->GetEventHandler()->ProcessEvent(down);
    EXPECT_TRUE(first->isEditing());

    // Tab closes it and opens the input numbered next.
    first->textCtrl->ChangeValue("a+b");
    // The navigation event is handled by the first box itself. It closes that box, typesetting
    // "a+b", and opens the next input by number.
    wxNavigationKeyEvent tab;
    tab.SetDirection(true);
    tab.SetCurrentFocus(first->textCtrl);
    tab.SetEventObject(first->textCtrl);
    first->GetEventHandler()->ProcessEvent(tab);
    // Focus events from the switch arrive in the yield, and the test checks they do not reopen the
    // first box.
    wxYield(); // focus changes arrive; the closed box stays closed
    EXPECT_FALSE(first->isEditing());
    EXPECT_NE(first->result, nullptr);
    EXPECT_TRUE(second->isEditing());

    // Shift-Tab goes back.
    wxNavigationKeyEvent back;
    back.SetDirection(false);
    back.SetCurrentFocus(second->textCtrl);
    back.SetEventObject(second->textCtrl);
    second->GetEventHandler()->ProcessEvent(back);
    wxYield();
    EXPECT_FALSE(second->isEditing());
    EXPECT_TRUE(first->isEditing());

    // Tab into a closed box (its preview takes the focus) opens it.
    first->endEdit();
    second->preview->SetFocus();
    wxYield();
    EXPECT_TRUE(second->isEditing());
}

TEST_F(WindowsTest, RealClicksOpenTheExpressionEditorWithTheWholeTextSelectedForTyping)
{
    show("<question><defs file='d.lua'/><defsgui>"
         "<input type='expression' var='e' name='Function'/></defsgui></question>");
    auto* box = control<qm::ExprBox>(1);
    ASSERT_NE(box, nullptr);
    frame->Raise();
    // The window has time to appear on the screen before simulated input is sent to it.
    yieldFor(200);
    wxUIActionSimulator simulator;
    // The pointer goes to `x` pixels into the area at half its height. "Slowly" keeps the button
    // down for 150 ms, so the editor is already open when the button comes up.
    const auto clickAt = [&](const wxRect& area, int x, bool slowly) {
        simulator.MouseMove(area.x + x, area.y + area.height / 2);
        yieldFor(100);
        simulator.MouseDown();
        if (slowly)
            yieldFor(150); // the box opens on the press, before the button comes up
        simulator.MouseUp();
        yieldFor(200);
    };
    // The selection 0 to 11 covers all of "(x+1)*(x-2)". A typed "z" replacing everything shows
    // that the whole text was selected and the editor had the keyboard.
    const auto typeOver = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(box->isEditing());
        long from = -1, to = -1;
        box->textCtrl->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, 11);
        simulator.Text("z");
        yieldFor(200);
        EXPECT_EQ(box->textCtrl->GetValue(), "z");
    };

    // Ticking the input gives it the focus: the editor opens with everything selected.
    box->setValue("(x+1)*(x-2)");
    // The click lands half the box's height in from its left edge.
    const wxRect tick = control<wxCheckBox>(2)->GetScreenRect();
    clickAt(tick, tick.height / 2, false);
    typeOver("ticked");

    // Pressed and released on the preview, left or right of its middle, quickly or with
    // the editor shown before the button comes up: the release moves no caret.
    for (const bool slowly : {false, true}) {
        for (const int quarter : {1, 3}) {
            generate->SetFocus(); // the editor closes and typesets
            yieldFor(200);
            // The text is set again, because the previous run replaced it with "z".
            box->setValue("(x+1)*(x-2)");
            ASSERT_FALSE(box->isEditing());
            const wxRect area = box->preview->GetScreenRect();
            clickAt(area, area.width * quarter / 4, slowly);
            typeOver(slowly ? "slow click" : "quick click");
        }
    }
}

// --- the typeset drop-down ---

TEST_F(WindowsTest, ATypesetDropDownDrawsEachItemThatTypesetAndMeasuresTheOthersByDefault)
{
    // The C++ escapes give the XML two backslashes, and the Lua string turns those into one. TeX
    // therefore receives `\input nosuchfile` and `\frac{1}{2}`.
    show("<question><defs file='d.lua'/><defsgui>"
         "<input type='exprdropdown' var='v' list='{1, 2, 3}' "
         "displaylist=\"{'$x^2$', '\\\\input nosuchfile', '$\\\\frac{1}{2}$'}\"/>"
         "</defsgui></question>");
    auto* combo = control<qm::exprComboBox>(1);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->itemResults.size(), 3u);
    EXPECT_NE(combo->itemResults[0], nullptr);
    EXPECT_EQ(combo->itemResults[1], nullptr); // a fatal TeX error: shown as its text
    EXPECT_NE(combo->itemResults[2], nullptr);
    // An item with no result is measured at the defaults of 20 high and 150 wide. A typeset item
    // gets its own height and a narrower width, and index 7, with no entry, falls back to the
    // defaults.
    EXPECT_EQ(combo->OnMeasureItem(1), 20);
    EXPECT_EQ(combo->OnMeasureItemWidth(1), 150);
    EXPECT_NE(combo->OnMeasureItem(0), 20);
    EXPECT_LT(combo->OnMeasureItemWidth(0), 150);
    EXPECT_EQ(combo->OnMeasureItem(7), 20); // no entry: as a failed item

    // The items really draw: ink inside the item's rectangle, none for an empty list.
    for (int item : {0, 2}) {
        wxBitmap bitmap(120, 40, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        combo->OnDrawItem(dc, wxRect(0, 0, 120, 40), item, 0);
        // The bitmap is released from the DC before it is converted to an image.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        int dark = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                dark += image.GetRed(x, y) < 128 ? 1 : 0;
        EXPECT_GT(dark, 5) << item;
    }

    // Choosing reads the item; the variable takes the list's value.
    combo->SetSelection(2);
    check(control<wxCheckBox>(2));
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    EXPECT_EQ(question->getQuestionScope()->evalString("v"), "3");
}

// --- the restriction popup ---

std::vector<std::pair<wxString, int>> segments(const qm::RestrictionLine& line)
{
    // Each segment is reduced to its text and a code of indent×10, plus 1 for a bullet. For
    // example, indent 2 with a bullet gives 21, and indent 1 without one gives 10.
    std::vector<std::pair<wxString, int>> out;
    for (const auto& s : line)
        out.emplace_back(s.text, s.indent * 10 + (s.bullet ? 1 : 0));
    return out;
}

TEST_F(WindowsTest, PopupContentSaysWhatIsWantedAndListsTheRestrictions)
{
    using Segments = std::vector<std::pair<wxString, int>>;
    // With no restrictions there is one line: the kind of value in bold between plain text. An
    // empty article leaves "Please enter " with nothing after it.
    const qm::RestrictionWindowData plain("a", "number", {});
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(segments(plain.lines[0]), (Segments{{"Please enter a ", 0}, {"number", 0}, {".", 0}}));
    EXPECT_EQ(plain.lines[0][1].font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(plain.lines[0][0].font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(qm::RestrictionWindowData("", "text", {}).lines[0][0].text, "Please enter ");

    struct Case {
        std::vector<wxString> texts;
        std::vector<wxString> endings;
    } const table[] = {
        {{"one"}, {"one."}},
        {{"one", "two"}, {"one; and", "two."}},
        {{"one", "two", "three"}, {"one;", "two; and", "three."}},
    };
    // Restrictions add ", which:" to the first line, an empty gap line, and one bulleted line at
    // indent 0 (code 1) for each restriction. The last ends in ".", the one before it in "; and",
    // and any earlier ones in ";".
    for (const Case& c : table) {
        const qm::RestrictionWindowData data("a", "number", c.texts);
        ASSERT_EQ(data.lines.size(), 2 + c.texts.size());
        EXPECT_EQ(data.lines[0].back().text, ", which:");
        EXPECT_TRUE(data.lines[1].empty()); // the gap
        for (std::size_t i = 0; i < c.endings.size(); ++i)
            EXPECT_EQ(segments(data.lines[2 + i]), (Segments{{c.endings[i], 1}}));
    }

    // A nested restriction's lines: levels 0, 1 and 2, bulleted where they start with "-",
    // later lines one level in; empty pieces are dropped.
    qm::RestrictionWindowData nested("a", "number", {});
    // The lines are cleared, so only what `addText` makes is checked.
    nested.lines.clear();
    // The empty piece between "\n\n" is dropped. "-second" is at level 1 with a bullet (11), and
    // the tab in "\t-third" adds one more level (21).
    nested.addText("first\n\n-second\n\t-third\nfourth", wxFont());
    ASSERT_EQ(nested.lines.size(), 4u);
    EXPECT_EQ(segments(nested.lines[0]), (Segments{{"first", 1}}));
    EXPECT_EQ(segments(nested.lines[1]), (Segments{{"second", 11}}));
    EXPECT_EQ(segments(nested.lines[2]), (Segments{{"third", 21}}));
    EXPECT_EQ(segments(nested.lines[3]), (Segments{{"fourth", 10}}));
}

TEST_F(WindowsTest, PopupLayoutLeavesRoomForTheIconsAndHitTestsThem)
{
    // The small bitmap only gives the DC a font to measure text with.
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    const qm::RestrictionWindowData one("a", "number", {});
    const wxSize small = qm::RestrictionWindow::layout(one, dc, false);
    // One line's height is taken as the one-line total less 6.
    const int lineHeight = small.y - 6;
    EXPECT_GT(lineHeight, 5);
    dc.SetFont(one.lines[0][1].font);
    // The width must exceed the bold word's width by more than 46 pixels, which leaves room for
    // the icons.
    EXPECT_GT(small.x, 46 + dc.GetTextExtent("number").x);
    // Two restrictions: a 4-pixel gap and two more lines.
    const wxSize two = qm::RestrictionWindow::layout(qm::RestrictionWindowData("a", "number", {"x", "y"}), dc, false);
    // Worked through: if a line is 15 pixels high, one line gives 21, and two restrictions give 21
    // + 4 + 30 = 55.
    EXPECT_EQ(two.y, small.y + 4 + 2 * lineHeight);

    using Hit = qm::RestrictionWindow::Hit;
    // For a width of 100, close takes x from 82 and y up to 16. Help starts at x 66, and x 65 hits
    // nothing; a point far left, such as x 10, also hits nothing.
    struct Case {
        wxPoint at;
        Hit hit;
    } const table[] = {
        {{100 - 18, 16}, Hit::close}, {{100 - 18, 17}, Hit::nothing}, {{99, 0}, Hit::close},
        {{100 - 19, 5}, Hit::help},   {{100 - 34, 16}, Hit::help},    {{100 - 35, 5}, Hit::nothing},
        {{10, 2}, Hit::nothing},
    };
    for (const Case& c : table)
        EXPECT_EQ(qm::RestrictionWindow::hitTest(100, c.at), c.hit) << c.at.x << "," << c.at.y;
}

TEST_F(WindowsTest, AFocusedFieldShowsItsPopupBesideThePanelUntilItLosesTheFocus)
{
    qm::loadRestrictions(xml("<restrictions><restrict id='range'><arg>min</arg><arg>max</arg>"
                             "<cond>value &gt;= min and value &lt;= max</cond><error>'out'</error>"
                             "<text>'from ' .. min .. ' to ' .. max</text></restrict></restrictions>"));
    show("<question><defs file='d.lua'/><defsgui>"
         "<input type='number' var='n'><restrict ref='range' min='1' max='9'/></input>"
         "<input type='text' var='t'/></defsgui></question>");
    // This lets the shown frame get its final positions before screen rectangles are compared.
    wxYield();
    auto* number = control<wxTextCtrl>(1);
    // A synthetic focus event is enough to show the field's popup; the same event is sent again
    // later.
    wxFocusEvent focus(wxEVT_SET_FOCUS, number->GetId());
    focus.SetEventObject(number);
    number->GetEventHandler()->ProcessEvent(focus);
    qm::RestrictionWindow* popup = qm::RestrictionWindow::current();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->getPanel(), panel);
    const auto& lines = popup->getContent().lines;
    ASSERT_EQ(lines.size(), 3u);
    // The three lines are the request, the gap, and the restriction's text with "." added, because
    // it is the only restriction.
    EXPECT_EQ(lines[2][0].text, "from 1 to 9.");
    // Its right edge touches the panel, its middle is level with the field's.
    const wxRect shown = popup->GetScreenRect();
    // `GetRight` is x + width − 1, so adding 1 gives the column just past the popup, which must be
    // the panel's left edge.
    EXPECT_EQ(shown.GetRight() + 1, panel->GetScreenPosition().x);
    // A tolerance of 1 absorbs the rounding of the two halved heights.
    EXPECT_NEAR(shown.y + shown.height / 2, number->GetScreenPosition().y + number->GetSize().y / 2, 1);

    // Moving the window hides it; it stays the current popup until closed.
    wxMoveEvent move(wxPoint(5, 5), frame->GetId());
    move.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(move);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(qm::RestrictionWindow::current(), popup);

    // The text field's popup replaces it; losing the focus closes that one.
    auto* text = control<wxTextCtrl>(3);
    wxFocusEvent textFocus(wxEVT_SET_FOCUS, text->GetId());
    textFocus.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(textFocus);
    ASSERT_NE(qm::RestrictionWindow::current(), nullptr);
    EXPECT_EQ(qm::RestrictionWindow::current()->getContent().lines[0][1].text, "text");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, text->GetId());
    lost.SetEventObject(text);
    text->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(qm::RestrictionWindow::current(), nullptr);

    // Switched off, showing only closes what is open.
    number->GetEventHandler()->ProcessEvent(focus);
    ASSERT_NE(qm::RestrictionWindow::current(), nullptr);
    qm::RestrictionWindow::setEnabled(false);
    number->GetEventHandler()->ProcessEvent(focus);
    EXPECT_EQ(qm::RestrictionWindow::current(), nullptr);
    qm::RestrictionWindow::setEnabled(true);

    // A click on the close icon closes it; resizing the panel too.
    number->GetEventHandler()->ProcessEvent(focus);
    popup = qm::RestrictionWindow::current();
    ASSERT_NE(popup, nullptr);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(popup->GetClientSize().x - 5, 5));
    click.SetEventObject(popup);
    popup->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(qm::RestrictionWindow::current(), nullptr);
    number->GetEventHandler()->ProcessEvent(focus);
    ASSERT_NE(qm::RestrictionWindow::current(), nullptr);
    // A size event on the panel closes the popup as well.
    wxSizeEvent size(wxSize(300, 300), panel->GetId());
    size.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(qm::RestrictionWindow::current(), nullptr);
    wxYield(); // the closed popups are deleted
}

// --- the authors' windows ---

std::vector<wxString> children(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    // The texts of an item's direct children are collected in order, using the tree's cookie
    // iteration.
    std::vector<wxString> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        texts.push_back(tree.GetItemText(child));
    return texts;
}

// The first child with the given text is returned. With no match the id is invalid, and `IsOk` on
// it is false.
wxTreeItemId childNamed(const wxTreeCtrl& tree, const wxTreeItemId& item, const wxString& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        if (tree.GetItemText(child) == text)
            return child;
    return wxTreeItemId();
}

TEST_F(WindowsTest, TheXmlWindowShowsElementsAttributesAndTexts)
{
    // A small document is built by hand: a root element holding one element that has two
    // attributes and a text child.
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "uistate");
    auto* element = new wxXmlNode(root, wxXML_ELEMENT_NODE, "textstate");
    element->AddAttribute("var", "t");
    element->AddAttribute("x", "1");
    new wxXmlNode(element, wxXML_TEXT_NODE, "", "hello");
    document.SetRoot(root);
    auto* window = new qm::XmlWindow(document);
    EXPECT_EQ(window->GetTitle(), "XML Preview");
    EXPECT_EQ(window->tree->GetName(), "treeCtrl");
    const wxTreeItemId top = window->tree->GetRootItem();
    EXPECT_EQ(window->tree->GetItemText(top), "(root)");
    EXPECT_EQ(children(*window->tree, top), std::vector<wxString>{"<uistate>"});
    wxTreeItemIdValue cookie;
    const wxTreeItemId state = window->tree->GetFirstChild(top, cookie);
    // An element's line lists each attribute as name="value" followed by a space, then ">".
    const wxTreeItemId text = childNamed(*window->tree, state, "<textstate var=\"t\" x=\"1\" >");
    ASSERT_TRUE(text.IsOk());
    // A text child is shown as "text=" followed by its content, and the element holding it starts
    // expanded.
    EXPECT_EQ(children(*window->tree, text), std::vector<wxString>{"text=hello"});
    EXPECT_TRUE(window->tree->IsExpanded(text));
    window->Destroy();
}

TEST_F(WindowsTest, TheVariablesWindowListsEachScopeWithTablesOnceAndACap)
{
    // `k` is set outside the functions, so it is listed under "(constant)". `t` holds itself
    // through `t.self` and holds a nested table in `t.inner`. `d` is a decimal value, and `p` is
    // set for each part.
    reader.files["v.lua"] = "k = 'const'\n"
                            "function before() half = 0.5; three = 3; zero = 0; big = 1e300; s = 'hi'\n"
                            "  t = {flag = true}; t.self = t; t.inner = {1}; d = dec.todecimal(0.1) end\n"
                            "function part() p = -2 end";
    // The debug question is held in the fixture's `question`, so TearDown resets it like any other
    // question.
    question = std::make_unique<qm::DynamicQuestionDebug>(
        &reader, xml("<question minparts='1' maxparts='2' defaultparts='2'><defs file='v.lua'/></question>"));
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    auto& debug = dynamic_cast<qm::DynamicQuestionDebug&>(*question);
    qm::DebugWindow* window = debug.showVariables();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Variables");
    const wxTreeCtrl& tree = *window->tree;
    const wxTreeItemId root = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(root), "(question)");
    // The root has the constant scope, the "before" scope, and one scope for each of the two
    // parts.
    EXPECT_EQ(children(tree, root), (std::vector<wxString>{"(constant)", "(before)", "(part 1)", "(part 2)"}));
    EXPECT_TRUE(childNamed(tree, childNamed(tree, root, "(constant)"), "'k' = 'const'").IsOk());
    const wxTreeItemId before = childNamed(tree, root, "(before)");
    // These entries fix the formats: 0.5 is shown with six decimals, integers and -2 are shown
    // plainly, strings are quoted, and the decimal value is shown as 0.1.
    for (const char* entry :
         {"'half' = 0.500000", "'three' = 3", "'zero' = 0", "'s' = 'hi'", "'d' = 0.1", "'t' = (table)"})
        EXPECT_TRUE(childNamed(tree, before, entry).IsOk()) << entry;
    EXPECT_TRUE(childNamed(tree, childNamed(tree, root, "(part 2)"), "'p' = -2").IsOk());
    // The table that holds itself is listed once; its nested table is listed below it.
    const wxTreeItemId t = childNamed(tree, before, "'t' = (table)");
    const wxTreeItemId self = childNamed(tree, t, "'self' = (table)");
    ASSERT_TRUE(self.IsOk());
    // Instead of listing `t` again inside itself, the window shows a single "(listed above)" line.
    EXPECT_EQ(children(tree, self), std::vector<wxString>{"(listed above)"});
    EXPECT_EQ(children(tree, childNamed(tree, t, "'inner' = (table)")), std::vector<wxString>{"1 = 1"});
    window->Destroy();

    // A table of many entries stops at the cap.
    qm::Environment scope(nullptr);
    scope.run("many = {} for i = 1, 50 do many[i] = i end", "<test>");
    auto* capped = new qm::DebugWindow(nullptr, &scope, {}, 20);
    const wxTreeItemId many = childNamed(
        *capped->tree, childNamed(*capped->tree, capped->tree->GetRootItem(), "(before)"), "'many' = (table)");
    ASSERT_TRUE(many.IsOk());
    const std::vector<wxString> listed = children(*capped->tree, many);
    ASSERT_FALSE(listed.empty());
    // The note marking the cap is the last child of the capped table.
    EXPECT_EQ(listed.back(), "(more entries not listed)");
    EXPECT_LE(capped->tree->GetCount(), 24u); // root, scope, 20 entries and the note
    capped->Destroy();
}

TEST_F(WindowsTest, TheDebugQuestionKeepsItsTexAndShowsItsInputStates)
{
    // The TeX file is used as both the question and the solution text; the backticks mark `n`.
    reader.files["q.tex"] = "Question `n`";
    auto debug = std::make_unique<qm::DynamicQuestionDebug>(
        &reader, xml("<question><defs file='d.lua'/><defsgui><input type='number' var='n'/></defsgui>"
                     "<qdata><tex file='q.tex'/></qdata><sdata><tex file='q.tex'/></sdata></question>"));
    debug->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    EXPECT_TRUE(debug->questionTex.Contains("Question"));
    // The combined TeX joins the parts with this separator of a rule and column settings.
    EXPECT_TRUE(debug->combinedTex().Contains("\n\\par\\hrule\\hsize=70mm\\listcolumns=1\n\n"));
    // The input states window shows a tree whose root holds a single "<uistate>" element.
    qm::XmlWindow* window = debug->showInputStates();
    const wxTreeItemId root = window->tree->GetRootItem();
    EXPECT_EQ(children(*window->tree, root), std::vector<wxString>{"<uistate>"});
    window->Destroy();
}

} // namespace
