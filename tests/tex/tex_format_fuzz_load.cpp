// Fuzz target: any bytes as the format of a run. A format is outside input; whatever
// it holds, loading either refuses it or the run goes on inside the engine's tables.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tex_whole_run_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string format(reinterpret_cast<const char*>(data), size);
    whole_run_test::run_engine(format, "Hello $x^2$ \\hbox{fi}\\par\\bye\n");
    return 0;
}
