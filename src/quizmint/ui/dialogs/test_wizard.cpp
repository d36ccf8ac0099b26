/*
 * Builds a five-page wizard (welcome, style, titles with database, instructions, closing) that
 * collects the settings for a new test. The pages start chained in order; the Blank/Template
 * choice and the chosen style re-link page 2 to page 4, so the instructions page appears only for
 * exam style. OnPageChanging blocks Next on the style page without a style or template, and on the
 * titles page without a readable database. A click on the database field opens
 * SelectDatabaseDialog, reads the chosen file's title and offers conversion for old ".mdb" files.
 * After Run, ApplyToTest writes everything into the app's test document.
 */
#include "quizmint/ui/dialogs/test_wizard.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/shell_execute.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/dialogs/select_database_dialog.h"
#include "quizmint/ui/dialogs/test_style_buttons.h"
#include "quizmint/ui/dialogs/wizard_headers.h"
#include "quizmint/ui/file_folders.h"
#include "quizmint/ui/rtf_ctrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Quizmint {

namespace {

constexpr int kWrapWidth = 300;
// Must stay 1: TestStyleButtons queues its click as a radio event with id 1, so it reaches
// OnModeRadio as Blank.
constexpr int ID_BLANK = 1;
constexpr int ID_TEMPLATE = 2;
constexpr int ID_BROWSE = 3;
// Shown in the database field after a selection that gave no readable database.
const char* const kNoDatabase = "<Click to Select>";

wxStaticText* wrapped_text(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->Wrap(kWrapWidth);
    return label;
}

wxBitmap side_picture()
{
    // Without app state the wizard gets an empty side bitmap.
    return GetAppState() != nullptr ? GetAppState()->GetImage("wizard") : wxBitmap();
}

} // namespace

TestWizard::TestWizard(wxWindow* parent)
    : wxWizard(parent, wxID_ANY, "Test Wizard", side_picture(), wxDefaultPosition, wxDEFAULT_DIALOG_STYLE)
{
    // All pages exist before any builder runs, because each builder fills its page by index and
    // the chaining below links them.
    for (auto& page : m_pages)
        page = new wxWizardPageSimple(this);
    BuildWelcomePage();
    BuildStylePage();
    BuildTitlesPage();
    BuildInstructionsPage();
    BuildClosingPage();
    for (wxWizardPageSimple* page : m_pages)
        page->Layout();
    // Default chain 0-1-2-3-4; SetTemplateMode and OnPageChanging later re-link page 2 to page 4
    // to skip the instructions.
    for (int i = 0; i + 1 < kPageCount; ++i)
        wxWizardPageSimple::Chain(m_pages[i], m_pages[i + 1]);
    // The page area is sized from the first page.
    GetPageAreaSizer()->Add(m_pages[0]);

    // The template controls start disabled to match Blank, which BuildStylePage checks.
    m_templateList->Disable();
    m_browse->Disable();
    // Without app state these checkboxes stay unchecked.
    if (const AppState* s = GetAppState()) {
        m_startup->SetValue(s->wizard);
        m_autospace->SetValue(s->autospace);
        m_marks->SetValue(s->showMarks);
        m_codes->SetValue(s->showCodes);
    }
    SetHelpText("wizard.htm");

    Bind(wxEVT_WIZARD_PAGE_CHANGING, &TestWizard::OnPageChanging, this);
    Bind(wxEVT_RADIOBUTTON, &TestWizard::OnModeRadio, this, ID_BLANK);
    Bind(wxEVT_RADIOBUTTON, &TestWizard::OnModeRadio, this, ID_TEMPLATE);
    Bind(wxEVT_BUTTON, &TestWizard::OnBrowseTemplate, this, ID_BROWSE);
}

void TestWizard::BuildWelcomePage()
{
    wxWizardPageSimple* page = m_pages[0];
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(wrapped_text(page, "This wizard will guide you through the creation of your test in a step by step "
                                  "process. Press F1 to show brief help on how to use this wizard. For full details "
                                  "refer to your manual.\n\nTo get started press the 'Next' button below."),
               1, wxEXPAND);
    m_startup = new wxCheckBox(page, wxID_ANY, "Show Wizard at Startup");
    sizer->Add(m_startup);
    page->SetSizer(sizer);
}

