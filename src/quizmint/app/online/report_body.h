#pragma once
// The XML bodies of customer feedback and problem reports, as the report server reads
// them. Texts are built with line feeds; report_wire_bytes gives the bytes sent.
#include <string>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

struct FeedbackFields {
    wxDateTime date; // the local date, sent as the tag
    wxString email;
    wxString statistics; // UsageStatistics text
    wxString message;
};

struct BugReportFields {
    wxDateTime date;
    wxString databaseId; // empty with no database open
    wxString databaseVersion;
    wxString osDescription;
    wxString description;
    wxString email;
    wxString related;                // "general", "question [uid]", "test" or "database"
    std::vector<unsigned char> test; // the attached test, saved enciphered
};

// "2.0.12 [Build 10731]".
wxString ReportVersionText();

// Base64 of a free text: of its character codes when all are below 256 (the server's
// form), else of its UTF-8 bytes, so that no character is lost.
wxString EncodeReportText(const wxString& text);

wxString FeedbackBody(const FeedbackFields& fields);
wxString BugReportBody(const BugReportFields& fields);

// The body as sent: UTF-8, every line feed written as carriage return and line feed.
std::string report_wire_bytes(const wxString& body);
