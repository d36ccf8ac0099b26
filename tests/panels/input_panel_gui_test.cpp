// The input panel of a dynamic question on real controls: the controls each input
// element builds with their identifiers, check and radio groups driven by click events,
// Generate reading what was typed (and refusing what is not valid), express drop-downs,
// and the part pages with "Number of parts" and "Apply to all parts".
#include "question_fixture.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/panels/expr_box.h"
#include "quizmint/panels/input_panel.h"
#include "gtk_complaints.h"
#include "input_colours.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

using qmtest::QuestionTest;

using qmtest::kErrorColour;

// Answers every modal dialog with `answer` and records its message.
class DialogAnswers : public wxModalDialogHook {
public:
    // The constructor registers the hook and the destructor unregisters it, so dialogs are
    // answered only while the object lives; the tests make one inside a block around the single
    // event that should raise dialogs.
    explicit DialogAnswers(int answer) : answer(answer) { Register(); }
    ~DialogAnswers() override { Unregister(); }
    std::vector<wxString> messages;

protected:
    // Returning anything other than wxID_NONE makes wxWidgets skip showing the dialog and hand
    // back `answer` as its result, so no window ever waits for a real click.
    int Enter(wxDialog* dialog) override
    {
        // Only message dialogs are recorded; any other dialog is still answered but leaves
        // `messages` unchanged, so `messages.size()` counts message boxes alone.
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            messages.push_back(box->GetMessage());
        return answer;
    }
    // Nothing was shown, so there is nothing to undo when the dialog ends.
    void Exit(wxDialog*) override {}

private:
    int answer;
};

