// DviFont from a wxString name. Kept apart from the rest of DviFont so that a
// command-line tool that typesets and measures links no part of wxWidgets.
#include "tex/fonts/dvi_font.h"

DviFont::DviFont(const wxString& name, double size, double units_per_point)
    : DviFont(std::string_view(name.ToStdString(wxConvISO8859_1)), size, units_per_point)
{
}
