/*
 * Drives platform::http_request against a Python server started as a child process: plain requests
 * with a redirect, a missing file, a server error and a cut-short body; a bound on the body size
 * and refused schemes; cancelling from the progress callback; a POST whose bytes the server logs;
 * and HTTPS with and without the server's certificate. Each test starts its own server and writes
 * files under its root before asking for them.
 */
#include "local_http_server.h"
#include "test_environment.h"

#include "platform/http_client.h"

#include <gtest/gtest.h>

namespace {

using platform::HttpOutcome;

// Sets a 20 second timeout and an optional CA file, leaving every other request field at its
// default.
platform::HttpResponse get(const std::string& url, const std::string& caFile = {})
{
    platform::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 20;
    request.caFile = caFile;
    return platform::http_request(request);
}

TEST(HttpClient, AnswersOfALocalServer)
{
    qmtest::LocalHttpServer server;
    ASSERT_TRUE(server.started());
    qmtest::write_file(server.root() / "list.xml", "<list/>");

    struct Case {
        std::string path;
        HttpOutcome outcome;
        long status;
        std::string body;
    };
    // "/truncated" answers 200 yet fails: a good status line does not make a cut-short body a
    // success. The redirect must end at the same file.
    const Case cases[] = {
        {"/list.xml", HttpOutcome::Ok, 200, "<list/>"}, {"/redirect/list.xml", HttpOutcome::Ok, 200, "<list/>"},
        {"/missing.xml", HttpOutcome::Failed, 404, ""}, {"/status/500", HttpOutcome::Failed, 500, ""},
        {"/truncated", HttpOutcome::Failed, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::HttpResponse r = get(server.url() + c.path);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.status, c.status);
        // Bodies are compared only on success; any failure must carry an error message.
        if (c.outcome == HttpOutcome::Ok)
            EXPECT_EQ(r.body, c.body);
        else
            EXPECT_FALSE(r.error.empty());
    }
}

TEST(HttpClient, RefusesBodiesBeyondTheBoundAndOtherSchemes)
{
    qmtest::LocalHttpServer server;
    ASSERT_TRUE(server.started());
    qmtest::write_file(server.root() / "big.bin", std::string(5000, 'x'));
    platform::HttpRequest request;
    request.url = server.url() + "/big.bin";
    // 5000 bytes exceed the 4096-byte bound, so the request fails outright.
    request.maxBodyBytes = 4096;
    EXPECT_EQ(platform::http_request(request).outcome, HttpOutcome::Failed);

    EXPECT_EQ(get("file:///etc/passwd").outcome, HttpOutcome::Failed);
    EXPECT_EQ(get("ftp://127.0.0.1/x").outcome, HttpOutcome::Failed);
}

TEST(HttpClient, CancelsFromTheProgressCallback)
{
    qmtest::LocalHttpServer server;
    ASSERT_TRUE(server.started());
    qmtest::write_file(server.root() / "big.bin", std::string(200000, 'x'));
    platform::HttpRequest request;
    request.url = server.url() + "/big.bin";
    // Returning false from the callback stops the transfer and reports Cancelled, not Failed.
    request.progress = [](std::size_t, std::size_t) { return false; };
    EXPECT_EQ(platform::http_request(request).outcome, HttpOutcome::Cancelled);
}

TEST(HttpClient, PostSendsTheBodyAndHeadersAsGiven)
{
    qmtest::LocalHttpServer server;
    ASSERT_TRUE(server.started());
    platform::HttpRequest request;
    request.url = server.url() + "/status/200";
    request.method = "POST";
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    // The explicit length 10 keeps the embedded NUL and the byte after it, which the C-string
    // constructor would drop; with the CR LF this shows the body is sent unchanged.
    request.body = std::string("a=1&b=\r\n\0x", 10);
    const platform::HttpResponse r = platform::http_request(request);
    EXPECT_TRUE(r.ok()) << r.error;
    const std::string log = server.requests();
    EXPECT_NE(log.find("POST /status/200\n"), std::string::npos) << log;
    EXPECT_NE(log.find("User-Agent: Quizmint"), std::string::npos);
    EXPECT_NE(log.find("Content-Length: 10"), std::string::npos);
    EXPECT_NE(log.find(request.body), std::string::npos);
}

TEST(HttpClient, HttpsVerifiesThePeer)
{
    // With true the server makes a self-signed certificate, whose file then serves as its own CA
    // file.
    qmtest::LocalHttpServer server(true);
    ASSERT_TRUE(server.started());
    qmtest::write_file(server.root() / "list.xml", "<list/>");
    // Unknown certificate authority: refused.
    EXPECT_EQ(get(server.url() + "/list.xml").outcome, HttpOutcome::Failed);
    // Trusted: read.
    const platform::HttpResponse r = get(server.url() + "/list.xml", server.caFile());
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "<list/>");
}

} // namespace
