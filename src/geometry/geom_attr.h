#pragma once
// One attribute of a figure element, and its value with the number conversion every
// geometry kind uses.
#include <string>
#include <vector>
#include <wx/colour.h>
#include <wx/string.h>

// An attribute value. to_number reads the longest leading decimal number in the C
// locale (0 when there is none); a leading "d" reads the rest as degrees and converts it
// to radians when the rest is wholly a number.
class geom_attr_string : public wxString {
public:
    geom_attr_string() = default;
    geom_attr_string(const char* s) : wxString(wxString::FromUTF8(s)) {}
    geom_attr_string(const wxString& s) : wxString(s) {}
    geom_attr_string(const geom_attr_string&) = default;
    geom_attr_string& operator=(const geom_attr_string&) = default;
    virtual ~geom_attr_string() = default;

    double to_number(bool* whole = nullptr) const;
};

struct geom_attr {
    wxString name; // lower-cased by the figure reader
    geom_attr_string value;
};

using geom_attr_list = std::vector<geom_attr>;

// Helpers of the attribute readers.
// The leading decimal integer (optional sign); 0 when there is none. Saturates.
int geom_leading_int(const wxString& text);
// True exactly for "true".
inline bool geom_bool(const wxString& text)
{
    return text == "true";
}
// Colour syntax of `colour` and `fill`: the value is upper-cased in place; "NULL" is
// the null colour; a colour name, standard or registered earlier in the run; "#rrggbb"
// with the given alpha, which is then registered under that text for the rest of the
// run (so a later use of the text gets the first use's alpha); else the fallback.
wxColour geom_parse_colour(wxString& value, unsigned char alpha, const wxColour& fallback);
// A standard colour by name ("STEEL BLUE"); the null colour for an unknown name. Works
// before the GUI is up.
wxColour geom_named_colour(const wxString& name);
