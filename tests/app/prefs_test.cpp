/*
 * Checks how AppState loads and saves its preferences: LoadPrefs reads prefs.dat from the program
 * folder first and then from the per-user data folder, where a value in the later file overrides
 * the earlier one, and SavePrefs writes only the user file, in a fixed CRLF XML layout. SetUp
 * gives each test a fresh program folder and an emptied user folder, and TearDown restores the
 * working directory and removes the user folder again. MakeState builds the AppState with a
 * callback that collects reported problems. The config helper wraps element text in the same
 * header and root that the writer emits, so saved output can be compared byte for byte. The cases
 * cover defaults, escaping, round trips, locale-independent numbers, strict parsing, merging of
 * the two files, online settings, and saving through links, over read-only files and into an
 * unusable folder.
 */
#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"
#include "hostile_xml.h"
#include "test_environment.h"

#include <clocale>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Exactly the prologue and root opening that SavePrefs writes, CRLF line ends included; config()
// appends the children and the closing root.
const char* kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<config>\r\n";

class PrefsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept so that TearDown can restore it, which leaves later tests unaffected by any change
        // to the current directory.
        m_savedCwd = fs::current_path();
        programDir = qmtest::make_temp_dir("program");
        // The user folder comes from the platform and is shared by every test, so it is wiped
        // before and after each one; no earlier run can then supply a prefs.dat.
        userDir = platform::user_data_dir();
        fs::remove_all(userDir);
    }
    void TearDown() override
    {
        fs::current_path(m_savedCwd);
        fs::remove_all(userDir);
    }

    std::unique_ptr<AppState> MakeState()
    {
        // The problem callback records each message in problems, which tests inspect after
        // LoadPrefs.
        auto state = std::make_unique<AppState>(programDir.string(),
                                                [this](const wxString& m) { problems.push_back(m); });
        problems.clear(); // fonts.dat is missing in these folders; not the subject here
        return state;
    }
    void WriteProgramPrefs(const std::string& body) { qmtest::write_file(programDir / "prefs.dat", body); }
    void WriteUserPrefs(const std::string& body)
    {
        fs::create_directories(userDir);
        qmtest::write_file(userDir / "prefs.dat", body);
    }
    // Reads the user file as raw bytes, for exact format checks.
    std::string UserPrefs() { return qmtest::read_file(userDir / "prefs.dat"); }

    fs::path programDir;
    fs::path userDir;
    std::vector<wxString> problems;

private:
    fs::path m_savedCwd;
};

// For example, config("<zoom>1</zoom>") gives the header, then <zoom>1</zoom>, then
// "</config>\r\n". Children that need their own line ends must include "\r\n" themselves.
std::string config(const std::string& children)
{
    return std::string(kHeader) + children + "</config>\r\n";
}

} // namespace

TEST_F(PrefsTest, DefaultsWithoutAnyFile)
{
    auto state = MakeState();
    // With neither file present LoadPrefs still succeeds and fills in defaults: the database
    // folder is the program folder, and templates and saves go to the documents folder.
    EXPECT_TRUE(state->LoadPrefs());
    EXPECT_EQ(state->databaseDir, wxString(programDir.string()));
    EXPECT_EQ(state->templateDir, wxString(platform::documents_dir().string()));
    EXPECT_EQ(state->saveDir, state->templateDir);
    EXPECT_DOUBLE_EQ(state->zoom, 1.3);
    EXPECT_TRUE(state->wizard);
    EXPECT_TRUE(state->tooltips);
    EXPECT_TRUE(state->showCodes);
    EXPECT_TRUE(state->showMarks);
    EXPECT_FALSE(state->autospace);
    EXPECT_FALSE(state->maximized);
    EXPECT_EQ(state->windowRect, wxRect(0, 0, 0, 0));
    EXPECT_EQ(state->fileHistory.GetCount(), 0u);
    EXPECT_TRUE(fs::is_directory(userDir)); // created for the file written at the end
    EXPECT_TRUE(problems.empty());
}

