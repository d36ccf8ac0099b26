#include "quizmint/ui/printing/print_command.h"

#include "platform/print_page_range.h"
#include "platform/print_to_file.h"
#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/file_folders.h"
#include "quizmint/ui/printing/header_shortfall_report.h"
#include "quizmint/ui/printing/printout.h"
#include "quizmint/ui/printing/what_to_print_dialog.h"

#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include <optional>
#include <string>

namespace Quizmint {

void RunPrintCommand(wxWindow* parent)
{
    AppState* state = GetAppState();
    if (state == nullptr || state->GetPrintData() == nullptr)
        return;
    TestDocument& test = state->GetTest();
    if (test.GetQuestions().empty()) {
        wxMessageBox("The current test is empty.", "Printing", wxOK | wxICON_ERROR, parent);
        return;
    }
    WhatToPrintDialog what(parent);
    if (what.ShowModal() != wxID_OK)
        return;
    // Neither box ticked: nothing to print.
    if (!what.GetTestPaper() && !what.GetAnswerSheet())
        return;

    // Print to File would otherwise propose the working folder, which is the program folder.
    platform::SetPrintToFileFolder(*state->GetPrintData(), StartFolder(FileKind::Test).utf8_string());
    wxPrintDialogData dialogData(*state->GetPrintData());
    dialogData.EnablePageNumbers(false);
    dialogData.EnableSelection(false);
    dialogData.SetAllPages(true);
    Printout printout;
    printout.printTestPaper = what.GetTestPaper();
    printout.printAnswerSheet = what.GetAnswerSheet();
    test.UpdatePageGeometry();

    wxPrinter printer(&dialogData);
    bool printed = false;
    std::optional<std::string> refused;
    {
        // GTK's dialog offers a page range whatever the dialog data say: print exactly it.
        const platform::PrintedPageRange range(printout);
        printed = printer.Print(parent, &printout, true);
        refused = range.RefusedRange();
    }
    if (refused) {
        // GTK would have printed other pages than those typed: print none, and say why.
        wxMessageBox(wxString::Format("\"%s\" is not a range of pages: this print job has pages 1 to %d.\n"
                                      "Nothing was printed.",
                                      wxString::FromUTF8(*refused), printout.GetJobPageCount()),
                     "Printing", wxOK | wxICON_INFORMATION, parent);
        test.UpdatePageGeometry();
        return;
    }
    if (printout.JobStarted() && printout.GetPrintedPageCount() == 0) {
        // The range chosen lies outside the job: say so rather than end with nothing.
        wxMessageBox(wxString::Format("None of the pages chosen is in this print job, which has pages 1 to %d.\n"
                                      "Nothing was printed.",
                                      printout.GetJobPageCount()),
                     "Printing", wxOK | wxICON_INFORMATION, parent);
    }
    if (printed) {
        // Printer, paper, copies and print-to-file as chosen become the program's settings.
        // The paper is the one the job was laid out on (set when the job started).
        const wxPaperSize paper = state->GetPrintData()->GetPaperId();
        *state->GetPrintData() = printer.GetPrintDialogData().GetPrintData();
        state->GetPrintData()->SetPaperId(paper);
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        wxMessageBox("There was a problem printing.\nPerhaps your current printer is not set correctly?", "Printing",
                     wxOK | wxICON_INFORMATION, parent);
    }
    test.UpdatePageGeometry();
    // Headers are named as the job printed them, on the paper it was laid out on.
    if (printout.GetPrintedPageCount() > 0)
        ReportHeaderShortfalls(parent, test, printout.printTestPaper, printout.printAnswerSheet);
    if (parent != nullptr)
        parent->Refresh();
}

} // namespace Quizmint
