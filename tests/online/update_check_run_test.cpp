/*
 * Runs run_update_check end to end against a local server. Each test publishes an updates list and
 * its detached signature under the server's downloads/quizmint folder, points the settings at that
 * server, its CA file and the test key's public hex, and checks the result's ok flag, error text
 * and offered entries. SetUp must run before publish, because it creates the folder that publish
 * writes into. The table-driven cases share one fixture and run in sequence, so each loop resets
 * the files or settings that the previous case changed.
 */
#include "local_http_server.h"
#include "test_environment.h"

#include "quizmint/app/online/update_check_run.h"
#include "signing_key.h"

#include <gtest/gtest.h>

namespace {

// One stable program entry, newer than the 2.0.12 set in SetUp, so a list that verifies yields
// exactly one offer.
const char* const kList = "<list><qm><e version=\"2.0.13\" status=\"stable\" link=\"setup.exe\"/></qm></list>";
// The tests expect the same message for every transport failure: a missing file, a stall, a
// timeout or an unverifiable certificate.
const wxString kDownloadFailed =
    "Could not download list of available updates.\nPlease check your internet connection and try again.";

class UpdateCheckRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        std::filesystem::create_directories(listDir());
        settings.serverUrl = server.url();
        settings.caFile = server.caFile();
        // The key is handed over as 64 hex digits, while the published signature stays the raw
        // bytes that SigningKey::sign returns.
        settings.updatesPublicKey = key.public_hex();
        input.programVersion = VersionNumber("2.0.12");
    }
    // This folder is the server path /downloads/quizmint, the same path the offered link is
    // expected to carry.
    std::filesystem::path listDir() const { return server.root() / "downloads/quizmint"; }
    void publish(const std::string& list, const std::string& signature)
    {
        // The list and the signature are written side by side, with the signature under the list's
        // name plus ".sig".
        qmtest::write_file(listDir() / "qmupdates.xml", list);
        qmtest::write_file(listDir() / "qmupdates.xml.sig", signature);
    }

    qmtest::LocalHttpServer server{true};
    qmtest::SigningKey key;
    OnlineSettings settings;
    UpdatesListInput input;
};

TEST_F(UpdateCheckRun, SignedListIsRead)
{
    publish(kList, key.sign(kList));
    const UpdateCheckResult result = run_update_check(settings, input);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.offered.size(), 1u);
    // A link with no scheme ("setup.exe") goes after the script URL's "File=", built on the server
    // the list came from.
    EXPECT_EQ(result.offered[0].GetLink(), server.url() + "/downloads/quizmint/dbdownloader.asp?File=setup.exe");
}

TEST_F(UpdateCheckRun, FailuresEndTheCheckWithTheirMessage)
{
    const std::string list = kList;
    std::string tampered = list;
    // The version is changed after signing, which leaves a valid signature over different bytes.
    // The length 6 is that of "2.0.13".
    tampered.replace(tampered.find("2.0.13"), 6, "9.0.13");
    std::string badSignature = key.sign(list);
    // Flipping one bit of byte 3 corrupts an otherwise genuine signature.
    badSignature[3] ^= 1;
    struct Case {
        const char* what;
        std::string list;
        std::string signature;
        bool publish;
        wxString key;
        wxString error;
        // Only the last case sets this to false, so the .sig is removed right after publish writes
        // it.
        bool signatureServed = true;
    };
    const wxString goodKey = key.public_hex();
    const Case cases[] = {
        {"no list", "", "", false, goodKey, kDownloadFailed},
        {"tampered list", tampered, key.sign(list), true, goodKey,
         "Could not download list of available updates (invalid signature)."},
        {"bad signature", list, badSignature, true, goodKey,
         "Could not download list of available updates (invalid signature)."},
        {"no key set", list, key.sign(list), true, "",
         "Could not download list of available updates (invalid signature)."},
        {"not XML", "<list>", key.sign("<list>"), true, goodKey,
         "Could not download list of available updates (unable to parse XML)."},
        {"list without its signature", list, "", true, goodKey,
         "Could not download list of available updates (missing signature).", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is removed first, so a case that publishes nothing ("no list") meets a missing
        // file rather than the previous case's list.
        std::filesystem::remove(listDir() / "qmupdates.xml");
        if (c.publish)
            publish(c.list, c.signature);
        if (!c.signatureServed)
            std::filesystem::remove(listDir() / "qmupdates.xml.sig");
        settings.updatesPublicKey = c.key;
        const UpdateCheckResult result = run_update_check(settings, input);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.offered.empty());
    }
}

