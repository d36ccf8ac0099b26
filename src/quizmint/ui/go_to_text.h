#pragma once
// What the browser's position box asks for: a position in the navigation list ("3"), or
// a question of a chapter ("2-3": question 3 of chapter number 2).
#include <wx/string.h>

namespace Quizmint {

struct GoToRequest {
    enum Kind { None, Position, ChapterQuestion } kind = None;
    long position = 0; // Position: 1-based
    long chapter = 0;  // ChapterQuestion: chapter number and 1-based question in it
    long question = 0;
};

// A whole base-10 integer, leading blanks and a sign allowed, nothing after the digits.
bool ParseWholeNumber(const wxString& text, long& value);
// Reads the text; ranges are checked by the caller.
GoToRequest ParseGoTo(const wxString& text);

} // namespace Quizmint