// Each test gets a 500×600 frame holding a Generate button, and `show` adds an input panel under
// it; every press of that button is counted in `presses` before the question generates.
class PanelTest : public QuestionTest {
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        // Both script functions are empty, so generation succeeds and any report in a test comes
        // from reading the panel's inputs.
        reader.files["d.lua"] = "function before() end function part() end";
        frame = new wxFrame(nullptr, wxID_ANY, "panel", wxDefaultPosition, wxSize(500, 600));
        generate = new wxButton(frame, wxID_ANY, "Generate");
        // The handler counts the press before generating, so a test can tell whether a control's
        // event went through the button (as an express drop-down's choice does) or called nothing.
        generate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            ++presses;
            question->generate();
        });
    }
    void TearDown() override
    {
        // The panel is removed while the question it was built from still exists; the question
        // goes next, and the frame goes last because it parents both the button and the panel.
        if (panel != nullptr)
            panel->Destroy(); // detaches the states first
        question.reset();
        frame->Destroy();
        QuestionTest::TearDown();
    }
    void show(const std::string& definition)
    {
        // The question generates once before any panel exists. The streamed `reports[0]` is
        // evaluated only when the expectation fails, that is only when `reports` has an entry.
        // Clearing afterwards means each test's reports come from its own steps.
        question = std::make_unique<qm::DynamicQuestion>(&reader, xml(definition));
        question->generate();
        EXPECT_TRUE(reports.empty()) << reports[0];
        reports.clear();
        // The panel is given the Generate button, which lets a control such as an express
        // drop-down press it.
        panel = new qm::InputPanel(frame);
        panel->build(*question, generate);
        // The button sits on top, and the panel takes the rest of the height with a stretch factor
        // of 1.
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(generate);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        // The frame is shown and laid out before a test looks at the controls, so they have real
        // sizes and their enabled states have been set up.
        frame->Show();
        frame->Layout();
    }
    // `in` lets a test search inside one part page, because every page numbers its controls from 1
    // again. The `dynamic_cast` yields nullptr when the identifier is missing or the control is of
    // another type, which is why callers assert on null.
    template <typename T>
    T* control(int id, wxWindow* in = nullptr)
    {
        wxWindow* found = (in != nullptr ? in : panel->questionWindow)->FindWindow(id);
        return dynamic_cast<T*>(found);
    }
    // As a click by the teacher: the control changes, then its event arrives.
    static void click(wxCheckBox* box, bool value)
    {
        box->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        // The event carries the new state in its int, as a real click does.
        event.SetInt(value ? 1 : 0);
        event.SetEventObject(box);
        // `ProcessEvent` runs the bound handlers at once, so the enabled states have changed by
        // the next line.
        box->GetEventHandler()->ProcessEvent(event);
    }
    // This works like the check box version. The toolkit or the panel clears the group's other
    // buttons, and the tests check that.
    static void click(wxRadioButton* button)
    {
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
        event.SetInt(1);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // `SetSelection` sends no wxEVT_COMBOBOX either; the chosen index is put both in the control
    // and in the event's int.
    static void choose(wxComboBox* combo, int item)
    {
        combo->SetSelection(item);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetInt(item);
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // This evaluates a Lua expression in the question's scope and returns it as text; for example,
    // `value("e.expr")` reads a field of the expression input's table.
    wxString value(const char* expression) { return question->getQuestionScope()->evalString(expression); }

    wxFrame* frame = nullptr;
    wxButton* generate = nullptr;
    qm::InputPanel* panel = nullptr;
    std::unique_ptr<qm::DynamicQuestion> question;
    // This counts the times the Generate button's handler ran.
    int presses = 0;
};

// The trailing comments give the identifiers the next test expects. Each numbered input has a
// field and then its check box, and the radio rows share one button identifier (7) ahead of the
// group's box (8). The hidden input has no number, and the numbering stops at 11.
const char* const kInputs =
    "<question><defs file='d.lua'/><defsgui>"
    "<input type='number' var='n' pre='Count:'/>" // 1, box 2
    "<input type='text' var='t'/>"                // 3, box 4
    "<text>Choose:</text>"
    "<checkgroup><radiogroup><input type='number' var='lo'/><input type='expression' var='e'/></radiogroup>"
    "</checkgroup>"                                                                         // 5, 6, buttons 7, box 8
    "<group><input type='hidden' var='h' val='1'/><input type='currency' var='c'/></group>" // 9
    "<input type='dropdown' var='d' list='{5, 6, 7}'/>"                                     // 10, box 11
    "</defsgui></question>";

// The test checks the control's identifier and class for every input, and checks that a definition
// with no part inputs gets no parts notebook.
TEST_F(PanelTest, EveryInputHasItsControlUnderItsIdentifier)
{
    show(kInputs);
    struct Expected {
        int id;
        const char* className;
    } const table[] = {{1, "wxTextCtrl"}, {2, "wxCheckBox"},  {3, "wxTextCtrl"},    {4, "wxCheckBox"},
                       {5, "wxTextCtrl"}, {6, "wxPanel"},     {7, "wxRadioButton"}, {8, "wxCheckBox"},
                       {9, "wxComboBox"}, {10, "wxComboBox"}, {11, "wxCheckBox"}};
    // `IsKindOf` goes by the toolkit's class names, so the ExprBox at 6 passes as a wxPanel; a
    // `dynamic_cast` then confirms its own type.
    for (const Expected& expected : table) {
        wxWindow* window = panel->questionWindow->FindWindow(expected.id);
        ASSERT_NE(window, nullptr) << expected.id;
        EXPECT_TRUE(window->IsKindOf(wxClassInfo::FindClass(expected.className))) << expected.id;
    }
    EXPECT_NE(control<qm::ExprBox>(6), nullptr);
    // No control carries identifier 12, because the numbering ends with the drop-down's check box.
    EXPECT_EQ(panel->questionWindow->FindWindow(12), nullptr);
    EXPECT_EQ(panel->partsNotebook, nullptr);
    // The currency's choices; the drop-down shows its list.
    EXPECT_EQ(control<wxComboBox>(9)->GetCount(), 3u);
    EXPECT_EQ(control<wxComboBox>(9)->GetString(2), "pounds");
    EXPECT_EQ(control<wxComboBox>(10)->GetString(1), "6");
    // Top-level inputs start disabled behind an unchecked box.
    EXPECT_FALSE(control<wxCheckBox>(2)->GetValue());
    // The field counts as usable only if both it and its parent are enabled, so this check holds
    // whichever of the two is the one disabled.
    EXPECT_FALSE(control<wxTextCtrl>(1)->IsThisEnabled() && control<wxTextCtrl>(1)->GetParent()->IsThisEnabled());
}

// The test checks that a check box enables its input, that a radio choice moves which row is
// enabled, and that Generate reads only the chosen row.
TEST_F(PanelTest, CheckAndRadioGroupsEnableOnlyTheirChosenInputs)
{
    show(kInputs);
    wxTextCtrl* count = control<wxTextCtrl>(1);
    click(control<wxCheckBox>(2), true);
    EXPECT_TRUE(count->IsEnabled());
    click(control<wxCheckBox>(2), false);
    EXPECT_FALSE(count->IsEnabled());

    // Radio rows: the first starts chosen; choosing the second swaps which input works.
    click(control<wxCheckBox>(8), true);
    // Both radio buttons carry identifier 7, and `FindWindow` returns just one of them, so the
    // buttons are gathered from the children of their parent.
    std::vector<wxRadioButton*> buttons;
    for (wxWindow* child : control<wxRadioButton>(7)->GetParent()->GetChildren())
        if (auto* button = dynamic_cast<wxRadioButton*>(child))
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetId(), buttons[1]->GetId());
    EXPECT_TRUE(control<wxTextCtrl>(5)->IsEnabled());
    EXPECT_FALSE(control<qm::ExprBox>(6)->IsEnabled());
    click(buttons[1]);
    EXPECT_FALSE(buttons[0]->GetValue());
    EXPECT_FALSE(control<wxTextCtrl>(5)->IsEnabled());
    EXPECT_TRUE(control<qm::ExprBox>(6)->IsEnabled());

    // Generate reads the chosen row only.
    control<wxTextCtrl>(5)->ChangeValue("not read");
    control<qm::ExprBox>(6)->setValue("x+1");
    // The press goes through the button's bound handler, as a real click would, and so it also
    // raises `presses`.
    wxCommandEvent press(wxEVT_BUTTON, generate->GetId());
    generate->GetEventHandler()->ProcessEvent(press);
    ASSERT_TRUE(reports.empty()) << reports[0];
    EXPECT_EQ(value("e.expr"), "x+1");
    // The radio choice is still in place after the generation.
    EXPECT_TRUE(buttons[1]->GetValue());
}

