#pragma once
// Bounds on what a test file may ask of the loader.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <wx/string.h>

namespace testfile {

// Larger files are refused before they are read.
inline constexpr std::size_t kMaxTestFileSize = 64u * 1024u * 1024u;
// Question entries beyond this many are not read.
inline constexpr std::size_t kMaxQuestions = 10000;
// Whole numbers (marks, indexes, positions) are clamped to this magnitude.
inline constexpr long long kMaxNumber = 1000000;
// Extra space below a question, in millimetres.
inline constexpr double kMaxSpace = 1000.0;
// Marks of one question: what the marks boxes of the browser and the preview show.
inline constexpr long kMaxMarks = 99;

long read_long(const wxString& text);
double read_real(const wxString& text);
// A length as written, however large (infinity and NaN included); 0 when the text is no
// number.
double read_length(const wxString& text);
// Marks as written, brought into 0 to kMaxMarks; 0 when the text is no number.
inline long read_marks(const wxString& text)
{
    return std::clamp(read_long(text), 0L, kMaxMarks);
}

} // namespace testfile
