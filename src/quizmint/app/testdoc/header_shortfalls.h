#pragma once
// The headers of a printout that do not print whole: a header read only in part (it goes
// beyond a bound of the rich-text reader) prints as far as it was read, and one taller than
// the room its page leaves prints down to the cut the page makes. Each is named once per
// printout, by print-pdf on stderr and in the window when it previews or prints.
#include "quizmint/app/testdoc/test_document.h"

#include <vector>
#include <wx/string.h>

namespace Quizmint {

struct HeaderShortfall {
    TestDocument::Header header = TestDocument::Header::Test;
    // As the header dialog names it: "cover sheet" (or "first page" when the first test page
    // has its own header), "test paper", "answer sheet".
    wxString name;
    bool readInPart = false;
    bool cut = false;
    // The header's laid-out height and, when it is cut, how much of it prints (millimetres);
    // a header taller than its picture's 1000 mm has that height.
    double height = 0;
    double shown = 0;
    bool tallerThanPicture = false;
};

// The headers that head a printed page of the test paper (cover sheet included) or of the
// answer sheet, as asked, and do not print whole: cover sheet, test paper, answer sheet.
std::vector<HeaderShortfall> HeadersNotPrintedWhole(TestDocument& test, bool testPaper, bool answerSheet);

// What the shortfall means for the printout, one sentence for each of its causes, each
// starting "the NAME header ...".
std::vector<wxString> DescribeHeaderShortfall(const HeaderShortfall& shortfall);

// The window's one message about a printout's shortfalls (empty when there is none).
wxString HeaderShortfallMessage(const std::vector<HeaderShortfall>& shortfalls);

} // namespace Quizmint
