#include "quizmint/quizmintcore/dynamic_question.h"

#include "platform/finite_numbers.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/error_message.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/quizmintcore/generation_report.h"
#include "quizmint/quizmintcore/input_state_control.h"
#include "quizmint/quizmintcore/input_states.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "tex/files/tex_exceptions.h"
#include "util/xml_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace qm {

DynamicQuestion::DynamicQuestion(FileReader* reader, const wxXmlNode* root)
{
    readDefinition(reader, root);
}

void DynamicQuestion::readDefinition(FileReader* reader, const wxXmlNode* root)
{
    readInPart.clear();
    readingError.clear();
    readingStop.clear();
    cutInStep = 0;
    try {
        // Scopes and compiled templates live in the Lua state: without one (no database
        // open) there is nothing to read the definition into.
        if (luaEngine.state() == nullptr)
            throw LoadError("No database is open.");
        firstBudget.emplace();
        const LuaBudgetScope budget(*firstBudget);
        const LuaFailureWatch stopped;
        const LuaErrorWatch errors;
        definition = std::make_shared<QuestionDefinition>(reader, root);
        partCount = definition->defaultParts;
        readInPart = stopped.failure();
        readingError = errors.first();
        readingStop = errors.firstStop();
        // A cut made by the short clock of a step that had a runaway is the step's: the
        // next step reads the definition again, with the full clock.
        if (!readInPart.empty() && firstBudget->shortened) {
            cutInStep = luaEngine.currentStep();
            if (!source)
                source = qmutil::share_xml_copy(*root);
            sourceReader = reader;
        }
    } catch (const LoadError& e) {
        loadError = "Load Error - " + e.getMessage();
        wxLogWarning("%s", loadError);
        definition.reset();
        partCount = 0;
    }
}

DynamicQuestion::DynamicQuestion(const DynamicQuestion& other)
    : definition(other.definition),
      partCount(other.partCount),
      restored(other.restored),
      stamp(other.stamp),
      loadError(other.loadError),
      generationError(other.generationError),
      firstBudget(other.firstBudget),
      readInPart(other.readInPart),
      readingError(other.readingError),
      readingStop(other.readingStop),
      cutInStep(other.cutInStep),
      source(other.source),
      sourceReader(other.sourceReader),
      definitionStamp(other.definitionStamp),
      codeError(other.codeError),
      codeStop(other.codeStop),
      textWhole(other.textWhole),
      restoredTexts{other.restoredTexts[0], other.restoredTexts[1]},
      savedReport(other.savedReport),
      lastFailure(other.lastFailure)
{
    templateErrors[0] = other.templateErrors[0];
    templateErrors[1] = other.templateErrors[1];
    if (other.questionScope)
        questionScope = std::make_unique<Environment>(*other.questionScope);
    for (const auto& scope : other.partScopes)
        partScopes.push_back(std::make_unique<Environment>(*scope, questionScope.get()));
    if (other.questionStates)
        questionStates = other.questionStates->cloneStates();
    for (const auto& states : other.partStates)
        partStates.push_back(states->cloneStates());
    if (other.questionLayout)
        questionLayout = std::make_unique<LayoutInstance>(*other.questionLayout);
    if (other.solutionLayout)
        solutionLayout = std::make_unique<LayoutInstance>(*other.solutionLayout);
}

DynamicQuestion::~DynamicQuestion() = default;

void DynamicQuestion::setControlBinder(InputControlBinder* newBinder)
{
    // A new panel shows controls made from the definition as it is now.
    if (newBinder != nullptr && newBinder != binder)
        shownDefinition = definition;
    binder = newBinder;
    if (!definition)
        return;
    if (questionStates)
        bindLevel(*questionStates, -1);
    for (std::size_t k = 0; k < partStates.size(); ++k)
        bindLevel(*partStates[k], static_cast<int>(k));
}

void DynamicQuestion::bindLevel(InputStates& states, int level) const
{
    if (binder != nullptr)
        binder->bind(*definition, states, level);
    else
        states.detachControl();
}

