/*
 * Keeps an ordered list of question pointers together with margins, headers, display switches and
 * page geometry. The list holds one reference per question and releases them when cleared.
 * UpdatePageGeometry derives the paper size and the body bounds from the paper, margins and
 * headers. Paginate reads those fields, so they reflect the last call. The autospace functions
 * shorten each question's answer space so the question fits within one body. Database access goes
 * through the document's own host, or a shared host over the application state.
 */
#include "quizmint/app/testdoc/test_document.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/page_margins.h"
#include "quizmint/app/testdoc/test_database_host.h"
#include "platform/graphics/image.h"

#include <algorithm>
#include <wx/cmndata.h>
#include <wx/paper.h>

using Quizmint::Question;

// The header text that Reset gives every header.
const wchar_t* const TestDocument::kBlankHeader =
    L"{\\rtf1\\ansi\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\pard\\f0\\fs20\\par\r\n}";

TestDocument::TestDocument()
{
    // The constructor runs Reset, so a new document has the same defaults as a reset one.
    Reset();
}

TestDocument::~TestDocument()
{
    ClearQuestions();
}

void TestDocument::Reset()
{
    ClearQuestions();
    topMargin = Quizmint::kDefaultMargin;
    bottomMargin = Quizmint::kDefaultMargin;
    leftMargin = 20.0;
    rightMargin = 20.0;
    coverSheetTop = Quizmint::kDefaultMargin;
    m_modified = false;
    frontHeader = testHeader = answerHeader = kBlankHeader;
    firstPageDifferent = false;
    coverSheet = false;
    // The display switches come from the application state's preferences. Without a state, marks
    // and codes are shown and autospace is off.
    if (AppState* state = GetAppState()) {
        showMarks = state->showMarks;
        showCodes = state->showCodes;
        autospace = state->autospace ? 1 : 0;
    } else {
        showMarks = true;
        showCodes = true;
        autospace = 0;
    }
    RenderHeaders();
}

void TestDocument::ClearQuestions()
{
    // Each listed question is released once, so a question added without addReference hands its
    // reference to the document.
    for (Question* question : m_questions)
        question->Release();
    m_questions.clear();
}

bool TestDocument::Contains(const Question* question) const
{
    return IndexOf(question) >= 0;
}

int TestDocument::IndexOf(const Question* question) const
{
    if (question == nullptr)
        return -1;
    auto it = std::find(m_questions.begin(), m_questions.end(), question);
    return it == m_questions.end() ? -1 : int(it - m_questions.begin());
}

int TestDocument::AddQuestion(Question* question, int index, bool addReference)
{
    if (question == nullptr)
        return -1;
    // The document is marked modified even when the question is already in the list.
    m_modified = true;
    // A duplicate returns its current index, with its space and references left unchanged.
    if (int existing = IndexOf(question); existing >= 0)
        return existing;
    if (autospace > 0)
        question->SetSpace(question->GetSuggestedSpace());
    else
        question->ClearSpace();
    if (addReference)
        question->AddRef();
    // Any index at or past the end (a negative one included, read as unsigned) appends
    // without autospacing; index 0 always inserts at the front, into an empty test too.
    if (index != 0 && static_cast<unsigned>(index) >= m_questions.size()) {
        m_questions.push_back(question);
        if (!m_loading)
            KeepWithinBounds(question);
        return int(m_questions.size()) - 1;
    }
    // An inserted question changes no other index rule, but every question's space is limited
    // again by AutospaceAll.
    m_questions.insert(m_questions.begin() + index, question);
    if (!m_loading)
        KeepWithinBounds(question);
    AutospaceAll();
    return index;
}

void TestDocument::RemoveQuestion(Question* question, bool release)
{
    if (question == nullptr)
        return;
    m_modified = true;
    const int index = IndexOf(question);
    if (index < 0)
        return;
    m_questions.erase(m_questions.begin() + index);
    // Without release the caller keeps the reference, so the question can be added elsewhere.
    if (release)
        question->Release();
}

int TestDocument::MoveUp(Question* question)
{
    m_modified = true;
    const int i = IndexOf(question);
    if (i > 0) {
        std::swap(m_questions[i - 1], m_questions[i]);
        return i - 1;
    }
    // The first question stays where it is, and a question not in the list gives -1.
    return i;
}

int TestDocument::MoveDown(Question* question)
{
    m_modified = true;
    const int i = IndexOf(question);
    if (i >= 0 && i < int(m_questions.size()) - 1) {
        std::swap(m_questions[i], m_questions[i + 1]);
        return i + 1;
    }
    return i;
}

int TestDocument::MoveTo(Question* question, int index)
{
    m_modified = true;
    int position = IndexOf(question);
    if (index < 0 || index >= int(m_questions.size()) || position < 0)
        return -1;
    // The move goes one swap at a time, so moving from 1 to 4 takes three MoveDown calls. An index
    // out of range gives -1.
    while (position < index)
        position = MoveDown(question);
    while (position > index)
        position = MoveUp(question);
    return position;
}

int TestDocument::GetTotalMarks() const
{
    long total = 0;
    for (const Question* question : m_questions)
        total += question->GetMarks();
    // The sum is taken in long and clamped into int's range.
    return int(std::clamp<long>(total, -2147483647L, 2147483647L));
}

