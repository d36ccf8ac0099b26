#pragma once
// What the reports said of a variation when it was saved, kept with it in a saved test: a
// variation drawn again from its saved texts runs none of the code that made them, so its
// failure and its code's error are read back as they were written. Two optional children of
// the saved question, after its layouts:
//     <failure>reason</failure>     why one of its texts is missing
//     <codeerror>error</codeerror>  the error of the code of a question that printed
// A reader that knows neither skips them.
#include <optional>
#include <wx/string.h>

class XmlWriter;
class wxXmlNode;

namespace qm {

struct SavedReport {
    // Why a text of the variation is missing, in the words of failure(); empty when both
    // were typeset.
    wxString failure;
    // The error of the code of a variation that printed all the same (printedCodeError).
    wxString codeError;

    bool empty() const { return failure.empty() && codeError.empty(); }
};

inline constexpr const char* savedFailureElement = "failure";
inline constexpr const char* savedCodeErrorElement = "codeerror";
// Characters kept of each text: longer reasons are saved cut, and a longer text read from a
// file is refused.
inline constexpr std::size_t maxSavedReportLength = 16384;

bool isSavedReportElement(const wxString& name);

// Writes the report's elements where the writer's next element goes; nothing of an empty
// report. Texts are written cut to the bound, with what XML cannot hold replaced.
void writeSavedReport(XmlWriter& writer, const SavedReport& report);

// The report of the elements given (either may be null), as written above; none when
// neither is given, when a text is past the bound, or when it says nothing.
std::optional<SavedReport> readSavedReport(const wxXmlNode* failure, const wxXmlNode* codeError);

} // namespace qm
