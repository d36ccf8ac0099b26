// Headers that nearly every test file parses: compiled once for all test executables
// (see qm_add_gtest), which saves several seconds per test file in the sanitizer build.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/wx.h>
