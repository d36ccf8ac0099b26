#pragma once
// The WxH size argument of the commands that draw pictures.
#include <cstdio>
#include <string>

// The largest picture side, in pixels.
constexpr int kMaxImageSide = 8000;

// Reads "WxH" into w and h; false unless both are whole numbers from 1 to kMaxImageSide
// and nothing follows.
inline bool parse_image_size(const std::string& text, int& w, int& h)
{
    char extra = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2)
        return false;
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}
