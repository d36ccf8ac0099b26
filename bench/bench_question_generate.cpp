// bench-libs: qm_quizmintcore qm_tex_gui qm_platform_gui qm_util_gui
// One variation of a sample question: Lua (inputs, before, parts), the templates, TeX for
// the question and the solution, and the layouts' labels. A one-line question and one
// with three parts.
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

// The sample database's source folder as the engine's files.
class SampleReader : public qm::FileReader {
public:
    std::unique_ptr<wxInputStream> Open(const wxString& name) override
    {
        const fs::path path = fs::path(QM_SOURCE_DIR) / "data" / "sample" / name.ToStdString();
        if (!fs::is_regular_file(path))
            return nullptr;
        auto bytes = std::make_shared<std::string>(read_all(path));
        held.push_back(bytes);
        return std::make_unique<wxMemoryInputStream>(bytes->data(), bytes->size());
    }
    std::vector<std::shared_ptr<std::string>> held;
};

void generateVariation(benchmark::State& state, const char* name)
{
    wxInitializer wx;
    wxLogNull quiet;
    texwx::load_format_bytes(read_all(fs::path(QM_DATA_DIR) / "quizmint.fmt"));
    SampleReader reader;
    rng_seed(1);
    qm::luaEngine.init(&reader);
    qm::luaEngine.runFile("quizmint.lua");
    const qmutil::XmlTree restrictions = qm::parseQuestionXml(
        wxString::FromUTF8(read_all(fs::path(QM_SOURCE_DIR) / "data" / "sample" / "restrict.xml")));
    qm::loadRestrictions(restrictions.GetRoot());
    const qmutil::XmlTree definition = qm::parseQuestionXml(
        wxString::FromUTF8(read_all(fs::path(QM_SOURCE_DIR) / "data" / "sample" / "q" / name / "q.xml")));
    {
        qm::DynamicQuestion question(&reader, definition.GetRoot());
        for (auto _ : state) {
            question.generate();
            benchmark::DoNotOptimize(question.getLayout(false));
        }
        const bool typeset = question.getLayout(false) != nullptr && question.getLayout(false)->hasResult() &&
                             question.getLayout(true) != nullptr && question.getLayout(true)->hasResult();
        state.counters["typeset"] = typeset ? 1 : 0;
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
BENCHMARK(BM_GenerateOneLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateThreeParts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
