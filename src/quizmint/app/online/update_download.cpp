/*
 * Downloads one update into a new private file, hashing each chunk with SHA-256 as it is written.
 * The file is kept only when the transfer succeeds with status 200, the file closes cleanly and
 * the hex digest equals the sha256 from the list. Every other outcome removes the file, and a
 * missing or wrong hash also marks the result unverified.
 */
#include "quizmint/app/online/update_download.h"

#include "platform/hex_digits.h"
#include "platform/http_client.h"
#include "platform/private_files.h"

#include <cstdio>
#include <nettle/sha2.h>

const char* const kUpdateDownloadFailed =
    "Could not download update. Please check your internet connection and try again.";

namespace {

// No update of ours comes near this size.
constexpr std::size_t kMaxUpdateBytes = std::size_t(1) << 30;

// Status stays Failed and path stays empty.
DownloadResult failed(const wxString& error)
{
    DownloadResult result;
    result.error = error;
    return result;
}

} // namespace

DownloadResult DownloadFile(const OnlineSettings& settings, const DownloadRequest& request)
{
    // The list may give the hash in either case; it is lowered before being compared with
    // hex_string's output.
    const wxString expected = request.sha256.Lower();
    // Only the length and ASCII are checked here, before any folder, file or network work; other
    // non-hex characters simply fail to match later.
    if (expected.length() != 64 || !expected.IsAscii()) {
        DownloadResult result = failed(
            "The update carries no valid sha256 in the list of updates, so it cannot be verified.");
        result.unverified = true;
        return result;
    }

    std::string error;
    const std::filesystem::path folder = request.folder.empty() ? platform::updates_cache_dir()
                                                                : std::filesystem::path(request.folder.utf8_string());
    if (!platform::ensure_private_folder(folder, error))
        return failed(wxString::FromUTF8(error));
    platform::PrivateFile file = platform::PrivateFile::Create(folder, request.namePrefix.utf8_string(), ".exe", error);
    if (!file.valid())
        return failed(wxString::FromUTF8(error));
    const wxString path = wxString::FromUTF8(file.path().string());

    sha256_ctx hash;
    sha256_init(&hash);
    platform::HttpRequest http;
    http.url = request.url.utf8_string();
    http.caFile = settings.caFile.utf8_string();
    http.maxBodyBytes = kMaxUpdateBytes;
    // Each chunk is hashed before it is written, so the digest covers every byte received, and the
    // write's result is handed back to the HTTP client.
    http.sink = [&](const char* data, std::size_t size) {
        sha256_update(&hash, size, reinterpret_cast<const uint8_t*>(data));
        return file.Write(data, size);
    };
    if (request.progress)
        http.progress = [&](std::size_t received, std::size_t) { return request.progress(received); };
    const platform::HttpResponse response = platform::http_request(http);
    // The file is closed before any outcome is judged, so it is closed on every path, including
    // cancellation.
    const bool closed = file.Close();

    DownloadResult result;
    // Checks go in this order: cancellation, transport failure, a status other than 200 (so a 2xx
    // other than 200, such as 206, is rejected), a failed write, then the digest.
    if (response.outcome == platform::HttpOutcome::Cancelled) {
        result.status = DownloadStatus::Cancelled;
    } else if (!response.ok()) {
        result.error = wxString::FromUTF8(response.error);
    } else if (response.status != 200) {
        result.error = wxString::Format("The server answered with status %ld instead of the update.", response.status);
    } else if (!closed) {
        result.error = "The download could not be written.";
    } else {
        uint8_t digest[SHA256_DIGEST_SIZE];
        sha256_digest(&hash, SHA256_DIGEST_SIZE, digest);
        // Example: for an empty body the digest is the well-known SHA-256 of no bytes, and it
        // matches only if the list states that same hash.
        if (platform::hex_string(digest, sizeof digest) == expected.utf8_string()) {
            result.status = DownloadStatus::Downloaded;
            result.path = path;
            return result;
        }
        result.error = "The downloaded update differs from the one the list of updates describes; it was not used.";
        result.unverified = true;
    }
    // Every path except the verified one reaches this line, so a failed, cancelled or mismatched
    // download leaves no file behind.
    std::remove(file.path().c_str());
    return result;
}
