#pragma once
// A dynamic question for question authors: it keeps the TeX sources of its last layouts
// and opens windows on its Lua variables and its input states.
#include "quizmint/quizmintcore/dynamic_question.h"

namespace qm {

class DebugWindow;
class XmlWindow;

class DynamicQuestionDebug : public DynamicQuestion {
public:
    using DynamicQuestion::DynamicQuestion;
    DynamicQuestionDebug(const DynamicQuestionDebug& other) = default;
    ~DynamicQuestionDebug() override;

    void updateLayouts() override;
    // The question's TeX, a rule, then the solution's.
    wxString combinedTex() const;
    // Opens a window on the variables of the definition's scope, the question scope and
    // the part scopes; the caller may keep or drop the pointer (the window owns itself).
    DebugWindow* showVariables() const;
    // Opens a window on the question's and every part's saved input states.
    XmlWindow* showInputStates() const;

    wxString questionTex;
    wxString solutionTex;
};

} // namespace qm
