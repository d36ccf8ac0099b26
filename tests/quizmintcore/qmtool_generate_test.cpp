// qmtool generate: one variation of a sample question drawn as a PNG, its TeX printed,
// saved input states applied, and a failed generation printed with exit status 1.
#include "test_environment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// stdout and stderr together
qmtest::RunResult generate(const std::string& arguments)
{
    const std::string sample = (fs::path(QM_DATA_DIR) / "sample.qmx").string();
    // Runs qmtool through /bin/sh so that 2>&1 can merge the two streams. The tool and sample
    // paths are single-quoted here, but the arguments are inserted as shell text, so each caller
    // quotes its own paths.
    return qmtest::run_program(
        {"/bin/sh", "-c", std::string("'") + QMTOOL_ALL_PATH + "' generate '" + sample + "' " + arguments + " 2>&1"});
}

TEST(QmtoolGenerate, DrawsAVariationAndPrintsItsTex)
{
    const fs::path dir = qmtest::make_temp_dir("generate");
    const std::string png = (dir / "q.png").string();
    // --seed fixes the random choices, and --tex prints the question's TeX as well as drawing the
    // PNG.
    auto r = generate("gen-equation --seed 5 --tex '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\\qnum Solve the equation $"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("question 150.0 x"), std::string::npos) << r.output;
    // The image is checked only by size: it must exceed 1000 bytes.
    EXPECT_GT(fs::file_size(png), 1000u);
    // The same seed makes the same variation; the solution is drawn on request.
    EXPECT_EQ(generate("gen-equation --seed 5 --tex '" + png + "'").output, r.output);
    // --answers draws the solution, so the same variation now prints 'solution' where it printed
    // 'question'.
    auto solution = generate("gen-equation --seed 5 '" + png + "' --answers");
    EXPECT_EQ(solution.status, 0) << solution.output;
    EXPECT_NE(solution.output.find("solution 150.0 x"), std::string::npos) << solution.output;
}

TEST(QmtoolGenerate, SavedStatesSteerTheVariationAndFailuresExitWithOne)
{
    const fs::path dir = qmtest::make_temp_dir("generate");
    const std::string png = (dir / "q.png").string();
    // Writes a saved state that selects radio option 1 and types lo and hi as the bounds. Each
    // call overwrites the same uistate.xml.
    auto states = [&](const std::string& lo, const std::string& hi) {
        const fs::path path = dir / "uistate.xml";
        qmtest::write_file(path, "<uistate><inputstates part=\"-1\"><nullstate/><radiogroupstate selection=\"1\">"
                                 "<nullstate/><groupstate><textstate var=\"lo\">" +
                                     lo + "</textstate><textstate var=\"hi\">" + hi +
                                     "</textstate><hiddenstate var=\"chosen\">true</hiddenstate></groupstate>"
                                     "</radiogroupstate></inputstates></uistate>");
        return path.string();
    };
    // A range from 4 to 4 allows only one value, so the printed answer must be x = 4.
    auto chosen = generate("gen-equation --tex --answers --states '" + states("4", "4") + "' '" + png + "'");
    ASSERT_EQ(chosen.status, 0) << chosen.output;
    EXPECT_NE(chosen.output.find("so $x = 4$"), std::string::npos) << chosen.output;

    // A reversed range and a range outside -20 to 20 each make generation fail with status 1 and
    // print the input's own message.
    auto reversed = generate("gen-equation --states '" + states("5", "2") + "' '" + png + "'");
    EXPECT_EQ(reversed.status, 1);
    EXPECT_NE(reversed.output.find("'From' must not be greater than 'To'."), std::string::npos) << reversed.output;
    auto outside = generate("gen-equation --states '" + states("99", "100") + "' '" + png + "'");
    EXPECT_EQ(outside.status, 1);
    EXPECT_NE(outside.output.find("'From' must be a whole number from -20 to 20."), std::string::npos)
        << outside.output;

    // An unknown question name exits with 2, which keeps it apart from the 1 of a failed
    // generation.
    auto unknown = generate("no-such-question '" + png + "'");
    EXPECT_EQ(unknown.status, 2);
}