std::size_t DynamicQuestion::partPageCount() const
{
    return binder != nullptr ? binder->partPageCount() : 0;
}

void DynamicQuestion::generate()
{
    if (!definition)
        return;
    lastFailure.clear();
    if (cutInStep != 0 && cutInStep != luaEngine.currentStep() && luaEngine.reader() == sourceReader) {
        // The number of parts is the teacher's choice, not the definition's default.
        const int chosenParts = partCount;
        const std::shared_ptr<const wxXmlNode> root = source;
        readDefinition(sourceReader, root.get());
        if (!definition)
            return;
        partCount = std::clamp(chosenParts, definition->minParts, definition->maxParts);
        ++definitionStamp;
    }
    // What was read of a definition cut short is not the question: nothing is made of it.
    if (!readInPart.empty()) {
        firstBudget.reset();
        generationError = readInPart;
        reportFailure(readInPart);
        return;
    }
    // A runaway question costs one limit, whatever the number of calls into its code.
    LuaBudget spending = firstBudget.value_or(LuaBudget{});
    firstBudget.reset();
    const LuaBudgetScope budget(spending);
    const LuaErrorWatch errors;
    // Only a whole variation is worth keeping over a failed one.
    const bool whole = questionScope != nullptr && failure().empty();
    std::unique_ptr<InputStates> newQuestionStates;
    auto newQuestionScope = std::make_unique<Environment>(&definition->environment);
    std::vector<std::unique_ptr<Environment>> newPartScopes;
    std::vector<std::unique_ptr<InputStates>> newPartStates;
    bool editable = false;
    wxString stop;
    {
        const LuaErrorWatch variationCode;
        if (questionStates) {
            newQuestionStates = questionStates->cloneStates();
        } else {
            newQuestionStates = definition->createStates(false, -1);
            bindLevel(*newQuestionStates, -1);
        }
        if (!generateInto(*newQuestionScope, newPartScopes, newQuestionStates.get(), newPartStates, editable))
            return;
        stop = variationCode.firstStop();
    }

    Variation kept;
    swapVariation(kept);
    codeStop = stop;
    questionScope = std::move(newQuestionScope);
    questionStates = std::move(newQuestionStates);
    if (editable || newPartScopes.empty()) {
        partScopes = std::move(newPartScopes);
        partStates = std::move(newPartStates);
    } else {
        // Easiest first; parts of equal difficulty keep their order.
        std::multimap<double, std::size_t> byDifficulty;
        for (std::size_t i = 0; i < newPartScopes.size(); ++i)
            byDifficulty.emplace(newPartScopes[i]->getInteger("difficulty"), i);
        int position = 0;
        for (const auto& [difficulty, i] : byDifficulty) {
            (void)difficulty;
            partScopes.push_back(std::move(newPartScopes[i]));
            std::unique_ptr<InputStates> states = std::move(newPartStates[i]);
            states->detachControl();
            states->setPart(position);
            if (static_cast<std::size_t>(position) < partPageCount())
                bindLevel(*states, position);
            partStates.push_back(std::move(states));
            ++position;
        }
    }
    restored = false;
    stamp = kept.stamp + 1;
    updateLayouts();
    codeError = errors.first();
    // A variation whose text failed is not shown in the controls: they go on showing the
    // kept one as they are.
    wxString failed = failure();
    if (failed.empty() || !whole) {
        updateControls();
        codeError = errors.first();
        failed = failure();
    }
    if (failed.empty() || !whole)
        return;
    // A failure of the layouts' code or of TeX has not been reported yet.
    if (generationError.empty())
        reportFailure(failed);
    swapVariation(kept);
    showKeptStates();
}

