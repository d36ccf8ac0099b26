#pragma once
// The window side of input states, as the engine sees it. The engine keeps the values;
// whoever shows them in controls (the question panels' binder) makes one
// InputStateControl per bound control and binds each level's states to them.
#include <cstddef>
#include <functional>

namespace qm {

class InputState;
class InputStates;
class QuestionDefinition;

class InputStateControl {
public:
    virtual ~InputStateControl() = default;
    // Shows the state's value in the control.
    virtual void update(InputState& state) = 0;
    // Takes the control's value into the state. Throws RestrictionError.
    virtual void read(InputState& state) = 0;
    // Marks the control as holding a refused value, or takes the mark away.
    virtual void showRefusal(bool refused) = 0;
};

// The control of the input with a control identifier, or null.
using ControlLookup = std::function<InputStateControl*(int controlId)>;

class InputControlBinder {
public:
    virtual ~InputControlBinder() = default;
    // Whether any level of the question shows controls.
    virtual bool showsControls() const = 0;
    // How many parts have a page of controls.
    virtual std::size_t partPageCount() const = 0;
    // Attaches the states of the question level (level -1) or of the part at position
    // level to their controls; a state whose control is missing is left without one.
    virtual void bind(const QuestionDefinition& definition, InputStates& states, int level) = 0;
};

} // namespace qm
