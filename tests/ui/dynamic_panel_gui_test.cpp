// The "Question Version" panel with stand-in engine questions: variations made and
// removed, static questions, input panels, Ctrl+G.
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/dynamic_panel.h"
#include "quizmint/ui/question_panel.h"
#include "ui_fixtures.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/xml/xml.h>

using namespace Quizmint;

namespace {

// An engine object standing in for the question engine: a fixed size and marks, a
// static flag, a counter of generations and a small input panel.
class PanelEngine : public EngineQuestion {
public:
    explicit PanelEngine(bool isStatic) : m_static(isStatic) {}
    // Copies the static flag and the generation count but not m_panel, so a clone starts with no
    // panel and cannot destroy the original's panel.
    PanelEngine(const PanelEngine& other) : EngineQuestion(), m_static(other.m_static), generated(other.generated) {}
    ~PanelEngine() override = default;
    // Clone copies through the copy constructor, so a duplicated variation keeps the static flag.
    std::unique_ptr<EngineQuestion> Clone() const override { return std::make_unique<PanelEngine>(*this); }
    void generate() override { ++generated; }
    void draw(wxGraphicsContext*, bool) override {}
    // A fixed size (150 by 30 for the question, 70 by 10 for the solution) gives the browser
    // something to lay out without drawing anything.
    void getSize(bool solution, double& width, double& height) override
    {
        width = solution ? 70 : 150;
        height = solution ? 10 : 30;
    }
    void getBreaks(bool, std::vector<double>&) override {}
    double getAnchor(bool) override { return 0; }
    // Every question made here has 3 marks, which is why inserting one shows "Total marks: 3".
    int getMarks() override { return 3; }
    bool isStatic() override { return m_static; }
    void setStatic(bool value) override { m_static = value; }
    void saveInputStates(XmlWriter&) override {}
    void saveLayout(XmlWriter&, bool) override {}
    wxWindow* createPanel(const Quizmint::InputPanelMaker&, wxWindow* parent, wxButton*) override
    {
        // Any earlier panel is destroyed first, so each engine owns at most one input panel at a
        // time.
        destroyPanel();
        m_panel = new wxPanel(parent, wxID_ANY);
        // The label text only tells a static panel from an editable one; no input controls are
        // made.
        new wxStaticText(m_panel, wxID_ANY, m_static ? "This question cannot be changed." : "inputs");
        return m_panel;
    }
    void destroyPanel() override
    {
        // Destroy lets wxWidgets delete the window later; clearing the pointer afterwards stops a
        // second call from destroying it twice.
        if (m_panel != nullptr)
            m_panel->Destroy();
        m_panel = nullptr;
    }

    bool m_static = false;
    // Counts generate calls, so tests can tell whether Ctrl+G and the Generate button reached this
    // engine.
    int generated = 0;

private:
    wxWindow* m_panel = nullptr;
};

class VariationTest : public uitest::MainWindowTest {
protected:
    void SetUp() override
    {
        uitest::MainWindowTest::SetUp();
        // A chapter of two dynamic questions, one of them static, added to the open database.
        auto chapter = std::make_unique<::Chapter>();
        chapter->SetTitle("Dynamic");
        chapter->SetNumber(9);
        chapter->GetQuestions().push_back(Make("dyn-1", false));
        chapter->GetQuestions().push_back(Make("dyn-static", true));
        database().GetChapters().emplace("9", std::move(chapter));
        // The chapters are numbered and the browser refreshed before selecting, so the browser can
        // list the new chapter.
        database().NumberChapters();
        Browser().RefreshDatabase();
        // The browser is selected by the chapter count plus one; the tests below rely on this
        // showing "dyn-1" as the current question.
        Browser().SelectChapter(static_cast<int>(database().GetChapters().size()) + 1);
    }
    QuestionDatabase& database() { return *State().GetDatabase(); }
    Question* Make(const char* uid, bool isStatic)
    {
        // Each question gets its own PanelEngine, which the last test later recovers through a
        // static_cast.
        auto* q = new DynamicQuestion(&database(), uid);
        q->SetEngineQuestion(std::make_unique<PanelEngine>(isStatic));
        q->MarkValid();
        return q;
    }
    DynamicPanel& Panel() { return *Browser().GetDynamicPanel(); }
    std::string Label() { return std::string(Panel().GetVariationLabel()->GetLabel().utf8_str()); }
    void Click(wxButton* button)
    {
        // A failed ASSERT here returns only from Click, so the calling test carries on after a
        // click on a disabled button.
        ASSERT_TRUE(button->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        // Flush lets deferred work from the click finish before the test reads the panel or the
        // browser.
        Flush();
    }
    size_t ChapterSize() { return database().GetChapters().at("9")->GetQuestions().size(); }
};

} // namespace

TEST_F(VariationTest, DuplicateMakesTheNextVariationAndRemoveTakesItAway)
{
    Question* first = Browser().GetCurrentQuestion();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetUid(), "dyn-1");
    EXPECT_TRUE(Panel().IsShown());
    // With one variation, Remove is disabled while Generate is enabled, and an input panel has
    // been made.
    EXPECT_EQ(Label(), "Variation 1 of 1");
    EXPECT_FALSE(Panel().GetRemoveButton()->IsEnabled());
    EXPECT_TRUE(Panel().GetGenerateButton()->IsEnabled());
    EXPECT_NE(Panel().GetInputPanel(), nullptr);

