#pragma once
// Labels that geometry objects draw themselves: small tables of text, lines separated
// by newlines and cells by tabs (empty lines and cells dropped), laid out in whole
// pixels, aligned on an anchor by the alignment flags (geom_align), drawn with an
// optional translucent background.
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <vector>
#include <wx/string.h>

class wxGraphicsContext;
class wxDC;

// A pixel coordinate moved by a label offset, held far inside the int range (offsets
// come from figure files).
int geom_offset_pixel(int pixel, int offset);

// Lines of cells with empty lines and cells left out.
std::vector<std::vector<wxString>> geom_label_cells(const wxString& text);

// Draws the text at the pixel anchor (x, y); a background that is not the null colour
// fills the box (alpha 210, no outline) first.
void geom_draw_label(wxGraphicsContext* gc, const wxString& text, int x, int y, const wxFont& font,
                     const wxColour& colour, int alignment, const wxColour& background);
// The box (x, y, width, height) of the laid-out text in pixels.
wxRect geom_label_box(const wxString& text, int x, int y, const wxFont& font, int alignment);
// Width and height of the text (lines times line height); sets the font on gc in black.
void geom_label_size(wxGraphicsContext* gc, const wxString& text, const wxFont& font, int& width, int& height);

void geom_draw_label_dc(wxDC& dc, const wxString& text, int x, int y, const wxFont& font, const wxColour& colour,
                        int alignment, const wxColour& background);
void geom_label_size_dc(wxDC& dc, const wxString& text, const wxFont& font, int& width, int& height);
