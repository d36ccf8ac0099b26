// The program's own update check: the settings come from the preferences files, the
// list from a local HTTPS server, and what is offered reaches the updater dialog.
#include "local_http_server.h"
#include "signing_key.h"
#include "test_environment.h"

#include "platform/user_paths.h"
#include "quizmint/app/app_state.h"
#include "quizmint/ui/online/update_check.h"
#include "quizmint/ui/online/updater_dialog.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/modalhook.h>
#include <wx/progdlg.h>

namespace fs = std::filesystem;

namespace {

// Closes the updater dialog as soon as it is shown, keeping the offers it listed. The
// progress window stays at its end until it is closed, as a user would.
class UpdaterDialogCatcher : public wxModalDialogHook {
public:
    UpdaterDialogCatcher() { Register(); }
    ~UpdaterDialogCatcher() override { Unregister(); }
    int shown = 0;
    std::vector<wxString> offers;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxGenericProgressDialog*>(dialog) != nullptr)
            return wxID_OK;
        auto* updater = dynamic_cast<Quizmint::UpdaterDialog*>(dialog);
        if (updater == nullptr)
            return wxID_NONE;
        ++shown;
        for (unsigned int i = 0; i < updater->GetList()->GetCount(); ++i)
            offers.push_back(updater->GetList()->GetString(i));
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST(ProgramUpdateCheck, OffersTheSignedUpdateWithTheKeyFromThePreferences)
{
    qmtest::LocalHttpServer server{true};
    ASSERT_TRUE(server.started());
    const qmtest::SigningKey key;
    const std::string list = "<list><qm><e version=\"2.0.13\" status=\"stable\" link=\"setup.exe\" "
                             "desc=\"Quizmint 2.0.13\"/></qm></list>";
    fs::create_directories(server.root() / "downloads/quizmint");
    qmtest::write_file(server.root() / "downloads/quizmint/qmupdates.xml", list);
    qmtest::write_file(server.root() / "downloads/quizmint/qmupdates.xml.sig", key.sign(list));

    // The server and the CA come with the installation, the key from the teacher's file.
    const fs::path programDir = qmtest::make_temp_dir("program");
    qmtest::write_file(programDir / "prefs.dat", "<config><online><ServerUrl>" + server.url() + "</ServerUrl><CaFile>" +
                                                     server.caFile() + "</CaFile></online></config>");
    const fs::path userPrefs = platform::user_data_dir() / "prefs.dat";
    fs::create_directories(userPrefs.parent_path());
    qmtest::write_file(userPrefs, "<config><online><UpdatesPublicKey>" + key.public_hex() +
                                      "</UpdatesPublicKey></online></config>");

    const fs::path cwd = fs::current_path();
    {
        AppState state(programDir.string(), [](const wxString&) {});
        state.LoadPrefs();
        SetAppState(&state);
        UpdaterDialogCatcher catcher;
        EXPECT_FALSE(Quizmint::CheckForUpdates(nullptr, false)); // nothing installed
        SetAppState(nullptr);
        EXPECT_EQ(catcher.shown, 1);
        EXPECT_EQ(catcher.offers, (std::vector<wxString>{"Quizmint 2.0.13"}));
    }
    fs::current_path(cwd);
    fs::remove(userPrefs);
    const std::string requests = server.requests();
    EXPECT_NE(requests.find("GET /downloads/quizmint/qmupdates.xml.sig\n"), std::string::npos) << requests;
}

} // namespace