TEST_F(PrefsTest, WritesTheExactFormat)
{
    auto state = MakeState();
    state->LoadPrefs();
    // These values hold &, <, > and both quote marks, so the writer's escaping of all five XML
    // specials in element text is checked.
    state->databaseDir = "/data/db & <more>";
    state->templateDir = "/t\"q'";
    state->saveDir = "/s";
    state->autospace = true;
    // Zoom is written with six decimals, 1.5 becoming 1.500000.
    state->zoom = 1.5;
    state->windowRect = wxRect(10, -20, 800, 600);
    state->messageWindowRect = wxRect(1, 2, 3, 4);
    state->fileHistory.AddFileToHistory("/old.tst");
    // The later addition is listed first in the written recent list, as the expected output shows.
    state->fileHistory.AddFileToHistory("/new & <b>.tst");
    ASSERT_TRUE(state->SavePrefs());
    EXPECT_EQ(UserPrefs(), config("<databasedir>/data/db &amp; &lt;more&gt;</databasedir>\r\n"
                                  "<templatedir>/t&quot;q&apos;</templatedir>\r\n"
                                  "<savedir>/s</savedir>\r\n"
                                  "<showmarks>true</showmarks>\r\n"
                                  "<showcodes>true</showcodes>\r\n"
                                  "<autospace>true</autospace>\r\n"
                                  "<wizard>true</wizard>\r\n"
                                  "<tooltips>true</tooltips>\r\n"
                                  "<zoom>1.500000</zoom>\r\n"
                                  "<windowSize>10,-20,800,600</windowSize>\r\n"
                                  "<maximized>false</maximized>\r\n"
                                  "<messageWindowSize>1,2,3,4</messageWindowSize>\r\n"
                                  "<recent>\r\n"
                                  "  <file>/new &amp; &lt;b&gt;.tst</file>\r\n"
                                  "  <file>/old.tst</file>\r\n"
                                  "</recent>\r\n"));
    // No prefs.dat.tmp may be left beside the file after a successful save.
    EXPECT_FALSE(fs::exists(userDir / "prefs.dat.tmp"));
}

TEST_F(PrefsTest, RoundTripKeepsEveryValueAndTheRecentOrder)
{
    {
        auto state = MakeState();
        state->LoadPrefs();
        // The path mixes spaces, an ampersand and non-ASCII UTF-8 bytes, to check that they
        // survive both writing and reading.
        state->databaseDir = wxString::FromUTF8("/home/t/Datenbanken & Tests/\xc3\xa4");
        state->wizard = false;
        state->tooltips = false;
        state->showCodes = false;
        state->autospace = true;
        state->maximized = true;
        state->zoom = 0.75;
        state->windowRect = wxRect(5, 6, 700, 500);
        // Added oldest first, so /c.tst is the newest and must come first after reloading.
        for (const char* f : {"/a.tst", "/b.tst", "/c.tst"})
            state->fileHistory.AddFileToHistory(f);
        ASSERT_TRUE(state->SavePrefs());
    }
    auto state = MakeState();
    state->LoadPrefs();
    EXPECT_EQ(state->databaseDir, wxString::FromUTF8("/home/t/Datenbanken & Tests/\xc3\xa4"));
    EXPECT_FALSE(state->wizard);
    EXPECT_FALSE(state->tooltips);
    EXPECT_FALSE(state->showCodes);
    EXPECT_TRUE(state->autospace);
    EXPECT_TRUE(state->maximized);
    EXPECT_DOUBLE_EQ(state->zoom, 0.75);
    EXPECT_EQ(state->windowRect, wxRect(5, 6, 700, 500));
    // Most recent stays on top across runs.
    ASSERT_EQ(state->fileHistory.GetCount(), 3u);
    EXPECT_EQ(state->fileHistory.GetHistoryFile(0), "/c.tst");
    EXPECT_EQ(state->fileHistory.GetHistoryFile(1), "/b.tst");
    EXPECT_EQ(state->fileHistory.GetHistoryFile(2), "/a.tst");
}

TEST_F(PrefsTest, NumbersIgnoreACommaDecimalLocale)
{
    // The name is copied before switching, because the pointer setlocale returns may be
    // invalidated by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool have = false;
    // The first of these names the system accepts is used; each of them uses a comma as the
    // decimal separator.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            have = true;
            break;
        }
    // Without such a locale the effect cannot be shown, so the test is skipped.
    if (!have)
        GTEST_SKIP() << "no comma-decimal locale installed";
    {
        auto state = MakeState();
        state->LoadPrefs();
        state->zoom = 1.25;
        // Both the save and the following load run under the comma locale; a locale-dependent
        // formatter would write "1,250000", which the reader rejects as no number.
        state->SavePrefs();
    }
    const std::string written = UserPrefs();
    auto state = MakeState();
    state->LoadPrefs();
    // Restored before the checks; everything that needs the comma locale has run by then.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_NE(written.find("<zoom>1.250000</zoom>"), std::string::npos) << written;
    EXPECT_DOUBLE_EQ(state->zoom, 1.25);
}

