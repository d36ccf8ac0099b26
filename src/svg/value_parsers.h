#pragma once
// Small text helpers of the SVG and CSS code: trimming, splitting and reading numbers
// and lengths. Numbers are always read and written in the classic ("C") locale.
#include <string>
#include <vector>

// Removes leading and trailing blanks, tabs, carriage returns and line feeds.
std::string trim_whitespace(const std::string& text);

// Appends to `parts` the pieces of `text` between any of the characters of `delimiters`.
// With `drop_empty` empty pieces are skipped; a trailing delimiter never yields an
// empty last piece. `parts` is not cleared first.
void split_string(const std::string& text, const std::string& delimiters, bool drop_empty,
                  std::vector<std::string>& parts);
// The next non-empty token of text from pos on, between delimiters, as split_string with
// drop_empty gives them one by one; false when there is none. pos moves past it.
bool next_token(const std::string& text, const std::string& delimiters, std::string::size_type& pos,
                std::string& token);

// Reads an int / a double as stream extraction does in the classic locale: leading white
// space is skipped and text after the number ignored. False when nothing reads.
bool parse_int(const std::string& text, int& value);
bool parse_double(const std::string& text, double& value);

// A double in the stream's default formatting (at most 6 significant digits), classic locale.
std::string number_to_text(double value);

// Output unit codes of parse_length.
enum LengthUnit { kUnitPx = 0, kUnitIn = 3, kUnitCm = 4, kUnitMm = 5, kUnitPt = 6, kUnitPc = 7 };

// Reads a length such as "12pt", "2.5", "50%" or "1.5em" and returns it in the unit
// `unit_code`. A number without a known unit is in millimetres; "%" is relative to
// `reference` and "em"/"ex" to `font_size` (both in points). When the number does not
// read, `reference` is returned unchanged.
double parse_length(const std::string& text, double reference, double font_size, int unit_code);
