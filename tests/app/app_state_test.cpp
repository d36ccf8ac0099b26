/*
 * Checks how AppState reads fonts.dat and graphics.dat, two zip archives in the program folder:
 * which entries become fonts or images and under what key, how missing or damaged archives are
 * reported through the problem reporter, and what lookups answer. Font problems are reported while
 * the AppState is built, image problems only after LoadImages, so tests that check messages call
 * LoadImages first. Building an AppState also moves the working directory to the program folder,
 * which is why the fixture saves and restores it around every test.
 */
#include "app_fixtures.h"
#include "quizmint/app/app_state.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

namespace fs = std::filesystem;

namespace {

// Gathers reported problems in order; the reporter's lambda captures this, so the Collected must
// live as long as the AppState that may call it.
struct Collected {
    std::vector<wxString> messages;
    AppState::ProblemReporter reporter()
    {
        return [this](const wxString& m) { messages.push_back(m); };
    }
};

class AppStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_savedCwd = fs::current_path();
        dir = qmtest::make_temp_dir("program");
    }
    // Restored here because constructing AppState changes the working directory; without this,
    // later tests would start inside a temporary folder of this one.
    void TearDown() override { fs::current_path(m_savedCwd); }

    fs::path dir;

private:
    fs::path m_savedCwd;
};

} // namespace

// Only entries whose name ends in upper-case ".FONT" count, keyed by the file name without folder
// or extension: of the six entries here, cmr10, cmmi10 and the empty one register, so an entry
// with no bytes still counts.
TEST_F(AppStateTest, RegistersOnlyUpperCaseFontEntriesByTexName)
{
    apptest::write_zip(dir / "fonts.dat", {{"cmr10.FONT", "font-bytes-1"},
                                           {"folder/", ""},
                                           {"sub/cmmi10.FONT", "font-bytes-2"},
                                           {"lower.font", "dropped"},
                                           {"readme.txt", "dropped"},
                                           {"empty.FONT", ""}});
    Collected problems;
    AppState state(dir.string(), problems.reporter());
    // LoadImages is not called, so the missing graphics.dat raises no message and fonts.dat is
    // read without one.
    EXPECT_TRUE(problems.messages.empty());
    ASSERT_TRUE(state.HasFont("cmr10"));
    EXPECT_TRUE(state.HasFont("cmmi10"));
    EXPECT_TRUE(state.HasFont("empty"));
    EXPECT_FALSE(state.HasFont("lower"));
    EXPECT_FALSE(state.HasFont("readme"));
    EXPECT_EQ(state.GetFonts().size(), 3u);
    const auto& bytes = state.GetFonts().at("cmr10");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "font-bytes-1");
}

TEST_F(AppStateTest, WorkingDirectoryBecomesProgramFolder)
{
    const fs::path elsewhere = qmtest::make_temp_dir("elsewhere");
    fs::current_path(elsewhere);
    Collected problems;
    // The folder is given with a trailing "/" while the working directory is elsewhere; AppState
    // must move there and keep the path without the separator.
    AppState state((dir.string() + "/"), problems.reporter());
    EXPECT_EQ(fs::current_path(), dir);
    EXPECT_EQ(state.GetProgramDir(), wxString(dir.string())); // no trailing separator
    EXPECT_DOUBLE_EQ(AppState::GetScreenDpi(), 96.0);
}

