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

// Margins and other lengths: 0 to 1000 mm.
inline double clamp_length(double mm)
{
    return std::isfinite(mm) ? std::clamp(mm, 0.0, 1000.0) : 0.0;
}

long read_long(const wxString& text);
double read_real(const wxString& text);

} // namespace testfile
