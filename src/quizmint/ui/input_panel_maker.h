#pragma once
// The question panels' input panel, made for the application core's engine questions.
#include "quizmint/app/questions/question_engine.h"

namespace Quizmint {

// Builds a qm::InputPanel; its handle releases the inputs and destroys the panel.
const InputPanelMaker& input_panels();

} // namespace Quizmint
