#pragma once
#include "platform/graphics/graphics.h"
#include "platform/graphics/picture_header.h"
#include "platform/graphics/types.h"

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
class wxGraphicsContext;

namespace gfx {

struct EmfHeader;

// A picture that Graphics::DrawImage scales into a rectangle.
class Image {
public:
    virtual ~Image() = default;
    // Pixels for bitmaps; hundredths of a millimetre for metafiles.
    virtual SizeF GetPhysicalDimension() const = 0;
    virtual Status draw_into(Graphics& g, double x, double y, double width, double height) const = 0;
    // Whether Graphics::DrawImage cuts the picture at its rectangle; the program's own
    // recordings (rich text, whose lines may hang past their frame) are not cut.
    virtual bool kept_to_box() const { return true; }
};

// A raster picture (32-bit ARGB).
class Bitmap : public Image {
public:
    // Null when the bytes are not a PNG image or its header gives more than
    // kMaxDecodedPicturePixels pixels (checked before anything is decoded).
    static std::unique_ptr<Bitmap> FromPng(const void* data, size_t size);
    // Rows of 32-bit pixels 0xAARRGGBB (not premultiplied), top row first.
    static std::unique_ptr<Bitmap> FromArgb(int width, int height, const std::vector<uint32_t>& pixels);
    ~Bitmap() override;
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    SizeF GetPhysicalDimension() const override { return SizeF(float(width_), float(height_)); }
    Status draw_into(Graphics& g, double x, double y, double width, double height) const override;
    // Smooth (bilinear) scaling, the default, or nearest pixels as GDI stretches bitmaps.
    void SetSmoothScaling(bool smooth) { smooth_ = smooth; }
private:
    Bitmap() = default;
    bool smooth_ = true;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

// A vector picture of a known physical size: either enhanced-metafile bytes (kept
// unchanged, so they can be stored again) played by our EMF player, or drawing recorded
// through a Graphics. Drawn later at any scale.
class Metafile : public Image {
public:
    // Null when the bytes do not start with a valid EMF header.
    static std::unique_ptr<Metafile> FromEmf(std::vector<uint8_t> bytes);
    // A Windows metafile (WMF), converted to EMF records on the way in (GetEmfBytes gives
    // those); null when the bytes do not start with valid WMF headers. The size is
    // width_mm x height_mm when given, else the metafile's own (wmf_to_emf.h).
    static std::unique_ptr<Metafile> FromWmf(const std::vector<uint8_t>& bytes, double width_mm = 0,
                                             double height_mm = 0);
    // A recording with the given frame; draw on recording_graphics() (page unit pixel at
    // 96 dpi, origin at the frame's top-left corner).
    static std::unique_ptr<Metafile> CreateRecording(double width_mm, double height_mm);
    ~Metafile() override;

    std::unique_ptr<Metafile> Clone() const;

    // Hundredths of a millimetre.
    SizeF GetPhysicalDimension() const override;
    void SetFrameMillimetres(double width_mm, double height_mm);
    Status draw_into(Graphics& g, double x, double y, double width, double height) const override;
    bool kept_to_box() const override { return recording_ == nullptr; }

    // The EMF bytes as given (empty for recordings).
    const std::vector<uint8_t>& GetEmfBytes() const;
    Graphics& recording_graphics();
    // A wxGraphicsContext (wx's Cairo renderer) drawing into the recording, sharing the
    // recording Graphics' transform and clip; null for EMF pictures and clones.
    std::unique_ptr<wxGraphicsContext> CreateRecordingContext();

private:
    Metafile() = default;
    std::shared_ptr<const std::vector<uint8_t>> emf_;
    std::shared_ptr<const EmfHeader> header_;
    cairo_surface_t* recording_ = nullptr;
    Graphics recorder_;
    double frame_w_mm_ = 0, frame_h_mm_ = 0;
};

} // namespace gfx