void DynamicQuestion::swapVariation(Variation& other)
{
    std::swap(questionScope, other.questionScope);
    std::swap(partScopes, other.partScopes);
    std::swap(questionStates, other.questionStates);
    std::swap(partStates, other.partStates);
    std::swap(questionLayout, other.questionLayout);
    std::swap(solutionLayout, other.solutionLayout);
    std::swap(generationError, other.generationError);
    std::swap(templateErrors[0], other.templateErrors[0]);
    std::swap(templateErrors[1], other.templateErrors[1]);
    std::swap(codeError, other.codeError);
    std::swap(codeStop, other.codeStop);
    std::swap(textWhole, other.textWhole);
    std::swap(restoredTexts[0], other.restoredTexts[0]);
    std::swap(restoredTexts[1], other.restoredTexts[1]);
    std::swap(savedReport, other.savedReport);
    std::swap(restored, other.restored);
    std::swap(stamp, other.stamp);
}

void DynamicQuestion::showKeptStates()
{
    if (binder == nullptr || !binder->showsControls())
        return;
    if (questionStates) {
        bindLevel(*questionStates, -1);
        questionStates->updateControl();
    }
    for (std::size_t i = 0; i < partStates.size() && i < partPageCount(); ++i) {
        bindLevel(*partStates[i], static_cast<int>(i));
        partStates[i]->updateControl();
    }
}

bool DynamicQuestion::generateInto(Environment& scope, std::vector<std::unique_ptr<Environment>>& scopes,
                                   InputStates* states, std::vector<std::unique_ptr<InputStates>>& statesList,
                                   bool& editable)
{
    if (!definition)
        return true;
    wxString header;
    const LuaFailureWatch watch;
    // A usererror, or code that ran out of memory or time, ends the generation.
    auto checkFailure = [&] {
        if (!luaEngine.userError().empty())
            throw RestrictionError(luaEngine.userError());
        const wxString failure = watch.failure();
        if (!failure.empty())
            throw RestrictionError(failure);
    };
    try {
        luaEngine.clearUserError();
        if (states != nullptr) {
            states->readControl();
            states->declareVariable(scope);
            states->writeToLua(scope);
        }
        scope.run(wxString::Format("parts = %d", partCount), "<parts=n>");
        scope.run("before()", "<before()>");
        checkFailure();
        const std::size_t pageCount = partPageCount();
        const bool pages = pageCount > 0;
        for (int i = 0; i < partCount; ++i) {
            scopes.push_back(std::make_unique<Environment>(&scope));
            Environment& partScope = *scopes.back();
            std::unique_ptr<InputStates> partState;
            if (pages) {
                partState = definition->createStates(true, i);
                if (static_cast<std::size_t>(i) < pageCount)
                    bindLevel(*partState, i);
            } else if (static_cast<std::size_t>(i) < partStates.size()) {
                partState = partStates[i]->cloneStates();
            } else {
                partState = definition->createStates(true, i);
            }
            statesList.push_back(std::move(partState));
            InputStates& current = *statesList.back();
            header = wxString::Format("Part %c:\n\n", static_cast<char>('a' + i));
            if (pages)
                current.readControl();
            current.declareVariable(partScope);
            current.writeToLua(partScope);
            if (current.isEditable())
                editable = true;
            partScope.run(wxString::Format("partnum = %d; part()", i + 1), "<part()>");
            checkFailure();
        }
        return true;
    } catch (const RestrictionError& e) {
        generationError = header + e.getMessage();
        reportFailure(generationError);
        return false;
    }
}

void DynamicQuestion::updateLayouts()
{
    if (!definition || !questionScope)
        return;
    buildLayouts(nullptr, nullptr);
}

void DynamicQuestion::buildLayouts(wxString* questionTex, wxString* solutionTex)
{
    try {
        const LuaFailureWatch watch;
        auto build = [&](bool solution, wxString* tex) {
            const LuaErrorWatch templateCode;
            const std::size_t missing = missingTemplateValues();
            auto layout = definition->buildLayout(*questionScope, partScopes, tex, solution);
            templateErrors[solution] = templateCode.firstStop();
            // What the text printed decides whether it has a hole: a value it shows that
            // the code never set, or an item of its template whose code failed.
            if (!solution)
                textWhole = templateErrors[false].empty() && missingTemplateValues() == missing;
            return layout;
        };
        questionLayout = build(false, questionTex);
        solutionLayout = build(true, solutionTex);
        // Text built from code that ran out of memory or time is not the question's: it
        // fails whole, so that print and the window show the failure instead of a part
        // of it.
        const wxString failure = watch.failure();
        if (!failure.empty())
            failWhole(failure);
    } catch (const texwx::TexFormatError& e) {
        failWhole(wxString(e.what()) + "\n\n" + e.log());
    } catch (const PictureError& e) {
        failWhole(e.getMessage());
    }
}