TEST_F(PrefsTest, ReadsValuesStrictly)
{
    struct Case {
        const char* label;
        std::string children;
        std::function<void(const AppState&)> check;
    };
    // Each case writes its children into a fresh user file and then loads it; the program folder
    // has no prefs.dat, so every value the case leaves out stays at its default.
    const std::vector<Case> cases = {
        {"booleans need exactly true",
         "<wizard>True</wizard><tooltips>1</tooltips><showcodes>true </showcodes>"
         "<autospace>true</autospace>",
         [](const AppState& s) {
             // "True", "1" and "true " with a trailing space all count as false; only the exact
             // text true sets a flag.
             EXPECT_FALSE(s.wizard);
             EXPECT_FALSE(s.tooltips);
             EXPECT_FALSE(s.showCodes);
             EXPECT_TRUE(s.autospace);
         }},
        {"three numbers leave the rectangle",
         "<windowSize>1,2,3</windowSize><messageWindowSize>1,2,3,4,5"
         "</messageWindowSize>",
         [](const AppState& s) {
             // A rectangle needs exactly four comma-separated parts; three or five leave it at all
             // zeros.
             EXPECT_EQ(s.windowRect, wxRect(0, 0, 0, 0));
             EXPECT_EQ(s.messageWindowRect, wxRect(0, 0, 0, 0));
         }},
        {"a part that is no number counts 0", "<windowSize>10,x,300,</windowSize>",
         [](const AppState& s) { EXPECT_EQ(s.windowRect, wxRect(10, 0, 300, 0)); }},
        {"zoom that is no number keeps the default", "<zoom>abc</zoom>",
         [](const AppState& s) { EXPECT_DOUBLE_EQ(s.zoom, 1.3); }},
        {"zoom with a comma is no number", "<zoom>1,5</zoom>",
         [](const AppState& s) { EXPECT_DOUBLE_EQ(s.zoom, 1.3); }},
        {"zoom 0 is raised to the smallest zoom", "<zoom>0</zoom>",
         [](const AppState& s) { EXPECT_DOUBLE_EQ(s.zoom, AppState::kMinZoom); }},
        {"huge zoom is lowered", "<zoom>1e300</zoom>",
         [](const AppState& s) { EXPECT_DOUBLE_EQ(s.zoom, AppState::kMaxZoom); }},
        {"later element wins, case-sensitive names", "<zoom>0.8</zoom><Zoom>1.9</Zoom><zoom>0.9</zoom>",
         [](const AppState& s) { EXPECT_DOUBLE_EQ(s.zoom, 0.9); }},
        {"any root name, unknown and empty elements", "<other/><savedir/><maximized></maximized>",
         [](const AppState& s) {
             // An empty savedir gives an empty folder instead of the default, and an empty
             // maximized is not "true", so it stays false.
             EXPECT_EQ(s.saveDir, wxString());
             EXPECT_FALSE(s.maximized);
         }},
        {"recent children of any name", "<recent><file>/1.tst</file><x>/2.tst</x><file></file></recent>",
         [](const AppState& s) {
             ASSERT_EQ(s.fileHistory.GetCount(), 2u);
             EXPECT_EQ(s.fileHistory.GetHistoryFile(0), "/1.tst");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each iteration overwrites the user file, so no case sees another case's values.
        WriteUserPrefs(config(c.children));
        auto state = MakeState();
        state->LoadPrefs();
        c.check(*state);
    }
}

TEST_F(PrefsTest, MalformedOrEmptyFilesChangeNothing)
{
    // An empty file, an unclosed root, non-XML bytes and mismatched tags. Each makes the whole
    // file count as absent, so even the 0.7 zoom read before the error is not applied.
    for (const std::string& body :
         {std::string(), std::string("<config><zoom>0.7</zoom>"), std::string("\xff\xfe garbage"),
          std::string("<?xml version=\"1.0\"?><config><zoom>0.7</zom></config>")}) {
        WriteUserPrefs(body);
        auto state = MakeState();
        // LoadPrefs still reports success on an unreadable file; only the values fall back to
        // their defaults.
        EXPECT_TRUE(state->LoadPrefs());
        EXPECT_DOUBLE_EQ(state->zoom, 1.3);
        EXPECT_TRUE(state->wizard);
    }
}

TEST_F(PrefsTest, ProgramFileFirstThenUserFile)
{
    WriteProgramPrefs(config("<wizard>false</wizard><zoom>0.6</zoom><databasedir>/shared/db</databasedir>"
                             "<recent><file>/p.tst</file></recent>"));
    WriteUserPrefs(config("<zoom>0.9</zoom><recent><file>/u1.tst</file><file>/u2.tst</file></recent>"));
    auto state = MakeState();
    state->LoadPrefs();
    EXPECT_FALSE(state->wizard); // the user file has no "wizard": the program file's value stays
    // Zoom is in both files; the user file is read second and wins.
    EXPECT_DOUBLE_EQ(state->zoom, 0.9);
    EXPECT_EQ(state->databaseDir, "/shared/db");
    ASSERT_EQ(state->fileHistory.GetCount(), 3u); // both files' entries accumulate
    // The user file's recent entries come before the program file's, in the user file's own order.
    EXPECT_EQ(state->fileHistory.GetHistoryFile(0), "/u1.tst");
    EXPECT_EQ(state->fileHistory.GetHistoryFile(1), "/u2.tst");
    EXPECT_EQ(state->fileHistory.GetHistoryFile(2), "/p.tst");
    // Only the user's file is written.
    const std::string programBefore = qmtest::read_file(programDir / "prefs.dat");
    state->SavePrefs();
    EXPECT_EQ(qmtest::read_file(programDir / "prefs.dat"), programBefore);
    // A value that came only from the program file, like wizard=false, is still written to the
    // user file.
    EXPECT_NE(UserPrefs().find("<wizard>false</wizard>"), std::string::npos);
}

TEST_F(PrefsTest, OnlineSettingsFollowBothFilesAndTheUserKeepsOnlyHisOwn)
{
    // An installer sets the server and the key; the teacher's file adds a CA file and a
    // report server of its own.
    WriteProgramPrefs(config("<online><ServerUrl>https://mirror.example</ServerUrl>"
                             "<UpdatesPublicKey>" +
                             std::string(64, 'a') + "</UpdatesPublicKey></online>"));
    // The CaFile text is escaped in the file and must be read back unescaped.
    WriteUserPrefs(config("<online><CaFile>/etc/school &amp; ca.pem</CaFile>"
                          "<ReportServerUrl>https://reports.example</ReportServerUrl></online>"));
    auto state = MakeState();
    state->LoadPrefs();
    EXPECT_EQ(state->online.serverUrl, "https://mirror.example");
    // A 64-character key passes through unchanged as text.
    EXPECT_EQ(state->online.updatesPublicKey, wxString(std::string(64, 'a')));
    EXPECT_EQ(state->online.caFile, "/etc/school & ca.pem");
    EXPECT_EQ(state->online.reportServerUrl, "https://reports.example");
    SetAppState(state.get());
    // LoadOnlineSettings reads the global AppState, so that state is set and cleared around this
    // call.
    EXPECT_TRUE(LoadOnlineSettings() == state->online); // what the online services use
    SetAppState(nullptr);

    // The installer's values stay in its file, so that changing them there reaches the
    // teacher too.
    ASSERT_TRUE(state->SavePrefs());
    const std::string written = UserPrefs();
    // The online block follows the recent list and holds only the user's own values, with
    // ReportServerUrl before CaFile whatever order they were read in.
    EXPECT_NE(written.find("</recent>\r\n<online>\r\n"
                           "  <ReportServerUrl>https://reports.example</ReportServerUrl>\r\n"
                           "  <CaFile>/etc/school &amp; ca.pem</CaFile>\r\n"
                           "</online>\r\n</config>\r\n"),
              std::string::npos)
        << written;
    // Neither server address taken from the program file appears in the written user file.
    EXPECT_EQ(written.find("ServerUrl>https://mirror"), std::string::npos);
    auto again = MakeState();
    again->LoadPrefs();
    // Reloading both files gives the same merged settings, because the program file still supplies
    // the installer's values.
    EXPECT_TRUE(again->online == state->online);

    // Without any setting the file has no "online" element, and the defaults hold.
    fs::remove(programDir / "prefs.dat");
    fs::remove(userDir / "prefs.dat");
    auto plain = MakeState();
    plain->LoadPrefs();
    // A default-constructed OnlineSettings is the expected result when neither file sets anything.
    EXPECT_TRUE(plain->online == OnlineSettings());
    ASSERT_TRUE(plain->SavePrefs());
    // With nothing to save, no empty <online> element is written.
    EXPECT_EQ(UserPrefs().find("<online>"), std::string::npos);
}

TEST_F(PrefsTest, MessageWindowRectangleIsCarriedThrough)
{
    // A rectangle from the user file that nothing changes is written back unchanged.
    WriteUserPrefs(config("<messageWindowSize>11,22,333,444</messageWindowSize>"));
    auto state = MakeState();
    state->LoadPrefs();
    state->SavePrefs();
    EXPECT_NE(UserPrefs().find("<messageWindowSize>11,22,333,444</messageWindowSize>"), std::string::npos);
}

TEST_F(PrefsTest, UnusableUserFolderIsReportedAndWritingFails)
{
    // A file where the folder should be.
    fs::remove_all(userDir);
    fs::create_directories(userDir.parent_path());
    // A regular file with the folder's name makes creating the folder fail.
    qmtest::write_file(userDir, "not a folder");
    auto state = MakeState();
    EXPECT_TRUE(state->LoadPrefs());
    // Exactly one problem is reported, and it names the folder path.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(wxString(userDir.string())), wxString::npos);
    // Loading still succeeds with defaults, but saving has nowhere to write and returns false.
    EXPECT_FALSE(state->SavePrefs());
    fs::remove(userDir);
}

TEST_F(PrefsTest, SavingKeepsWhatTheFileWas)
{
    // The preferences kept elsewhere through a link, private to the user.
    fs::create_directories(userDir);
    // The link target lives in a separate temp folder, outside the user folder.
    const fs::path elsewhere = qmtest::make_temp_dir("prefs-target") / "prefs.dat";
    WriteProgramPrefs(config("<zoom>2.000000</zoom>\r\n"));
    qmtest::write_file(elsewhere, config(""));
    // Owner read and write only (0600), so the test can check that this mode survives the save.
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0600), 0);
    // prefs.dat in the user folder becomes a symbolic link to the target.
    fs::create_symlink(elsewhere, userDir / "prefs.dat");
    auto state = MakeState();
    ASSERT_TRUE(state->LoadPrefs());
    ASSERT_TRUE(state->SavePrefs());
    // The link itself stays a link; the new contents, including zoom 2.000000 from the program
    // file, land in the target, which keeps its 0600 mode.
    EXPECT_TRUE(fs::is_symlink(userDir / "prefs.dat"));
    EXPECT_NE(qmtest::read_file(elsewhere).find("<zoom>2.000000</zoom>"), std::string::npos);
    EXPECT_EQ(fs::status(elsewhere).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A read-only file is not overwritten.
    fs::remove(userDir / "prefs.dat");
    WriteUserPrefs(config("<zoom>1.500000</zoom>\r\n"));
    // Read-only for the owner, so SavePrefs must fail and leave the bytes as they were.
    fs::permissions(userDir / "prefs.dat", fs::perms::owner_read);
    const std::string before = UserPrefs();
    EXPECT_FALSE(state->SavePrefs());
    EXPECT_EQ(UserPrefs(), before);
}

TEST_F(PrefsTest, HostileFilesChangeNothing)
{
    // Each named document from hostile_xml::cases has a config root; every one must load
    // successfully while leaving zoom at its default.
    for (const hostile_xml::Case& c : hostile_xml::cases("config")) {
        SCOPED_TRACE(c.name);
        WriteUserPrefs(c.xml);
        auto state = MakeState();
        EXPECT_TRUE(state->LoadPrefs());
        EXPECT_DOUBLE_EQ(state->zoom, 1.3);
    }
}
