#pragma once
// Bounds on what a test file may ask of the loader.
#include "util/xml_reader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <wx/string.h>

namespace testfile {

// Larger files are refused before they are read.
inline constexpr std::size_t kMaxTestFileSize = 64u * 1024u * 1024u;
// What the loader reads of a test file: its size, and the XML reader's limits on what it
// holds. A test is saved only within them, so that it opens again.
struct FileBounds {
    std::size_t fileBytes = kMaxTestFileSize;
    qmutil::XmlLimits xml;
};
// The bounds in force: the ones above unless a test of the program lowered them.
const FileBounds& file_bounds();
// Puts other bounds in force and gives back the ones they replace.
FileBounds set_file_bounds(const FileBounds& bounds);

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