void DynamicQuestion::failWhole(const wxString& message)
{
    questionLayout.reset();
    solutionLayout.reset();
    restoredTexts[0] = restoredTexts[1] = false;
    savedReport.reset();
    generationError = message;
    reportFailure(generationError);
}

void DynamicQuestion::reportFailure(const wxString& message)
{
    lastFailure = message;
    reportGenerationError(message);
}

void DynamicQuestion::updateControls()
{
    if (!definition || !questionScope || binder == nullptr || !binder->showsControls())
        return;
    // Reading a value back runs question code too (a list's __eq).
    const LuaBudgetScope budget;
    const LuaFailureWatch watch;
    updateStates(*questionScope, -1);
    for (std::size_t i = 0; i < partScopes.size() && i < partPageCount(); ++i)
        updateStates(*partScopes[i], static_cast<int>(i));
    // A variation that has failed already is not failed again by the calls its spent
    // budget refuses.
    const wxString failure = watch.failure();
    if (!failure.empty() && generationError.empty())
        failWhole(failure);
}

void DynamicQuestion::updateStates(Environment& scope, int index)
{
    InputStates* states = index < 0                                             ? questionStates.get()
                          : static_cast<std::size_t>(index) < partStates.size() ? partStates[index].get()
                                                                                : nullptr;
    if (states == nullptr)
        return;
    // A variation whose generation failed is not read back: its code has had its budget.
    if (!restored && generationError.empty())
        states->readFromLua(scope);
    states->updateControl();
}

const LayoutInstance* DynamicQuestion::getLayout(bool solution) const
{
    return solution ? solutionLayout.get() : questionLayout.get();
}

wxString DynamicQuestion::failure() const
{
    for (const bool solution : {false, true}) {
        const LayoutInstance* layout = getLayout(solution);
        if (layout != nullptr && layout->hasResult())
            continue;
        if (layout != nullptr && !layout->savedDamage().empty())
            return (solution ? "The question's saved answer cannot be shown: "
                             : "The question's saved text cannot be shown: ") +
                   layout->savedDamage() + ".";
        if (!generationError.empty())
            return generationError;
        if (!definition)
            return loadError.empty() ? wxString("The question's definition could not be read.") : loadError;
        // A text read back from a saved test says what it said when it was made.
        if (savedReport && !savedReport->failure.empty())
            return savedReport->failure;
        const wxString& cause = firstCause(solution);
        // The part named is what the paper misses: the answer alone where the text came out
        // whole, the text and the answer where the text shows a hole.
        const wxString made = !solution   ? "The question's text could not be made: "
                              : textWhole ? "The question's answer could not be made: "
                                          : "The question's text and answer could not be made: ";
        if (layout != nullptr && !layout->typesetError().empty()) {
            // TeX that stopped after the question's code reported an error: that error
            // is the cause (it left unset what the text uses), TeX's stop follows from it.
            if (!cause.empty() && !layout->texStop().empty())
                return made + cause + "; then TeX stopped: " + layout->texStop();
            return solution ? "The question's answer could not be typeset: " + layout->typesetError()
                            : layout->typesetError();
        }
        // A text left empty: the first error of the question's code is why, as the errors
        // after it (a template that formats what was never set) follow from it.
        if (layout != nullptr && !cause.empty())
            return made + cause;
        if (layout == nullptr)
            return "The question has no variation.";
        return solution ? "The question's answer could not be typeset." : "The question's text could not be typeset.";
    }
    return wxString();
}

const wxString& DynamicQuestion::firstCause(bool solution) const
{
    return !readingStop.empty() ? readingStop : !codeStop.empty() ? codeStop : templateErrors[solution];
}

