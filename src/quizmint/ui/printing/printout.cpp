/*
 * Adapts the test document to wxWidgets printing. Before pages are counted, the printer's paper
 * size is matched to a paper id and stored, and the page geometry is recomputed. Each printed page
 * is then drawn in millimetres from the paper's corner. The page count comes from the test and the
 * two selection flags, and OnBeginPrinting resets the printed-page counter that RunPrintCommand
 * reads after the job.
 */
#include "quizmint/ui/printing/printout.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/printing/page_setup_values.h"
#include "platform/graphics/graphics.h"

#include <wx/cmndata.h>
#include <wx/dcprint.h>
#include <wx/graphics.h>

#include <memory>

namespace Quizmint {

namespace {

wxString database_title()
{
    AppState* state = GetAppState();
    // Without an application state the title part is empty.
    return state != nullptr ? state->GetDatabase()->GetTitle() : wxString();
}

} // namespace

// GetAppState() must not be null here, because its test is bound to the reference m_test.
Printout::Printout() : wxPrintout("Quizmint - " + database_title()), m_test(GetAppState()->GetTest()) {}

Printout::Printout(TestDocument& test, const wxString& databaseTitle)
    : wxPrintout("Quizmint - " + databaseTitle), m_test(test)
{
}

void Printout::OnPreparePrinting()
{
    int width = 0, height = 0;
    GetPageSizeMM(&width, &height);
    // A printer that reports no page size leaves the paper and the geometry as they were.
    if (width <= 0 || height <= 0)
        return;
    const int paper = PaperIdOfSize(width, height);
    AppState* state = GetAppState();
    // Only the application's own test changes the print data's paper; any other test has its paper
    // set directly, as Letter only for Letter and as A4 for every other size.
    if (state != nullptr && state->GetPrintData() != nullptr && &state->GetTest() == &m_test)
        state->GetPrintData()->SetPaperId(wxPaperSize(paper));
    else
        m_test.SetPaper(paper == wxPAPER_LETTER ? TestPaper::Letter : TestPaper::A4);
    m_test.UpdatePageGeometry();
}

int Printout::GetJobPageCount()
{
    return JobPageCount(m_test.GetTestPageCount(), m_test.GetAnswerPageCount(), Selection());
}

void Printout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    const int count = GetJobPageCount();
    *minPage = 1;
    *maxPage = count;
    *pageFrom = 1;
    *pageTo = count;
}

void Printout::OnBeginPrinting()
{
    m_jobStarted = true;
    // The counter is reset for each job, so a count of 0 after a job started means no chosen page
    // lay in it.
    m_printedPages = 0;
    wxPrintout::OnBeginPrinting();
}

bool Printout::HasPage(int page)
{
    return page >= 1 && page <= GetJobPageCount();
}

bool Printout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (dc == nullptr)
        return false;
    std::unique_ptr<wxGraphicsContext> gc;
    // Only a printer DC yields a graphics context here; any other DC makes the page fail.
    if (auto* printerDc = wxDynamicCast(dc, wxPrinterDC))
        gc.reset(wxGraphicsContext::Create(*printerDc));
    if (!gc)
        return false;
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    // Page millimetres start at the paper's corner, not at the printable area's.
    const wxRect paper = GetPaperRectPixels();
    gc->Translate(paper.x, paper.y);
    // GTK hands every page of a job the same Cairo context: the millimetre page of the
    // previous page must not carry over, or later pages come out at a fraction of the size.
    gfx::Graphics graphics = gfx::Graphics::FromContextForNewPage(gc.get(), ppiX > 0 ? ppiX : 0, ppiY > 0 ? ppiY : 0);
    graphics.SetPageUnit(gfx::Unit::Millimeter);
    // Job pages are mapped to preview numbering, so with the test paper unticked, job page 1 draws
    // the first answer page.
    m_test.DrawPage(gc.get(), PreviewPageOfJobPage(page, m_test.GetTestPageCount(), Selection()));
    ++m_printedPages;
    return true;
}

} // namespace Quizmint
