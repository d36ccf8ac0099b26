#pragma once
// Tells the teacher, in one message box, which headers of the pages about to be previewed
// or printed do not print whole (read only in part, or cut by their page's room).
class TestDocument;
class wxWindow;

namespace Quizmint {

// Shows the message over `parent` when some header of the test paper or the answer sheet,
// as asked, does not print whole; nothing otherwise.
void ReportHeaderShortfalls(wxWindow* parent, TestDocument& test, bool testPaper, bool answerSheet);

} // namespace Quizmint
