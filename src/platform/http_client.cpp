/*
 * Runs one blocking HTTP(S) request through the curl functions reached via curl_library(), turning
 * an HttpRequest into an HttpResponse. http_request configures an easy handle and points curl's
 * write and progress callbacks at a Transfer on its own stack. It then runs the transfer and ranks
 * the result: a cancellation first, then a failed sink, then an oversized body, then a curl error,
 * then a status outside 2xx. The callbacks record their reasons in Transfer's flags, because
 * returning 0 or 1 to curl only aborts the transfer without saying why.
 */
#include "platform/http_client.h"

#include "platform/curl_library.h"

#include <memory>

namespace platform {
namespace {

// State shared by http_request and the two callbacks for one transfer. It lives on http_request's
// stack, so the callbacks may use it only while easy_perform runs, and request points at the
// caller's request for that time.
struct Transfer {
    const HttpRequest* request = nullptr;
    std::string body;
    std::size_t received = 0;
    bool tooLarge = false;
    bool cancelled = false;
    bool sinkFailed = false;
};

size_t on_data(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The bound is checked before counting, so received never passes maxBodyBytes: with a bound of
    // 100 and 90 received, a 20-byte piece sets tooLarge and none of it is kept or handed on.
    if (transfer->received + bytes > transfer->request->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0; // stops the transfer
    }
    // Bytes are counted before the sink sees them, so bodyBytes includes a piece the sink refused.
    transfer->received += bytes;
    if (transfer->request->sink) {
        if (!transfer->request->sink(data, bytes)) {
            transfer->sinkFailed = true;
            return 0;
        }
        return bytes;
    }
    // Without a sink the body accumulates in memory, held within the bound by the check above.
    transfer->body.append(data, bytes);
    return bytes;
}

int on_progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (!transfer->request->progress)
        return 0;
    // Negative values are clamped to 0 so that the conversion to size_t cannot wrap to a huge
    // number.
    if (!transfer->request->progress(std::size_t(received < 0 ? 0 : received), std::size_t(total < 0 ? 0 : total))) {
        transfer->cancelled = true;
        // A nonzero return makes curl abort; the flag lets http_request tell this abort apart from
        // the others.
        return 1;
    }
    return 0;
}

bool is_http_url(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

HttpResponse http_request(const HttpRequest& request)
{
    HttpResponse response;
    if (!is_http_url(request.url)) {
        response.error = "Only http and https addresses can be used.";
        return response;
    }
    const CurlLibrary* lib = curl_library();
    if (lib == nullptr) {
        response.error = "The network library could not be started.";
        return response;
    }
    // The deleter frees the handle on every return below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(lib->easy_init(), lib->easy_cleanup);
    if (!curl) {
        response.error = "The network library could not be started.";
        return response;
    }
    Transfer transfer;
    transfer.request = &request;
    // curl writes its detailed failure message here; the buffer is local, so it outlives
    // easy_perform.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    lib->easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Limits both the first address and every redirect target to http and https.
    lib->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With maxRedirects 0 a redirect is not followed, and its 3xx becomes the status, which then
    // fails the 2xx check.
    lib->easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    lib->easy_setopt(h, CURLOPT_MAXREDIRS, request.maxRedirects);
    lib->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty())
        lib->easy_setopt(h, CURLOPT_CAINFO, request.caFile.c_str());
    lib->easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.c_str());
    lib->easy_setopt(h, CURLOPT_TIMEOUT, request.timeoutSeconds);
    // The connect phase gets 30 seconds, or the whole time-out when that is shorter: 120 gives 30,
    // 10 gives 10.
    lib->easy_setopt(h, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds < 30 ? request.timeoutSeconds : 30L);
    if (request.stallSeconds > 0) {
        lib->easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, request.stallBytesPerSecond);
        lib->easy_setopt(h, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    }
    lib->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    lib->easy_setopt(h, CURLOPT_WRITEFUNCTION, on_data);
    lib->easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    lib->easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
    lib->easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Lets curl refuse a body whose announced size exceeds the bound; that shows up as
    // CURLE_FILESIZE_EXCEEDED and is reported as tooLarge below.
    lib->easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    if (request.plainHead)
        lib->easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    if (request.method == "POST") {
        lib->easy_setopt(h, CURLOPT_POST, 1L);
        // curl keeps only the pointer, so request.body must stay unchanged until easy_perform
        // returns; the explicit size also allows an empty body.
        lib->easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        lib->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        lib->easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    // Starts empty; slist_append with a null list makes a new one.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, lib->slist_free_all);
    std::vector<std::string> lines = request.headers;
    if (request.plainHead)
        lines.push_back("Accept:"); // an empty value removes the line curl adds
    for (const std::string& line : lines) {
        curl_slist* next = lib->slist_append(headers.get(), line.c_str());
        if (!next) {
            response.error = "The request could not be prepared.";
            return response;
        }
        // After the first append, slist_append returns the head it was given. reset with that same
        // pointer would free the list, so release comes first. On failure the list built so far is
        // still owned and freed on return.
        headers.release();
        headers.reset(next);
    }
    // With no lines at all, curl sends only its default headers.
    if (headers)
        lib->easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    // Blocks until the transfer ends; both callbacks run inside this call.
    const CURLcode code = lib->easy_perform(h);
    // Read whatever the outcome, so a failed response still carries the last status, or 0 when no
    // answer came.
    lib->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    response.bodyBytes = transfer.received;
    // The order matters: a cancel or a failed sink also makes curl return an abort or write error
    // code, so these flags are tested before code.
    if (transfer.cancelled) {
        response.outcome = HttpOutcome::Cancelled;
        response.error = "Cancelled.";
        return response;
    }
    if (transfer.sinkFailed) {
        response.error = "The download could not be written.";
        return response;
    }
    // tooLarge from on_data also yields a write error from curl, which is why it too is tested
    // before code.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "The answer is larger than expected.";
        response.tooLarge = true;
        return response;
    }
    if (code != CURLE_OK) {
        // Prefers curl's specific message and falls back to the generic text for the code.
        response.error = errorText[0] ? errorText : lib->easy_strerror(code);
        return response;
    }
    // Reached only when curl succeeded; a 404 arrives here with its body kept but the outcome left
    // as Failed.
    if (response.status < 200 || response.status > 299) {
        response.error = "The server answered with status " + std::to_string(response.status) + ".";
        return response;
    }
    response.outcome = HttpOutcome::Ok;
    return response;
}

} // namespace platform
