#pragma once
// Printing exactly the pages chosen in GTK's print dialog. wxWidgets tells GTK that a job
// holds as many pages as the chosen range, while GTK numbers the range's pages from the
// start of the document: of "2-3" in a job of four pages it printed page 2 alone, and of
// "3" nothing at all. While a PrintedPageRange lives, every print job that starts is told
// the printout's whole page count, so that GTK prints the pages asked for, no fewer.
//
// GTK also reads its Pages field leniently: "0" and "abc" become page 1, "3-2" page 3,
// "2x" page 2. A range it would read other than typed is refused instead: the job then
// prints nothing, and RefusedRange names what was typed, for the caller to say so.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class wxPrintout;

namespace platform {

class PrintedPageRange {
public:
    // The printout must outlive this object.
    explicit PrintedPageRange(wxPrintout& printout);
    ~PrintedPageRange();
    PrintedPageRange(const PrintedPageRange&) = delete;
    PrintedPageRange& operator=(const PrintedPageRange&) = delete;

    // The Pages text of the last print dialog confirmed, when GTK would have printed other
    // pages than it names; none when the range was taken as typed (or not chosen).
    const std::optional<std::string>& RefusedRange() const;

private:
    class DialogHook;
    std::unique_ptr<DialogHook> hook_;
};

// True when the text is a list of page ranges GTK reads as typed: items separated by
// commas, each a page "N", a range "N-M" with N <= M, or an open range "N-" or "-M", with
// page numbers from 1 and spaces anywhere between; a comma may end the list.
bool IsPlainPageRange(std::string_view text);

} // namespace platform
