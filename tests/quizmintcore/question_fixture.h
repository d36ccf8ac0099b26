#pragma once
// A fresh Lua state with a small database library (globals forwarded to the scopes,
// texform, stringform, parse, newCurrency), the program's TeX format loaded, and
// helpers to read question definitions from text.
#include "engine_fixture.h"
#include "test_environment.h"
#include "quizmint/quizmintcore/generation_report.h"
#include "quizmint/quizmintcore/input_state_control.h"
#include "quizmint/quizmintcore/question_xml.h"
#include "quizmint/quizmintcore/restrictions.h"
#include "tex/runner/tex_runner.h"

#include <filesystem>
#include <wx/xml/xml.h>

namespace qmtest {

inline const char* const kTestLibrary = R"lua(
setmetatable(_G, {__index = function(_, k) return _TOP[k] end,
                  __newindex = function(_, k, v) _TOP[k] = v end})
function texform(v)
  if v == nil or v == false then return "" end
  if type(v) == "table" and v.expr then return "{" .. v.expr .. "}" end
  if type(v) == "table" and v.currency then return v.name end
  return tostring(v)
end
function stringform(v)
  if type(v) == "table" and v.expr then return v.expr end
  return tostring(v)
end
function parse(s)
  if string.find(s, "^[%w%s%+%-%*/%^%(%)%[%]%.]+$") then return {expr = s} end
  return nil
end
function newCurrency(t) return {currency = true, name = t.name, symbol = t.symbol} end
)lua";

// Shows the question's controls, without a window: reading values back runs as in
// the panel.
class ShowingBinder : public qm::InputControlBinder {
public:
    bool showsControls() const override { return true; }
    std::size_t partPageCount() const override { return 0; }
    void bind(const qm::QuestionDefinition&, qm::InputStates&, int) override {}
};

class QuestionTest : public EngineTest {
protected:
    static void SetUpTestSuite() { format() = read_file(std::filesystem::path(QM_DATA_DIR) / "quizmint.fmt"); }
    void SetUp() override
    {
        EngineTest::SetUp();
        texwx::load_format_bytes(format());
        reader.files["quizmint.lua"] = kTestLibrary;
        qm::luaEngine.runFile("quizmint.lua");
        previousReporter = qm::setGenerationErrorReporter([this](const wxString& m) { reports.push_back(m); });
    }
    void TearDown() override
    {
        qm::setGenerationErrorReporter(previousReporter);
        qm::clearRestrictions();
        EngineTest::TearDown();
    }
    // The root of an XML text (kept alive by the fixture).
    wxXmlNode* xml(const std::string& text)
    {
        documents.push_back(qm::parseQuestionXml(wxString::FromUTF8(text)));
        EXPECT_TRUE(documents.back().IsOk()) << text << documents.back().GetError();
        return documents.back().GetRoot();
    }
    static std::string& format()
    {
        static std::string bytes;
        return bytes;
    }

    std::vector<qmutil::XmlTree> documents;
    std::vector<wxString> reports;
    qm::GenerationErrorReporter previousReporter;
};

} // namespace qmtest
