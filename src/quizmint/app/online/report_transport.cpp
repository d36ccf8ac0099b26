/*
 * Sends one report as a single POST to the report server path, using the CA file from the
 * settings, a 60-second limit, an answer capped at 1 MiB and no redirects. It returns whether the
 * send succeeded, together with the server's answer text.
 */
#include "quizmint/app/online/report_transport.h"

#include "platform/http_client.h"
#include "quizmint/app/online/report_body.h"

#include <string>
#include <wx/log.h>

const char* const kReportSentMessage = "Your report has been sent. Thank you.";
const char* const kReportFailedMessage =
    "Your message could not be sent.\nPlease check your internet connection and try again.";

ReportSendResult SendReport(const OnlineSettings& settings, const wxString& path, const wxString& body,
                            const std::function<void()>& idle)
{
    platform::HttpRequest request;
    request.url = (settings.reportServerUrl + path).utf8_string();
    request.method = "POST";
    request.body = report_wire_bytes(body);
    // Named here, in the order the report server expects: curl would add its own
    // Content-Length after the caller's lines.
    request.headers = {"Content-Length: " + std::to_string(request.body.size()), "Content-Type: text/xml"};
    request.plainHead = true;
    request.caFile = settings.caFile.utf8_string();
    request.timeoutSeconds = 60;
    request.maxBodyBytes = std::size_t(1) << 20;
    request.maxRedirects = 0; // a POST is never sent on to another place
    if (idle)
        request.progress = [&idle](std::size_t, std::size_t) {
            idle();
            return true;
        };
    const platform::HttpResponse response = platform::http_request(request);
    ReportSendResult result;
    // The answer is kept and logged even on failure, so a refusal can be read in the verbose log.
    result.answer = response.body;
    wxLogVerbose("%s", wxString::FromUTF8(response.body.c_str()));
    if (response.ok()) {
        result.sent = true;
    } else {
        // Only the HTTP client's error text is kept; the user-facing wording is
        // kReportFailedMessage.
        result.error = wxString::FromUTF8(response.error);
    }
    return result;
}
