// The test wizard driven through its pages from the main window's command: page flow of
// both styles and of a template, the vetoes, the headers and flags it gives the test,
// and "Show Wizard at Startup" kept on Cancel.
#include "app/db_fixtures.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dialogs/select_database_dialog.h"
#include "quizmint/ui/dialogs/test_style_buttons.h"
#include "quizmint/ui/dialogs/test_wizard.h"
#include "quizmint/ui/dialogs/wizard_headers.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "platform/richtext/rtf_reader.h"
#include "test_environment.h"
#include "ui_fixtures.h"

#include <cstdlib>
#include <functional>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

using namespace Quizmint;
namespace fs = std::filesystem;

namespace {

// Drains events in five short rounds (pending wx events, native events, a 2 ms sleep), so handlers
// and CallAfter work settle between scripted steps.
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
        // Records a "Test Wizard" entry and posts the script with CallAfter, so it runs once the
        // wizard's own event loop is dispatching. wxID_NONE is returned instead of a scripted
        // result.
        if (auto* wizard = dynamic_cast<TestWizard*>(dialog)) {
            seen.push_back({"Test Wizard", ""});
            wizard->CallAfter([this, wizard] { script(*wizard); });
            return wxID_NONE;
        }
        // Waits up to 4000 pumps for titles. It then cancels on an empty list, which
        // UnreadableDatabaseStaysInvalid relies on, or picks row 0 and returns OK.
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

// The click goes through the button's own handler, as a real press would. A missing button's
// ASSERT returns only from this helper.
void press_wizard_button(TestWizard& wizard, int id)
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
    press_wizard_button(wizard, wxID_FORWARD);
}
void back(TestWizard& wizard)
{
    press_wizard_button(wizard, wxID_BACKWARD);
}
// Gives the current page's index among the kPageCount pages, or -1 when none matches.
int page_of(TestWizard& wizard)
{
    for (int i = 0; i < TestWizard::kPageCount; ++i)
        if (wizard.GetCurrentPage() == wizard.GetPage(i))
            return i;
    return -1;
}
// Sends only a left-button release at the given x, with y fixed at 40. x picks the style: from the
// test picture width plus six onward it is exam style.
void click_style(TestWizard& wizard, int x)
{
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.m_x = x;
    up.m_y = 40;
    up.SetEventObject(wizard.GetStyleButtons());
    wizard.GetStyleButtons()->GetEventHandler()->ProcessEvent(up);
    pump();
}
// Types lines into the instructions after the empty bullet point, Enter between them, as
// the teacher would.
void type_instructions(TestWizard& wizard, const std::vector<wxString>& lines)
{
    // The cursor goes to the end, after the default text's empty bullet point. Newline between
    // lines starts a new paragraph, so each line becomes its own bullet.
    wxRichTextCtrl* text = wizard.GetInstructions()->GetTextCtrl();
    text->SetInsertionPointEnd();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text->Newline();
        text->WriteText(lines[i]);
    }
    pump();
}
void choose_template_mode(TestWizard& wizard)
{
    // wxRadioButton::SetValue sends no event, so the selection event is built and sent by hand for
    // the wizard to switch to template mode.
    wizard.GetTemplateRadio()->SetValue(true);
    wxCommandEvent selected(wxEVT_RADIOBUTTON, wizard.GetTemplateRadio()->GetId());
    selected.SetEventObject(wizard.GetTemplateRadio());
    selected.SetInt(1);
    wizard.GetTemplateRadio()->GetEventHandler()->ProcessEvent(selected);
    pump();
}

