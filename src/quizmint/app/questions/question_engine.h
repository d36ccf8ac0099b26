#pragma once
// What the questions and the database need of the question engine: the engine object of
// a dynamic question, and the database's input restrictions. The services below are
// where the engine plugs in (tests replace them with doubles).
#include "util/xml_reader.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/string.h>

class XmlWriter;
class wxButton;
class wxGraphicsContext;
class wxWindow;
class wxXmlNode;

namespace qm {
class DynamicQuestion;
class FileReader;
} // namespace qm

namespace Quizmint {

// A question's input panel, made by the window layer. Destroying the handle detaches the
// question's inputs from their controls and deletes the panel (unless its parent window
// went first).
class InputPanelHandle {
public:
    virtual ~InputPanelHandle() = default;
    virtual wxWindow* GetWindow() const = 0;
};

// The window layer's maker of input panels: builds the panel of `question` as a child of
// `parent`, handing the generate button to the question-level inputs.
class InputPanelMaker {
public:
    virtual ~InputPanelMaker() = default;
    virtual std::unique_ptr<InputPanelHandle> Make(qm::DynamicQuestion& question, wxWindow* parent,
                                                   wxButton* generate) const = 0;
};

// One generated dynamic question. Parts: false = question, true = solution; sizes and
// positions in millimetres.
class EngineQuestion {
public:
    virtual ~EngineQuestion() = default;
    // Same definition and variation (copies of environments, inputs and layouts).
    virtual std::unique_ptr<EngineQuestion> Clone() const = 0;
    virtual void generate() = 0;
    virtual void draw(wxGraphicsContext* gc, bool solution) = 0;
    virtual void getSize(bool solution, double& width, double& height) = 0;
    virtual void getBreaks(bool solution, std::vector<double>& breaks) = 0;
    virtual double getAnchor(bool solution) = 0;
    virtual int getMarks() = 0;
    virtual bool isStatic() = 0;
    virtual void setStatic(bool value) = 0;
    virtual void saveInputStates(XmlWriter& writer) = 0;
    virtual void saveLayout(XmlWriter& writer, bool solution) = 0;
    // Restores a saved variation from a test's "uistate" element or its "qdata"/"sdata"
    // layouts (whose pictures keep sharing the element). Throws qm::LoadError.
    virtual void loadInputStates(const wxXmlNode& uistate) { (void)uistate; }
    virtual void loadLayouts(const qmutil::SharedXmlTree& node, bool solution)
    {
        (void)node;
        (void)solution;
    }
    // What saveLayout writes of both layouts, and saveReport of the report, counted as the
    // XML reader counts it.
    virtual qmutil::XmlCounts countSavedLayouts() const { return {}; }
    // What the reports say of the variation (its failure, its code's error), saved after its
    // layouts; nothing when they say nothing.
    virtual void saveReport(XmlWriter& writer) { (void)writer; }
    // After the saved layouts are restored: what the reports said of the saved variation,
    // from the elements saved with it (either may be null). True when the saved elements
    // hold the whole variation shown (both texts, or a report of why one is missing).
    virtual bool restoreReport(const wxXmlNode* failure, const wxXmlNode* codeError)
    {
        (void)failure;
        (void)codeError;
        return false;
    }
    // Drops both layouts and fails the variation with the reason (reported).
    virtual void failToKeep(const wxString& reason) { (void)reason; }
    // Changes whenever the engine makes or restores a variation, so that what a test saved
    // is written back unchanged until then.
    virtual unsigned long variationStamp() const { return 0; }
    // Changes whenever the question's definition is read again: an input panel made before
    // shows the controls of the definition replaced, and is to be made anew.
    virtual unsigned long definitionStamp() const { return 0; }
    // Why the variation prints an error message in place of its question or solution
    // text; empty when both are typeset.
    virtual wxString failure() const { return wxString(); }
    // Why the last generation failed, while the variation it kept goes on being shown;
    // empty once a variation is made or restored.
    virtual wxString failedGeneration() const { return wxString(); }
    // The first Lua error the code of the variation shown reported, when it prints whole
    // all the same; empty otherwise.
    virtual wxString codeError() const { return wxString(); }
    // The question's input panel, made by `maker` as a child of `parent` (the generate
    // button goes to the question-level inputs). The engine object keeps it until
    // destroyPanel, which detaches the inputs from their controls and deletes it; a copy has
    // no panel. An engine object without inputs to show may answer none.
    virtual wxWindow* createPanel(const InputPanelMaker& maker, wxWindow* parent, wxButton* generate)
    {
        (void)maker;
        (void)parent;
        (void)generate;
        return nullptr;
    }
    virtual void destroyPanel() {}
};

struct QuestionEngineServices {
    // Builds the engine object of a question definition (root element of its XML) read
    // through `reader`; never null.
    std::function<std::unique_ptr<EngineQuestion>(qm::FileReader* reader, wxXmlNode* root)> createQuestion;
    // The root of "restrict.xml" (null when it did not parse); replaces all restrictions.
    std::function<void(wxXmlNode* root)> loadRestrictions;
    std::function<void()> clearRestrictions;
};

// The services in use (the question engine's unless replaced).
QuestionEngineServices& question_engine_services();
// The question engine's own services (for restoring them).
QuestionEngineServices engine_services();

} // namespace Quizmint