TEST_F(AppStateTest, MissingOrDamagedDataFilesAreReportedAndTolerated)
{
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
    };
    // Each case leaves both archives missing, unreadable or empty; every one must give exactly two
    // messages, fonts first from the constructor and images from LoadImages, and leave both maps
    // empty instead of failing.
    const std::vector<Case> cases = {
        {"missing", [](const fs::path&) {}},
        {"not a zip",
         [](const fs::path& d) {
             qmtest::write_file(d / "fonts.dat", "this is not an archive");
             qmtest::write_file(d / "graphics.dat", "neither is this");
         }},
        {"empty file",
         [](const fs::path& d) {
             qmtest::write_file(d / "fonts.dat", "");
             qmtest::write_file(d / "graphics.dat", "");
         }},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, so files written by one case do not reach the next.
        const fs::path d = qmtest::make_temp_dir("damaged");
        c.make(d);
        Collected problems;
        AppState state(d.string(), problems.reporter());
        state.LoadImages();
        ASSERT_EQ(problems.messages.size(), 2u) << c.label;
        EXPECT_EQ(problems.messages[0],
                  "Can't load required fonts from the file 'fonts.dat'.\nSome features might be unavailable.");
        EXPECT_EQ(problems.messages[1],
                  "Can't load required images from the file 'graphics.dat'.\nSome features might be unavailable.");
        EXPECT_TRUE(state.GetFonts().empty());
        EXPECT_TRUE(state.GetImages().empty());
    }
}

TEST_F(AppStateTest, ImagesAreKeyedByNameWithoutFolderAndExtension)
{
    // Six entries give four images: the folder entry is skipped, the two zoom-in entries share one
    // key, and go-up, broken and Splash are each kept by their bare name.
    apptest::write_zip(dir / "graphics.dat", {{"icons/", ""},
                                              {"a/zoom-in.png", apptest::png_bytes(4, 4, *wxRED)},
                                              {"b/zoom-in.png", apptest::png_bytes(4, 4, *wxBLUE)},
                                              {"icons/go-up.png", apptest::png_bytes(16, 16, *wxGREEN)},
                                              {"broken.png", "these bytes are no picture"},
                                              {"Splash.png", apptest::png_bytes(2, 2, *wxWHITE)}});
    Collected problems;
    AppState state(dir.string(), problems.reporter());
    state.LoadImages();
    // The single message is the font one; graphics.dat itself reads without complaint.
    ASSERT_EQ(problems.messages.size(), 1u); // fonts.dat is missing here
    EXPECT_EQ(state.GetImages().size(), 4u);
    wxImage image;
    ASSERT_TRUE(state.GetImageData("zoom-in", image));
    ASSERT_TRUE(image.IsOk());
    // Red 255 and blue 0 at the first pixel prove that a/zoom-in.png, the earlier entry, kept the
    // key and b/zoom-in.png was dropped.
    EXPECT_EQ(image.GetRed(0, 0), 255); // the first of two same-named entries stays
    EXPECT_EQ(image.GetBlue(0, 0), 0);
    ASSERT_TRUE(state.GetImageData("go-up", image));
    EXPECT_EQ(image.GetWidth(), 16);
    // Found and valid are separate answers: the name is stored, so the lookup succeeds, but the
    // bytes did not decode, so the image is invalid.
    ASSERT_TRUE(state.GetImageData("broken", image)); // stored, but invalid
    EXPECT_FALSE(image.IsOk());
    // Lookups compare names exactly, case included.
    EXPECT_FALSE(state.GetImageData("splash", image)); // names compare exactly
    EXPECT_TRUE(state.GetImageData("Splash", image));
}

