#pragma once
// What the page setup dialog shows and takes: the paper names of its choice and the
// margins as text, written and read with a decimal point whatever the locale says.
#include "quizmint/app/testdoc/page_margins.h"

#include <wx/string.h>

#include <vector>

namespace Quizmint {

// The paper choice for the print data's paper: A4 and Letter, and the current paper as a
// third entry when it is neither; `selected` is the current paper's entry.
struct PaperChoice {
    std::vector<wxString> names;
    int selected = 0;
};
PaperChoice MakePaperChoice(int paperId);
// The paper whose name is given; A4 when no paper has that name.
int PaperIdOfName(const wxString& name);
// The paper of a size in millimetres (within 1.5 mm either way, either orientation); A4
// when none matches.
int PaperIdOfSize(double widthMm, double heightMm);

// Three significant digits: 25.4 -> "25.4", 20 -> "20", 12.345 -> "12.3".
wxString FormatMargin(double millimetres);
// As many digits as reading it back needs (12.345 -> "12.345"), for a margin shown as kept.
wxString FormatMarginExactly(double millimetres);
// The number at the start of the text (the C library's reading, so "inf" and "nan" too);
// 0 when the text does not start with one. SafeMargins decides what is taken.
double ReadMargin(const wxString& text);

// Why a margin is kept other than typed, one line per margin that differs (empty when all
// are kept as typed). `kept` is what SafeMargins made of `typed` on that page.
wxString ExplainKeptMargins(const Margins& typed, const Margins& kept, double pageHeight);

} // namespace Quizmint
