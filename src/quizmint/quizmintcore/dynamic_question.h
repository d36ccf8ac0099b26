#pragma once
// One generated dynamic question: its shared definition and its current variation
// (scopes, input states, the typeset question and solution). A variation is made by
// generate(), or restored from a saved test (loadInputStates, loadLayouts) and then drawn
// from the saved DVI without running Lua or TeX.
#include "quizmint/quizmintcore/lua_budget.h"
#include "quizmint/quizmintcore/saved_report.h"
#include "util/xml_reader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <wx/string.h>

class XmlWriter;
class wxGraphicsContext;
class wxXmlNode;

namespace qm {

class Environment;
class FileReader;
class InputControlBinder;
class InputStates;
class LayoutInstance;
class QuestionDefinition;

class DynamicQuestion {
public:
    // Reads the definition; a LoadError is logged ("Load Error - ...") and leaves a
    // question without definition. Nothing is generated yet. The code that reading runs
    // (its Lua files, its drop-downs' lists, its restrictions) spends the question's first
    // budget: a limit hit while reading leaves a definition read only in part, from which
    // no variation is made. Every generation fails with the limit instead, but for a cut
    // made by the short clock of a step that had a runaway: the first generation of a
    // later step (or outside any) reads the definition again.
    DynamicQuestion(FileReader* reader, const wxXmlNode* root);
    DynamicQuestion(const DynamicQuestion& other);
    DynamicQuestion& operator=(const DynamicQuestion&) = delete;
    virtual ~DynamicQuestion();

    // A new variation; on failure (reported) the previous one stays and is shown. A new
    // variation whose text cannot be made or typeset, or whose code runs out of memory
    // or time, has failed too, unless there is no whole variation to keep. Everything
    // it runs shares one LuaBudget. A new variation that fails is never shown in the
    // controls: they keep showing the variation kept.
    void generate();
    bool generateInto(Environment& questionScope, std::vector<std::unique_ptr<Environment>>& partScopes,
                      InputStates* questionStates, std::vector<std::unique_ptr<InputStates>>& partStates,
                      bool& editable);
    virtual void updateLayouts();

    // Without a layout, a question failed whole draws the reason it failed in place of its
    // text, and measures what that takes; any other draws "Error loading question!" and
    // measures 0 x 0.
    void draw(wxGraphicsContext* gc, bool solution) const;
    void getSize(bool solution, double& width, double& height) const;
    void getBreaks(bool solution, std::vector<double>& breaks) const;
    double getAnchor(bool solution) const;
    int getMarks() const;
    bool isStatic() const;
    void setStatic(bool value);

    void saveInputStates(XmlWriter& writer) const;
    // Throws LoadError.
    void loadInputStates(const wxXmlNode& uistate);
    // Throws SaveError.
    void saveLayout(XmlWriter& writer, bool solution) const;
    // From a "qdata" or "sdata" element kept by the caller; the pictures share it. Throws
    // LoadError.
    void loadLayouts(const qmutil::SharedXmlTree& node, bool solution);
    // What saveLayout writes of both layouts, and saveReport of the report, counted as the
    // XML reader counts it.
    qmutil::XmlCounts countSavedLayouts() const;
    // What the reports say of the variation (its failure, its code's error), for the test
    // that saves it: written after its layouts (saved_report.h).
    void saveReport(XmlWriter& writer) const;
    // After the saved layouts are restored: takes back what the reports said of the saved
    // variation from the elements saved with it (either may be null). A text the test did
    // not keep beside the one it kept is missing as it was when made, and the question is
    // named as it was, without running its code; with no report (a test saved before
    // reports were kept) the text generated on loading stands in for the missing one and
    // the reports are those of the code that ran. A variation saved without either text is
    // the one generated on loading. True when the saved elements hold the whole variation
    // shown: both texts, or one and a report of why the other is missing.
    bool restoreReport(const wxXmlNode* failure, const wxXmlNode* codeError);
    // Drops both layouts and fails the variation with the reason (reported): the document
    // that keeps the question could not be read again with them.
    void failToKeep(const wxString& reason);

    // Binds the states to the controls of an input panel while it shows them (null:
    // detaches them; generation works on the states alone). Binds again whenever a
    // variation makes new states.
    void setControlBinder(InputControlBinder* binder);
    // Shows the variation's values in the bound controls; reading them back runs question
    // code (a list's __eq), under one LuaBudget. Code that runs out of memory or time
    // fails the variation.
    void updateControls();

