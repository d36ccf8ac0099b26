/*
 * Writes each page of a print job into a PDF through a PdfCanvas, sized to the test's page width
 * and height, using the same job-to-preview page mapping as printing. Failures come back as text
 * in the result, and nothing is thrown.
 */
#include "quizmint/ui/printing/pdf_export.h"

#include "quizmint/app/testdoc/test_document.h"
#include "platform/graphics/pdf_canvas.h"

#include <wx/graphics.h>

namespace Quizmint {

PdfExportResult WriteTestPdf(TestDocument& test, const PrintSelection& selection, const std::string& path,
                             std::optional<std::time_t> created)
{
    PdfExportResult result;
    // An empty test or a selection with no pages returns before the canvas opens `path`.
    if (test.GetQuestions().empty()) {
        result.error = "the test is empty";
        return result;
    }
    const int testPages = test.GetTestPageCount();
    const int count = JobPageCount(testPages, test.GetAnswerPageCount(), selection);
    if (count <= 0) {
        result.error = "nothing to print";
        return result;
    }
    gfx::PdfCanvas canvas(path);
    if (!canvas.ok()) {
        result.error = "cannot write " + path;
        return result;
    }
    if (created)
        canvas.set_creation_time(*created);
    for (int n = 1; n <= count; ++n) {
        // A page that cannot begin stops the export, and `pages` keeps the count of pages drawn
        // before it.
        if (!canvas.begin_page(test.pageWidth, test.pageHeight) || canvas.context() == nullptr) {
            result.error = "cannot draw a page of " + path;
            return result;
        }
        test.DrawPage(canvas.context(), PreviewPageOfJobPage(n, testPages, selection));
        ++result.pages;
    }
    if (!canvas.finish()) {
        result.error = "cannot write " + path;
        // When finishing fails, the count is reset, so the result reports no pages written.
        result.pages = 0;
    }
    return result;
}

} // namespace Quizmint
