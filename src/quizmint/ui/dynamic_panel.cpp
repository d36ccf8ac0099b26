#include "quizmint/ui/dynamic_panel.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question_failures.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/input_panel_maker.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/quizmintcore/generation_report.h"

#include "platform/page_keys_pass_scrolling.h"
#include "platform/size_requests.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace Quizmint {

namespace {

// The engine object of a dynamic question that has one.
EngineQuestion* engine_of(Question* question)
{
    auto* dynamic = dynamic_cast<DynamicQuestion*>(question);
    return dynamic != nullptr ? dynamic->GetEngineQuestion() : nullptr;
}

} // namespace

int DynamicPanel::s_minWidth = 0;

wxBEGIN_EVENT_TABLE(DynamicPanel, wxPanel)
    EVT_BUTTON(ID_GENERATE_QUESTION, DynamicPanel::OnGenerate)
    EVT_BUTTON(ID_DUPLICATE_VARIATION, DynamicPanel::OnDuplicate)
    EVT_BUTTON(ID_REMOVE_VARIATION, DynamicPanel::OnRemove)
wxEND_EVENT_TABLE()

DynamicPanel::DynamicPanel(QuestionPanel& browser, wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_browser(browser)
{
    m_box = new wxStaticBoxSizer(wxVERTICAL, this, "Question Version");
    wxWindow* box = m_box->GetStaticBox();
    m_variationLabel = new wxStaticText(box, wxID_ANY, "Variation 1 of 1", wxDefaultPosition, wxDefaultSize, 0,
                                        "variation");
    m_variationLabel->SetToolTip("Variation of question");
    m_box->Add(m_variationLabel, 0, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_generateButton = new wxButton(box, ID_GENERATE_QUESTION, "Generate", wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "generate");
    m_duplicateButton = new wxButton(box, ID_DUPLICATE_VARIATION, "Duplicate", wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, "duplicate");
    m_removeButton = new wxButton(box, ID_REMOVE_VARIATION, "Remove", wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "remove");
    for (wxButton* button : {m_generateButton, m_duplicateButton, m_removeButton})
        buttons->Add(button, 0, wxALL, 4);
    m_box->Add(buttons, 0);
    m_scrollArea = new wxScrolledWindow(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "inputs");
    // PgUp and PgDn are Navigation's Previous and Next Question wherever the focus is, in
    // an input of a panel that scrolls too.
    platform::LetPageKeysPassScrolling(m_scrollArea);
    m_scrollArea->SetScrollRate(0, 20);
    m_scrollSizer = new wxBoxSizer(wxVERTICAL);
    m_scrollArea->SetSizer(m_scrollSizer);
    m_box->Add(m_scrollArea, 1, wxEXPAND);
    m_box->SetMinSize(wxSize(450, 100));
    SetHelpText("dynpanel.htm");
    s_minWidth = parent != nullptr ? parent->GetMinSize().GetWidth() : 0;
    SetSizer(m_box);
    m_box->Fit(this);
    Layout();
}

DynamicPanel::~DynamicPanel()
{
    // The input panel belongs to its question's engine object: hand it back while the
    // scroll area still exists.
    ReleaseInputPanel();
}

void DynamicPanel::ReleaseInputPanel()
{
    if (m_inputPanel == nullptr)
        return;
    m_scrollSizer->Detach(m_inputPanel);
    m_inputPanel = nullptr;
    if (EngineQuestion* engine = engine_of(m_panelQuestion.get()))
        engine->destroyPanel();
}

void DynamicPanel::UpdateVariation()
{
    Freeze();
    Question* q = m_browser.GetCurrentQuestion();
    if (m_inputPanel != nullptr && !(m_panelQuestion == q))
        ReleaseInputPanel();
    m_panelQuestion = q;
    if (q != nullptr) {
        q->Load();
        if (dynamic_cast<DynamicQuestion*>(q) != nullptr) {
            m_box->GetStaticBox()->SetLabel("Question Version");
            const int count = q->GetVariationCount();
            m_variationLabel->SetLabel(wxString::Format("Variation %i of %i", q->GetVariationIndex(), count));
            m_removeButton->Enable(count > 1);
            // A question whose definition could not be read counts as static.
            EngineQuestion* engine = engine_of(q);
            const bool changeable = engine != nullptr && !engine->isStatic();
            m_generateButton->Enable(changeable);
            m_duplicateButton->Enable(changeable);
            if (m_inputPanel != nullptr && engine != nullptr && engine->definitionStamp() != m_inputPanelDefinition)
                ReleaseInputPanel();
            if (m_inputPanel == nullptr && engine != nullptr) {
                m_inputPanelDefinition = engine->definitionStamp();
                m_inputPanel = engine->createPanel(input_panels(), m_scrollArea, m_generateButton);
                if (m_inputPanel != nullptr) {
                    // After the print preview the main window has been hidden: without
                    // this the new panel would never be given its size.
                    platform::RefreshSizeRequests(m_inputPanel);
                    m_scrollSizer->Add(m_inputPanel, 1, wxEXPAND);
                }
            }
        }
    }
    m_scrollArea->FitInside();
    const int width = std::max(m_scrollArea->GetBestSize().GetWidth() + 20, s_minWidth);
    SetSize(width, m_scrollArea->GetSize().GetHeight());
    Layout();
    Thaw();
}

void DynamicPanel::DetachInputPanel()
{
    if (m_panelQuestion)
        ReleaseInputPanel();
    m_panelQuestion.reset();
}

void DynamicPanel::RenewInputPanelIfReadAgain()
{
    EngineQuestion* engine = engine_of(m_panelQuestion.get());
    if (m_inputPanel != nullptr && engine != nullptr && engine->definitionStamp() != m_inputPanelDefinition)
        UpdateVariation();
}

void DynamicPanel::OnGenerate(wxCommandEvent&)
{
    Question* q = m_browser.GetCurrentQuestion();
    EngineQuestion* engine = engine_of(q);
    if (engine == nullptr)
        return;
    {
        wxBusyCursor busy;
        // Told once the question shows what it made, as a step tells of its questions.
        const qm::GenerationErrorReporterScope held([](const wxString&) {});
        engine->generate();
        q->ComputeBreaks();
        // The test prints and saves the new variation when it holds the question, if it
        // can keep it.
        if (TestDocument& test = BrowserTest(); test.Contains(q)) {
            test.KeepWithinBounds(q);
            test.SetModified(true);
        }
    }
    RenewInputPanelIfReadAgain();
    m_browser.RefreshMarks();
    m_browser.GetQuestionDisplay()->InvalidateCache();
    m_browser.GetQuestionDisplay()->Refresh();
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Refresh();
    if (const wxString report = GeneratedQuestionReport(*q); !report.empty())
        qm::reportGenerationError(report);
}

void DynamicPanel::OnDuplicate(wxCommandEvent&)
{
    Question* p = m_browser.GetCurrentQuestion();
    QuestionDatabase* database = BrowserDatabase();
    if (p == nullptr || database == nullptr)
        return;
    Question* d = database->DuplicateQuestion(p);
    if (d == nullptr)
        return;
    d->LinkAfter(p);
    m_browser.GoToQuestion(d);
    if (m_browser.GetCurrentQuestion() != d) {
        // Showing only the test's questions, the new variation (not in the test) is not
        // listed: its chapter is shown, where it stands after the question it copies.
        const wxString key = database->ChapterKeyOf(d);
        if (key.empty())
            return;
        m_browser.SelectChapter(database->GetChapters().at(key)->GetPosition() + 1);
        m_browser.GoToQuestion(d);
    }
}

void DynamicPanel::OnRemove(wxCommandEvent&)
{
    const QuestionRef p = m_browser.GetCurrentQuestion(); // let go of last
    QuestionDatabase* database = BrowserDatabase();
    if (!p || p->GetVariationCount() <= 1 || database == nullptr)
        return;
    TestDocument& test = BrowserTest();
    if (test.Contains(p.get()))
        test.RemoveQuestion(p.get(), true);
    const wxString key = database->ChapterKeyOf(p.get());
    if (!key.empty()) {
        auto& list = database->GetChapters().at(key)->GetQuestions();
        list.erase(std::find(list.begin(), list.end(), p.get()));
    }
    Question* next = p->Unlink();
    m_browser.GoToQuestion(next);
    if (m_browser.GetCurrentQuestion() == p.get()) {
        // Showing only the test's questions, the neighbour may not be listed: rebuild the
        // list so that the removed variation is no longer current.
        m_browser.SelectChapter(QuestionPanel::kChoiceTestOnly);
    }
    if (!key.empty())
        p->Release(); // the chapter's reference
}

} // namespace Quizmint
