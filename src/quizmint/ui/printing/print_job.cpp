/*
 * Maps a print selection to job pages: test pages come first in preview numbering, and answer
 * pages follow them.
 */
#include "quizmint/ui/printing/print_job.h"

namespace Quizmint {

int JobPageCount(int testPages, int answerPages, const PrintSelection& selection)
{
    return (selection.testPaper ? testPages : 0) + (selection.answerSheet ? answerPages : 0);
}

int PreviewPageOfJobPage(int jobPage, int testPages, const PrintSelection& selection)
{
    // Without the test paper, job page 2 of a 3-page test is preview page 5.
    return selection.testPaper ? jobPage : testPages + jobPage;
}

} // namespace Quizmint
