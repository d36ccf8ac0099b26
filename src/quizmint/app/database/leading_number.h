#pragma once
// Numbers at the start of attribute texts, read in the C locale: "12abc" gives 12, a
// text that does not start with a number gives 0. Leading blanks and one sign are
// allowed; values beyond the type's range are clamped.
#include <wx/string.h>

long LeadingLong(const wxString& text);
int LeadingInt(const wxString& text);
double LeadingDouble(const wxString& text);
