#pragma once
// Infinity and NaN under short names for the tables of expected values.
#include <limits>

namespace mathtest {

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

} // namespace mathtest
