#pragma once
// The controls of a question's inputs: each element of an input definition builds its
// own window (a frame panel with its labels and control, or a group of such windows),
// whose control carries the element's control identifier so that states find it again.
class wxWindow;

namespace qm {

class InputComponentInterface;
class InputDefinition;

// The window of one element below parent, or null when it shows nothing (hidden inputs).
// generateButton is what an express drop-down presses (null: nothing).
wxWindow* createInputControl(InputComponentInterface& element, wxWindow* parent, wxWindow* generateButton);

// Lays out a panel made before its parent places it at its own best size instead of the
// placeholder size a new window has (20 x 20 pixels), which squeezes its controls below their
// least size: the toolkit warns of each squeezed button when it first allocates the panel.
void layOutAtBestSize(wxWindow& panel);

// A panel holding the controls of every top-level element of definition, stacked.
wxWindow* createDefinitionPanel(const InputDefinition& definition, wxWindow* parent, wxWindow* generateButton);

} // namespace qm
