#pragma once
// "Test Wizard": sets up a new test step by step - the page style (test style, or exam
// style with a cover sheet) or a template, the question database, the titles, the
// display options and, for an exam, the instructions to students. Run answers whether
// the teacher pressed Finish; ApplyToTest then resets the test, opens the database and
// loads the template or builds the headers.
#include <wx/wizard.h>

class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;
class wxWizardPageSimple;

namespace Quizmint {

class RTFCtrl;
class TestStyleButtons;

class TestWizard : public wxWizard {
public:
    static constexpr int kPageCount = 5;

    explicit TestWizard(wxWindow* parent);

    // Runs the wizard from its first page; stores "Show Wizard at Startup" whatever the end.
    bool Run();
    void ApplyToTest();

    // The controls, for the main window's tests and the GUI harness.
    wxWizardPageSimple* GetPage(int index) const { return m_pages[index]; }
    wxCheckBox* GetStartupBox() const { return m_startup; }
    wxRadioButton* GetBlankRadio() const { return m_blank; }
    wxRadioButton* GetTemplateRadio() const { return m_template; }
    TestStyleButtons* GetStyleButtons() const { return m_styleButtons; }
    wxListBox* GetTemplateList() const { return m_templateList; }
    wxTextCtrl* GetDatabaseField() const { return m_databaseField; }
    wxTextCtrl* GetSchoolField() const { return m_school; }
    wxTextCtrl* GetSubjectField() const { return m_subject; }
    wxTextCtrl* GetTitleField() const { return m_title; }
    wxCheckBox* GetMarksBox() const { return m_marks; }
    wxCheckBox* GetAutospaceBox() const { return m_autospace; }
    wxCheckBox* GetCodesBox() const { return m_codes; }
    RTFCtrl* GetInstructions() const { return m_instructions; }
    bool IsDatabaseValid() const { return m_databaseValid; }

    // Shows the database selection and takes its answer (a click on the database field).
    void SelectDatabase();

protected:
    // The template file selector of "Browse..." (tests replace it): the path or empty.
    virtual wxString ChooseTemplateFile();

private:
    void BuildWelcomePage();
    void BuildStylePage();
    void BuildTitlesPage();
    void BuildInstructionsPage();
    void BuildClosingPage();
    void FillTemplateList();
    void SetTemplateMode(bool templateMode);
    bool IsTemplateMode() const;
    bool ReadHeader(const wxString& path);
    void TakeOldFormatDatabase(const wxString& path);

    void OnPageChanging(wxWizardEvent& event);
    void OnModeRadio(wxCommandEvent& event);
    void OnBrowseTemplate(wxCommandEvent& event);

    wxWizardPageSimple* m_pages[kPageCount] = {};
    wxCheckBox* m_startup = nullptr;
    wxRadioButton* m_blank = nullptr;
    wxRadioButton* m_template = nullptr;
    TestStyleButtons* m_styleButtons = nullptr;
    wxButton* m_browse = nullptr;
    wxListBox* m_templateList = nullptr;
    wxTextCtrl* m_databaseField = nullptr;
    wxTextCtrl* m_school = nullptr;
    wxTextCtrl* m_subject = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxCheckBox* m_marks = nullptr;
    wxCheckBox* m_autospace = nullptr;
    wxCheckBox* m_codes = nullptr;
    RTFCtrl* m_instructions = nullptr;
    wxString m_databasePath;
    bool m_databaseValid = false;
    wxString m_databaseTitle;
    wxArrayString m_templatePaths;
    wxString m_templatePath;
};

} // namespace Quizmint
