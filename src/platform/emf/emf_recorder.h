#pragma once
// Drawing recorded as enhanced-metafile records, for pictures that must be stored as
// metafiles and stay sharp at any size: text as text records in its font (with each
// character's advance, so any player puts it where it was laid out), lines as pen
// strokes, pictures as embedded bitmaps. Coordinates are millimetres from the picture's
// top-left corner; the records use hundredths of a millimetre.
#include "platform/graphics/brush.h"
#include "platform/graphics/pen.h"
#include "platform/graphics/string_format.h"
#include "platform/graphics/types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace gfx {

class EmfOut;
class Font;
class Image;
class ImageCanvas;

class EmfRecorder {
public:
    // A picture of width_mm x height_mm (its frame).
    EmfRecorder(double width_mm, double height_mm);
    ~EmfRecorder();
    EmfRecorder(const EmfRecorder&) = delete;
    EmfRecorder& operator=(const EmfRecorder&) = delete;

    // As Graphics draws them: the origin is the top-left corner of the text cell.
    Status DrawString(std::wstring_view text, const Font& font, PointF origin, const StringFormat& format,
                      const Brush& brush);
    Status DrawLine(const Pen& pen, double x1, double y1, double x2, double y2);
    // A rectangle filled with the brush's colour, without an outline.
    Status FillRectangle(const Brush& brush, double x, double y, double width, double height);
    // A bitmap keeps its own pixels; any other picture is embedded as pixels of
    // kEmfRasterDpi at the size it is drawn.
    Status DrawImage(const Image& image, double x, double y, double width, double height);
    // What is drawn next shows only inside the rectangle, until ResetClip.
    Status SetClip(const RectF& rect);
    Status ResetClip();

    // The metafile; the recorder takes no more drawing afterwards.
    std::vector<uint8_t> finish();

private:
    using FontKey = std::tuple<std::string, int32_t, int32_t, bool>;
    using PenKey = std::pair<uint32_t, int32_t>;
    uint32_t FontHandle(const FontKey& key);
    uint32_t PenHandle(const PenKey& key);
    uint32_t BrushHandle(uint32_t color);
    void Select(uint32_t handle, uint32_t& selected);

    std::unique_ptr<EmfOut> out_;
    std::unique_ptr<ImageCanvas> measure_;
    double width_mm_ = 0, height_mm_ = 0;
    std::map<FontKey, uint32_t> fonts_;
    std::map<PenKey, uint32_t> pens_;
    std::map<uint32_t, uint32_t> brushes_; // by colour
    uint32_t next_handle_ = 1;             // 0 is the metafile's own
    uint32_t font_ = 0, pen_ = 0, brush_ = 0;
    int64_t text_color_ = -1;
    // What was selected when the clip was set (the device context saved then selects it
    // again when the clip goes).
    struct Selection {
        uint32_t font = 0, pen = 0, brush = 0;
        int64_t text_color = -1;
    };
    std::optional<Selection> clipped_;
    bool finished_ = false;
};

} // namespace gfx
