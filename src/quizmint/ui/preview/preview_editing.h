#pragma once
// What the edit tool finds on a previewed test page: the hot zones of a question (its marks
// label and bottom edge), the header area, where a dragged question would go, and the space
// a resize drag sets. All positions are page millimetres.
#include <wx/gdicmn.h>

class TestDocument;
namespace Quizmint {
class Question;

bool IsOnMarksLabel(TestDocument& test, Question* question, const wxRealPoint& point);
bool IsOnBottomEdge(TestDocument& test, Question* question, const wxRealPoint& point);
bool IsOnHeaderArea(TestDocument& test, int page, const wxRealPoint& point);

// Where a question dragged to `point` on `page` would go. Outside the text columns, or with
// nothing there, the drop is not valid. `insertionY` is where the red line is drawn.
struct MoveDestination {
    bool valid = false;
    int index = 0;
    double insertionY = 0;
};
MoveDestination FindMoveDestination(TestDocument& test, Question* dragged, const wxRealPoint& point, int page);

// The space a resize drag sets: the pointer's effect stops 5 mm above the body bottom and
// the space never goes below 0.
double ResizedSpace(const TestDocument& test, double pointerY, double pressY, double startSpace);

// Page numbers of the preview: 1 ... tp the test pages, then the answer pages; the page
// shown as the show choice (test paper or answer sheet) and the page choice's entry.
struct ShownPage {
    bool answerSheet = false;
    int entry = 0;
};
ShownPage ShownPageOf(int page, int testPages);
int PageOfShown(const ShownPage& shown, int testPages);
// A page number within 1 ... the page count (1 when there are no pages).
int ClampPage(int page, int pageCount);

} // namespace Quizmint