    Click(Panel().GetDuplicateButton());
    Question* copy = Browser().GetCurrentQuestion();
    EXPECT_NE(copy, first);
    // Duplicate adds the copy to chapter 9 (2 questions become 3) and shows it as variation 2 of
    // 2, without adding it to the test.
    EXPECT_EQ(Label(), "Variation 2 of 2");
    EXPECT_TRUE(Panel().GetRemoveButton()->IsEnabled());
    EXPECT_EQ(ChapterSize(), 3u);
    EXPECT_TRUE(State().GetTest().GetQuestions().empty()) << "a new variation is not in the test";

    Click(Panel().GetRemoveButton());
    // Removing the last variation shows the one before it again and shrinks the chapter back to 2.
    EXPECT_EQ(Browser().GetCurrentQuestion(), first) << "the last variation goes back to the one before";
    EXPECT_EQ(Label(), "Variation 1 of 1");
    EXPECT_EQ(ChapterSize(), 2u);
}

TEST_F(VariationTest, RemovingAVariationOfTheTestWhileShowingOnlyTheTest)
{
    Click(Panel().GetDuplicateButton());
    Question* copy = Browser().GetCurrentQuestion();
    // Inserting the copy puts it in the test, and its 3 marks appear in status field 2.
    Command(ID_INSERT_QUESTION);
    EXPECT_EQ(Status(2), "Total marks: 3");
    // In the test-only view the copy is current; removing it must also drop it from the test, the
    // current question and the navigation list.
    Browser().SelectChapter(QuestionPanel::kChoiceTestOnly);
    ASSERT_EQ(Browser().GetCurrentQuestion(), copy);
    Click(Panel().GetRemoveButton());
    EXPECT_TRUE(State().GetTest().GetQuestions().empty());
    EXPECT_NE(Browser().GetCurrentQuestion(), copy) << "the released question is not left current";
    for (const QuestionRef& entry : Browser().GetNavigationList())
        EXPECT_NE(entry.get(), copy);
    EXPECT_EQ(Status(1), "Total questions: 0");
}

TEST_F(VariationTest, DuplicatingWhileShowingOnlyTheTestShowsTheNewVariationInItsChapter)
{
    Question* first = Browser().GetCurrentQuestion();
    Command(ID_INSERT_QUESTION);
    Browser().SelectChapter(QuestionPanel::kChoiceTestOnly);
    ASSERT_EQ(Browser().GetCurrentQuestion(), first);
    // Duplicating in the test-only view switches to the copy's chapter: its navigation list has
    // the two originals plus the copy, the limit menu item is unchecked, and the test still holds
    // one question.
    Click(Panel().GetDuplicateButton());
    Question* copy = Browser().GetCurrentQuestion();
    ASSERT_NE(copy, first) << "the new variation is shown";
    EXPECT_EQ(copy->GetUid(), first->GetUid());
    EXPECT_EQ(Label(), "Variation 2 of 2");
    EXPECT_EQ(Browser().GetNavigationList().size(), 3u) << "its chapter is listed";
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ID_LIMIT_TO_SELECTED)) << "the menu follows the view";
    EXPECT_EQ(State().GetTest().GetQuestions().size(), 1u) << "the test is not changed";
}

TEST_F(VariationTest, StaticQuestionCannotBeGeneratedOrDuplicated)
{
    // The next question is "dyn-static", whose engine reports isStatic, so Generate and Duplicate
    // are disabled on the panel and in the menu.
    Command(ID_NEXT_QUESTION);
    ASSERT_EQ(Browser().GetCurrentQuestion()->GetUid(), "dyn-static");
    EXPECT_EQ(Label(), "Variation 1 of 1");
    EXPECT_FALSE(Panel().GetGenerateButton()->IsEnabled());
    EXPECT_FALSE(Panel().GetDuplicateButton()->IsEnabled());
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_GENERATE_QUESTION));
    // A metafile question hides the panel.
    Browser().SelectChapter(QuestionPanel::kChoiceAllChapters);
    EXPECT_FALSE(Panel().IsShown());
}

TEST_F(VariationTest, AnotherQuestionGetsAFreshInputPanelGenerateKeepsIt)
{
    wxWindow* inputs = Panel().GetInputPanel();
    ASSERT_NE(inputs, nullptr);
    // Both casts hold only because Make installed a PanelEngine in a DynamicQuestion.
    auto* engine = static_cast<PanelEngine*>(
        static_cast<DynamicQuestion*>(Browser().GetCurrentQuestion())->GetEngineQuestion());
    const int before = engine->generated;
    // Generating through the command and through the button each add one to the counter and keep
    // the same input panel.
    Command(ID_GENERATE_QUESTION); // Ctrl+G
    EXPECT_EQ(engine->generated, before + 1);
    EXPECT_EQ(Panel().GetInputPanel(), inputs);
    Click(Panel().GetGenerateButton());
    EXPECT_EQ(engine->generated, before + 2);
    EXPECT_EQ(Panel().GetInputPanel(), inputs);
    // Moving away and back must leave an input panel in place after the question is shown again.
    Command(ID_NEXT_QUESTION);
    Command(ID_PREVIOUS_QUESTION);
    EXPECT_NE(Panel().GetInputPanel(), nullptr);
}
