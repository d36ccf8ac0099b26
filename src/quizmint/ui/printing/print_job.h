#pragma once
// Which pages a print job holds: the test paper (cover sheet included), the answer sheet
// or both, test pages first, in the preview's page numbering.

namespace Quizmint {

struct PrintSelection {
    bool testPaper = true;
    bool answerSheet = true;
};

// The job's page count for tp test pages and ap answer pages.
int JobPageCount(int testPages, int answerPages, const PrintSelection& selection);
// The preview page number of job page n (from 1): without the test paper, job page n is
// answer page n.
int PreviewPageOfJobPage(int jobPage, int testPages, const PrintSelection& selection);

} // namespace Quizmint