    const QuestionDefinition* getDefinition() const { return definition.get(); }
    // Changes each time a definition cut by a step's short clock is read again: an input
    // panel made before shows the controls of the definition it replaced and is to be
    // made anew.
    unsigned long getDefinitionStamp() const { return definitionStamp; }
    int getPartCount() const { return partCount; }
    void setPartCount(int count) { partCount = count; }
    bool isRestored() const { return restored; }
    // Changes with every variation made or restored (a saved test's elements stay valid
    // while it does not).
    unsigned long getVariationStamp() const { return stamp; }
    const LayoutInstance* getLayout(bool solution) const;
    // Why the question, as it stands, prints an error message in place of its question or
    // solution text: the definition's load error, the failed generation's report, or
    // TeX's message. Empty when both texts are typeset. The part named is what the paper
    // misses, judged by what the text printed: an answer that failed is the answer's alone
    // where every value the text shows was set and every item of its template ran, the
    // text's and the answer's where the text has a hole. A text left empty after the
    // question's Lua code failed (while its definition was read or its variation made, or
    // in the text's template) gives the first error that ended a run of that code: the
    // first cause; an error TeX recovered from let the code go on and is no cause. TeX that
    // stopped the text after such an error gives both ("...; then TeX stopped: ..."); with
    // no error before it, TeX's message alone. A variation read back from a saved test
    // gives what it gave when it was saved, where the test kept that.
    wxString failure() const;
    // The first Lua error the code of the question as it prints reported (while its
    // definition was read or its variation made), when it prints whole all the same: what
    // that code should have made may be missing from its text. Else the first error TeX
    // recovered from in its text or answer (an undefined control sequence, dropped). Empty
    // otherwise.
    wxString printedCodeError() const;
    // Why the last generation failed, while the question goes on showing the variation it
    // kept; empty once a variation is made or restored.
    const wxString& failedGeneration() const { return lastFailure; }
    Environment* getQuestionScope() const { return questionScope.get(); }
    const std::vector<std::unique_ptr<Environment>>& getPartScopes() const { return partScopes; }
    InputStates* getQuestionStates() const { return questionStates.get(); }
    const std::vector<std::unique_ptr<InputStates>>& getPartStates() const { return partStates; }

protected:
    std::shared_ptr<QuestionDefinition> definition;
    int partCount = 0;
    std::unique_ptr<LayoutInstance> questionLayout;
    std::unique_ptr<LayoutInstance> solutionLayout;
    std::unique_ptr<Environment> questionScope;
    std::vector<std::unique_ptr<Environment>> partScopes;
    std::unique_ptr<InputStates> questionStates;
    std::vector<std::unique_ptr<InputStates>> partStates;
    bool restored = false;
    unsigned long stamp = 0;
    InputControlBinder* binder = nullptr;
    wxString loadError;
    // What the last failed generation reported; cleared when a variation is made or restored.
    wxString generationError;
    // The first Lua error that ended a run of each text's template code while the current
    // question and solution layouts were made: the cause of a text left empty when no code
    // before it failed.
    wxString templateErrors[2];
    // What reading the definition spent, until the first generation goes on with it.
    std::optional<LuaBudget> firstBudget;
    // The limit that stopped reading the definition (the definition is then read only in
    // part), the first Lua error its code reported and the first that ended a run of it.
    wxString readInPart;
    wxString readingError;
    wxString readingStop;
    // The step whose short clock cut the definition (0: none did), and what to read it
    // again from.
    std::uint64_t cutInStep = 0;
    qmutil::SharedXmlTree source;
    FileReader* sourceReader = nullptr;
    // The definition the input panel bound last was made from: its controls may still
    // show after the definition is read again, until the panel is made anew.
    std::shared_ptr<QuestionDefinition> shownDefinition;
    // Changes each time the definition is read again.
    unsigned long definitionStamp = 0;
    // The first Lua error the code of the current variation reported while it was made.
    wxString codeError;
    // The first error that ended a run of that code before its texts (before(), part(),
    // the inputs' lists), and the first that ended a run of the code of each text's
    // template: what was not set after them is missing from what follows.
    wxString codeStop;
    // Whether the question's text came out whole: every value it shows was set and every
    // item of its template ran.
    bool textWhole = true;
    // The texts of the variation read back from a saved test, and what the reports said of
    // them when it was saved (when the test kept that).
    bool restoredTexts[2] = {false, false};
    std::optional<SavedReport> savedReport;
    // What the last generation reported, while it keeps the variation shown.
    wxString lastFailure;

    // Typesets the question and solution layouts of the current variation (their TeX
    // source into the strings given, when given). A TeX format that cannot be loaded
    // leaves neither layout and is reported as the generation's failure.
    void buildLayouts(wxString* questionTex, wxString* solutionTex);

    // Drops both layouts and reports the message as the variation's failure.
    void failWhole(const wxString& message);
    // Reports a failed generation (or variation) and keeps the message as the last one.
    void reportFailure(const wxString& message);

private:
    // The message drawn in place of a text that is not there.
    wxString shownError() const;
    void readDefinition(FileReader* reader, const wxXmlNode* root);
    const wxString& firstCodeError(bool solution) const;
    // The first cause of a text that failed: the first error that ended a run of the code
    // it was made from (the definition's files, before() and part(), its template).
    const wxString& firstCause(bool solution) const;
    // Forgets what the code that ran while a saved test was opened reported: the saved texts
    // were not made by it.
    void forgetMadeErrors();
    // What makes one variation, as generate() sets it aside while it makes a new one.
    struct Variation {
        std::unique_ptr<Environment> questionScope;
        std::vector<std::unique_ptr<Environment>> partScopes;
        std::unique_ptr<InputStates> questionStates;
        std::vector<std::unique_ptr<InputStates>> partStates;
        std::unique_ptr<LayoutInstance> questionLayout;
        std::unique_ptr<LayoutInstance> solutionLayout;
        wxString generationError;
        wxString templateErrors[2];
        wxString codeError;
        wxString codeStop;
        bool textWhole = true;
        bool restoredTexts[2] = {false, false};
        std::optional<SavedReport> savedReport;
        bool restored = false;
        unsigned long stamp = 0;
    };
    // Exchanges the current variation with the one given.
    void swapVariation(Variation& other);
    // Shows the kept variation's states in the controls again (no Lua runs).
    void showKeptStates();
    void updateStates(Environment& scope, int index);
    // Binds the states of the question level (-1) or of a part to their controls.
    void bindLevel(InputStates& states, int level) const;
    std::size_t partPageCount() const;
};

} // namespace qm