TEST_F(PanelTest, GenerateRefusesWhatIsNotValidAndKeepsWhatWasTyped)
{
    show(kInputs);
    // In each case one check box is ticked, one field is filled, and exactly one refusal message
    // is expected.
    struct Case {
        int check, field;
        const char* typed;
        const char* message;
    } const table[] = {
        {2, 1, "2,5", "'Count' must be a number."},
        {2, 1, "2*3", "'Count' must be a number."},
        {2, 1, "inf", "'Count' must be a number."},
        {4, 3, "   ", "'t' must not be empty."},
    };
    // Both boxes are unticked at the start of every case, so only the field named by the case is
    // read, and a report can only come from it.
    for (const Case& c : table) {
        reports.clear();
        click(control<wxCheckBox>(2), false);
        click(control<wxCheckBox>(4), false);
        click(control<wxCheckBox>(c.check), true);
        control<wxTextCtrl>(c.field)->ChangeValue(c.typed);
        // The variation stamp must stay the same, which means a refused generation produced no new
        // variation.
        const unsigned long stamp = question->getVariationStamp();
        question->generate();
        ASSERT_EQ(reports.size(), 1u) << c.typed;
        EXPECT_EQ(reports[0], c.message);
        EXPECT_EQ(control<wxTextCtrl>(c.field)->GetBackgroundColour(), kErrorColour) << c.typed;
        // The refused text is kept exactly as typed, including "2,5" and "2*3", rather than being
        // cleared or converted.
        EXPECT_EQ(control<wxTextCtrl>(c.field)->GetValue(), c.typed);
        EXPECT_EQ(question->getVariationStamp(), stamp);
    }
    // Corrected, the values arrive in Lua: a text only escaped.
    reports.clear();
    click(control<wxCheckBox>(2), true);
    control<wxTextCtrl>(1)->ChangeValue("2.5");
    // Placed raw inside a Lua long-bracket string, this text's "]]" would close the string and
    // `os.exit()` would run as code. A generation with no report and a running test show it
    // arrived as plain text.
    control<wxTextCtrl>(3)->ChangeValue("a]]..os.exit()..[[");
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    // The dot form "2.5" is accepted where "2,5" was refused.
    EXPECT_EQ(value("n"), "2.5");
    EXPECT_NE(control<wxTextCtrl>(1)->GetBackgroundColour(), kErrorColour);
    EXPECT_EQ(control<wxTextCtrl>(3)->GetValue(), "a]]..os.exit()..[[");
}

