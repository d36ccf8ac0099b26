#pragma once
// Metafiles laid out as Windows programs write them (office suites, chart and plotting
// programs, writers of EMF+), built record by record with our writer: the fixtures of
// the player's comparisons with LibreOffice and seeds of the EMF fuzz target.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qmtest {

// An EMF+ dual picture of an office suite: its EMF+ part only paints the page white and
// hands over to GDI, whose records write two lines of text (one of them Cyrillic), and it
// ends with a blit that leaves the picture as it is.
std::vector<uint8_t> dual_picture_of_two_text_lines();

// A chart of a statistics program in an anisotropic mapping with y growing upwards: a
// title, axes with their labels, labelled points, and the y axis title set in a font of
// escapement 270 degrees.
std::vector<uint8_t> chart_with_rotated_axis_title();

// A plot in an isotropic mapping drawn one SETPIXELV record per point, behind two axes.
std::vector<uint8_t> scatter_plot_of_pixels();

// A word processor's EMF+ dual picture: a heading in heading_face over a line of glyph
// indices of a Hebrew font (Arial), each line in a world transform of its own.
std::vector<uint8_t> heading_over_glyph_indices(const std::string& heading_face);

// A picture of EMF+ records alone: a row of lilac shapes (ellipse, rectangles, path, pie,
// closed curve, polygon) with their outlines, arcs and curves beside them, two rows of dark
// red squares below (paths of compressed points; rectangles under a translation) and a
// magenta hatched arrow.
std::vector<uint8_t> emf_plus_only_shapes();

// Two lines of SMALLTEXTOUT (8-bit characters in red, 16-bit in green) and gradient-filled
// rectangles and triangles, all turned by a world transform.
std::vector<uint8_t> rotated_small_text_and_gradients();

// All of them by file name (the heading in Calibri).
std::map<std::string, std::vector<uint8_t>> emf_program_pictures();

} // namespace qmtest