TEST_F(UpdateCheckRun, PublicKeySettingIsTrimmedAndAMalformedOneIsASettingsError)
{
    publish(kList, key.sign(kList));
    const std::string hex = key.public_hex();
    struct Case {
        std::string key;
        bool ok;
    };
    const Case cases[] = {
        {"  " + hex + "\n", true},
        {"\n\t" + hex + "\r\n  ", true},
        {wxString(hex).Upper().ToStdString(), true},
        {hex.substr(0, 63), false},
        {hex + "00", false},
        {hex.substr(0, 32) + " " + hex.substr(32), false},
        {"g" + hex.substr(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        settings.updatesPublicKey = c.key;
        // requests() returns the server's cumulative log, so an unchanged length shows that no
        // request was made.
        const std::string requestsBefore = server.requests();
        const UpdateCheckResult result = run_update_check(settings, input);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        if (c.ok) {
            EXPECT_EQ(result.offered.size(), 1u);
        } else {
            EXPECT_EQ(result.error,
                      "Could not check for updates: the setting UpdatesPublicKey is not a key of 64 hex digits.");
            EXPECT_EQ(server.requests().size(), requestsBefore.size()) << "refused before anything is fetched";
        }
    }
}

TEST_F(UpdateCheckRun, ListsTooLargeOrTooLongSayWhy)
{
    std::string manyEntries = "<list><qm>";
    // The list has kMaxUpdatesListElements <e/> children and is refused. The list at 190 drops one
    // of them and is read, so the limit lies between these two counts.
    for (std::size_t i = 0; i < kMaxUpdatesListElements; ++i)
        manyEntries += "<e/>";
    manyEntries += "</qm></list>";
    // kMaxUpdatesListBytes blanks plus the 13 bytes of "<list></list>" put the list 13 bytes over
    // the limit.
    const std::string tooLarge = "<list>" + std::string(kMaxUpdatesListBytes, ' ') + "</list>";
    struct Case {
        const char* what;
        std::string list;
        wxString error;
    };
    const Case cases[] = {
        {"larger than 4 MB", tooLarge, "Could not download list of available updates (the list is larger than 4 MB)."},
        {"more than 10000 entries", manyEntries,
         "Could not download list of available updates (the list has more than 10000 entries)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        publish(c.list, key.sign(c.list));
        const UpdateCheckResult result = run_update_check(settings, input);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
    // One entry fewer is read.
    const std::string fewer = manyEntries.substr(0, manyEntries.size() - std::string("<e/></qm></list>").size()) +
                              "</qm></list>";
    publish(fewer, key.sign(fewer));
    EXPECT_TRUE(run_update_check(settings, input).ok);
}

// A server that sends one byte every half second: the transfer is given up as stalled, or
// the check's time runs out; either way the check ends with the connection message.
TEST_F(UpdateCheckRun, StalledServerEndsTheCheck)
{
    struct Case {
        const char* what;
        const char* trickled;
        UpdateCheckTimes times;
        wxString error;
    };
    const Case cases[] = {
        {"the list stalls", "qmupdates.xml", {100, 1, 60}, kDownloadFailed},
        {"the signature stalls", "qmupdates.xml.sig", {100, 1, 60}, kDownloadFailed},
        {"the check runs out of time", "qmupdates.xml", {1, 0, 2}, kDownloadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        publish(kList, key.sign(kList));
        // An empty file named after the target with ".trickle" appended makes the local server
        // send that target slowly.
        qmtest::write_file(listDir() / (std::string(c.trickled) + ".trickle"), "");
        const UpdateCheckResult result = run_update_check(settings, input, c.times);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
        // The marker is removed so that the next case trickles only its own file. Otherwise the
        // second case would stall on the list as well.
        std::filesystem::remove(listDir() / (std::string(c.trickled) + ".trickle"));
    }
}

TEST_F(UpdateCheckRun, UntrustedServerIsRefused)
{
    publish(kList, key.sign(kList));
    // Without the CA file the local server's certificate cannot be verified. The test expects the
    // plain connection message for this, not a separate certificate error.
    settings.caFile.clear();
    EXPECT_EQ(run_update_check(settings, input).error, kDownloadFailed);
}

} // namespace
