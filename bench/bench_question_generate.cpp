// bench-libs: qm_quizmintcore qm_tex_gui qm_platform_gui qm_util_gui
// One variation of a sample question: Lua (inputs, before, parts), the templates, TeX for
// the question and the solution, and the layouts' labels. A one-line question and one
// with three parts; and the one-line question with the sample's library alone or with
// 10,000 extra functions in it, with no other question loaded or 1000 of them (each
// question's Lua code has an environment of its own: neither should cost anything).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "quizmint/quizmintcore/dynamic_question.h"
#include "quizmint/quizmintcore/file_reader.h"
#include "quizmint/quizmintcore/layout_instance.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "quizmint/quizmintcore/restrictions.h"
#include "tex/runner/tex_runner.h"
#include "util/rng.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample database's source folder as the engine's files; "extra.lua" defines
// extraFunctions global functions.
class SampleReader : public qm::FileReader {
public:
    int extraFunctions = 0;

    std::unique_ptr<wxInputStream> Open(const wxString& name) override
    {
        const fs::path path = fs::path(QM_SOURCE_DIR) / "data" / "sample" / name.ToStdString();
        auto bytes = std::make_shared<std::string>();
        if (name == "extra.lua") {
            for (int i = 1; i <= extraFunctions; ++i)
                *bytes += "function extra" + std::to_string(i) + "(x) return x + " + std::to_string(i) + " end\n";
        } else if (fs::is_regular_file(path)) {
            *bytes = read_all(path);
        } else {
            return nullptr;
        }
        held.push_back(bytes);
        return std::make_unique<wxMemoryInputStream>(bytes->data(), bytes->size());
    }
    std::vector<std::shared_ptr<std::string>> held;
};

void generateVariation(benchmark::State& state, const char* name, int extraFunctions = 0, int alsoLoaded = 0)
{
    wxInitializer wx;
    wxLogNull quiet;
    texwx::load_format_bytes(read_all(fs::path(QM_DATA_DIR) / "quizmint.fmt"));
    SampleReader reader;
    reader.extraFunctions = extraFunctions;
    rng_seed(1);
    qm::luaEngine.init(&reader);
    qm::luaEngine.runFile("quizmint.lua");
    if (extraFunctions > 0)
        qm::luaEngine.runFile("extra.lua");
    const qmutil::XmlTree restrictions = qm::parseQuestionXml(
        wxString::FromUTF8(read_all(fs::path(QM_SOURCE_DIR) / "data" / "sample" / "restrict.xml")));
    qm::loadRestrictions(restrictions.GetRoot());
    const qmutil::XmlTree definition = qm::parseQuestionXml(
        wxString::FromUTF8(read_all(fs::path(QM_SOURCE_DIR) / "data" / "sample" / "q" / name / "q.xml")));
    {
        // Other questions loaded and generated once, as a test of them would have them.
        std::vector<std::unique_ptr<qm::DynamicQuestion>> others;
        const char* const kinds[] = {"add", "powers", "money", "evaluate", "equation"};
        std::vector<qmutil::XmlTree> otherDefinitions;
        for (const char* kind : kinds)
            otherDefinitions.push_back(qm::parseQuestionXml(
                wxString::FromUTF8(read_all(fs::path(QM_SOURCE_DIR) / "data" / "sample" / "q" / kind / "q.xml"))));
        for (int i = 0; i < alsoLoaded; ++i) {
            others.push_back(std::make_unique<qm::DynamicQuestion>(
                &reader, otherDefinitions[static_cast<std::size_t>(i) % otherDefinitions.size()].GetRoot()));
            others.back()->generate();
        }
        qm::DynamicQuestion question(&reader, definition.GetRoot());
        for (auto _ : state) {
            question.generate();
            benchmark::DoNotOptimize(question.getLayout(false));
        }
        const bool typeset = question.getLayout(false) != nullptr && question.getLayout(false)->hasResult() &&
                             question.getLayout(true) != nullptr && question.getLayout(true)->hasResult();
        state.counters["typeset"] = typeset ? 1 : 0;
        state.counters["lua_MB"] = static_cast<double>(qm::luaEngine.memoryInUse()) / 1e6;
        if (!typeset)
            state.SkipWithError("the question was not typeset");
    }
    qm::clearRestrictions();
    qm::luaEngine.close();
}
void BM_GenerateOneLine(benchmark::State& state)
{
    generateVariation(state, "add");
}
void BM_GenerateThreeParts(benchmark::State& state)
{
    generateVariation(state, "powers");
}
// range(0): extra functions in the library; range(1): other questions loaded.
void BM_GenerateOneLineBesideLibrary(benchmark::State& state)
{
    generateVariation(state, "add", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_GenerateOneLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateThreeParts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateOneLineBesideLibrary)
    ->ArgsProduct({{0, 10000}, {0, 1000}})
    ->ArgNames({"extra_functions", "loaded"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