// Images are decoded when first asked for: one asked for alone must be the one the whole
// set gives, whichever entries were asked for before it.
TEST_F(AppStateTest, ImageAskedForAloneIsTheOneOfTheWholeSet)
{
    apptest::write_zip(dir / "graphics.dat", {{"a/zoom-in.png", apptest::png_bytes(4, 4, *wxRED)},
                                              {"b/zoom-in.png", apptest::png_bytes(4, 4, *wxBLUE)},
                                              {"broken.png", "these bytes are no picture"},
                                              {"go-up.png", apptest::png_bytes(16, 16, *wxGREEN)}});
    Collected problems;
    AppState whole(dir.string(), problems.reporter());
    whole.LoadImages();
    const std::map<wxString, wxImage> all = whole.GetImages();
    // The whole set holds zoom-in, broken and go-up; "missing" below must be reported as not
    // found.
    ASSERT_EQ(all.size(), 3u);
    for (const char* name : {"zoom-in", "broken", "go-up", "missing"}) {
        // A new AppState per name, so the name is the first one asked for and no earlier lookup
        // can decide which entry or which decoding it gets.
        AppState alone(dir.string(), problems.reporter());
        alone.LoadImages();
        wxImage image;
        const bool found = alone.GetImageData(name, image);
        const auto expected = all.find(name);
        ASSERT_EQ(found, expected != all.end()) << name;
        if (!found)
            continue;
        // Compared by validity first, since an invalid image has no size or pixels to compare.
        ASSERT_EQ(image.IsOk(), expected->second.IsOk()) << name;
        if (image.IsOk()) {
            EXPECT_EQ(image.GetSize(), expected->second.GetSize()) << name;
            EXPECT_EQ(image.GetRed(0, 0), expected->second.GetRed(0, 0)) << name;
            EXPECT_EQ(image.GetBlue(0, 0), expected->second.GetBlue(0, 0)) << name;
        }
        // Asked again, the same image; the whole set still holds every name.
        ASSERT_TRUE(alone.GetImageData(name, image));
        EXPECT_EQ(image.IsOk(), expected->second.IsOk()) << name;
        // Asking for one name must not shrink the set: the lone state still lists all three keys.
        EXPECT_EQ(alone.GetImages().size(), all.size()) << name;
    }
}

TEST_F(AppStateTest, BuiltDataFilesHoldTheFontsAndImagesTheProgramAsksFor)
{
    const fs::path data = qmtest::binary_dir() / "data";
    // Runs only where the build produced both data files; otherwise the test is skipped rather
    // than failed.
    if (!fs::exists(data / "fonts.dat") || !fs::exists(data / "graphics.dat"))
        GTEST_SKIP() << "data files not built";
    Collected problems;
    AppState state(data.string(), problems.reporter());
    state.LoadImages();
    // No messages: both archives must read cleanly before any name is checked.
    EXPECT_TRUE(problems.messages.empty());
    for (const char* font : {"cmr10", "cmmi10", "cmsy10", "cmex10", "cmr7", "cmr5", "cmbx10", "cmti10", "cmtt10",
                             "cmr9", "cmmi9", "cmsy9", "msam10", "msbm10"})
        EXPECT_TRUE(state.HasFont(font)) << font;
    for (const char* name : {"splash",
                             "hand",
                             "handgrab",
                             "zoom-in",
                             "zoom-out",
                             "cross",
                             "help-browser",
                             "help-manual",
                             "text-x-generic",
                             "document-open",
                             "document-save-as",
                             "document-properties",
                             "document-print",
                             "document-print-preview",
                             "x-office-presentation-template",
                             "folder-saved-search",
                             "media-floppy",
                             "font-x-generic",
                             "emblem-readonly",
                             "go-previous",
                             "go-next",
                             "go-up",
                             "go-down",
                             "go-jump",
                             "media-seek-backward",
                             "media-seek-forward",
                             "list-remove",
                             "list-add",
                             "list-add-first",
                             "list-add-at",
                             "applications-system",
                             "applications-accessories",
                             "applications-internet",
                             "network-wireless",
                             "preferences-system",
                             "system-software-update",
                             "office-calendar",
                             "view-refresh",
                             "autospace",
                             "emblem-unreadable",
                             "magnifyer",
                             "x-office-document-template",
                             "marks",
                             "codes",
                             "teststyle",
                             "examstyle",
                             "wizard",
                             "edit-cut",
                             "edit-copy",
                             "edit-paste",
                             "drawing",
                             "bold",
                             "italic",
                             "underline",
                             "left",
                             "center",
                             "right",
                             "bullets"}) {
        wxImage image;
        // Each name must be both found and decodable; an entry that is present but invalid fails
        // here.
        EXPECT_TRUE(state.GetImageData(name, image) && image.IsOk()) << name;
    }
}
