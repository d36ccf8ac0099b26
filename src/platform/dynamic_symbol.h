#pragma once
// A function of a library opened while the program runs (dlopen), looked up by name.
#include <dlfcn.h>

namespace platform {

// Sets function to the library's function of that name; false when the library lacks it.
template <typename Function>
bool resolve_symbol(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

} // namespace platform