class TestWizardTest : public uitest::MainWindowTest {
protected:
    // The sample database is copied into a fresh folder so the select dialog always has one row.
    // The templates folder starts absent. wizard starts on so Cancel can be seen turning it off.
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

// The RTF opening of each header the wizard writes, a centred bold paragraph; each test appends
// its title lines and the closing brace.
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
        type_instructions(w, {"Write in pen", "Show working"});
        next(w);
        pages.push_back(page_of(w));
        back(w);
        pages.push_back(page_of(w));
        next(w);
        next(w); // Finish
    };
    Command(ID_TEST_WIZARD);
    // Trace: 0, Next to 1, Next to 2. Next without a database is vetoed with "No database
    // selected" and stays on 2. Then Next to 3, Next to 4, Back to 3.
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 2, 3, 4, 3}));
    EXPECT_TRUE(hook.saw("No database selected"));

    const TestDocument& test = State().GetTest();
    // The school is written at \fs28 with its braces escaped, the subject at \fs32. The test and
    // answer headers hold just these two lines.
    const std::string titles = P + "\\fs28 Hill \\{School\\}\\par\r\n\\fs32 9A Maths\\par\r\n";
    EXPECT_EQ(std::string(test.testHeader.utf8_str()), titles + "}");
    EXPECT_EQ(std::string(test.answerHeader.utf8_str()), titles + "}");
    const std::string front(test.frontHeader.utf8_str());
    // The cover sheet starts with the same titles plus one more empty paragraph, followed by the
    // instructions.
    EXPECT_EQ(front.rfind(titles + "\\par\r\n", 0), 0u) << front;
    EXPECT_NE(front.find("INSTRUCTIONS"), std::string::npos);
    // Each typed line is a bullet point of its own, under the heading, in the cover sheet.
    const richtext::Document cover = richtext::read_rtf(test.frontHeader);
    std::vector<std::string> bullets;
    for (const auto& p : cover.paragraphs)
        if (p.format.bullet) {
            std::string text;
            for (const auto& run : p.runs)
                for (char32_t c : run.text)
                    text += char(c);
            bullets.push_back(text);
        }
    EXPECT_EQ(bullets, (std::vector<std::string>{"Write in pen", "Show working"})) << front;
    EXPECT_NE(cover.plain_text().find("Hill {School}\n9A Maths\n"), std::string::npos) << cover.plain_text();
    // Exam style gives a cover sheet instead of a different first page. The three check boxes pass
    // straight into showMarks, showCodes and autospace.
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
        // x = 4 lies inside the test picture, so test style is chosen.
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
    // From the header page Next jumps straight to 4 and Back returns to 2; test style never shows
    // the instructions page.
    EXPECT_EQ(pages, (std::vector<int>{4, 2}));
    const TestDocument& test = State().GetTest();
    // Test style puts the title, at \fs36, only into the front header; the test header gets no
    // text.
    EXPECT_EQ(std::string(test.frontHeader.utf8_str()), P + "\\fs36 Quiz 3\\par\r\n}");
    EXPECT_EQ(std::string(test.testHeader.utf8_str()), P + "}");
    EXPECT_FALSE(test.coverSheet);
    EXPECT_TRUE(test.firstPageDifferent);
}

TEST_F(TestWizardTest, UntouchedInstructionsGoOnTheCoverExactlyAsTheDefault)
{
    WizardHook hook;
    hook.script = [&](TestWizard& w) {
        next(w);
        click_style(w, w.GetStyleButtons()->GetSize().x - 10);
        next(w);
        w.SelectDatabase();
        w.GetSubjectField()->ChangeValue("9A Maths");
        next(w);
        // Untouched instructions equal the default RTF, and the wizard's editor has no toolbar.
        EXPECT_EQ(w.GetInstructions()->GetRTF(), DefaultInstructionsRtf());
        EXPECT_EQ(w.GetInstructions()->GetToolBar(), nullptr);
        next(w);
        next(w);
    };
    Command(ID_TEST_WIZARD);
    const TestDocument& test = State().GetTest();
    const std::string titles = P + "\\fs32 9A Maths\\par\r\n";
    // Ten empty paragraphs separate the titles from the instructions block on the cover.
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "\\par\r\n";
    // The default instructions as written into the header: the centred INSTRUCTIONS heading, an
    // empty line and one empty bullet paragraph.
    const std::string instructions =
        "\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
        "\\pard\\qc\\b\\i\\f0\\fs20 INSTRUCTIONS\\par\r\n"
        "\\b0\\i0\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent495{\\pntxtb\\'B7}}\\fi-495\\li990\\par\r\n";
    EXPECT_EQ(std::string(test.frontHeader.utf8_str()), titles + ten + instructions + "\r\n}");
    EXPECT_EQ(std::string(test.testHeader.utf8_str()), titles + "}");
    EXPECT_EQ(std::string(test.answerHeader.utf8_str()), titles + "}");
    EXPECT_TRUE(test.coverSheet);
}

