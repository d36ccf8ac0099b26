// Interprets the DVI bytes of one TeX run: draws them through the drawing layer, or only
// walks them to record where the label specials are. Characters are drawn as text runs
// in the host fonts of their TeX fonts; after a run the position moves by the width the
// host font measures. Specials that start with "!" set the colour, draw strokes and
// arrows and switch the character map; every other special is a label.
//
// DVI comes from saved tests and databases, so it is read as outside input: nothing is
// read past the end of the bytes, and damaged DVI ends the pass with a DviError after
// the drawing surface's page unit and transform have been restored.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/brush.h"
#include "platform/graphics/graphics.h"
#include "tex/dvi/dvi_reader.h"

class DviFont;
class wxColour;

namespace texwx {

// Label name -> positions (x, y) in millimetres, in DVI order.
using DviLabelPosition = std::pair<double, double>;
using DviLabelMap = std::map<std::string, std::vector<DviLabelPosition>>;

class DviRenderer {
public:
    // measuring_without_fonts finds the labels as measuring does but loads no font, so
    // characters do not move the position: the places are right only where no label
    // follows a character (dvi_labels_follow_glyphs is false).
    enum Mode { drawing = 0, measuring = 1, measuring_without_fonts = 2 };

    // graphics: not owned; labels: the map to fill in a measuring pass, or null.
    DviRenderer(int mode, gfx::Graphics* graphics, std::string_view dvi, double scale, DviLabelMap* labels);
    virtual ~DviRenderer();
    DviRenderer(const DviRenderer&) = delete;
    DviRenderer& operator=(const DviRenderer&) = delete;

    // Runs the DVI once. A renderer whose pass reached the postamble refuses a second one.
    void render();
    // The same with an opaque brush of the colour in place of black.
    void render(const wxColour& colour);
    void render(gfx::Color colour);

private:
    struct Registers {
        std::int32_t h = 0, v = 0, w = 0, x = 0, y = 0, z = 0;
    };

    void step();
    void flush_run();
    void preamble();
    void define_font(std::uint32_t number);
    void set_char(std::uint32_t code);
    void put_char(std::uint32_t code);
    void rule(bool move);
    void special(std::uint64_t length);
    void drawing_special(const std::string& text);
    void draw_arrow(std::istream& words);
    void select_font(std::uint32_t number);
    gfx::PointF pixel_position() const;
    gfx::PointF text_origin(const DviFont& font) const;

    std::string dvi_;
    DviReader input_;
    gfx::Graphics* graphics_;
    gfx::Graphics no_graphics_;
    double scale_;
    std::uint32_t num_ = 0, den_ = 0, mag_ = 0;
    float conv_h_ = 0, conv_v_ = 0;
    Registers r_;
    std::vector<Registers> stack_;
    std::map<std::uint32_t, std::unique_ptr<DviFont>> fonts_;
    const DviFont* current_font_ = nullptr;
    std::unique_ptr<gfx::SolidBrush> brush_;
    int stroke_state_ = 0;
    float stroke_x_ = 0, stroke_y_ = 0;
    std::map<int, gfx::PointF> arrow_starts_;
    bool map_switch_ = true;
    DviLabelMap* labels_;
    std::u16string run_;
    int mode_;
    bool finished_ = false;
};

} // namespace texwx