void TestWizard::BuildStylePage()
{
    wxWizardPageSimple* page = m_pages[1];
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(wrapped_text(page, "Do you want a separate cover sheet (Exam Style) or just put the title on the first "
                                  "page of questions (Test Style)? Click on one of the pages below to select your "
                                  "style.\nIf you want to start from a template, click Template and select a "
                                  "template from the list."),
               0, wxBOTTOM, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_blank = new wxRadioButton(page, ID_BLANK, "Blank", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    left->Add(m_blank, 0, wxALL, 4);
    m_styleButtons = new TestStyleButtons(page);
    left->Add(m_styleButtons);
    row->Add(left);
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_template = new wxRadioButton(page, ID_TEMPLATE, "Template");
    right->Add(m_template, 0, wxALL, 4);
    m_templateList = new wxListBox(page, wxID_ANY);
    right->Add(m_templateList, 1, wxEXPAND);
    m_browse = new wxButton(page, ID_BROWSE, "Browse...");
    right->Add(m_browse, 0, wxALIGN_RIGHT);
    row->Add(right, 1, wxEXPAND);
    sizer->Add(row, 1, wxEXPAND);
    page->SetSizer(sizer);
    // Blank is the starting mode.
    m_blank->SetValue(true);
    FillTemplateList();
}

// Lists the "*.ttp" files directly in the template folder, each shown by name without extension;
// m_templatePaths holds the full path at the same index as its row, which OnPageChanging relies
// on. wxLogNull keeps a failing listing silent, and a missing or unset folder leaves the list
// empty.
void TestWizard::FillTemplateList()
{
    const wxString folder = GetAppState() != nullptr ? GetAppState()->templateDir : wxString();
    wxLogNull quiet;
    if (folder.empty() || !wxDir::Exists(folder))
        return;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, "*.ttp", wxDIR_FILES); more; more = dir.GetNext(&name)) {
        const wxFileName file(folder, name);
        m_templatePaths.Add(file.GetFullPath());
        m_templateList->Append(file.GetName());
    }
}

void TestWizard::BuildTitlesPage()
{
    wxWizardPageSimple* page = m_pages[2];
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(wrapped_text(page, "Select the question database file that you would like to base this test on. Then "
                                  "enter the titles you would like to include in your test and specify other "
                                  "formatting options below."),
               0, wxBOTTOM, 8);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    // Adds a label and its control as one row of the two-column grid and returns the control for
    // the member it is stored in.
    auto field = [&](const wxString& label, wxTextCtrl* control) {
        grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 0, wxEXPAND);
        return control;
    };
    m_databaseField = field("Database:", new wxTextCtrl(page, wxID_ANY, "<Click to select>", wxDefaultPosition,
                                                        wxDefaultSize, wxTE_READONLY));
    m_databaseField->SetCursor(wxCursor(wxCURSOR_HAND));
    // CallAfter opens the modal dialog only after the mouse-down handling has ended.
    m_databaseField->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { CallAfter([this] { SelectDatabase(); }); });
    m_school = field("School Name:", new wxTextCtrl(page, wxID_ANY));
    m_subject = field("Subject:", new wxTextCtrl(page, wxID_ANY));
    m_title = field("Test Title:", new wxTextCtrl(page, wxID_ANY));
    sizer->Add(grid, 0, wxEXPAND);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, page, "Options");
    m_marks = new wxCheckBox(options->GetStaticBox(), wxID_ANY, "Include marks");
    m_autospace = new wxCheckBox(options->GetStaticBox(), wxID_ANY, "Autospace questions");
    m_codes = new wxCheckBox(options->GetStaticBox(), wxID_ANY, "Show codes");
    for (wxCheckBox* box : {m_marks, m_autospace, m_codes})
        options->Add(box, 0, wxALL, 4);
    sizer->Add(options, 0, wxEXPAND);
    page->SetSizer(sizer);
}

void TestWizard::BuildInstructionsPage()
{
    wxWizardPageSimple* page = m_pages[3];
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(wrapped_text(page, "Type any instructions to students below. Pressing <ENTER> will automatically make "
                                  "another dot point."),
               0, wxBOTTOM, 8);
    // The editor without toolbar, loaded with the heading and one empty bullet point: a
    // new line typed after it is another bullet point.
    m_instructions = new RTFCtrl(page, false);
    m_instructions->SetRTF(DefaultInstructionsRtf());
    sizer->Add(m_instructions, 1, wxEXPAND);
    page->SetSizer(sizer);
}

