#pragma once
// The one formatter of label texts that authors write as printf formats ("%.1f cm").
// Label texts come from question databases, so the format is outside input: only
// "%%" and the double conversions f F e E g G a A (with flags "-+ #0", a width and a
// precision) take the next value, missing values are 0; d and i take the value
// truncated to an integer. Everything else, "%s", "%n", "*" widths and length
// modifiers included, is copied as it stands. Numbers are written in the C locale.
#include <initializer_list>
#include <vector>
#include <wx/string.h>

wxString geom_format(const wxString& format, const std::vector<double>& values);
inline wxString geom_format(const wxString& format, std::initializer_list<double> values)
{
    return geom_format(format, std::vector<double>(values));
}
