// The input states' control side on plain toolkit controls: generation reads check
// boxes, text fields, combo boxes and radio buttons found by their control identifiers,
// rejects what is not valid (colouring a text field), and shows the variation's values
// in the controls afterwards.
#include "question_fixture.h"

#include "quizmint/panels/input_state_binder.h"
#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/question_definition.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

using qmtest::QuestionTest;

// Control identifiers as the definition numbers them: a 1 (its check box 2), d 3 (4),
// the radio group's inputs lo 5 and hi 6, its radio buttons 7.
const char* const kDefinition =
    "<question><defs file='d.lua'/><defsgui>"
    "<input type='number' var='a' pre='First:'/>"
    "<input type='dropdown' var='d' list='{5, 6, 7}'/>"
    "<radiogroup><input type='number' var='lo'/><input type='number' var='hi'/></radiogroup>"
    "</defsgui></question>";

class ControlsTest : public QuestionTest {
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        reader.files["d.lua"] = "function before() if not a then a = 40 + randint(1, 9) end end";
        frame = new wxFrame(nullptr, wxID_ANY, "controls");
        panel = new wxPanel(frame);
        check = new wxCheckBox(panel, 2, "");
        number = new wxTextCtrl(panel, 1, "");
        new wxCheckBox(panel, 4, "");
        const wxString choices[] = {"5", "6", "7"};
        combo = new wxComboBox(panel, 3, "", wxDefaultPosition, wxDefaultSize, 3, choices, wxCB_READONLY);
        lo = new wxTextCtrl(panel, 5, "");
        // One native group: on GTK a button made with wxRB_SINGLE can never be cleared.
        first = new wxRadioButton(panel, 7, "", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        hi = new wxTextCtrl(panel, 6, "");
        second = new wxRadioButton(panel, 7, "");
        // As a radio group's panel starts: the first row chosen.
        lo->ChangeValue("1");
        hi->ChangeValue("2");
        first->SetValue(true);
        second->SetValue(false);
        frame->Show();
        question = std::make_unique<qm::DynamicQuestion>(&reader, xml(kDefinition));
        binder.setWindows(panel, {});
        question->setControlBinder(&binder);
    }
    void TearDown() override
    {
        question.reset();
        frame->Destroy();
        QuestionTest::TearDown();
    }
    wxString value(const char* name) { return question->getQuestionScope()->evalString(name); }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxCheckBox* check = nullptr;
    wxTextCtrl* number = nullptr;
    wxComboBox* combo = nullptr;
    wxTextCtrl* lo = nullptr;
    wxTextCtrl* hi = nullptr;
    wxRadioButton* first = nullptr;
    wxRadioButton* second = nullptr;
    qm::InputStateBinder binder;
    std::unique_ptr<qm::DynamicQuestion> question;
};

TEST_F(ControlsTest, GenerationReadsTheControlsAndShowsTheResult)
{
    // Unchecked: the field is not read; the generated value is shown in it afterwards.
    number->ChangeValue("not read");
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    const wxString generated = value("a");
    EXPECT_EQ(number->GetValue(), generated);
    EXPECT_FALSE(check->GetValue());

    check->SetValue(true);
    number->ChangeValue("+12");
    combo->SetSelection(2);
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    EXPECT_EQ(value("a"), "12");
    EXPECT_EQ(number->GetValue(), "12"); // read back from Lua
}

TEST_F(ControlsTest, InvalidEntriesStopGenerationAndColourTheField)
{
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    const wxString before = value("a");
    check->SetValue(true);
    number->ChangeValue("2*3");
    question->generate();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "'First' must be a number.");
    EXPECT_EQ(number->GetBackgroundColour(), wxColour(255, 128, 128));
    EXPECT_EQ(value("a"), before);

    // A drop-down inside a checked group must have a choice.
    number->ChangeValue("3");
    wxCheckBox* dropdownCheck = dynamic_cast<wxCheckBox*>(panel->FindWindow(4));
    dropdownCheck->SetValue(true);
    combo->SetSelection(wxNOT_FOUND);
    question->generate();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], "'d' must be selected.");
    EXPECT_NE(number->GetBackgroundColour(), wxColour(255, 128, 128)); // reset when read again

    combo->SetSelection(1);
    question->generate();
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(value("d"), "6");
}

TEST_F(ControlsTest, OnlyTheChosenRadioRowIsReadAndWritten)
{
    second->SetValue(true);
    first->SetValue(false);
    lo->ChangeValue("not a number"); // not chosen: never read
    hi->ChangeValue("9");
    question->generate();
    ASSERT_TRUE(reports.empty()) << reports[0];
    EXPECT_EQ(value("hi"), "9");
    EXPECT_EQ(value("tostring(lo)"), "false");
    // The states put the radio buttons back as they found them.
    EXPECT_TRUE(second->GetValue());
    EXPECT_FALSE(first->GetValue());
}

} // namespace
