#pragma once
// Small numeric helpers of the graph code: rounding to pixels, safe conversions of
// numbers that come from settings files, C-locale number text.
#include <string>

class wxRealPoint;

namespace graph_detail {

// At most this many ellipses in one pile of a stacked-ellipse column.
constexpr int max_pile = 10000;

// True when both coordinates of p are finite.
bool finite_point(const wxRealPoint& p);

// A double turned into an int, truncated towards zero and clamped to the int range;
// NaN gives 0.
int clamp_to_int(double v);

// "%.5g" and "%g" of v, always with a decimal point.
std::string format_5g(double v);
std::string format_g(double v);

// The longest leading number of text as strtod reads it in the C locale; 0 without one.
double parse_leading_double(const std::string& text);
// The leading decimal integer of text as strtol reads it (base 10); 0 without one,
// clamped to the int range.
int parse_leading_long(const std::string& text);

} // namespace graph_detail
