#pragma once
// The printout's pages written to a PDF file without a printer or a display: the same
// job pages, drawn the same way, each on paper of the test's page size.
#include "quizmint/ui/printing/print_job.h"

#include <ctime>
#include <optional>
#include <string>

class TestDocument;

namespace Quizmint {

struct PdfExportResult {
    int pages = 0;     // pages written
    std::string error; // why nothing was written; empty on success
};

// Updates nothing in the test: the caller sets the paper and the page geometry first.
// An empty job writes no file. The file is dated `created`, else now.
PdfExportResult WriteTestPdf(TestDocument& test, const PrintSelection& selection, const std::string& path,
                             std::optional<std::time_t> created = std::nullopt);

} // namespace Quizmint
