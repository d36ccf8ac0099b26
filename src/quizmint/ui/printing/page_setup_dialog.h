#pragma once
// The program's page setup: the paper (A4, Letter, or the paper already set when it is
// neither) and three margins in millimetres (top and bottom of all pages, top of the cover
// sheet). The paper goes into the application's print data, the margins into the test.
#include <wx/dialog.h>

class wxChoice;
class wxPrintData;
class wxTextCtrl;
class TestDocument;

namespace Quizmint {

class PageSetupDialog : public wxDialog {
public:
    explicit PageSetupDialog(wxWindow* parent);

    // From and into the application state's print data and test.
    void TransferToControls();
    void TransferFromControls();
    // The same with the given print data and test.
    void TransferToControls(const wxPrintData& printData, const TestDocument& test);
    void TransferFromControls(wxPrintData& printData, TestDocument& test);

    wxChoice* GetPaperChoice() const { return m_paper; }
    wxTextCtrl* GetTopText() const { return m_top; }
    wxTextCtrl* GetBottomText() const { return m_bottom; }
    wxTextCtrl* GetCoverTopText() const { return m_coverTop; }

private:
    wxTextCtrl* m_top = nullptr;
    wxTextCtrl* m_bottom = nullptr;
    wxTextCtrl* m_coverTop = nullptr;
    wxChoice* m_paper = nullptr;
};

// The page setup command: the dialog over `parent`; on OK the values are stored, the page
// geometry follows, and `refresh` (the active window) is repainted. True on OK.
bool RunPageSetup(wxWindow* parent, wxWindow* refresh);

} // namespace Quizmint