TEST_F(PanelTest, ARadioGroupWhoseFirstRowIsANumberGeneratesBeforeAnythingIsTyped)
{
    // show() checks that the first generation reports nothing.
    show("<question><defs file='d.lua'/><defsgui><radiogroup>"
         "<input type='number' var='lo' name='From'/><input type='text' var='t'/>"
         "</radiogroup></defsgui></question>");
    // The first generation ran inside `show` before the panel existed. It left `lo` as false, so
    // `tostring(lo)` gives "false".
    EXPECT_EQ(value("tostring(lo)"), "false");
    auto* from = control<wxTextCtrl>(1);
    // Without any tick, the first row is chosen and enabled but still empty.
    EXPECT_TRUE(from->IsEnabled());
    EXPECT_EQ(from->GetValue(), "");

    struct Case {
        const char* typed;
        const char* message; // "" generates
        const char* lo;
    } const table[] = {
        {"", "'From' must be a number.", ""},
        {"7", "", "7"},
        {"2,5", "'From' must be a number.", ""},
    };
    // Unlike that first generation, a Generate with the panel built reads the empty field and
    // refuses it. "7" then succeeds, and "2,5" is refused again.
    for (const Case& c : table) {
        reports.clear();
        from->ChangeValue(c.typed);
        question->generate();
        // An empty expected message marks a case that must generate without reports.
        if (*c.message == 0) {
            ASSERT_TRUE(reports.empty()) << reports[0];
            EXPECT_EQ(value("lo"), c.lo);
            EXPECT_NE(from->GetBackgroundColour(), kErrorColour);
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.typed;
            EXPECT_EQ(reports[0], c.message);
            EXPECT_EQ(from->GetBackgroundColour(), kErrorColour) << c.typed;
            EXPECT_EQ(from->GetValue(), c.typed);
        }
    }
}

// The test checks that choosing in a question-level express drop-down presses Generate once, while
// a part-level one does not.
TEST_F(PanelTest, ExpressDropDownsGenerateOnlyAtQuestionLevel)
{
    show("<question minparts='1' maxparts='2' defaultparts='1'><defs file='d.lua'/>"
         "<defsgui><input type='expressdropdown' var='q' list='{1, 2}'/></defsgui>"
         "<defsgui type='part'><input type='expressdropdown' var='p' list='{3, 4}'/></defsgui></question>");
    // The input is ticked first, so that choosing its item counts as an entry.
    click(control<wxCheckBox>(2), true);
    choose(control<wxComboBox>(1), 1);
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(reports.empty()) << reports[0];
    // Index 1 of the list `{1, 2}` gives q = 2.
    EXPECT_EQ(value("q"), "2");
    // Part controls are looked up inside the page, because their identifiers start from 1 again
    // there.
    wxWindow* page = panel->partsNotebook->GetPage(0);
    click(control<wxCheckBox>(2, page), true);
    choose(control<wxComboBox>(1, page), 1);
    // The count is still 1 after the part-level choice, so choosing on a part page pressed
    // nothing.
    EXPECT_EQ(presses, 1);
}

