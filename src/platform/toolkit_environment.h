#pragma once
// Settings the GUI toolkit reads from the environment when it starts.

namespace platform {

// Call first in main, before the toolkit starts. A value the user has set stays.
void prepare_toolkit_environment();

} // namespace platform
