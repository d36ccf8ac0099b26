#pragma once
// Sending feedback and problem reports to the report server: one POST of the body as
// text/xml. Sent means the server answered 2xx; anything else is a failure.
#include "quizmint/app/online/online_settings.h"

#include <functional>
#include <string>

struct ReportSendResult {
    bool sent = false;
    wxString error;     // why it was not sent
    std::string answer; // what the server answered
};

// path: "/feedback.php" or "/bugreport.php". idle is called now and then while waiting.
ReportSendResult SendReport(const OnlineSettings& settings, const wxString& path, const wxString& body,
                            const std::function<void()>& idle = {});

extern const char* const kReportSentMessage;
extern const char* const kReportFailedMessage;