void TestWizard::BuildClosingPage()
{
    wxWizardPageSimple* page = m_pages[4];
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(wrapped_text(page, "That is all the information required to create your test. Click on the Finish "
                                  "button below and then start selecting questions from the database you have "
                                  "chosen."),
               0, wxBOTTOM, 8);
    page->SetSizer(sizer);
}

bool TestWizard::Run()
{
    CentreOnParent(wxBOTH);
    // RunWizard answers true only when Finish was pressed.
    const bool finished = RunWizard(m_pages[0]);
    // The startup choice is stored however the wizard ended.
    if (AppState* s = GetAppState())
        s->wizard = m_startup->GetValue();
    return finished;
}

bool TestWizard::IsTemplateMode() const
{
    return m_template->GetValue();
}

// Template mode greys the controls that only a blank test uses, but keeps the database field and
// "Show codes", which template mode still uses. It also sends the titles page straight to the
// closing page; blank mode restores the full chain, which OnPageChanging may shorten again for
// test style.
void TestWizard::SetTemplateMode(bool templateMode)
{
    for (wxWindow* window :
         std::initializer_list<wxWindow*>{m_styleButtons, m_school, m_subject, m_title, m_autospace, m_marks})
        window->Enable(!templateMode);
    m_templateList->Enable(templateMode);
    m_browse->Enable(templateMode);
    if (templateMode) {
        m_pages[2]->SetNext(m_pages[4]);
        m_pages[4]->SetPrev(m_pages[2]);
    } else {
        m_pages[2]->SetNext(m_pages[3]);
        m_pages[4]->SetPrev(m_pages[3]);
    }
    // Repaints the style pictures, which draw themselves greyed when disabled.
    m_styleButtons->Refresh();
}

// Both radio buttons and the style pictures end here. Since the pictures' event does not come from
// a real radio button, both values are set explicitly.
void TestWizard::OnModeRadio(wxCommandEvent& event)
{
    const bool templateMode = event.GetId() == ID_TEMPLATE;
    // A click on the style pictures stands for "Blank".
    m_blank->SetValue(!templateMode);
    m_template->SetValue(templateMode);
    SetTemplateMode(templateMode);
}

void TestWizard::OnPageChanging(wxWizardEvent& event)
{
    // Only moves forward are checked; Back always passes.
    if (!event.GetDirection())
        return;
    const wxWizardPage* page = event.GetPage();
    // Leaving the style page: in blank mode the chosen style fixes the route now, exam style
    // through the instructions page, test style past it.
    if (page == m_pages[1]) {
        if (!IsTemplateMode()) {
            if (m_styleButtons->IsExamStyle()) {
                m_pages[2]->SetNext(m_pages[3]);
                m_pages[3]->SetPrev(m_pages[2]);
                m_pages[4]->SetPrev(m_pages[3]);
            } else {
                m_pages[2]->SetNext(m_pages[4]);
                m_pages[4]->SetPrev(m_pages[2]);
            }
            return;
        }
        // Template mode needs a row that maps to a stored path; for example row 2 of three rows
        // gives m_templatePaths[2].
        const int row = m_templateList->GetSelection();
        if (row == wxNOT_FOUND || static_cast<size_t>(row) >= m_templatePaths.size()) {
            wxMessageBox("You must select a valid template or blank style before continuing.\nTo select a blank "
                         "style press the 'Blank' button and highlight (red)\nthe style you want. To select a "
                         "template click 'Template' and then select\nit from the list or browse for a template.",
                         "No template selected", wxOK | wxICON_WARNING, this);
            // The veto keeps the wizard on the style page.
            event.Veto();
            return;
        }
        m_templatePath = m_templatePaths[row];
        return;
    }
    // Holds in both modes, since ApplyToTest opens the database either way.
    if (page == m_pages[2] && !m_databaseValid) {
        wxMessageBox("You must select a question database before continuing.\nTo select a database, click on the "
                     "text <Click to select> and use the popup dialog\nto either select from a list or browse to a "
                     "question database.",
                     "No database selected", wxOK | wxICON_WARNING, this);
        event.Veto();
    }
}

