// Rendering the three headers into pictures, and making new variations of the loaded
// dynamic questions.
#include "quizmint/app/testdoc/test_document.h"

#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/testdoc/header_renderer.h"
#include "platform/graphics/image.h"
#include "util/gui_available.h"

#include <memory>
#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/window.h>

void TestDocument::RenderHeaders()
{
    RenderHeaderPictures();
    UpdatePageGeometry();
    AutospaceAll();
}

void TestDocument::RenderHeaderPictures()
{
    m_frontPicture.reset();
    m_testPicture.reset();
    m_answerPicture.reset();
    std::unique_ptr<wxProgressDialog> progress;
    if (gui_available())
        progress = std::make_unique<wxProgressDialog>("Please wait...", "Processing page headers...", 100, nullptr,
                                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    auto step = [&](int value) {
        if (progress)
            progress->Update(value);
    };
    HeaderRenderer& renderer = header_renderer();
    const double width = GetTextWidth();
    step(10);
    m_frontPicture = renderer.Render(frontHeader, width, frontHeaderHeight);
    step(33);
    m_testPicture = renderer.Render(testHeader, width, testHeaderHeight);
    step(66);
    m_answerPicture = renderer.Render(answerHeader, width, answerHeaderHeight);
    step(100);
}

void TestDocument::RegenerateQuestions()
{
    std::unique_ptr<wxProgressDialog> progress;
    if (gui_available() && !m_questions.empty())
        progress = std::make_unique<wxProgressDialog>("Generating", "Please wait while generating questions...",
                                                      int(m_questions.size()), wxGetActiveWindow(),
                                                      wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    int done = 0;
    for (Quizmint::Question* question : m_questions) {
        if (auto* dynamic = dynamic_cast<Quizmint::DynamicQuestion*>(question);
            dynamic != nullptr && dynamic->HasEngineQuestion()) {
            dynamic->GetEngineQuestion()->generate();
        }
        if (progress)
            progress->Update(++done, wxEmptyString);
    }
}
