// Fuzz target: arbitrary source text expanded by the engine without a format. Every
// input must end normally or with an exit code, never with a memory error or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tex_initex/tex_initex_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    std::string source(reinterpret_cast<const char*>(data), size);
    texwx::InitexHarness::set_token_budget(20000);
    {
        texwx::InitexHarness harness(source);
        try {
            harness.expand_all();
        } catch (int) {
        }
    }
    texwx::InitexHarness::set_token_budget(0);
    return 0;
}
