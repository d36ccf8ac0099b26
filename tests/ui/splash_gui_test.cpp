/*
 * Checks the splash window in both of its modes. As an About box it has an OK button, no gauge,
 * and text drawn onto the picture. As a loading screen its loader thread ends the main loop once a
 * minimum time has passed. Each test installs a fresh AppState with images loaded through
 * StateScope, and destroys the window with idle processing before the scope ends.
 */
#include "quizmint/app/app_state.h"
#include "quizmint/ui/splash_screen.h"
#include "test_environment.h"

#include <chrono>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>

namespace fs = std::filesystem;

namespace {

class StateScope {
public:
    // Saves the working directory for restoring later. Images are loaded before the state is
    // installed, so the splash picture exists when the window is built.
    StateScope()
        : m_saved(fs::current_path()),
          m_state(std::make_unique<AppState>((qmtest::binary_dir() / "data").string(), [](const wxString&) {}))
    {
        m_state->LoadImages();
        SetAppState(m_state.get());
    }
    ~StateScope()
    {
        // The global pointer is cleared before the unique_ptr frees the AppState, so no installed
        // pointer is left to a deleted state.
        SetAppState(nullptr);
        fs::current_path(m_saved);
    }
    AppState& state() { return *m_state; }

private:
    fs::path m_saved;
    std::unique_ptr<AppState> m_state;
};

} // namespace

TEST(Splash, AboutBoxHasOkButtonAndNoGauge)
{
    StateScope scope;
    auto* splash = Quizmint::SplashScreen::Create(nullptr);
    splash->SetAboutMode(true);
    splash->Init();
    EXPECT_EQ(splash->GetGauge(), nullptr);
    ASSERT_NE(splash->GetOkButton(), nullptr);
    EXPECT_EQ(splash->GetOkButton()->GetId(), wxID_OK);
    EXPECT_EQ(splash->GetDefaultItem(), splash->GetOkButton());
    EXPECT_EQ(splash->GetTitle(), "Loading");
    // wx deletes top-level windows during idle processing, so ProcessIdle finishes the deletion
    // while the state still exists.
    splash->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(Splash, PictureCarriesTheBuildLine)
{
    StateScope scope;
    wxImage plain;
    ASSERT_TRUE(scope.state().GetImageData("splash", plain) && plain.IsOk());
    auto* splash = Quizmint::SplashScreen::Create(nullptr);
    splash->SetAboutMode(true);
    splash->Init();
    const wxImage drawn = splash->GetBitmap()->ConvertToImage();
    ASSERT_EQ(drawn.GetWidth(), plain.GetWidth());
    // Text was drawn at the bottom left (build line) and bottom right (notice) only.
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (drawn.GetRed(x, y) != plain.GetRed(x, y) || drawn.GetBlue(x, y) != plain.GetBlue(x, y))
                    ++count;
        return count;
    };
    // Only red and blue are compared. The bottom 30 rows of the left third and the bottom 40 rows
    // of the right half each need more than 20 changed pixels; the top third must have none.
    const int w = plain.GetWidth(), h = plain.GetHeight();
    EXPECT_GT(changed(0, h - 30, w / 3, h), 20);
    EXPECT_GT(changed(w / 2, h - 40, w, h), 20);
    EXPECT_EQ(changed(0, 0, w, h / 3), 0);
    splash->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(Splash, LoaderThreadEndsTheLoopAfterTheMinimumTime)
{
    StateScope scope;
    auto* splash = Quizmint::SplashScreen::Create(nullptr);
    // The minimum time runs from the loader thread's start, so the clock starts before it:
    // on a loaded machine showing the window can take a good part of that time.
    const auto start = std::chrono::steady_clock::now();
    splash->Init(); // starts the loader thread
    ASSERT_NE(splash->GetGauge(), nullptr);
    EXPECT_EQ(splash->GetOkButton(), nullptr);
    EXPECT_FALSE(splash->IsMinimumTimeElapsed());
    splash->Show();
    wxTheApp->MainLoop(); // the loader thread ends it
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(splash->IsMinimumTimeElapsed());
    // The lower bound shows the loop did not end before the minimum time; the upper bound catches
    // a loop that never ends.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1450));
    EXPECT_LT(elapsed, std::chrono::seconds(30));
    splash->Destroy();
    wxTheApp->ProcessIdle();
}
