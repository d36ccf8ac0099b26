// Fuzz target: any bytes as the list of registered old databases. Parsing must stay
// within its bounds and give only entries with a name and a path.
#include "platform/installed_databases.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto entries = platform::parse_installed_databases(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (entries.size() > 256)
        std::abort();
    for (const auto& entry : entries)
        if (entry.name.empty() || entry.path.empty() || entry.name.size() > 4096 ||
            entry.name.find('\n') != std::string::npos || entry.path.find('\n') != std::string::npos)
            std::abort();
    return 0;
}
