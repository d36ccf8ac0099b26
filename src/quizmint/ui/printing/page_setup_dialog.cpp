#include "quizmint/ui/printing/page_setup_dialog.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/printing/page_setup_values.h"

#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/paper.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace Quizmint {

PageSetupDialog::PageSetupDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Page Setup", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* paperBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Paper");
    paperBox->Add(new wxStaticText(paperBox->GetStaticBox(), wxID_ANY, "Paper size: "), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 4);
    const PaperChoice papers = MakePaperChoice(wxPAPER_A4);
    wxArrayString names;
    for (const wxString& name : papers.names)
        names.Add(name);
    m_paper = new wxChoice(paperBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, names, 0,
                           wxDefaultValidator, "choice");
    paperBox->Add(m_paper, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    sizer->Add(paperBox, 0, wxEXPAND | wxALL, 4);

    auto* marginBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Margins");
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    wxWindow* box = marginBox->GetStaticBox();
    auto addRow = [&](const wxString& label) {
        grid->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(box, wxID_ANY, "0", wxDefaultPosition, wxSize(50, -1), 0, wxDefaultValidator,
                                    "text");
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        return text;
    };
    m_top = addRow("All pages top (mm): ");
    m_bottom = addRow("All pages Bottom (mm): ");
    m_coverTop = addRow("Cover sheet top (mm): ");
    marginBox->Add(grid, 1, wxEXPAND | wxALL, 4);
    sizer->Add(marginBox, 0, wxEXPAND | wxALL, 4);
    m_note = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "note");
    m_note->Hide();
    sizer->Add(m_note, 0, wxEXPAND | wxALL, 4);

    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(sizer);
    Layout();
    Bind(wxEVT_BUTTON, &PageSetupDialog::OnOk, this, wxID_OK);
}

void PageSetupDialog::TransferToControls(const wxPrintData& printData, const TestDocument& test)
{
    const PaperChoice papers = MakePaperChoice(printData.GetPaperId());
    m_paper->Clear();
    for (const wxString& name : papers.names)
        m_paper->Append(name);
    m_paper->SetSelection(papers.selected);
    m_top->SetValue(FormatMargin(test.topMargin));
    m_bottom->SetValue(FormatMargin(test.bottomMargin));
    m_coverTop->SetValue(FormatMargin(test.coverSheetTop));
    m_test = &test;
}

PageSetupDialog::Reading PageSetupDialog::ReadMargins(const TestDocument& test) const
{
    Reading reading;
    reading.typed = {ReadMargin(m_top->GetValue()), ReadMargin(m_bottom->GetValue()),
                     ReadMargin(m_coverTop->GetValue())};
    // The body is measured on the paper chosen under the tallest header.
    double pageHeight = test.pageHeight;
    if (wxThePrintPaperDatabase != nullptr) {
        const wxSize size = wxThePrintPaperDatabase->GetSize(wxPaperSize(PaperIdOfName(m_paper->GetStringSelection())));
        if (size.y > 0)
            pageHeight = size.y / 10.0;
    }
    const Margins old{test.topMargin, test.bottomMargin, test.coverSheetTop};
    reading.kept = SafeMargins(reading.typed, old, pageHeight, test.GetTallestHeader());
    reading.pageHeight = pageHeight;
    return reading;
}

void PageSetupDialog::TransferFromControls(wxPrintData& printData, TestDocument& test)
{
    printData.SetPaperId(wxPaperSize(PaperIdOfName(m_paper->GetStringSelection())));
    const Margins kept = ReadMargins(test).kept.margins;
    test.topMargin = kept.top;
    test.bottomMargin = kept.bottom;
    test.coverSheetTop = kept.coverTop;
    test.SetModified(true);
}

void PageSetupDialog::OnOk(wxCommandEvent& event)
{
    const TestDocument* test = m_test;
    if (test == nullptr && GetAppState() != nullptr)
        test = &GetAppState()->GetTest();
    if (test == nullptr) {
        event.Skip();
        return;
    }
    const Reading reading = ReadMargins(*test);
    const wxString why = ExplainKeptMargins(reading.typed, reading.kept);
    const Margins& kept = reading.kept.margins;
    const wxString cut = ExplainCutHeaders(PrintedHeaders(*test), kept, reading.pageHeight,
                                           {test->topMargin, test->bottomMargin, test->coverSheetTop},
                                           test->pageHeight);
    const bool cutShown = m_cutShownFor == std::make_pair(kept, reading.pageHeight);
    if (why.empty() && (cut.empty() || cutShown)) {
        event.Skip(); // the toolkit's OK ends the dialog
        return;
    }
    if (!cut.empty())
        m_cutShownFor = std::make_pair(kept, reading.pageHeight);
    m_top->SetValue(FormatMarginExactly(kept.top));
    m_bottom->SetValue(FormatMarginExactly(kept.bottom));
    m_coverTop->SetValue(FormatMarginExactly(kept.coverTop));
    wxString note = why;
    if (!cut.empty())
        note += (note.empty() ? "" : "\n") + cut;
    m_note->SetLabel(note + "\nOK takes the values shown.");
    m_note->Wrap(FromDIP(420));
    m_note->Show();
    GetSizer()->SetSizeHints(this);
    Layout();
    wxBell();
}

void PageSetupDialog::TransferToControls()
{
    AppState* state = GetAppState();
    if (state != nullptr && state->GetPrintData() != nullptr)
        TransferToControls(*state->GetPrintData(), state->GetTest());
}

void PageSetupDialog::TransferFromControls()
{
    AppState* state = GetAppState();
    if (state != nullptr && state->GetPrintData() != nullptr)
        TransferFromControls(*state->GetPrintData(), state->GetTest());
}

bool RunPageSetup(wxWindow* parent, wxWindow* refresh)
{
    AppState* state = GetAppState();
    if (state == nullptr)
        return false;
    PageSetupDialog dialog(parent);
    dialog.TransferToControls();
    if (dialog.ShowModal() != wxID_OK)
        return false;
    dialog.TransferFromControls();
    state->GetTest().UpdatePageGeometry();
    if (refresh != nullptr)
        refresh->Refresh();
    return true;
}

} // namespace Quizmint
