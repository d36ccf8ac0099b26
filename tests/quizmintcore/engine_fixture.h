#pragma once
// Helpers for tests of the question engine: a file reader over strings, a log
// recorder, and a fixture that gives each test a fresh Lua state.
#include "util/rng.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/lua_engine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include <wx/log.h>
#include <wx/mstream.h>

namespace qmtest {

class MemoryFileReader : public qm::FileReader {
public:
    std::map<wxString, std::string> files;

    std::unique_ptr<wxInputStream> Open(const wxString& name) override
    {
        auto it = files.find(name);
        if (it == files.end())
            return nullptr;
        return std::make_unique<wxMemoryInputStream>(it->second.data(), it->second.size());
    }
};

// Records every log message while it lives.
class LogRecorder : public wxLog {
public:
    struct Entry {
        wxLogLevel level;
        wxString text;
    };
    std::vector<Entry> entries;

    LogRecorder() { previous = wxLog::SetActiveTarget(this); }
    ~LogRecorder() override { wxLog::SetActiveTarget(previous); }

    bool contains(wxLogLevel level, const wxString& part) const
    {
        for (const auto& e : entries)
            if (e.level == level && e.text.Contains(part))
                return true;
        return false;
    }
    std::size_t count(wxLogLevel level) const
    {
        std::size_t n = 0;
        for (const auto& e : entries)
            n += e.level == level;
        return n;
    }
    wxString all() const
    {
        wxString out;
        for (const auto& e : entries)
            out << e.level << ": " << e.text << "\n";
        return out;
    }
    void clear() { entries.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        entries.push_back({level, msg});
    }

private:
    wxLog* previous = nullptr;
};

// A clock for the Lua limits that moves on 50 ms each time it is read, so that the time
// code spends is the number of clock readings (one per hook, two per TeX run) and not the
// machine's speed.
inline std::int64_t fakeLuaClockNs = 0;
inline std::int64_t readFakeLuaClock()
{
    return fakeLuaClockNs += 50'000'000;
}

class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        rng_seed(12345);
        qm::luaEngine.setLimits(qm::LuaEngine::Limits{});
        qm::luaEngine.init(&reader);
    }
    void TearDown() override { qm::luaEngine.close(); }

    // Runs code in a fresh root scope and answers what it printed.
    std::string run(const std::string& code)
    {
        qm::Environment scope;
        return scope.run(wxString::FromUTF8(code), "<test>").ToStdString();
    }
    // The text of an expression's value, as the engine converts it.
    std::string eval(const std::string& expression)
    {
        qm::Environment scope;
        return scope.evalString(wxString::FromUTF8(expression)).ToStdString();
    }
    // The Lua error a chunk raises (the message without the position Lua puts in
    // front and without the stack trace), or "".
    std::string errorOf(const std::string& code)
    {
        log.clear();
        const std::size_t before = qm::luaEngine.errorCount();
        run(code);
        if (qm::luaEngine.errorCount() == before || log.entries.empty())
            return "";
        std::string text = log.entries.back().text.ToStdString();
        text = text.substr(0, text.find("\nStack trace:"));
        const std::string where = "[string \"<test>\"]:";
        if (text.rfind(where, 0) == 0) {
            const std::size_t colon = text.find(": ", where.size());
            if (colon != std::string::npos)
                text = text.substr(colon + 2);
        }
        return text;
    }
    // Runs code at global level: no scope is current.
    void runGlobal(const std::string& code)
    {
        qm::LuaErrorGuard guard;
        ASSERT_TRUE(qm::luaEngine.loadChunk(wxString::FromUTF8(code), "<global>"));
        qm::luaEngine.succeeded(qm::luaEngine.protectedCall(0, 0, guard.index()));
    }

    MemoryFileReader reader;
    LogRecorder log;
};

} // namespace qmtest
