// qmtool online: the command line runs the dialogs' code against a local server.
#include "local_http_server.h"
#include "signing_key.h"
#include "test_environment.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The tool path becomes "$0" of a small shell script that execs it with standard error merged into
// standard output, and "$@" passes each remaining argument unchanged, so no argument is ever
// re-split or quoted. The result carries the exit status and the combined text.
qmtest::RunResult qmtool(std::vector<std::string> args)
{
    // Errors go to standard error: both streams are collected.
    args.insert(args.begin(), {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", QMTOOL_ALL_PATH});
    return qmtest::run_program(args);
}

// Each test gets its own HTTPS server on a fresh port, and SetUp puts answer files at the two
// report paths so posts to them get a 2xx reply with "<ok/>".
class QmtoolOnline : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        qmtest::write_file(server.root() / "feedback.php", "<ok/>");
        qmtest::write_file(server.root() / "bugreport.php", "<ok/>");
    }
    // The server URL is a separate parameter so a test can point at a special path such as
    // "/status/500" while still passing this server's CA file.
    std::vector<std::string> with_server(std::vector<std::string> args, const std::string& server_url) const
    {
        args.insert(args.end(), {"--server", server_url, "--ca", server.caFile()});
        return args;
    }
    qmtest::LocalHttpServer server{true};
};

TEST_F(QmtoolOnline, ReportsAreSentOrFailClearly)
{
    // The "&" in the e-mail checks that the address is escaped as XML in the body rather than
    // encoded.
    const auto sent = qmtool(with_server({"online", "feedback", "--message", "hi", "--email", "a&b"}, server.url()));
    EXPECT_EQ(sent.status, 0) << sent.output;
    EXPECT_NE(sent.output.find("Report Sent"), std::string::npos);
    const auto report = qmtool(with_server({"online", "bugreport", "--description", "d"}, server.url()));
    EXPECT_EQ(report.status, 0) << report.output;
    const std::string log = server.requests();
    // Each body line reaches the server ending in CR LF, so the searched text includes "\r\n".
    EXPECT_NE(log.find("<email>a&amp;b</email>\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("<related>general</related>\r\n"), std::string::npos) << log;
    // The enciphered empty test goes with it, as from the dialog.
    EXPECT_EQ(log.find("<test></test>"), std::string::npos) << log;
    // The test element must follow related directly, on its own line with two spaces of indent, as
    // the dialog writes it.
    EXPECT_NE(log.find("</related>\r\n  <test>"), std::string::npos) << log;

    // Appending "/status/500" to the server URL makes the post land on a path the server answers
    // with status 500, so the tool must exit with 1 and print the failure caption.
    const auto failed = qmtool(with_server({"online", "feedback", "--message", "hi"}, server.url() + "/status/500"));
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("Report Sending Failed"), std::string::npos) << failed.output;
}

TEST_F(QmtoolOnline, CheckRefusesAnUnsignedList)
{
    std::filesystem::create_directories(server.root() / "downloads/quizmint");
    qmtest::write_file(server.root() / "downloads/quizmint/qmupdates.xml", "<list/>");
    // A 64-character signature of repeated 'x' cannot verify against any key, so the check must
    // fail before the list is used.
    qmtest::write_file(server.root() / "downloads/quizmint/qmupdates.xml.sig", std::string(64, 'x'));
    const auto run = qmtool(with_server({"online", "check", "--key", std::string(64, 'a')}, server.url()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("(invalid signature)"), std::string::npos) << run.output;
}

TEST_F(QmtoolOnline, SettingsComeFromThePreferencesWhenOptionsAreLeftOut)
{
    const qmtest::SigningKey key;
    const std::string list = "<list><qm><e version=\"2.0.13\" status=\"stable\" link=\"setup.exe\"/></qm></list>";
    std::filesystem::create_directories(server.root() / "downloads/quizmint");
    qmtest::write_file(server.root() / "downloads/quizmint/qmupdates.xml", list);
    qmtest::write_file(server.root() / "downloads/quizmint/qmupdates.xml.sig", key.sign(list));
    // qmtool inherits this process's data folder.
    const char* data = std::getenv("XDG_DATA_HOME");
    // The preferences path below is built from this variable; without it the test would write
    // somewhere the tool does not look.
    ASSERT_NE(data, nullptr);
    const std::filesystem::path prefs = std::filesystem::path(data) / "quizmint/prefs.dat";
    std::filesystem::create_directories(prefs.parent_path());
    // One file supplies the list server, the report server, the public key and the CA, so the
    // commands below work with no options at all.
    qmtest::write_file(prefs, "<config><online><ServerUrl>" + server.url() + "</ServerUrl><ReportServerUrl>" +
                                  server.url() + "</ReportServerUrl><UpdatesPublicKey>" + key.public_hex() +
                                  "</UpdatesPublicKey><CaFile>" + server.caFile() + "</CaFile></online></config>");

    const auto check = qmtool({"online", "check"});
    EXPECT_EQ(check.status, 0) << check.output;
    // rfind with start 0 returning 0 means the output begins with this line: type, two tabs, then
    // the version from the list.
    EXPECT_EQ(check.output.rfind("executable\t\t2.0.13\t", 0), 0u) << check.output;
    const auto sent = qmtool({"online", "feedback", "--message", "hi"});
    EXPECT_EQ(sent.status, 0) << sent.output;
    // An option still wins over the preferences.
    const auto overridden = qmtool({"online", "check", "--key", std::string(64, 'a')});
    EXPECT_EQ(overridden.status, 1);
    EXPECT_NE(overridden.output.find("(invalid signature)"), std::string::npos) << overridden.output;
    // Removed so later tests in the same data folder are not run against these settings.
    std::filesystem::remove(prefs);
    // The feedback reached this server, so ReportServerUrl from the file was used.
    EXPECT_NE(server.requests().find("POST /feedback.php\n"), std::string::npos);
}

TEST_F(QmtoolOnline, DownloadKeepsOnlyAVerifiedFile)
{
    qmtest::write_file(server.root() / "u.zip", "update bytes");
    const auto dir = qmtest::make_temp_dir("cli");
    // The child inherits this variable, so its download folder lands inside the temporary
    // directory the test can inspect.
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    const std::string other = std::string(64, 'a');
    // A digest of 64 'a' characters does not match "update bytes", so the tool must exit with 1
    // and keep nothing; is_empty also throws if the folder is missing, so the folder must exist
    // after the refusal.
    const auto tampered = qmtool(with_server({"online", "download", server.url() + "/u.zip", other}, server.url()));
    EXPECT_EQ(tampered.status, 1) << tampered.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "quizmint/updates"));
    // sha256 of "update bytes"
    const std::string good = "21b0e23c72e9b886c28f084f6bb06c48e7219a6fafb840bb6b01e9777af1e1a1";
    const auto verified = qmtool(with_server({"online", "download", server.url() + "/u.zip", good}, server.url()));
    ASSERT_EQ(verified.status, 0) << verified.output;
    // On success the first output line is the path of the kept file.
    const std::string path = verified.output.substr(0, verified.output.find('\n'));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), dir / "quizmint/updates");
    EXPECT_EQ(qmtest::read_file(path), "update bytes");
}

} // namespace
