#pragma once
// What the page setup dialog shows and takes: the paper names of its choice and the
// margins as text, written with a decimal point and read with a point or the decimal
// separator of the teacher's locale.
#include "quizmint/app/testdoc/page_margins.h"

#include <wx/string.h>

#include <vector>

class TestDocument;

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
// The decimal separator of the teacher's locale: the C library's numeric locale when one is
// set, else the one the environment names (LC_ALL, LC_NUMERIC, LANG); '.' when neither says.
wxUniChar LocaleDecimalSeparator();
// The margin the whole text (blanks around it aside) writes: digits with at most one
// decimal point or `decimalSeparator`, after an optional sign. Not a number (NaN) for
// anything else, which SafeMargins refuses with its reason.
double ReadMargin(const wxString& text, wxUniChar decimalSeparator = LocaleDecimalSeparator());

// One line per margin taken other than typed, with the reason SafeMargins gave (empty when
// all are taken as typed): "set to" a bound, or the value there was "kept".
wxString ExplainKeptMargins(const Margins& typed, const KeptMargins& kept);

// A header as the test prints it: its name for the teacher ("Cover sheet header"), its
// extent, and whether it heads the cover sheet (which has no body under it).
struct PrintedHeader {
    wxString name;
    HeaderExtent extent;
    bool coverSheet = false;
};
// The headers the test prints, each once.
std::vector<PrintedHeader> PrintedHeaders(const TestDocument& test);
// One line per header that the margins, on paper `pageHeight` mm tall, cut to less of it
// than the margins `before` did on paper `pageHeightBefore` mm tall (empty when none): how
// much of it still prints.
wxString ExplainCutHeaders(const std::vector<PrintedHeader>& headers, const Margins& margins, double pageHeight,
                           const Margins& before, double pageHeightBefore);

} // namespace Quizmint
