#pragma once
// The control side of the input states: binds a question's states to the controls of an
// input panel (found by control identifier below the question's window or a part's page),
// shows their values there and reads them back with the checks a teacher's entry needs.
// Works on the plain toolkit controls an input panel is made of (text fields, expression
// boxes, combo boxes, check boxes and radio buttons); a state without a control keeps its
// stored value.
#include "quizmint/quizmintcore/input_state_control.h"

#include <map>
#include <memory>
#include <vector>

class wxWindow;

namespace qm {

class InputStateBinder : public InputControlBinder {
public:
    InputStateBinder();
    ~InputStateBinder() override;
    InputStateBinder(const InputStateBinder&) = delete;
    InputStateBinder& operator=(const InputStateBinder&) = delete;

    // The windows holding the controls of the question level and of each part.
    void setWindows(wxWindow* questionWindow, std::vector<wxWindow*> partPages);

    bool showsControls() const override;
    std::size_t partPageCount() const override;
    void bind(const QuestionDefinition& definition, InputStates& states, int level) override;
    // Attaches states of the question level or a part to the controls below window
    // (none without a window).
    void bindTo(const QuestionDefinition& definition, InputStates& states, bool isPart, wxWindow* window);

private:
    InputStateControl* controlFor(wxWindow* window);

    wxWindow* questionWindow = nullptr;
    std::vector<wxWindow*> partPages;
    // One per control window bound so far; states copied from bound ones share them.
    std::map<wxWindow*, std::unique_ptr<InputStateControl>> controls;
};

// The first window with the identifier id: window itself or below it, depth first.
wxWindow* findControl(wxWindow* window, int id);

} // namespace qm
