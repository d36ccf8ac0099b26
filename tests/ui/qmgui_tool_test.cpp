// The GUI harness: a window shown, driven by a command and photographed.
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace fs = std::filesystem;

// The main window is opened at 800x600, sent the ID_LIMIT_TO_SELECTED command and then a tree
// step; the run must exit 0, print the window's title label in that tree, and leave a PNG at the
// shot path.
TEST(QmGui, DrivesTheMainWindowAndTakesAScreenshot)
{
    const fs::path dir = qmtest::make_temp_dir("qmgui");
    const fs::path shot = dir / "main.png";
    const auto result = qmtest::run_program({QMGUI_PATH, "main", "--size", "800x600", "--step",
                                             "cmd:ID_LIMIT_TO_SELECTED", "--step", "tree", "--shot", shot.string()});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("label=\"CORVANTA: Lessavant\""), std::string::npos) << result.output;
    ASSERT_TRUE(fs::exists(shot));
    const std::string png = qmtest::read_file(shot);
    // The check needs more than eight bytes, the length of a PNG signature, so a truncated file
    // fails here. Bytes 1 to 3 of that signature spell "PNG".
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// An unknown window name must exit with exactly 2. A key step the harness cannot parse must give
// some nonzero status. --help must succeed and list the main window.
TEST(QmGui, RefusesUnknownWindowsAndSteps)
{
    EXPECT_EQ(qmtest::run_program({QMGUI_PATH, "no-such-window"}).status, 2);
    EXPECT_NE(qmtest::run_program({QMGUI_PATH, "main", "--step", "key:hyper+q"}).status, 0);
    const auto help = qmtest::run_program({QMGUI_PATH, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("main "), std::string::npos) << help.output;
}

TEST(QmtoolShowQuestion, DrawsTheDisplayPictureAndPrintsItsSize)
{
    const fs::path dir = qmtest::make_temp_dir("show");
    const std::string db = (qmtest::binary_dir() / "data" / "sample.qmx").string();
    // One show-question run: the arguments added after the positional ones, the expected exit
    // status, and the start of the printed size.
    struct Case {
        std::vector<std::string> extra;
        int status;
        std::string width; // printed "W x H"
    };
    // With no --part at zoom 1 the picture is 578 wide, the solution alone 278, and the question
    // at zoom 2 1141. An "answers" part and a zoom of 0 are both refused with status 2.
    const Case cases[] = {
        {{"--zoom", "1"}, 0, "578 x "},
        {{"--part", "solution", "--zoom", "1"}, 0, "278 x "},
        {{"--part", "question", "--zoom", "2"}, 0, "1141 x "},
        {{"--part", "answers"}, 2, ""},
        {{"--zoom", "0"}, 2, ""},
    };
    for (const Case& c : cases) {
        // The database, question id and output path come first, and each case's options are
        // appended after them.
        std::vector<std::string> argv = {QMTOOL_ALL_PATH, "show-question", db, "lin-1", (dir / "q.png").string()};
        argv.insert(argv.end(), c.extra.begin(), c.extra.end());
        const auto result = qmtest::run_program(argv);
        EXPECT_EQ(result.status, c.status) << result.output;
        if (c.status == 0) {
            // The size is matched after ": ", so "578 x " must follow a colon in the output and
            // cannot match digits inside a larger number.
            EXPECT_NE(result.output.find(": " + c.width), std::string::npos) << result.output;
            EXPECT_TRUE(fs::exists(dir / "q.png"));
        }
    }
    // An id missing from the database exits with 1, kept apart from the 2 given for bad arguments.
    EXPECT_EQ(
        qmtest::run_program({QMTOOL_ALL_PATH, "show-question", db, "no-such-id", (dir / "x.png").string()}).status, 1);
}

TEST(QmtoolShowQuestion, TypesetQuestionsStayInsideTheirPicture)
{
    // Typeset text switches to pixels inside the display's millimetre page: drawn at the
    // wrong scale it would run over the margins.
    const fs::path png = qmtest::make_temp_dir("typeset") / "q.png";
    const std::string db = (qmtest::binary_dir() / "data" / "sample.qmx").string();
    const auto result = qmtest::run_program(
        {QMTOOL_ALL_PATH, "show-question", db, "gen-equation", png.string(), "--part", "question", "--zoom", "1"});
    ASSERT_EQ(result.status, 0) << result.output;
    wxImage image;
    ASSERT_TRUE(image.LoadFile(wxString(png.string()), wxBITMAP_TYPE_PNG));
    // Both bounds start at -1, so a picture with no dark pixel is caught by the assertion below
    // the scan.
    int right = -1, bottom = -1;
    // Any pixel whose red channel is below 128 counts as ink. The scan keeps the rightmost column
    // and lowest row of ink.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing drawn";
    // Ink must end at least 8 pixels from the right edge and 4 from the bottom, which keeps it
    // inside the margins.
    EXPECT_LT(right, image.GetWidth() - 8);
    EXPECT_LT(bottom, image.GetHeight() - 4);
}

TEST(QmGui, CustomQuestionDialogsTakeTheirClipboardFromTheCommandLine)
{
    const fs::path dir = qmtest::make_temp_dir("qmgui_custom");
    const fs::path text = dir / "solution.txt";
    qmtest::write_file(text, "x = 4");
    const fs::path shot = dir / "add.png";
    const std::string db = (qmtest::binary_dir() / "data" / "sample.qmx").string();
    // The clipboard is given as a MIME format plus a file holding its contents, so the Paste
    // solution click reads "x = 4" from that file.
    const auto result = qmtest::run_program({QMGUI_PATH, "add-custom-question", "--db", db, "--clip-format",
                                             "text/plain", "--clip-file", text.string(), "--step",
                                             "click:Paste solution", "--shot", shot.string()});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("can't be converted"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(shot));
    // The custom-questions window with no --db must fail.
    EXPECT_NE(qmtest::run_program({QMGUI_PATH, "custom-questions"}).status, 0);
}

TEST(QmGui, AddCustomQuestionRunsModallyAndStoresWhatWasAdded)
{
    const std::string db = (qmtest::binary_dir() / "data" / "sample.qmx").string();
    struct Case {
        const char* name;
        const char* last_step; // the button that ends the dialog
        bool stored;
    };
    const Case cases[] = {
        {"added", "click:Add question", true},
        {"cancelled", "click:Cancel", false},
        {"left open", "wait:10", false},
    };
    // Each case gets a fresh temporary folder as XDG_DATA_HOME, passed through env, so a question
    // stored by one case cannot show up in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A user data folder of its own: the store starts empty.
        const fs::path dir = qmtest::make_temp_dir("qmgui_add");
        const fs::path text = dir / "question.txt";
        qmtest::write_file(text, "Find the area of the triangle.\nGive your answer in square centimetres.");
        const std::string home = "XDG_DATA_HOME=" + (dir / "data").string();
        const auto result = qmtest::run_program({"env", home, QMGUI_PATH, "add-custom-question", "--db", db,
                                                 "--clip-format", "text/plain", "--clip-file", text.string(), "--step",
                                                 "click:Paste question", "--step", c.last_step});
        EXPECT_EQ(result.status, 0) << result.output;
        // "EndModal" must never appear in the output, however the dialog ends, including when it
        // is left open.
        EXPECT_EQ(result.output.find("EndModal"), std::string::npos) << result.output;
        // "stored: " is printed only when Add question ends the dialog; Cancel and a plain wait
        // store nothing.
        EXPECT_EQ(result.output.find("stored: ") != std::string::npos, c.stored) << result.output;
        // The manage dialog reads the store: the added question is its first, in the
        // custom chapter.
        const auto listing = qmtest::run_program(
            {"env", home, QMGUI_PATH, "custom-questions", "--db", db, "--step", "tree"});
        EXPECT_EQ(listing.status, 0) << listing.output;
        // The manage dialog's tree has the Custom Questions label only when the earlier run stored
        // a question.
        EXPECT_EQ(listing.output.find("label=\"Custom Questions\"") != std::string::npos, c.stored) << listing.output;
    }
}

