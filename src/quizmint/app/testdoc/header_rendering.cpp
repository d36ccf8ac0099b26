// Rendering the three headers into pictures, and making new variations of the loaded
// dynamic questions.
#include "quizmint/app/testdoc/test_document.h"

#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question_failures.h"
#include "quizmint/app/testdoc/header_renderer.h"
#include "platform/graphics/image.h"
#include "quizmint/app/user_interaction.h"
#include "quizmint/quizmintcore/lua_budget.h"

#include <algorithm>
#include <memory>

// Renders the pictures first, so the header heights they set are current when the page geometry
// and then the autospacing are worked out.
void TestDocument::RenderHeaders()
{
    RenderHeaderPictures();
    UpdatePageGeometry();
    AutospaceAll();
}

void TestDocument::RenderHeaderPictures()
{
    // Frees the old pictures before any new one is made, so old and new sets are not held at the
    // same time.
    m_frontPicture.reset();
    m_testPicture.reset();
    m_answerPicture.reset();
    const std::unique_ptr<Quizmint::ProgressReport> progress = Quizmint::user_interaction().ShowProgress(
        Quizmint::ProgressRequest::Modal("Please wait...", "Processing page headers..."));
    // ShowProgress may return no report, so each update checks for one first.
    auto step = [&](int value) {
        if (progress)
            progress->Update(value);
    };
    HeaderRenderer& renderer = header_renderer();
    const double width = GetTextWidth();
    // No page shows more of a header than the page is tall: what lies below is not drawn
    // (UpdatePageGeometry draws the headers again for a taller page).
    m_headersShownTo = pageHeight;
    // These lambdas hand out references into the per-header flag arrays, indexed by the Header
    // enum's value, so Render can set each flag directly.
    auto readWhole = [this](Header header) -> bool& { return m_headersReadWhole[static_cast<int>(header)]; };
    auto taller = [this](Header header) -> bool& { return m_headersTallerThanPicture[static_cast<int>(header)]; };
    // Progress moves through 10, 33, 66 and 100 around the three renders.
    step(10);
    m_frontPicture = renderer.Render(frontHeader, width, m_headersShownTo, frontHeaderHeight, frontHeaderCuts,
                                     readWhole(Header::Front), taller(Header::Front));
    step(33);
    m_testPicture = renderer.Render(testHeader, width, m_headersShownTo, testHeaderHeight, testHeaderCuts,
                                    readWhole(Header::Test), taller(Header::Test));
    step(66);
    m_answerPicture = renderer.Render(answerHeader, width, m_headersShownTo, answerHeaderHeight, answerHeaderCuts,
                                      readWhole(Header::Answer), taller(Header::Answer));
    step(100);
}

bool TestDocument::HeadersDrawnFor(double height) const
{
    // Pictures drawn down to m_headersShownTo serve a page of this height when it is no taller, or
    // when every header already ends within that depth. For example, drawn to 297 mm with the
    // tallest header at 120 mm, they also serve a 420 mm page.
    return height <= m_headersShownTo ||
           std::max({frontHeaderHeight, testHeaderHeight, answerHeaderHeight}) <= m_headersShownTo;
}

bool TestDocument::IsHeaderReadInPart(Header header) const
{
    return !m_headersReadWhole[static_cast<int>(header)];
}

bool TestDocument::IsHeaderTallerThanItsPicture(Header header) const
{
    return m_headersTallerThanPicture[static_cast<int>(header)];
}

bool TestDocument::HeadsAPage(Header header, bool answerSheet)
{
    // The answer header heads a page only on an answer sheet with at least one page.
    if (header == Header::Answer)
        return answerSheet && GetAnswerPageCount() > 0;
    if (answerSheet)
        return false;
    // The front header heads the first page (the cover sheet or the first test page) when
    // that page has its own; the test header every other test page.
    const bool ownFirst = coverSheet || firstPageDifferent;
    const int pages = GetTestPageCount();
    if (header == Header::Front)
        return ownFirst && pages > 0;
    // The test header needs a test page beyond the one the front header takes. With a cover sheet
    // or a separate first page, one page is not enough; without either, any page will do.
    return pages > (ownFirst ? 1 : 0);
}

void TestDocument::RegenerateQuestions()
{
    std::unique_ptr<Quizmint::ProgressReport> progress;
    // A progress window is shown only when there are questions to go through.
    if (!m_questions.empty()) {
        Quizmint::ProgressRequest request = Quizmint::ProgressRequest::Modal(
            "Generating", "Please wait while generating questions...", int(m_questions.size()));
        request.overActiveWindow = true;
        progress = Quizmint::user_interaction().ShowProgress(request);
    }
    // One step scope spans the whole loop, and each engine run sits inside a LuaStepQuestion named
    // by the question's 1-based position and its code in the test.
    const qm::LuaStepScope step;
    int done = 0;
    for (Quizmint::Question* question : m_questions) {
        if (auto* dynamic = dynamic_cast<Quizmint::DynamicQuestion*>(question);
            dynamic != nullptr && dynamic->HasEngineQuestion()) {
            const qm::LuaStepQuestion named(Quizmint::QuestionName(done + 1, question->GetCodeInTest()));
            dynamic->GetEngineQuestion()->generate();
        }
        // The count moves on for every question, dynamic or not, so the progress reaches the total
        // it was given.
        ++done;
        if (progress)
            progress->Update(done);
    }
    KeepWithinBounds();
}