// Opens in the remembered template folder and hands the answer, empty or not, to RememberFolder.
wxString TestWizard::ChooseTemplateFile()
{
    const wxString path = wxFileSelector("Open template", StartFolder(FileKind::Template), wxString(), ".tst",
                                         "Test templates (*.ttp)|*.ttp", wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    RememberFolder(FileKind::Template, path);
    return path;
}

// The browsed template becomes a new row, with its path at the same index; the user still has to
// select it.
void TestWizard::OnBrowseTemplate(wxCommandEvent&)
{
    const wxString path = ChooseTemplateFile();
    if (path.empty())
        return;
    m_templatePaths.Add(path);
    m_templateList->Append(wxFileName(path).GetName());
}

// Reads only the header into a local database. The title is cleared first, so a failed read leaves
// it empty.
bool TestWizard::ReadHeader(const wxString& path)
{
    QuestionDatabase database;
    m_databaseTitle.clear();
    if (!AppState::ReadDatabaseHeader(database, path))
        return false;
    m_databaseTitle = database.GetTitle();
    return true;
}

// Converts only with the "Vormlift" program executable in the program folder. Otherwise, or if the
// user declines or cancels the save dialog, the path and validity from SelectDatabase stay as they
// were.
void TestWizard::TakeOldFormatDatabase(const wxString& path)
{
    AppState* s = GetAppState();
    const wxString converter = s != nullptr ? s->GetProgramDir() + "/Vormlift" : wxString();
    if (s == nullptr || !wxFileName::IsFileExecutable(converter)) {
        wxMessageBox("This database appears to be in the old format. Converting it needs the separate converter "
                     "program \"Vormlift\", which is not installed in the program folder, so the database cannot be "
                     "used.",
                     "Convert old format?", wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (wxMessageBox("This database appears to be in the old format. Do you wish to convert it to the new format and "
                     "open it?",
                     "Convert old format?", wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // Proposes the same place with the last four characters replaced: "C:/db/maths.mdb" gives
    // folder "C:/db" and name "maths".
    const wxFileName proposed(path.Left(path.length() - 4) + ".qmx");
    const wxString target = wxFileSelector("Save converted file as", proposed.GetPath(), proposed.GetName(), ".qmx",
                                           "Quizmint Database(*.qmx)|*.qmx", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
    if (target.empty())
        return;
    RunProgramElevated(converter, {path, target}, false);
    // The converted file becomes the database only if its header can be read right after the
    // converter call.
    m_databasePath = target;
    m_databaseValid = ReadHeader(target);
}

void TestWizard::SelectDatabase()
{
    wxString path;
    {
        // The dialog lives in its own block, so it is destroyed before any conversion prompt
        // appears.
        SelectDatabaseDialog dialog(GetAppState() != nullptr ? GetAppState()->databaseDir : wxString(), this);
        const int answer = dialog.ShowModal();
        if (answer == wxID_OK)
            path = dialog.GetSelectedPath();
        else if (answer == SelectDatabaseDialog::ID_BROWSE_DATABASE)
            path = dialog.GetBrowsedPath();
        else
            return;
    }
    // The file kind is found by substring anywhere in the path: ".xml" stays invalid, ".mdb" goes
    // to conversion, and anything else has its header read.
    m_databasePath = path;
    m_databaseValid = false;
    if (path.Contains(".xml")) {
        // stays invalid
    } else if (path.Contains(".mdb")) {
        TakeOldFormatDatabase(path);
    } else {
        m_databaseValid = ReadHeader(path);
    }
    m_databaseField->ChangeValue(m_databaseValid ? m_databaseTitle : wxString(kNoDatabase));
}

void TestWizard::ApplyToTest()
{
    AppState* s = GetAppState();
    if (s == nullptr)
        return;
    TestDocument& test = s->GetTest();
    // The test is reset even if opening the database then fails.
    test.Reset();
    if (IsTemplateMode()) {
        // A template is loaded only once its database has opened.
        if (s->OpenDatabase(m_databasePath))
            test.LoadFile(m_templatePath, true);
        return;
    }
    if (!s->OpenDatabase(m_databasePath))
        return;
    test.showMarks = m_marks->GetValue();
    // The test keeps autospace as a number: 1 when checked, 0 when not.
    test.autospace = m_autospace->GetValue() ? 1 : 0;
    test.showCodes = m_codes->GetValue();
    const bool exam = m_styleButtons->IsExamStyle();
    const WizardHeaders headers = BuildWizardHeaders({m_school->GetValue(), m_subject->GetValue(), m_title->GetValue()},
                                                     exam, m_instructions->GetRTF());
    test.frontHeader = headers.front;
    test.testHeader = headers.test;
    test.answerHeader = headers.answer;
    // Exam style gets a cover sheet; test style instead gives the first page different headers.
    test.coverSheet = exam;
    test.firstPageDifferent = !exam;
    // Runs after all three headers are set.
    test.RenderHeaders();
}

} // namespace Quizmint
