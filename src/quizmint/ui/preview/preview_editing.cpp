/*
 * Hit tests and drop arithmetic for the preview's edit tool, all worked out in page millimetres
 * from the test document's own layout. The marks-label and bottom-edge tests both start from one
 * question's position, and the bottom edge gives way to the label where the two zones overlap. The
 * header test sorts pages into the cover sheet, test pages and answer pages. FindMoveDestination
 * turns a pointer on a page into a destination index and the y of the insertion line, and the page
 * helpers convert between the preview's single page number and its pair of show choice and page
 * entry.
 */
#include "quizmint/ui/preview/preview_editing.h"

#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"

#include <algorithm>
#include <cmath>

namespace Quizmint {

// The label zone is the last 20 mm before the right margin, in a 4 mm band running from 1.8 mm
// above to 2.2 mm below the height GetPartSize(0, -1) reports. With the question at y 50 and that
// height 10, the band covers y 58.2 to 62.2. OpenMarksEditor lays its editor over the same band.
bool IsOnMarksLabel(TestDocument& test, Question* question, const wxRealPoint& point)
{
    if (question == nullptr || !test.showMarks)
        return false;
    const wxRealPoint at = test.GetQuestionPosition(question);
    const double partHeight = question->GetPartSize(0, -1).height;
    const double dy = point.y - at.y;
    return point.x >= test.pageWidth - test.rightMargin - 20 && dy >= partHeight - 1.8 && dy <= partHeight + 2.2;
}

bool IsOnBottomEdge(TestDocument& test, Question* question, const wxRealPoint& point)
{
    if (question == nullptr)
        return false;
    const wxRealPoint at = test.GetQuestionPosition(question);
    // This is a 3 mm tolerance either side of the question's layout bottom, so a question at y 50
    // and 30 mm tall is hit from y 77 to 83 unless the marks label is there.
    return std::fabs(point.y - at.y - question->GetLayoutHeight(0)) <= 3.0 && !IsOnMarksLabel(test, question, point);
}

bool IsOnHeaderArea(TestDocument& test, int page, const wxRealPoint& point)
{
    if (point.x < 0 || point.x > test.pageWidth)
        return false;
    const int first = test.coverSheet ? 2 : 1;
    const int testPages = test.GetTestPageCount();
    // A cover sheet is page 1 and counts as header from top to bottom.
    if (page == 1 && test.coverSheet)
        return true;
    if (point.y < test.topMargin)
        return false;
    if (page >= first && page <= testPages)
        return point.y <= test.GetPageBody(page).top;
    if (page > testPages)
        return point.y <= test.GetPageBody(page, true).top;
    return false;
}

MoveDestination FindMoveDestination(TestDocument& test, Question* dragged, const wxRealPoint& point, int page)
{
    MoveDestination result;
    if (dragged == nullptr || point.x < test.leftMargin || point.x > test.pageWidth - test.rightMargin)
        return result;
    const auto& questions = test.GetQuestions();
    const int count = int(questions.size());
    Question* target = test.QuestionAt(point, page);
    bool adjusted = false;
    const double bodyTop = test.GetPageBody(page).top;
    const int draggedPage = test.GetPageOfQuestion(dragged);
    // The pointer is above the body of a page after the dragged question's page. The line goes at
    // the top of that page's first question, and the target steps back one so that the question,
    // moved forward, lands just ahead of it.
    if (point.y < bodyTop) {
        target = test.GetFirstQuestionOnPage(page);
        if (target != nullptr && page > draggedPage) {
            result.insertionY = test.GetQuestionPosition(target).y;
            const int index = test.IndexOf(target);
            if (index >= 2) {
                target = questions[size_t(index - 1)];
                adjusted = true;
            }
        }
    } else if (point.y > bodyTop && target == nullptr) {
        // This mirrors the case above. The pointer is below the last question of an earlier page,
        // so the line goes under that question and the target steps forward one so that the moved
        // question follows it.
        target = test.GetLastQuestionOnPage(page);
        if (target != nullptr && page < draggedPage) {
            result.insertionY = test.GetQuestionPosition(target).y + target->GetLayoutHeight(0);
            const int index = test.IndexOf(target);
            if (index < count - 1) {
                target = questions[size_t(index + 1)];
                adjusted = true;
            }
        }
    }
    if (target == nullptr)
        return result;
    if (!adjusted) {
        result.insertionY = test.GetQuestionPosition(target).y;
        // A question moved forward lands after its target, so the line drops to the target's
        // bottom.
        if (test.IndexOf(target) > test.IndexOf(dragged))
            result.insertionY += target->GetLayoutHeight(0);
    }
    result.index = test.IndexOf(target);
    result.valid = result.index >= 0;
    return result;
}

double ResizedSpace(const TestDocument& test, double pointerY, double pressY, double startSpace)
{
    // The pointer is capped 5 mm above page 1's body bottom. With a press at 100, a start space of
    // 10 and a body bottom of 250, a pointer at 120 gives 30 and a pointer at 260 gives 155.
    const double y = std::min(test.GetPageBody(1).bottom - 5.0, pointerY);
    return std::max(0.0, y - pressY + startSpace);
}

ShownPage ShownPageOf(int page, int testPages)
{
    // With 3 test pages, page 5 is answer entry 1 and page 0 or below is test entry 0. PageOfShown
    // turns answer entry 1 back into 3 + 1 + 1 = 5.
    if (page > testPages)
        return {true, page - testPages - 1};
    return {false, std::max(page, 1) - 1};
}

int PageOfShown(const ShownPage& shown, int testPages)
{
    return (shown.answerSheet ? testPages : 0) + shown.entry + 1;
}

int ClampPage(int page, int pageCount)
{
    return std::clamp(page, 1, std::max(pageCount, 1));
}

} // namespace Quizmint
