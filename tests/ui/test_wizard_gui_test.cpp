// The test wizard driven through its pages from the main window's command: page flow of
// both styles and of a template, the vetoes, the headers and flags it gives the test,
// and "Show Wizard at Startup" kept on Cancel.
#include "app/db_fixtures.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dialogs/instructions_editor.h"
#include "quizmint/ui/dialogs/select_database_dialog.h"
#include "quizmint/ui/dialogs/test_style_buttons.h"
#include "quizmint/ui/dialogs/test_wizard.h"
#include "quizmint/ui/dialogs/wizard_headers.h"
#include "test_environment.h"
#include "ui_fixtures.h"

#include <functional>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

void pump()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxMilliSleep(2);
    }
}

// Answers the wizard with a script run inside its modal loop, the database dialog with
// its first row, message boxes from the queue.
class WizardHook : public uitest::DialogScript {
public:
    std::function<void(TestWizard&)> script;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* wizard = dynamic_cast<TestWizard*>(dialog)) {
            seen.push_back({"Test Wizard", ""});
            wizard->CallAfter([this, wizard] { script(*wizard); });
            return wxID_NONE;
        }
        if (auto* select = dynamic_cast<SelectDatabaseDialog*>(dialog)) {
            for (int i = 0; i < 4000 && select->IsReadingTitles(); ++i)
                pump();
            if (select->GetList()->GetCount() == 0)
                return wxID_CANCEL;
            select->GetList()->SetSelection(0);
            return wxID_OK;
        }
        return uitest::DialogScript::Enter(dialog);
    }
};

void press(TestWizard& wizard, int id)
{
    wxWindow* button = wizard.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    pump();
}
void next(TestWizard& wizard)
{
    press(wizard, wxID_FORWARD);
}
void back(TestWizard& wizard)
{
    press(wizard, wxID_BACKWARD);
}
int page_of(TestWizard& wizard)
{
    for (int i = 0; i < TestWizard::kPageCount; ++i)
        if (wizard.GetCurrentPage() == wizard.GetPage(i))
            return i;
    return -1;
}
void click_style(TestWizard& wizard, int x)
{
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.m_x = x;
    up.m_y = 40;
    up.SetEventObject(wizard.GetStyleButtons());
    wizard.GetStyleButtons()->GetEventHandler()->ProcessEvent(up);
    pump();
}
void choose_template_mode(TestWizard& wizard)
{
    wizard.GetTemplateRadio()->SetValue(true);
    wxCommandEvent selected(wxEVT_RADIOBUTTON, wizard.GetTemplateRadio()->GetId());
    selected.SetEventObject(wizard.GetTemplateRadio());
    selected.SetInt(1);
    wizard.GetTemplateRadio()->GetEventHandler()->ProcessEvent(selected);
    pump();
}

class TestWizardTest : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        uitest::MainWindowTest::SetUp();
        dir = qmtest::make_temp_dir("wizard");
        fs::create_directories(dir / "dbs");
        fs::copy_file(uitest::sample_database(), dir / "dbs" / "sample.qmx");
        State().databaseDir = wxString::FromUTF8((dir / "dbs").string());
        State().templateDir = wxString::FromUTF8((dir / "templates").string());
        State().wizard = true;
        State().GetTest().SetModified(false);
    }

    fs::path dir;
};

const std::string P =
    "{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\pard\\qc\\b\\f0";

} // namespace

TEST_F(TestWizardTest, ExamStyleRunBuildsCoverSheetAndHeaders)
{
    WizardHook hook;
    std::vector<int> pages;
    hook.script = [&](TestWizard& w) {
        pages.push_back(page_of(w));
        next(w);
        pages.push_back(page_of(w));
        EXPECT_FALSE(w.GetStyleButtons()->IsExamStyle());
        click_style(w, w.GetStyleButtons()->GetSize().x - 10);
        EXPECT_TRUE(w.GetStyleButtons()->IsExamStyle());
        EXPECT_TRUE(w.GetBlankRadio()->GetValue());
        next(w);
        pages.push_back(page_of(w));
        next(w); // no database yet: vetoed
        pages.push_back(page_of(w));
        w.SelectDatabase();
        EXPECT_TRUE(w.IsDatabaseValid());
        EXPECT_EQ(w.GetDatabaseField()->GetValue(), State().GetDatabase()->GetTitle());
        w.GetSchoolField()->ChangeValue("Hill {School}");
        w.GetSubjectField()->ChangeValue("9A Maths");
        w.GetMarksBox()->SetValue(false);
        w.GetAutospaceBox()->SetValue(true);
        w.GetCodesBox()->SetValue(false);
        next(w);
        pages.push_back(page_of(w));
        w.GetInstructions()->GetTextCtrl()->ChangeValue("Write in pen\nShow working");
        next(w);
        pages.push_back(page_of(w));
        back(w);
        pages.push_back(page_of(w));
        next(w);
        next(w); // Finish
    };
    Command(ID_TEST_WIZARD);
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 2, 3, 4, 3}));
    EXPECT_TRUE(hook.saw("No database selected"));

    const TestDocument& test = State().GetTest();
    const std::string titles = P + "\\fs28 Hill \\{School\\}\\par\r\n\\fs32 9A Maths\\par\r\n";
    EXPECT_EQ(std::string(test.testHeader.utf8_str()), titles + "}");
    EXPECT_EQ(std::string(test.answerHeader.utf8_str()), titles + "}");
    const std::string front(test.frontHeader.utf8_str());
    EXPECT_EQ(front.rfind(titles + "\\par\r\n", 0), 0u) << front;
    EXPECT_NE(front.find("INSTRUCTIONS"), std::string::npos);
    EXPECT_NE(front.find("Write in pen\\par"), std::string::npos);
    EXPECT_NE(front.find("Show working\\par"), std::string::npos);
    EXPECT_TRUE(test.coverSheet);
    EXPECT_FALSE(test.firstPageDifferent);
    EXPECT_FALSE(test.showMarks);
    EXPECT_FALSE(test.showCodes);
    EXPECT_EQ(test.autospace, 1);
    EXPECT_TRUE(State().testPath.empty());
    EXPECT_TRUE(State().wizard);
}

