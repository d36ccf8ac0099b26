#pragma once
// The page source of a print job: the test paper, the answer sheet or both, one after the
// other, each page drawn by the test document in paper millimetres.
#include "quizmint/ui/printing/print_job.h"

#include <wx/print.h>

class TestDocument;

namespace Quizmint {

class Printout : public wxPrintout {
public:
    // The application state's test; the title names the open database.
    Printout();
    // A given test (tests and tools).
    Printout(TestDocument& test, const wxString& databaseTitle);

    bool printTestPaper = true;
    bool printAnswerSheet = true;

    // The paper chosen for the job reaches the page geometry before pages are counted.
    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    int GetJobPageCount();

    // Whether a job started (its dialog was confirmed) and how many pages it printed.
    void OnBeginPrinting() override;
    bool JobStarted() const { return m_jobStarted; }
    int GetPrintedPageCount() const { return m_printedPages; }

private:
    PrintSelection Selection() const { return {printTestPaper, printAnswerSheet}; }
    TestDocument& m_test;
    bool m_jobStarted = false;
    int m_printedPages = 0;
};

} // namespace Quizmint
