// The layout walk: the cover sheet, the questions on test pages, then the solutions in two
// columns on answer pages. Every count and lookup is one walk with a record of its own.
#include "quizmint/app/testdoc/test_document.h"

#include "quizmint/app/questions/question.h"

#include <set>

using Quizmint::Question;

// The callback gets the page, the y, the question (null for the cover sheet), the piece (-1 for
// whole) and the column (0 for test, 1 or 2 for answers). Returning false ends the walk.
void TestDocument::Paginate(PaginateCallback callback, void* userData)
{
    if (callback == nullptr)
        return;
    int page = 1;
    double y = GetBodyTop(1);
    // Every test page shares testBodyBottom as its bottom. Only the body top varies by page.
    double bottom = testBodyBottom;
    // Nothing placed yet on the current page (or column). An item taller than a whole
    // body stays where it arrives when the page is still empty, so that no page is left
    // without items and every page stays reachable through the counts.
    bool empty = true;

    // Used for the pieces of a split question. A piece that would reach the bottom starts a new
    // page, unless nothing has been placed on the current one yet.
    auto moveOn = [&](double h) {
        if (y + h >= bottom && !empty) {
            ++page;
            y = GetBodyTop(page);
        }
        empty = false;
    };

    // The cover sheet occupies page 1 with no question, and the questions begin on page 2.
    if (coverSheet) {
        if (!callback(*this, 1, 0.0, nullptr, -1, 0, userData))
            return;
        page = 2;
    }
    for (Question* question : m_questions) {
        const double h = question->GetLayoutHeight(0);
        // A question shorter than a whole body is never split. When it will not fit the space
        // left, it moves whole to the next page. For example, with y = 200, h = 90 and a bottom of
        // 270, it goes to the next page.
        if (bottom - GetBodyTop(page) > h) {
            if (y + h >= bottom) {
                ++page;
                y = GetBodyTop(page);
            }
            if (!callback(*this, page, y, question, -1, 0, userData))
                return;
            y += h;
            empty = false;
            continue;
        }
        // A taller question is placed piece by piece at its breaks. The last piece carries the
        // answer space plus 3, as item_height counts it.
        const int count = question->GetBreakCount(0);
        for (int i = 0; i < count; ++i) {
            double piece = question->GetPartSize(0, i).height;
            if (i == count - 1)
                piece += question->GetSpace() + 3;
            moveOn(piece);
            if (!callback(*this, page, y, question, i, 0, userData))
                return;
            y += piece;
        }
    }

    // The answers always start on a new page after the last test page, in column 1.
    ++page;
    int column = 1;
    y = answerBodyTop;
    bottom = answerBodyBottom;
    empty = true;
    for (Question* question : m_questions) {
        // Solutions are always placed by pieces, and the last one adds only the gap of 3, with no
        // answer space.
        const int count = question->GetBreakCount(1);
        for (int i = 0; i < count; ++i) {
            double h = question->GetPartSize(1, i).height;
            if (i == count - 1)
                h += 3;
            if (y + h >= bottom && !empty) {
                // Column 1 fills first, then column 2, and only then does a new page start.
                if (++column > 2) {
                    ++page;
                    column = 1;
                }
                y = answerBodyTop;
            }
            empty = false;
            if (!callback(*this, page, y, question, i, column, userData))
                return;
            y += h;
        }
    }
}

namespace {

// The set counts each page once, however many items it holds. answers chooses whether test or
// answer pages are collected.
struct PageSet {
    bool answers = false;
    std::set<int> pages;
};

bool collect_pages(TestDocument&, int page, double, Question*, int, int column, void* data)
{
    auto* record = static_cast<PageSet*>(data);
    // The test count includes the cover sheet page, because the cover item comes with column 0.
    if ((column > 0) == record->answers)
        record->pages.insert(page);
    return true;
}

// The item's height as the lookups and the drawing see it.
double item_height(Question* question, int part, int piece)
{
    double h = question->GetPartSize(part, piece).height;
    if (piece < 0 || piece == question->GetBreakCount(part) - 1)
        h += (part == 0 ? question->GetSpace() : 0.0) + 3;
    return h;
}

struct PointLookup {
    wxRealPoint point;
    int page = 0;
    Question* found = nullptr;
};

bool find_at_point(TestDocument&, int page, double y, Question* question, int piece, int column, void* data)
{
    auto* record = static_cast<PointLookup*>(data);
    // Test pages arrive in rising order, so the walk stops once it passes the page or reaches the
    // answers.
    if (column > 0 || page > record->page)
        return false;
    if (question == nullptr || page != record->page)
        return true;
    // Both ends are inclusive, so a point on the line between two items finds the earlier one.
    if (y <= record->point.y && record->point.y <= y + item_height(question, 0, piece)) {
        record->found = question;
        return false;
    }
    return true;
}

struct QuestionLookup {
    const Question* question = nullptr;
    int page = 0;
    double y = -1;
};

bool find_question(TestDocument&, int page, double y, Question* question, int, int column, void* data)
{
    auto* record = static_cast<QuestionLookup*>(data);
    if (column > 0)
        return false;
    // The first item of the question, whole or its first piece, gives the page and the y. Reaching
    // the answers first leaves page at 0.
    if (question != nullptr && question == record->question) {
        record->page = page;
        record->y = y;
        return false;
    }
    return true;
}

struct PageLookup {
    int page = 0;
    bool last = false;
    Question* found = nullptr;
};

bool find_on_page(TestDocument&, int page, double, Question* question, int, int column, void* data)
{
    auto* record = static_cast<PageLookup*>(data);
    if (column > 0 || page > record->page)
        return false;
    if (page == record->page && question != nullptr) {
        record->found = question;
        // For the first question, the walk stops at the first item on the page. For the last, it
        // keeps going and overwrites found until the page is passed.
        return record->last;
    }
    return true;
}

} // namespace

int TestDocument::GetTestPageCount()
{
    PageSet record;
    Paginate(collect_pages, &record);
    return int(record.pages.size());
}

int TestDocument::GetAnswerPageCount()
{
    PageSet record;
    record.answers = true;
    Paginate(collect_pages, &record);
    return int(record.pages.size());
}

Question* TestDocument::QuestionAt(const wxRealPoint& point, int page)
{
    // Only x is checked here against the margins, so a point in a side margin returns null without
    // a walk.
    if (point.x < leftMargin || point.x > pageWidth - rightMargin)
        return nullptr;
    PointLookup record;
    record.point = point;
    record.page = page;
    Paginate(find_at_point, &record);
    return record.found;
}

int TestDocument::GetPageOfQuestion(const Question* question)
{
    if (question == nullptr)
        return 0;
    QuestionLookup record;
    record.question = question;
    Paginate(find_question, &record);
    return record.page;
}

Question* TestDocument::GetFirstQuestionOnPage(int page)
{
    PageLookup record;
    record.page = page;
    Paginate(find_on_page, &record);
    return record.found;
}

Question* TestDocument::GetLastQuestionOnPage(int page)
{
    PageLookup record;
    record.page = page;
    record.last = true;
    Paginate(find_on_page, &record);
    return record.found;
}

wxRealPoint TestDocument::GetQuestionPosition(const Question* question)
{
    QuestionLookup record;
    record.question = question;
    if (question != nullptr)
        Paginate(find_question, &record);
    // Page 0 means the question was null or was never reached. Test items start at the left
    // margin, so that is the x.
    if (record.page == 0)
        return wxRealPoint(-1, -1);
    return wxRealPoint(leftMargin, record.y);
}
