// The question engine behind the application's dynamic questions: each engine object is
// a qm::DynamicQuestion; the database's restrictions are the engine's global list.
#include "quizmint/app/questions/question_engine.h"

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/restrictions.h"

namespace Quizmint {

namespace {

// Adapts a qm::DynamicQuestion to the EngineQuestion interface; each call is forwarded unchanged.
// It also owns at most one input panel.
class EngineDynamicQuestion : public EngineQuestion {
public:
    EngineDynamicQuestion(qm::FileReader* reader, const wxXmlNode* root) : question(reader, root) {}
    // A copy shares the variation but not the panel.
    EngineDynamicQuestion(const EngineDynamicQuestion& other) : EngineQuestion(other), question(other.question) {}
    EngineDynamicQuestion& operator=(const EngineDynamicQuestion&) = delete;
    // The panel is released in the destructor body, before any member is destroyed.
    ~EngineDynamicQuestion() override { destroyPanel(); }

    std::unique_ptr<EngineQuestion> Clone() const override { return std::make_unique<EngineDynamicQuestion>(*this); }
    void generate() override { question.generate(); }
    void draw(wxGraphicsContext* gc, bool solution) override { question.draw(gc, solution); }
    void getSize(bool solution, double& width, double& height) override { question.getSize(solution, width, height); }
    void getBreaks(bool solution, std::vector<double>& breaks) override { question.getBreaks(solution, breaks); }
    double getAnchor(bool solution) override { return question.getAnchor(solution); }
    int getMarks() override { return question.getMarks(); }
    bool isStatic() override { return question.isStatic(); }
    void setStatic(bool value) override { question.setStatic(value); }
    void saveInputStates(XmlWriter& writer) override { question.saveInputStates(writer); }
    void saveLayout(XmlWriter& writer, bool solution) override { question.saveLayout(writer, solution); }
    void loadInputStates(const wxXmlNode& uistate) override { question.loadInputStates(uistate); }
    void loadLayouts(const qmutil::SharedXmlTree& node, bool solution) override
    {
        question.loadLayouts(node, solution);
    }
    qmutil::XmlCounts countSavedLayouts() const override { return question.countSavedLayouts(); }
    void saveReport(XmlWriter& writer) override { question.saveReport(writer); }
    bool restoreReport(const wxXmlNode* failure, const wxXmlNode* codeError) override
    {
        return question.restoreReport(failure, codeError);
    }
    void failToKeep(const wxString& reason) override { question.failToKeep(reason); }
    // The two stamps come straight from the qm question. DynamicQuestion compares variationStamp
    // with the stamp it kept to decide whether saved elements still apply.
    unsigned long variationStamp() const override { return question.getVariationStamp(); }
    unsigned long definitionStamp() const override { return question.getDefinitionStamp(); }
    wxString failure() const override { return question.failure(); }
    wxString failedGeneration() const override { return question.failedGeneration(); }
    // The printed form of the code error is what the application shows.
    wxString codeError() const override { return question.printedCodeError(); }

    wxWindow* createPanel(const InputPanelMaker& maker, wxWindow* parent, wxButton* generate) override
    {
        // The old panel goes first, so a question has one live panel at most. The window is null
        // when the maker made no panel.
        destroyPanel();
        panel = maker.Make(question, parent, generate);
        return panel ? panel->GetWindow() : nullptr;
    }

    void destroyPanel() override { panel.reset(); }

private:
    qm::DynamicQuestion question;
    std::unique_ptr<InputPanelHandle> panel;
};

} // namespace

QuestionEngineServices engine_services()
{
    QuestionEngineServices services;
    // Every definition becomes an EngineDynamicQuestion. Restrictions go to the qm library's
    // global list, so loading or clearing them affects every engine object.
    services.createQuestion = [](qm::FileReader* reader, wxXmlNode* root) -> std::unique_ptr<EngineQuestion> {
        return std::make_unique<EngineDynamicQuestion>(reader, root);
    };
    services.loadRestrictions = [](wxXmlNode* root) { qm::loadRestrictions(root); };
    services.clearRestrictions = [] { qm::clearRestrictions(); };
    return services;
}

QuestionEngineServices& question_engine_services()
{
    // Built on the first call. It is returned by non-const reference, so a caller can replace any
    // of its functions for all later users.
    static QuestionEngineServices services = engine_services();
    return services;
}

} // namespace Quizmint