const wxString& DynamicQuestion::firstCodeError(bool solution) const
{
    return !readingError.empty() ? readingError : !codeError.empty() ? codeError : templateErrors[solution];
}

wxString DynamicQuestion::printedCodeError() const
{
    if (!failure().empty())
        return wxString();
    if (savedReport)
        return savedReport->codeError;
    if (const wxString& question = firstCodeError(false); !question.empty())
        return question;
    if (const wxString& answer = firstCodeError(true); !answer.empty())
        return answer;
    // TeX that went on after an error (an undefined control sequence) dropped or made up
    // what the text was meant to show.
    for (const bool solution : {false, true}) {
        const LayoutInstance* layout = getLayout(solution);
        const wxString error = layout != nullptr ? layout->recoveredTexError() : wxString();
        if (!error.empty())
            return (solution ? "TeX recovered from an error in the question's answer: "
                             : "TeX recovered from an error in the question's text: ") +
                   error;
    }
    return wxString();
}

void DynamicQuestion::draw(wxGraphicsContext* gc, bool solution) const
{
    if (gc == nullptr)
        return;
    if (const LayoutInstance* layout = getLayout(solution)) {
        layout->draw(gc);
        return;
    }
    drawErrorMessage(gc, shownError());
}

wxString DynamicQuestion::shownError() const
{
    // A question failed whole says why, as the box said it; its first line, without a log.
    return generationError.empty() ? wxString("Error loading question!") : generationError.BeforeFirst('\n');
}

void DynamicQuestion::getSize(bool solution, double& width, double& height) const
{
    width = height = 0;
    if (const LayoutInstance* layout = getLayout(solution)) {
        layout->getSize(width, height);
    } else if (!generationError.empty()) {
        // The message takes its room, so that the page's marks and code stand under it.
        width = 150;
        height = errorMessageHeight(shownError());
    }
}

void DynamicQuestion::getBreaks(bool solution, std::vector<double>& breaks) const
{
    if (const LayoutInstance* layout = getLayout(solution))
        layout->getBreaks(breaks);
}

double DynamicQuestion::getAnchor(bool solution) const
{
    const LayoutInstance* layout = getLayout(solution);
    if (layout == nullptr)
        return generationError.empty() ? 0 : kErrorMessageAnchor;
    return layout->getAnchor();
}

int DynamicQuestion::getMarks() const
{
    double sum = 0;
    if (questionScope)
        sum += questionScope->getInteger("marks");
    for (const auto& scope : partScopes)
        sum += scope->getInteger("marks");
    const int marks = platform::truncated_within(sum, 1e6);
    if (marks == 0 && !isStatic())
        wxLogWarning("%s", "Question has no marks!");
    return marks;
}

bool DynamicQuestion::isStatic() const
{
    return !definition || definition->isStatic;
}

void DynamicQuestion::setStatic(bool value)
{
    if (definition)
        definition->isStatic = value;
}

void DynamicQuestion::saveInputStates(XmlWriter& writer) const
{
    if (questionStates)
        questionStates->saveXml(writer);
    for (const auto& states : partStates)
        states->saveXml(writer);
}

void DynamicQuestion::loadInputStates(const wxXmlNode& uistate)
{
    // Part numbers a saved test may use: below the definition's greatest part count.
    const int maxParts = definition ? definition->maxParts : 0;
    long last = -1;
    bool any = false;
    for (const wxXmlNode* child = uistate.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "inputstates")
            continue;
        bool whole = false;
        const long part = leadingInteger(child->GetAttribute("part", "-1"), &whole);
        if (whole && part < maxParts) {
            last = part;
            any = true;
        }
    }
    if (any && last >= 0) {
        partCount = static_cast<int>(last) + 1;
        generate();
    }
    for (const wxXmlNode* child = uistate.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "inputstates")
            continue;
        bool whole = false;
        const long part = leadingInteger(child->GetAttribute("part", "-1"), &whole);
        if (!whole)
            continue;
        if (part == -1) {
            if (questionStates)
                questionStates->loadXml(*child);
        } else if (part >= 0 && part < maxParts && static_cast<std::size_t>(part) < partStates.size()) {
            partStates[part]->loadXml(*child);
        }
    }
    restored = true;
    ++stamp;
    lastFailure.clear();
}