TEST_F(TestWizardTest, StyleClickBoundaryIsTheTestPictureWidthPlusSix)
{
    // Checks the boundary on IsExamStyleAt without showing the wizard: width + 5 is still test
    // style, width + 6 is exam style.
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
    // A template is a test saved into templateDir; its header and cover flag must come back after
    // the wizard, so the live test is reset first.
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
        // Template mode disables the blank-style controls and enables the list, which shows the
        // file name without its .ttp extension.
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
    // Trace: the vetoed Next stays on 1. With the template chosen, Next from 2 lands on 4 and Back
    // returns to 2, as for test style.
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
        // Cancel still saves the cleared startup box into State().wizard, while the inserted
        // question and the header stay as they were.
        w.GetStartupBox()->SetValue(false);
        press_wizard_button(w, wxID_CANCEL);
    };
    Command(ID_TEST_WIZARD);
    EXPECT_FALSE(State().wizard);
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 1u);
    EXPECT_EQ(State().GetTest().testHeader, header);
}

TEST_F(TestWizardTest, UnreadableDatabaseStaysInvalid)
{
    // The only candidate is unreadable, so the list ends empty and the hook cancels. The field
    // keeps its placeholder and the database stays invalid.
    qmtest::write_file(dir / "dbs" / "aaa.xml.qmx", "not a database");
    fs::remove(dir / "dbs" / "sample.qmx");
    WizardHook hook;
    TestWizard wizard(frame);
    // The damaged file drops out of the list: the selection is cancelled, nothing changes.
    wizard.SelectDatabase();
    EXPECT_FALSE(wizard.IsDatabaseValid());
    EXPECT_EQ(wizard.GetDatabaseField()->GetValue(), "<Click to select>");
}

TEST_F(TestWizardTest, ExamFromTheWizardPrintsItsTitlesAndInstructionsOnTheCover)
{
    const std::string qmtool = (qmtest::binary_dir() / "bin" / "qmtool-all").string();
    // Skips unless both the built qmtool and pdftotext are available.
    if (!fs::exists(qmtool) || qmtest::run_shell("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "qmtool or poppler-utils missing";
    WizardHook hook;
    hook.script = [&](TestWizard& w) {
        next(w);
        click_style(w, w.GetStyleButtons()->GetSize().x - 10);
        next(w);
        w.SelectDatabase();
        w.GetSchoolField()->ChangeValue("Hill School");
        w.GetSubjectField()->ChangeValue("9A Maths");
        next(w);
        type_instructions(w, {"Write in pen"});
        next(w);
        next(w);
    };
    Command(ID_TEST_WIZARD);
    // A question is added after the wizard and the test is saved, so the command-line printer
    // works from the file and the copied database folder.
    Command(ID_INSERT_QUESTION);
    const fs::path test = dir / "exam.tst";
    ASSERT_TRUE(State().GetTest().SaveFile(wxString::FromUTF8(test.string())));
    const fs::path pdf = dir / "exam.pdf";
    const qmtest::RunResult printed = qmtest::run_program(
        {qmtool, "print-pdf", test.string(), pdf.string(), "--test-paper", "--databases", (dir / "dbs").string()});
    ASSERT_EQ(printed.status, 0) << printed.output;
    const fs::path text = dir / "page1.txt";
    // Extracts only page 1, the cover sheet, which must carry the subject, the heading and the
    // typed line.
    qmtest::run_program({"pdftotext", "-f", "1", "-l", "1", pdf.string(), text.string()});
    const std::string page1 = qmtest::read_file(text);
    EXPECT_NE(page1.find("9A Maths"), std::string::npos) << page1;
    EXPECT_NE(page1.find("INSTRUCTIONS"), std::string::npos) << page1;
    EXPECT_NE(page1.find("Write in pen"), std::string::npos) << page1;
}
