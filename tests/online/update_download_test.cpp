// Downloading an update: only a whole 2xx body whose SHA-256 is the one the list states
// is kept, in a private file of a private folder.
#include "local_http_server.h"
#include "test_environment.h"

#include "quizmint/app/online/update_download.h"
#include "quizmint/app/online/update_entry.h"
#include "quizmint/app/online/updates_list.h"
#include "util/xml_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A body of 5013 bytes. Its SHA-256 is the hash the good requests state.
const std::string kPayload = std::string(5000, 'u') + "end of update";

class UpdateDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        settings.caFile = server.caFile();
        // SetUp does not create the "updates" subfolder itself. DownloadFile receives it, and the
        // first test expects it to end up with mode 0700.
        folder = qmtest::make_temp_dir("dl") / "updates";
        std::filesystem::create_directories(server.root() / "files");
        qmtest::write_file(server.root() / "files/update.zip", kPayload);
    }
    DownloadResult download(const std::string& path, const std::string& sha256)
    {
        DownloadRequest request;
        request.url = server.url() + path;
        request.sha256 = sha256;
        // The prefix holds slashes and dots. The test at 287 expects the saved name to start with
        // "alg_.._x", with the slashes replaced and the dots kept.
        request.namePrefix = "alg/../x";
        request.folder = folder.string();
        return DownloadFile(settings, request);
    }
    // Counts entries in the download folder, which shows that failed and cancelled downloads leave
    // nothing behind.
    std::size_t files_left() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(folder))
            ++count;
        return count;
    }

    qmtest::LocalHttpServer server{true};
    OnlineSettings settings;
    std::filesystem::path folder;
};

TEST_F(UpdateDownload, VerifiedFileIsKeptPrivately)
{
    const DownloadResult result = download("/files/update.zip", sha256_hex(kPayload));
    ASSERT_EQ(result.status, DownloadStatus::Downloaded) << result.error;
    EXPECT_EQ(qmtest::read_file(result.path.utf8_string()), kPayload);
    const std::filesystem::path path = result.path.utf8_string();
    EXPECT_EQ(path.parent_path(), folder);
    // rfind(..., 0) == 0 is a starts-with test on the file name.
    EXPECT_EQ(path.filename().string().rfind("alg_.._x", 0), 0u) << path; // no path characters from the list
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits: owner-only access for the folder and owner
    // read/write for the file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The upper-case spelling of the hash is the same hash.
    const DownloadResult upper = download("/files/update.zip", wxString(sha256_hex(kPayload)).Upper().utf8_string());
    EXPECT_EQ(upper.status, DownloadStatus::Downloaded) << upper.error;
}

TEST_F(UpdateDownload, RedirectWithinTheServerIsFollowed)
{
    // The /redirect/ route sends the client on to the rest of the path on the same server.
    const DownloadResult result = download("/redirect/files/update.zip", sha256_hex(kPayload));
    EXPECT_EQ(result.status, DownloadStatus::Downloaded) << result.error;
}

TEST_F(UpdateDownload, EverythingButTheVerifiedFileIsRefusedAndRemoved)
{
    const std::string good = sha256_hex(kPayload);
    struct Case {
        const char* what;
        std::string path;
        std::string sha256;
    };
    const Case cases[] = {
        {"tampered file", "/files/update.zip", sha256_hex(kPayload + "x")},
        {"no hash in the list", "/files/update.zip", ""},
        {"hash not hex", "/files/update.zip", std::string(64, 'z')},
        {"not found", "/files/missing.zip", good},
        {"server error", "/status/500", good},
        {"no content", "/status/204", sha256_hex("")},
        {"truncated body", "/truncated", sha256_hex("0123456789")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DownloadResult result = download(c.path, c.sha256);
        EXPECT_EQ(result.status, DownloadStatus::Failed);
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.path.empty());
        EXPECT_EQ(files_left(), 0u);
    }
}

TEST_F(UpdateDownload, ScriptLinksReachTheServerAsWrittenOrNotAtAll)
{
    // The download script answers every file with the same update.
    std::filesystem::create_directories(server.root() / "downloads/quizmint");
    qmtest::write_file(server.root() / "downloads/quizmint/dbdownloader.asp", kPayload);
    const wxString script = server.url() + "/downloads/quizmint/dbdownloader.asp?File=";
    struct Case {
        std::string link;       // as the list's attribute holds it
        std::string query;      // the request's query; empty: nothing is sent
        std::string notInQuery; // a request of the link must not show this
    };
    const Case cases[] = {
        {"rul57_demo.zip", "?File=rul57_demo.zip", ""},
        {"a&amp;b=c.zip", "?File=a&b=c.zip", ""},
        {"HTTP://other/x.zip", "?File=HTTP://other/x.zip", ""},
        // What would change the request (a blank, a line break) is refused unsent.
        {"two words.zip", "", "words"},
        {"x.zip&#13;&#10;X-Injected: yes", "", "X-Injected"},
        {"x.zip&#10;X-Injected: yes", "", "X-Injected"},
        {"x.zip&#9;y", "", "\ty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The link goes into the attribute unescaped, so the XML reader decodes &amp;, &#13;,
        // &#10; and &#9; before UpdateEntry sees them. For example, "a&amp;b=c.zip" arrives as
        // "a&b=c.zip" and is sent that way.
        const qmutil::XmlTree tree = qmutil::read_xml("<e link=\"" + c.link + "\"/>");
        ASSERT_TRUE(tree.IsOk());
        const UpdateEntry entry(tree.GetRoot(), script);
        DownloadRequest request;
        request.url = entry.GetLink();
        request.sha256 = sha256_hex(kPayload);
        request.folder = folder.string();
        const std::string before = server.requests();
        const DownloadResult result = DownloadFile(settings, request);
        // Cutting the cumulative log at its earlier length leaves only what this download sent.
        const std::string sent = server.requests().substr(before.size());
        if (c.query.empty()) {
            EXPECT_EQ(result.status, DownloadStatus::Failed);
            EXPECT_EQ(sent, "");
        } else {
            EXPECT_EQ(result.status, DownloadStatus::Downloaded) << result.error;
            // The log records each request line as "GET <path+query>" followed by a newline.
            EXPECT_EQ(sent.rfind("GET /downloads/quizmint/dbdownloader.asp" + c.query + "\n", 0), 0u) << sent;
            std::filesystem::remove(result.path.utf8_string());
        }
        if (!c.notInQuery.empty()) {
            // The whole log is searched, not just this case's part, so no earlier request may have
            // carried the text either.
            EXPECT_EQ(server.requests().find(c.notInQuery), std::string::npos);
        }
    }
}

TEST_F(UpdateDownload, CancelStopsAndRemoves)
{
    DownloadRequest request;
    request.url = server.url() + "/files/update.zip";
    request.sha256 = sha256_hex(kPayload);
    request.folder = folder.string();
    // Returning false from the first progress call cancels the transfer. The partial file must
    // then be removed.
    request.progress = [](std::size_t) { return false; };
    EXPECT_EQ(DownloadFile(settings, request).status, DownloadStatus::Cancelled);
    EXPECT_EQ(files_left(), 0u);
}

} // namespace