void DynamicQuestion::forgetMadeErrors()
{
    codeError.clear();
    codeStop.clear();
    templateErrors[0].clear();
    templateErrors[1].clear();
    textWhole = true;
    generationError.clear();
    lastFailure.clear();
}

void DynamicQuestion::saveReport(XmlWriter& writer) const
{
    // A variation saved without either text holds nothing to draw again: opening the test
    // makes a new one, which reports for itself.
    const bool keptText = (questionLayout && questionLayout->hasResult()) ||
                          (solutionLayout && solutionLayout->hasResult());
    if (!keptText)
        return;
    SavedReport report;
    report.failure = failure();
    report.codeError = printedCodeError();
    writeSavedReport(writer, report);
}

bool DynamicQuestion::restoreReport(const wxXmlNode* failureElement, const wxXmlNode* codeErrorElement)
{
    const bool bothTexts = restoredTexts[0] && restoredTexts[1];
    const bool oneText = restoredTexts[0] != restoredTexts[1];
    if (!definition)
        return bothTexts;
    std::optional<SavedReport> report = readSavedReport(failureElement, codeErrorElement);
    // A report is taken as far as it fits what the test kept: the failure of the one text
    // missing beside the one kept, the error of the code where both texts printed.
    if (report && bothTexts)
        report->failure.clear();
    if (report && oneText)
        report->codeError.clear();
    if (report && (report->empty() || !(bothTexts || oneText)))
        report.reset();
    if (!report)
        return bothTexts;
    forgetMadeErrors();
    // The text that was not made is missing again: nothing typeset in its place.
    for (const bool solution : {false, true})
        if (!restoredTexts[solution])
            (solution ? solutionLayout : questionLayout) = std::make_unique<LayoutInstance>(wxString(), ImageList(),
                                                                                            solution ? 70.0 : 150.0);
    savedReport = std::move(report);
    ++stamp;
    return true;
}

void DynamicQuestion::saveLayout(XmlWriter& writer, bool solution) const
{
    // A layout whose TeX failed has nothing to keep: the question is saved without it
    // rather than failing the whole test.
    const LayoutInstance* layout = getLayout(solution);
    if (layout != nullptr && layout->hasResult())
        layout->save(writer);
}

qmutil::XmlCounts DynamicQuestion::countSavedLayouts() const
{
    qmutil::XmlCounts counts;
    for (const bool solution : {false, true}) {
        const LayoutInstance* layout = getLayout(solution);
        if (layout == nullptr)
            continue;
        qmutil::add_counts(counts, layout->countSaved());
    }
    // The report's elements stand beside the layouts' sections.
    XmlWriter report("question");
    saveReport(report);
    if (const wxXmlNode* root = report.GetDocument().GetRoot())
        for (const wxXmlNode* child = root->GetChildren(); child != nullptr; child = child->GetNext())
            qmutil::add_counts(counts, qmutil::count_xml_tree(*child));
    return counts;
}

void DynamicQuestion::failToKeep(const wxString& reason)
{
    failWhole(reason);
    ++stamp;
}

void DynamicQuestion::loadLayouts(const qmutil::SharedXmlTree& node, bool solution)
{
    if (!node)
        return;
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "layout")
            continue;
        // The layout replaced goes first, so that a large picture is not held twice.
        (solution ? solutionLayout : questionLayout).reset();
        (solution ? solutionLayout : questionLayout) = std::make_unique<LayoutInstance>(*child);
        restoredTexts[solution] = true;
        // The saved text was not made by the code that ran while the test opened.
        codeError.clear();
        codeStop.clear();
        templateErrors[solution].clear();
        if (!solution)
            textWhole = true;
        generationError.clear();
        lastFailure.clear();
        savedReport.reset();
        ++stamp;
    }
}

} // namespace qm
