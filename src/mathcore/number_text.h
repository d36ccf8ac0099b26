#pragma once
// Numbers as text in the C notation, whatever the user's locale says.
#include <cstddef>
#include <string>
#include <string_view>

// Reads the longest prefix of text that the C library's strtod would read in the "C" locale;
// returns the number of characters consumed (0 when none, value then 0).
std::size_t read_c_double(std::string_view text, double& value);

// Shortest text that reads back as the same double ("0.1", "1e+20", "-inf", "nan").
std::string format_c_double(double value);
