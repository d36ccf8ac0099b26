#pragma once
// A tiny Windows-metafile writer for test fixtures and the fuzz corpus: the headers (with
// or without a placeable header), then records as the tests spell them, parameters in the
// file's own order (coordinates y before x, rectangles bottom first).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qmtest {

struct WmfBox {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t units_per_inch = 1440;
};

class WmfWriter {
public:
    explicit WmfWriter(std::optional<WmfBox> placeable = std::nullopt);

    // A record of 16-bit words, or of raw parameter bytes (padded to an even size).
    void words(uint16_t function, const std::vector<int>& params);
    void bytes(uint16_t function, const std::vector<uint8_t>& params);

    void window(int16_t org_x, int16_t org_y, int16_t ext_x, int16_t ext_y);
    void create_pen(uint16_t style, int16_t width, uint32_t colorref);
    void create_brush(uint16_t style, uint32_t colorref);
    void create_font(int16_t height, int16_t weight, const std::string& face, uint8_t charset = 0,
                     int16_t escapement = 0);
    // A region of rectangles, one scan each.
    void create_region(const std::vector<std::vector<int16_t>>& rects);
    void select(uint16_t index);
    void delete_object(uint16_t index);
    void rectangle(int16_t l, int16_t t, int16_t r, int16_t b);
    void ellipse(int16_t l, int16_t t, int16_t r, int16_t b);
    void move_to(int16_t x, int16_t y);
    void line_to(int16_t x, int16_t y);
    void polygon(const std::vector<std::pair<int16_t, int16_t>>& pts);
    void polyline(const std::vector<std::pair<int16_t, int16_t>>& pts);
    void text_out(int16_t x, int16_t y, const std::string& text);
    void ext_text_out(int16_t x, int16_t y, uint16_t options, const std::string& text,
                      const std::vector<int16_t>& dx = {}, std::optional<std::vector<int16_t>> rect = {});
    // A bitmap of 32-bit 0x00RRGGBB pixels, top row first, stretched to the rectangle.
    void stretch_dib(int16_t x, int16_t y, int16_t w, int16_t h, int16_t bw, int16_t bh,
                     const std::vector<uint32_t>& pixels);

    std::vector<uint8_t> finish();

private:
    std::vector<uint8_t> out_;
    size_t header_at_ = 0;
    uint32_t largest_ = 0;
    uint16_t objects_ = 0;
};

enum : uint32_t {
    kWmfBlack = 0x000000,
    kWmfWhite = 0xffffff,
    kWmfRed = 0x0000ff,
    kWmfBlue = 0xff0000,
    kWmfGreen = 0x00ff00
};

} // namespace qmtest