TEST(QmGui, TheHeadersDialogRunsModallyAndEndsWithItsButtons)
{
    struct Case {
        const char* last_step;
        const char* ended; // as printed
    };
    const Case cases[] = {
        {"click:OK", "headers: stored"},
        {"click:Cancel", "headers: cancelled"},
        {"wait:10", "headers: cancelled"},
    };
    // OK must print "headers: stored". Cancel, and a wait that leaves the dialog open, must both
    // print "headers: cancelled".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_step);
        const auto result = qmtest::run_program({QMGUI_PATH, "headers", "--step", c.last_step});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(result.output.find("EndModal"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.ended), std::string::npos) << result.output;
    }
}

TEST(QmGui, PanelVariationsAreNewEachRunAndRepeatForASeed)
{
    const std::string db = (qmtest::binary_dir() / "data" / "sample.qmx").string();
    // The typeset source of the first variation the panel prints.
    auto variation = [&](std::vector<std::string> extra) {
        std::vector<std::string> argv = {QMGUI_PATH, "panel", db, "gen-add", "--pause", "0"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const auto result = qmtest::run_program(argv);
        EXPECT_EQ(result.status, 0) << result.output;
        // The result is the line that starts at "Work out" and ends before the next newline. If
        // the text is missing, an empty string is returned, so the comparisons below still run.
        const size_t at = result.output.find("Work out");
        EXPECT_NE(at, std::string::npos) << result.output;
        return at == std::string::npos ? std::string() : result.output.substr(at, result.output.find('\n', at) - at);
    };
    const std::string first = variation({});
    const std::string second = variation({});
    // Two unseeded runs must differ, two runs with seed 3 must match, and a seed of 0 is rejected.
    EXPECT_NE(first, second) << "two runs drew the same numbers";
    EXPECT_EQ(variation({"--seed", "3"}), variation({"--seed", "3"}));
    EXPECT_NE(qmtest::run_program({QMGUI_PATH, "panel", db, "gen-add", "--seed", "0"}).status, 0);
}
