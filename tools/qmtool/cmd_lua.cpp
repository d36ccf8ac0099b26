// qmtool lua: runs a Lua chunk in the question engine, optionally with a database
// folder as the engine's file reader, and prints what the chunk printed.
#include "command_registry.h"
#include "folder_file_reader.h"

#include "util/rng.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/lua_text.h"

#if __has_include("quizmint/app/database/zip_file_reader.h")
#include "quizmint/app/database/zip_file_reader.h"
// Set only when the archive reader's header exists. Without it, a --db naming a .qmx file is
// refused at run time with exit 2.
#define QMTOOL_LUA_HAS_ARCHIVES 1
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

namespace fs = std::filesystem;

// Log lines go to stderr as they are, without time stamps.
class LuaStderrLog : public wxLog {
protected:
    // Errors, fatal ones included, and warnings get a prefix. Every other level is printed as it
    // is.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        const char* prefix = level <= wxLOG_Error ? "error: " : level == wxLOG_Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, msg.utf8_str().data());
    }
};

// Makes target the active log target while it lives. On every way out, an exception
// included, the engine's state is closed first (closing may still log) and then the
// previous target comes back, so the global log never points at a destroyed target.
class LogTargetScope {
public:
    // SetActiveTarget returns the target it replaces, and the destructor puts that one back.
    explicit LogTargetScope(wxLog* target) : previous(wxLog::SetActiveTarget(target)) {}
    ~LogTargetScope()
    {
        // The engine is closed here as well as after the run in run_lua, so close runs twice on a
        // normal exit.
        qm::luaEngine.close();
        wxLog::SetActiveTarget(previous);
    }
    LogTargetScope(const LogTargetScope&) = delete;
    LogTargetScope& operator=(const LogTargetScope&) = delete;

private:
    wxLog* previous;
};

int lua_usage()
{
    std::fprintf(stderr, "usage: qmtool lua [--db DIR_OR_QMX] [--seed N] (-e CHUNK | FILE)\n");
    return 2;
}

// Reads the file as raw bytes and returns false only when it cannot be opened.
bool readFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Exactly one of -e CHUNK or FILE is required. FILE cannot start with '-', and a second positional
// argument is a usage error. Every usage error exits 2, a failed chunk exits 1, and the seed
// defaults to 0.
int run_lua(const std::vector<std::string>& args)
{
    std::optional<std::string> db;
    std::optional<std::string> chunk;
    std::optional<std::string> file;
    std::uint64_t seed = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--db" && hasValue) {
            db = args[++i];
        } else if (a == "--seed" && hasValue) {
            try {
                std::size_t used = 0;
                // used must cover the whole argument, so "12x" is rejected. Values stoull cannot
                // read throw and are also rejected.
                seed = std::stoull(args[++i], &used);
                if (used != args[i].size())
                    return lua_usage();
            } catch (const std::exception&) {
                return lua_usage();
            }
        } else if (a == "-e" && hasValue) {
            chunk = args[++i];
        } else if (!a.empty() && a[0] != '-' && !file) {
            file = a;
        } else {
            return lua_usage();
        }
    }
    if (chunk.has_value() == file.has_value())
        return lua_usage();

    // With no --db the reader stays null, and the engine is started without a file reader.
    std::unique_ptr<qm::FileReader> reader;
    if (db) {
        std::error_code ec;
        // A folder is taken before a .qmx file. Anything else, including a missing path, exits 2.
        if (fs::is_directory(*db, ec)) {
            reader = std::make_unique<qmtool::FolderFileReader>(*db);
        } else if (fs::path(*db).extension() == ".qmx" && fs::is_regular_file(*db, ec)) {
#ifdef QMTOOL_LUA_HAS_ARCHIVES
            reader = std::make_unique<Quizmint::ZipFileReader>(wxString::FromUTF8(db->c_str()), false);
#else
            std::fprintf(stderr, "qmtool lua: reading .qmx archives is not available in this build\n");
            return 2;
#endif
        } else {
            std::fprintf(stderr, "qmtool lua: no database folder or .qmx file '%s'\n", db->c_str());
            return 2;
        }
    }

    std::string source;
    wxString chunkName = "<command line>";
    if (file) {
        if (!readFile(*file, source)) {
            std::fprintf(stderr, "qmtool lua: cannot read '%s'\n", file->c_str());
            return 2;
        }
        // The '@' prefix makes Lua treat the chunk name as a file name in its messages.
        chunkName = "@" + wxString::FromUTF8(file->c_str());
    } else {
        source = *chunk;
    }

    // The target is declared before the scope, so it is destroyed after the scope has restored the
    // previous target.
    LuaStderrLog logTarget;
    LogTargetScope logScope(&logTarget);
    // Lets every log level through to the stderr target.
    wxLog::SetLogLevel(wxLOG_Max);

    // The generator is seeded before the engine starts and before any chunk runs.
    rng_seed(seed);
    qm::luaEngine.init(reader.get());
    // The database's own quizmint.lua runs first when the reader can open it, so the chunk sees
    // what that file defines.
    if (reader && reader->Open("quizmint.lua"))
        qm::luaEngine.runFile("quizmint.lua");

    wxString output;
    {
        qm::Environment scope;
        output = scope.run(wxString::FromUTF8(source.data(), source.size()), chunkName);
        // Also what was printed before a failure: a run that fails hands nothing over.
        output += qm::luaEngine.output();
    }
    // The error count and user error are read before the engine is closed.
    const bool failed = qm::luaEngine.errorCount() > 0;
    const wxString userError = qm::luaEngine.userError();
    qm::luaEngine.close();

    // A final newline is added when the output lacks one. stdout is flushed before the user error
    // goes to stderr, so the two appear in order.
    const std::string bytes = qm::toLuaBytes(output);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (!bytes.empty() && bytes.back() != '\n')
        std::fputc('\n', stdout);
    std::fflush(stdout);
    if (!userError.empty())
        std::fprintf(stderr, "usererror: %s\n", qm::toLuaBytes(userError).c_str());
    return failed ? 1 : 0;
}

} // namespace

// Registers "lua" with its help text and handler.
QMTOOL_COMMAND(
    "lua",
    "lua [--db DIR_OR_QMX] [--seed N] (-e CHUNK | FILE) - run a chunk in the question engine and print its output",
    run_lua);
