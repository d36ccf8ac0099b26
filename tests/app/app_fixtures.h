#pragma once
// Small data files made by the tests: zip archives and PNG pictures.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <wx/colour.h>

namespace apptest {

struct ZipItem {
    std::string name; // a name ending in "/" is a folder entry
    std::string bytes;
};

void write_zip(const std::filesystem::path& path, const std::vector<ZipItem>& items);

// A PNG picture of one colour.
std::string png_bytes(int width, int height, const wxColour& colour);

} // namespace apptest
