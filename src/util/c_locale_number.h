#pragma once
// Number formatting and parsing that ignore the process locale (GTK sets LC_NUMERIC
// from the user's environment; files always use a decimal point).
#include <string>
#include <wx/string.h>

namespace qmutil {

// Fixed notation with `decimals` digits after the point, like printf("%.*f") in the C locale.
std::string format_fixed(double value, int decimals = 6);
wxString format_fixed_wx(double value, int decimals = 6);

// Whole text must be a number (surrounding blanks allowed). False leaves `out` untouched.
bool parse_double(const std::string& text, double& out);
bool parse_double(const wxString& text, double& out);
bool parse_long(const std::string& text, long& out);
bool parse_long(const wxString& text, long& out);

} // namespace qmutil
