#pragma once
// The program's page setup: the paper (A4, Letter, or the paper already set when it is
// neither) and three margins in millimetres (top and bottom of all pages, top of the cover
// sheet). The paper goes into the application's print data, the margins into the test.
#include "quizmint/app/testdoc/page_margins.h"

#include <wx/dialog.h>

#include <optional>
#include <utility>

class wxChoice;
class wxPrintData;
class wxStaticText;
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
    // Why the margins shown differ from those typed; hidden while they do not.
    wxStaticText* GetNote() const { return m_note; }

private:
    struct Reading {
        Margins typed;
        KeptMargins kept;
        double pageHeight = 0; // of the paper chosen
    };
    // The margins typed and those the test keeps of them on the paper chosen.
    Reading ReadMargins(const TestDocument& test) const;
    // OK closes only once every margin shown is the one the test keeps: a margin the test
    // would not keep as typed is shown as kept, with the reason, and the dialog stays. So
    // does it, once, for margins that cut a header shorter than the test's margins do.
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* m_top = nullptr;
    wxTextCtrl* m_bottom = nullptr;
    wxTextCtrl* m_coverTop = nullptr;
    wxChoice* m_paper = nullptr;
    wxStaticText* m_note = nullptr;
    const TestDocument* m_test = nullptr; // the test the controls were filled from
    // The margins and paper height whose cut headers the note has shown: OK takes them.
    std::optional<std::pair<Margins, double>> m_cutShownFor;
};

// The page setup command: the dialog over `parent`; on OK the values are stored, the page
// geometry follows, and `refresh` (the active window) is repainted. True on OK.
bool RunPageSetup(wxWindow* parent, wxWindow* refresh);

} // namespace Quizmint