TEST_F(PanelTest, PartCountChangesPagesAndApplyCopiesValues)
{
    show("<question minparts='1' maxparts='4' defaultparts='4'><defs file='d.lua'/>"
         "<defsgui type='part'><input type='number' var='k'/></defsgui></question>");
    ASSERT_NE(panel->partsNotebook, nullptr);
    wxNotebook* notebook = panel->partsNotebook;
    EXPECT_EQ(notebook->GetPageCount(), 4u);
    // The part-count drop-down belongs to the panel, not to `questionWindow`, so it is looked up
    // on the panel by its identifier.
    auto* count = dynamic_cast<wxComboBox*>(panel->FindWindow(5111));
    ASSERT_NE(count, nullptr);
    // There is one entry for each count from minparts to maxparts (1 to 4), and it starts at
    // defaultparts, 4.
    EXPECT_EQ(count->GetCount(), 4u);
    EXPECT_EQ(count->GetValue(), "4");

    // Item i gives i+1 parts. Item 1 gives 2 pages, and item 3 later gives 4.
    choose(count, 1); // two parts
    EXPECT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(question->getPartCount(), 2);
    // The part count follows the drop-down at once, while the states stay at four.
    EXPECT_EQ(question->getPartStates().size(), 4u); // the variation stays until Generate
    choose(count, 3);
    ASSERT_EQ(notebook->GetPageCount(), 4u);
    // Pages added back are named by letter, so the third and fourth are c and d.
    EXPECT_EQ(notebook->GetPageText(2), "Part c");
    EXPECT_EQ(notebook->GetPageText(3), "Part d");

    // Apply part b's values to every page.
    wxWindow* pageB = notebook->GetPage(1);
    click(control<wxCheckBox>(2, pageB), true);
    control<wxTextCtrl>(1, pageB)->ChangeValue("x");
    // The Apply button is found inside part b's page under its identifier.
    auto* apply = dynamic_cast<wxButton*>(pageB->FindWindow(5102));
    ASSERT_NE(apply, nullptr);
    // The same event, with the button as its object, is sent for both attempts.
    wxCommandEvent press(wxEVT_BUTTON, 5102);
    press.SetEventObject(apply);
    {
        // Each block scopes its own hook, so the two sets of messages are counted apart. "x" is
        // not a number, so the second of the two messages is the refusal.
        DialogAnswers answers(wxID_OK);
        apply->GetEventHandler()->ProcessEvent(press);
        ASSERT_EQ(answers.messages.size(), 2u);
        EXPECT_EQ(answers.messages[1], "Some fields contain invalid values.");
    }
    // After the refused apply, part d's box is still unticked, so nothing was copied.
    EXPECT_FALSE(control<wxCheckBox>(2, notebook->GetPage(3))->GetValue());

    // With a valid number, only one message box appears, and the loop below finds the box, the
    // value and the enabled field copied to every page.
    control<wxTextCtrl>(1, pageB)->ChangeValue("17");
    {
        DialogAnswers answers(wxID_OK);
        apply->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(answers.messages.size(), 1u);
    }
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_TRUE(control<wxCheckBox>(2, notebook->GetPage(j))->GetValue()) << j;
        EXPECT_EQ(control<wxTextCtrl>(1, notebook->GetPage(j))->GetValue(), "17") << j;
        EXPECT_TRUE(control<wxTextCtrl>(1, notebook->GetPage(j))->IsEnabled()) << j;
    }
    // The copied values reach Lua: all four part scopes exist, and part d's k is "17".
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    ASSERT_EQ(question->getPartScopes().size(), 4u);
    EXPECT_EQ(question->getPartScopes()[3]->evalString("k"), "17");
}

namespace {

// Lets the toolkit lay out and allocate what was shown or added.
void settle()
{
    // Twenty rounds of yielding with a 5 ms sleep give the toolkit at least 100 ms. `Yield(true)`
    // returns quietly if a yield is already running.
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

} // namespace

// Every part page, shown at the start or added by a larger part count, comes up without the
// toolkit warning of a control squeezed below its least size (the "Apply to all parts"
// button was once laid out in a page at the 20-pixel width a new window has).
TEST_F(PanelTest, PartPagesShowWithoutToolkitWarnings)
{
    // The catcher must be active before any window is made; asserting `catching()` ensures that an
    // empty list at the end means no warnings, not that nothing was listened to.
    const qmtest::GtkComplaints complaints;
    ASSERT_TRUE(complaints.catching());
    show("<question minparts='1' maxparts='10' defaultparts='10'><defs file='d.lua'/>"
         "<defsgui type='part'><input type='number' var='n' pre='Exponent:'/>"
         "<input type='dropdown' var='base' list='{2, 3, 4, 5}' pre='Base:'/></defsgui></question>");
    // This lets the toolkit lay out and allocate the shown window before the pages are visited.
    settle();
    wxNotebook* notebook = panel->partsNotebook;
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 10u);
    // Each page after the first is selected in turn, so any warning from laying out a page is
    // caught.
    for (std::size_t page = 1; page < notebook->GetPageCount(); ++page) {
        notebook->SetSelection(page);
        settle();
    }
    auto* count = dynamic_cast<wxComboBox*>(panel->FindWindow(5111));
    ASSERT_NE(count, nullptr);
    // Going from one part back to ten removes nine pages and adds them again, so newly added pages
    // are checked too.
    choose(count, 0);
    settle();
    choose(count, 9);
    settle();
    // The last re-added page is shown, so its layout also runs under the catcher.
    notebook->SetSelection(9);
    settle();
    EXPECT_EQ(notebook->GetPageCount(), 10u);
    // On failure, the caught warnings are printed.
    EXPECT_TRUE(complaints.messages().empty()) << complaints.text();
}

// For a static question, the panel's question window is a single static text rather than input
// controls.
TEST_F(PanelTest, AStaticQuestionSaysItCannotBeChanged)
{
    show("<question static='true'><defs file='d.lua'/></question>");
    auto* text = dynamic_cast<wxStaticText*>(panel->questionWindow);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), "This question cannot be changed.");
}

} // namespace