TEST(QmtoolGenerate, ATextInputsLengthCountsTheCharactersTyped)
{
    // The money question takes an item name of at most 20 characters.
    const fs::path dir = qmtest::make_temp_dir("generate");
    const std::string png = (dir / "q.png").string();
    // Checks the first group with the given item text and leaves the money group unchecked, then
    // generates with seed 2.
    auto item = [&](const std::string& text) {
        const fs::path path = dir / "uistate.xml";
        qmtest::write_file(path, "<uistate><inputstates part=\"-1\"><checkgroupstate checked=\"true\"><textstate "
                                 "var=\"item\">" +
                                     text +
                                     "</textstate></checkgroupstate><checkgroupstate checked=\"false\"><currencystate "
                                     "var=\"money\"><selection>0</selection></currencystate></checkgroupstate>"
                                     "</inputstates></uistate>");
        return generate("gen-money --seed 2 --tex --states '" + path.string() + "' '" + png + "'");
    };
    // These are nine characters, though they take more bytes in UTF-8; the two non-ASCII ones
    // reach TeX as \U+XXXX escapes.
    auto nine = item("\u20ac coins \u00e9");
    EXPECT_EQ(nine.status, 0) << nine.output;
    EXPECT_NE(nine.output.find("sells \\U+20AC coins \\U+00E9 at"), std::string::npos) << nine.output;
    // Once the XML entities are read, this is exactly 20 characters, the limit. It is dense with
    // TeX special characters, and the generation must still succeed.
    auto twenty = item("{a} &quot;b&quot; ^~\\ &lt;x&gt;--|_x");
    EXPECT_EQ(twenty.status, 0) << twenty.output;
    // Nineteen letters and two accented ones make 21 characters, one over the limit.
    auto longer = item("abcdefghijklmnopqrs\u00e9\u00e9");
    EXPECT_EQ(longer.status, 1) << longer.output;
    EXPECT_NE(longer.output.find("'Item (plural)' must be at most 20 characters long."), std::string::npos)
        << longer.output;
}

TEST(QmtoolGenerate, ADatabaseWhoseFormatCannotBeLoadedFailsWithTheReason)
{
    const fs::path dir = qmtest::make_temp_dir("generate");
    const std::string sample = (fs::path(QM_DATA_DIR) / "sample.qmx").string();
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "unpack", sample, (dir / "db").string()}).status, 0);
    std::string format = qmtest::read_file(dir / "db" / "quizmint.fmt");
    // Flips bits in every 997th byte, starting a quarter of the way in; for a 10000-byte file that
    // means bytes 2500, 3497, 4494 and so on.
    for (std::size_t i = format.size() / 4; i < format.size(); i += 997)
        format[i] = char(format[i] ^ 0x5a);
    qmtest::write_file(dir / "db" / "quizmint.fmt", format);
    const std::string damaged = (dir / "damaged.qmx").string();
    // Repacking must succeed, so that the later failure can come only from loading the format.
    ASSERT_EQ(qmtest::run_program({QMTOOL_ALL_PATH, "pack", (dir / "db").string(), damaged}).status, 0);

    const auto r = qmtest::run_program({"/bin/sh", "-c",
                                        std::string("'") + QMTOOL_ALL_PATH + "' generate '" + damaged +
                                            "' gen-equation '" + (dir / "q.png").string() + "' 2>&1"});
    // The command must exit with status 1 and pass on the TeX engine's own fatal message. No PNG
    // may be left behind.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("The TeX format cannot be loaded"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("(Fatal format file error; I'm stymied)"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "q.png"));
}

TEST(QmtoolGenerate, AGraphItemDrawsItsGraphIntoTheQuestion)
{
    const fs::path dir = qmtest::make_temp_dir("generate");
    const std::string png = (dir / "q.png").string();
    // The graph item's TeX must contain its line figure and the output must contain no 'not
    // found'. The PNG must exceed 5000 bytes, a higher bar than the 1000 set for the plain
    // equation.
    auto r = generate("gen-graph --seed 3 --tex '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("figure{line}"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("not found"), std::string::npos) << r.output;
    EXPECT_GT(fs::file_size(png), 5000u);
}

TEST(QmtoolGenerate, AGeometryItemDrawsItsLabelledFigureIntoTheQuestion)
{
    const fs::path dir = qmtest::make_temp_dir("generate");
    const std::string png = (dir / "q.png").string();
    // These are the same checks as for the graph, applied to the geometry item's circle figure.
    auto r = generate("gen-geom --seed 3 --tex '" + png + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("figure{circle}"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("not found"), std::string::npos) << r.output;
    EXPECT_GT(fs::file_size(png), 5000u);
}

} // namespace

namespace {

TEST(QmtoolGenerate, SampleLibraryKeepsWideCharactersWhole)
{
    // Text inputs and currency amounts reach TeX through the library's text quoting; a
    // character written \U+XXXX must come out once, the text after it untouched.
    const std::string sample = (fs::path(QM_DATA_DIR) / "sample.qmx").string();
    struct Case {
        const char* chunk;
        const char* printed;
    } const cases[] = {
        {"print(qm.textToTex('at \\\\U+20AC0.88 each'))", "at \\U+20AC0.88 each\n"},
        {"print(qm.textToTex('\\\\U+0026 and \\\\U+00a3x'))", "\\& and \\U+00A3x\n"},
        {"print(texform(newCurrency{symbol = {8364}}:format(2.5)))", "\\U+20AC2.50\n"},
        {"print(texform(newCurrency{symbol = {163}}:format(3)))", "{\\it\\$}3.00\n"},
    };
    for (const Case& c : cases) {
        // Each chunk runs in a separate process with the sample archive as its database. In the
        // C++ literals, \\\\U becomes \\U in the Lua source, which Lua reads as one backslash.
        const auto r = qmtest::run_program({QMTOOL_ALL_PATH, "lua", "--db", sample, "-e", c.chunk});
        EXPECT_EQ(r.status, 0) << c.chunk;
        EXPECT_EQ(r.output, c.printed) << c.chunk;
    }
}

} // namespace
