#pragma once
// HTTP(S) requests over libcurl. Only http and https are spoken, redirects stay within
// them, TLS peers and host names are always verified, and a body larger than the
// caller's bound, a short body or an answer that is not 2xx is a failure, never a
// result that looks complete.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string url;                  // http:// or https://; the port it names is used
    std::string method = "GET";       // "GET" or "POST"
    std::vector<std::string> headers; // "Name: value" lines added to the request
    std::string body;                 // sent with POST, byte for byte
    std::string userAgent = "Quizmint";
    long timeoutSeconds = 120;
    // A transfer that moves fewer than stallBytesPerSecond on average for stallSeconds is
    // given up as stalled, well before the time-out; 0 seconds leaves only the time-out.
    long stallBytesPerSecond = 1;
    long stallSeconds = 30;
    std::size_t maxBodyBytes = std::size_t(64) << 20;
    long maxRedirects = 5;
    // Extra certificate authorities (a PEM file) trusted besides the system's; empty for
    // the system's only.
    std::string caFile;
    // Called now and then with the bytes received so far and the expected total (0 when
    // unknown); returning false cancels the transfer.
    std::function<bool(std::size_t received, std::size_t total)> progress;
    // When set, the body is handed here piece by piece instead of being kept in the
    // response; returning false stops the transfer as a failure.
    std::function<bool(const char* data, std::size_t size)> sink;
    // Speak HTTP/1.0 and send no Accept line: the request head holds only what the
    // caller's headers, the Host line, the User-Agent and the Content-Length say.
    bool plainHead = false;
};

enum class HttpOutcome { Ok, Cancelled, Failed };

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;           // the last answer's status code; 0 when none came
    std::string body;          // the body received (complete only when outcome is Ok; empty with a sink)
    std::size_t bodyBytes = 0; // bytes of body received, kept or handed to the sink
    std::string error;         // why the request failed, one sentence
    bool tooLarge = false;     // the body was (or was announced) larger than maxBodyBytes
    bool ok() const { return outcome == HttpOutcome::Ok; }
};

// Sends the request and waits for the whole answer. Ok only for a 2xx status with the
// whole body (as long as Content-Length said) within maxBodyBytes.
HttpResponse http_request(const HttpRequest& request);

} // namespace platform
