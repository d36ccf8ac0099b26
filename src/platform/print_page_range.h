#pragma once
// Printing exactly the pages chosen in GTK's print dialog. wxWidgets tells GTK that a job
// holds as many pages as the chosen range, while GTK numbers the range's pages from the
// start of the document: of "2-3" in a job of four pages it printed page 2 alone, and of
// "3" nothing at all. While a PrintedPageRange lives, every print job that starts is told
// the printout's whole page count, so that GTK prints the pages asked for, no fewer.
#include <memory>

class wxPrintout;

namespace platform {

class PrintedPageRange {
public:
    // The printout must outlive this object.
    explicit PrintedPageRange(wxPrintout& printout);
    ~PrintedPageRange();
    PrintedPageRange(const PrintedPageRange&) = delete;
    PrintedPageRange& operator=(const PrintedPageRange&) = delete;

private:
    class DialogHook;
    std::unique_ptr<DialogHook> hook_;
};

} // namespace platform
