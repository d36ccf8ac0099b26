#pragma once
// What the question engine's fuzz targets share: the toolkit started once, logging off,
// tight Lua limits, and a fresh Lua state per input over a reader that serves the
// input's second half for every file name.
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "util/rng.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace fuzzsupport {

class EchoReader : public qm::FileReader {
public:
    std::string content;
    std::unique_ptr<wxInputStream> Open(const wxString& name) override
    {
        if (name.EndsWith(".lua")) // question code is fuzzed on its own
            return nullptr;
        return std::make_unique<wxMemoryInputStream>(content.data(), content.size());
    }
};

inline EchoReader& freshEngine()
{
    static wxInitializer wx;
    static EchoReader reader;
    static bool ready = false;
    if (!ready) {
        wxLog::EnableLogging(false);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 100'000;
        limits.memoryCap = 16u * 1024u * 1024u;
        limits.outputCap = 64u * 1024u;
        limits.timeLimitMs = 1000;
        qm::luaEngine.setLimits(limits);
        ready = true;
    }
    rng_seed(1);
    qm::luaEngine.init(&reader);
    return reader;
}

// The input up to the first zero byte, and what follows it.
inline void split(const std::uint8_t* data, std::size_t size, std::string& first, std::string& second)
{
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = all.find('\0');
    first = all.substr(0, zero);
    second = zero == std::string::npos ? std::string() : all.substr(zero + 1);
}

} // namespace fuzzsupport