TEST_F(TestWizardTest, TestStyleSkipsTheInstructionsBothWays)
{
    WizardHook hook;
    std::vector<int> pages;
    hook.script = [&](TestWizard& w) {
        next(w);
        click_style(w, 4); // test style
        EXPECT_FALSE(w.GetStyleButtons()->IsExamStyle());
        next(w);
        w.SelectDatabase();
        w.GetTitleField()->ChangeValue("Quiz 3");
        next(w);
        pages.push_back(page_of(w));
        back(w);
        pages.push_back(page_of(w));
        next(w);
        next(w);
    };
    Command(ID_TEST_WIZARD);
    EXPECT_EQ(pages, (std::vector<int>{4, 2}));
    const TestDocument& test = State().GetTest();
    EXPECT_EQ(std::string(test.frontHeader.utf8_str()), P + "\\fs36 Quiz 3\\par\r\n}");
    EXPECT_EQ(std::string(test.testHeader.utf8_str()), P + "}");
    EXPECT_FALSE(test.coverSheet);
    EXPECT_TRUE(test.firstPageDifferent);
}

TEST_F(TestWizardTest, StyleClickBoundaryIsTheTestPictureWidthPlusSix)
{
    TestWizard wizard(frame);
    TestStyleButtons* buttons = wizard.GetStyleButtons();
    const int width = State().GetImage("teststyle").GetWidth();
    EXPECT_FALSE(buttons->IsExamStyleAt(width + 5));
    EXPECT_TRUE(buttons->IsExamStyleAt(width + 6));
}

TEST_F(TestWizardTest, TemplateNeedsASelectionAndSkipsTheInstructions)
{
    // A template: the layout and headers of a test.
    fs::create_directories(dir / "templates");
    State().GetTest().testHeader = "{\\rtf1\\ansi Unit test header\\par}";
    State().GetTest().coverSheet = true;
    ASSERT_TRUE(State().GetTest().SaveFile(wxString::FromUTF8((dir / "templates" / "unit.ttp").string())));
    State().GetTest().Reset();
    State().GetTest().SetModified(false);

    WizardHook hook;
    std::vector<int> pages;
    hook.script = [&](TestWizard& w) {
        next(w);
        click_style(w, w.GetStyleButtons()->GetSize().x - 10); // exam style, then a template
        choose_template_mode(w);
        EXPECT_FALSE(w.GetStyleButtons()->IsEnabled());
        EXPECT_FALSE(w.GetSchoolField()->IsEnabled());
        EXPECT_TRUE(w.GetTemplateList()->IsEnabled());
        ASSERT_EQ(w.GetTemplateList()->GetCount(), 1u);
        EXPECT_EQ(w.GetTemplateList()->GetString(0), "unit");
        next(w); // no template selected: vetoed
        pages.push_back(page_of(w));
        w.GetTemplateList()->SetSelection(0);
        next(w);
        w.SelectDatabase();
        next(w);
        pages.push_back(page_of(w));
        back(w);
        pages.push_back(page_of(w));
        next(w);
        next(w);
    };
    Command(ID_TEST_WIZARD);
    EXPECT_TRUE(hook.saw("You must select a valid template or blank style before continuing.\nTo select a blank "
                         "style press the 'Blank' button and highlight (red)\nthe style you want. To select a "
                         "template click 'Template' and then select\nit from the list or browse for a template."));
    EXPECT_EQ(pages, (std::vector<int>{1, 4, 2}));
    EXPECT_EQ(State().GetTest().testHeader, "{\\rtf1\\ansi Unit test header\\par}");
    EXPECT_TRUE(State().GetTest().coverSheet);
}

TEST_F(TestWizardTest, CancelKeepsTheTestButStoresTheStartupSwitch)
{
    Command(ID_INSERT_QUESTION);
    State().GetTest().SetModified(false);
    const wxString header = State().GetTest().testHeader;
    WizardHook hook;
    hook.script = [&](TestWizard& w) {
        w.GetStartupBox()->SetValue(false);
        press(w, wxID_CANCEL);
    };
    Command(ID_TEST_WIZARD);
    EXPECT_FALSE(State().wizard);
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 1u);
    EXPECT_EQ(State().GetTest().testHeader, header);
}

TEST_F(TestWizardTest, UnreadableDatabaseStaysInvalid)
{
    qmtest::write_file(dir / "dbs" / "aaa.xml.qmx", "not a database");
    fs::remove(dir / "dbs" / "sample.qmx");
    WizardHook hook;
    TestWizard wizard(frame);
    // The damaged file drops out of the list: the selection is cancelled, nothing changes.
    wizard.SelectDatabase();
    EXPECT_FALSE(wizard.IsDatabaseValid());
    EXPECT_EQ(wizard.GetDatabaseField()->GetValue(), "<Click to select>");
}
