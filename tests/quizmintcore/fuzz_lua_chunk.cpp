// Any bytes run as question code: the engine stays within its limits, never crashes,
// and its state stays usable afterwards.
#include "util/rng.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/lua_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

// dofile of any name reaches the chunk itself once more.
class SelfReader : public qm::FileReader {
public:
    std::string source;
    std::unique_ptr<wxInputStream> Open(const wxString&) override
    {
        return std::make_unique<wxMemoryInputStream>(source.data(), source.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer wx;
    static SelfReader reader;
    static bool ready = false;
    if (!ready) {
        wxLog::EnableLogging(false);
        qm::LuaEngine::Limits limits;
        limits.instructionBudget = 200'000;
        limits.memoryCap = 16u * 1024u * 1024u;
        limits.outputCap = 64u * 1024u;
        limits.timeLimitMs = 2000;
        qm::luaEngine.setLimits(limits);
        ready = true;
    }
    // A fresh state for each input, so no input inherits another's damage.
    rng_seed(1);
    qm::luaEngine.init(&reader);
    if (size > 64 * 1024)
        return 0;
    reader.source.assign(reinterpret_cast<const char*>(data), size);
    {
        qm::Environment root;
        qm::Environment child(&root);
        child.run(wxString(reader.source.data(), wxConvISO8859_1, reader.source.size()), "<fuzz>");
        qm::luaEngine.clearUserError();
        if (child.evalString("1 + 1") != "2")
            std::abort();
    }
    if (qm::luaEngine.current() != nullptr)
        std::abort();
    return 0;
}
