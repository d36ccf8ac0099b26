#pragma once
// The three header RTFs the test wizard gives a new test: the titles centred in bold Times
// New Roman (school 14 pt, subject 16 pt, title 18 pt, empty titles left out); an exam-style
// test gets a cover sheet of the titles, ten empty lines and the instructions.
#include <wx/string.h>

namespace Quizmint {

struct WizardTitles {
    wxString school;
    wxString subject;
    wxString title;
};

struct WizardHeaders {
    wxString front;
    wxString test;
    wxString answer;
};

// Text as RTF: backslash and braces escaped, characters beyond ASCII as \uN? (and line
// breaks as \line), so that whatever the teacher typed reads back as typed.
wxString EscapeRtfText(const wxString& text);

// `instructionsRtf` is a whole RTF document (used for the exam style only).
WizardHeaders BuildWizardHeaders(const WizardTitles& titles, bool examStyle, const wxString& instructionsRtf);

// The instructions a new exam starts with: a centred bold italic "INSTRUCTIONS", an empty
// line and an empty bullet point.
wxString DefaultInstructionsRtf();

} // namespace Quizmint
