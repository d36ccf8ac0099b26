#include "platform/toolkit_environment.h"

#include <cstdlib>

namespace platform {

void prepare_toolkit_environment()
{
    // The program draws through Cairo and never uses OpenGL, but GDK opens GL at start
    // to choose its visuals. That loads the system's GL driver; Mesa's software driver
    // brings LLVM with it, some 50 MB of resident memory and much of the start-up time.
    setenv("GDK_GL", "disable", 0);
}

} // namespace platform