TestPaper TestDocument::GetPaper() const
{
    // The print data's paper takes precedence over m_paper, and no paper counts as A4.
    if (AppState* state = GetAppState(); state != nullptr && state->GetPrintData() != nullptr) {
        switch (state->GetPrintData()->GetPaperId()) {
        case wxPAPER_LETTER: return TestPaper::Letter;
        case wxPAPER_NONE:
        case wxPAPER_A4: return TestPaper::A4;
        default: return TestPaper::Other;
        }
    }
    return m_paper;
}

void TestDocument::SetPaper(TestPaper paper)
{
    if (AppState* state = GetAppState(); state != nullptr && state->GetPrintData() != nullptr)
        state->GetPrintData()->SetPaperId(paper == TestPaper::Letter ? wxPAPER_LETTER : wxPAPER_A4);
    // m_paper holds only Letter or A4, so Other is stored as A4.
    m_paper = paper == TestPaper::Letter ? TestPaper::Letter : TestPaper::A4;
}

void TestDocument::UpdatePageGeometry()
{
    // Paper size in millimetres: Letter and A4 are known; any other paper of the print
    // data comes from the toolkit's paper database when it has one.
    pageWidth = 210.0;
    pageHeight = 297.0;
    const TestPaper paper = GetPaper();
    if (paper == TestPaper::Letter) {
        pageWidth = 215.9;
        pageHeight = 279.4;
    } else if (paper == TestPaper::Other && wxThePrintPaperDatabase != nullptr) {
        // The paper database gives sizes in tenths of a millimetre, so 2100 by 2970 becomes 210 by
        // 297.
        const wxSize size = wxThePrintPaperDatabase->GetSize(GetAppState()->GetPrintData()->GetPaperId());
        if (size.x > 0 && size.y > 0) {
            pageWidth = size.x / 10.0;
            pageHeight = size.y / 10.0;
        }
    }
    // The header pictures are drawn again when the page height no longer matches them.
    if (!HeadersDrawnFor(pageHeight))
        RenderHeaderPictures();
    testHeaderTop = topMargin;
    // Page 2 stands for any ordinary test page. Its bottom is shared by the test pages and the
    // answer pages.
    const Quizmint::PageBody testPage = GetPageBody(2);
    pageBottom = testPage.bottom;
    testBodyTop = testPage.top;
    testBodyBottom = pageBottom;
    answerHeaderTop = topMargin;
    answerBodyTop = GetPageBody(1, true).top;
    answerBodyBottom = testBodyBottom;
    answerColumnWidth = pageWidth / 2;
}

Quizmint::HeaderExtent TestDocument::GetTallestHeader() const
{
    Quizmint::HeaderExtent tallest{testHeaderHeight, testHeaderCuts};
    if (answerHeaderHeight > tallest.height)
        tallest = {answerHeaderHeight, answerHeaderCuts};
    if ((firstPageDifferent || coverSheet) && frontHeaderHeight > tallest.height)
        tallest = {frontHeaderHeight, frontHeaderCuts};
    return tallest;
}

double TestDocument::GetBodyTop(int page) const
{
    // The cover sheet carries no questions; the walk begins the next page at the test body top.
    return GetPageBody(page == 1 && coverSheet ? 2 : page).top;
}

Quizmint::PageBody TestDocument::GetPageBody(int page, bool answerPage) const
{
    // The checks run in order: answer page, cover sheet on page 1, different first page, then the
    // plain test header.
    if (answerPage)
        return Quizmint::BodyOfPage(pageHeight, topMargin, bottomMargin, {answerHeaderHeight, answerHeaderCuts});
    const Quizmint::HeaderExtent front{frontHeaderHeight, frontHeaderCuts};
    if (page == 1 && coverSheet)
        return Quizmint::CoverSheetOfPage(pageHeight, topMargin, bottomMargin, front);
    if (page == 1 && firstPageDifferent)
        return Quizmint::BodyOfPage(pageHeight, topMargin, bottomMargin, front);
    return Quizmint::BodyOfPage(pageHeight, topMargin, bottomMargin, {testHeaderHeight, testHeaderCuts});
}

void TestDocument::SetAutospace(int mode)
{
    // Turning autospace off clears every space. Turning it on resets each to its suggestion, then
    // limits it.
    if (autospace == 1 && mode == 0) {
        for (Question* question : m_questions)
            question->ClearSpace();
    }
    if (mode == 1) {
        for (Question* question : m_questions)
            question->SetSpace(question->GetSuggestedSpace());
        AutospaceAll();
    }
    autospace = mode;
}

void TestDocument::AutospaceQuestion(Question* question)
{
    if (question == nullptr)
        return;
    // The larger of the two first body tops is used. With a bottom of 270, tops of 40 and 60 and
    // content 100 high, available is 100, so a space of 120 becomes 100. A negative value leaves
    // the space unchanged.
    const double available = testBodyBottom -
                             (std::max(GetBodyTop(1), GetBodyTop(2)) + question->GetPartSize(0, -1).height) - 10;
    if (available >= 0)
        question->SetSpace(std::min(available, question->GetSpace()));
}

void TestDocument::AutospaceAll()
{
    for (Question* question : m_questions)
        AutospaceQuestion(question);
}

TestDatabaseHost* TestDocument::GetDatabaseHost() const
{
    if (m_host != nullptr)
        return m_host;
    // A shared static host over the application state is used only when the document has no host
    // of its own and a state exists.
    static AppStateDatabaseHost appStateHost;
    return GetAppState() != nullptr ? &appStateHost : nullptr;
}

QuestionDatabase* TestDocument::GetDatabase() const
{
    TestDatabaseHost* host = GetDatabaseHost();
    return host != nullptr ? host->GetDatabase() : nullptr;
}
