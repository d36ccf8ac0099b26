#pragma once
// Points print settings at GTK's "Print to File" printer with a PDF file as its output, so
// that the print dialog's Print button writes the job to that file (checks without a
// printer).
#include <string>

class wxPrintData;

namespace platform {

// False when the print data has no GTK settings behind it.
bool SetPrintToFile(wxPrintData& data, const std::string& pdfPath);

// The folder where "Print to File" proposes its file while the settings name no file yet
// (after a job they name the one chosen). GTK's own choice, without an XDG documents
// folder, is the working folder. False when the print data has no GTK settings behind it.
bool SetPrintToFileFolder(wxPrintData& data, const std::string& folder);

} // namespace platform
