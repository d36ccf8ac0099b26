// The debugging variant of the question object.
#include "quizmint/panels/dynamic_question_debug.h"

#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/panels/debug_windows.h"
#include "quizmint/quizmintcore/question_definition.h"
#include "util/xml_writer.h"

namespace qm {

// Nothing to release beyond the members; the destructor is defined here rather than in the header.
DynamicQuestionDebug::~DynamicQuestionDebug() = default;

void DynamicQuestionDebug::updateLayouts()
{
    // With no definition or no question scope the method returns early, and questionTex and
    // solutionTex keep the TeX of the last layouts.
    if (!definition || !questionScope)
        return;
    // Both are emptied so that buildLayouts fills them from nothing, not after the previous
    // layout's TeX.
    questionTex.clear();
    solutionTex.clear();
    buildLayouts(&questionTex, &solutionTex);
}

wxString DynamicQuestionDebug::combinedTex() const
{
    return questionTex + "\n\\par\\hrule\\hsize=70mm\\listcolumns=1\n\n" + solutionTex;
}

DebugWindow* DynamicQuestionDebug::showVariables() const
{
    std::vector<Environment*> parts;
    for (const auto& scope : partScopes)
        parts.push_back(scope.get());
    // A question without a definition passes null as the base scope.
    Environment* base = definition ? &definition->environment : nullptr;
    auto* window = new DebugWindow(base, questionScope.get(), parts);
    window->Show();
    return window;
}

XmlWindow* DynamicQuestionDebug::showInputStates() const
{
    XmlWriter writer;
    // The saved states go below one "uistate" element, which becomes the root of the window's
    // tree.
    writer.OpenElement("uistate");
    writer.BeginChildren();
    saveInputStates(writer);
    writer.EndChildren();
    auto* window = new XmlWindow(writer.GetDocument());
    window->Show();
    return window;
}

} // namespace qm
