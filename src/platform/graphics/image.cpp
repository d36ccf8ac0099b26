#include "platform/graphics/image.h"

#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/emf/wmf_to_emf.h"
#include "platform/finite_numbers.h"
#include "platform/foreign_leak_pause.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/graphics/picture_drawing.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace gfx {

namespace {

constexpr double kRecordingDpi = 96.0;

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

cairo_status_t read_png(void* closure, unsigned char* out, unsigned int length)
{
    auto* src = static_cast<PngSource*>(closure);
    if (length > src->size - src->pos)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// A PDF page, or a recording (a group's, say) that may end on one.
bool keeps_commands(cairo_surface_t* surface)
{
    switch (cairo_surface_get_type(surface)) {
    case CAIRO_SURFACE_TYPE_IMAGE:
    case CAIRO_SURFACE_TYPE_XLIB:
    case CAIRO_SURFACE_TYPE_XCB: return false;
    default: return true;
    }
}

// Paints a surface whose own size is (sw, sh) units into the rectangle.
Status paint_surface(Graphics& g, cairo_surface_t* surface, double sw, double sh, double x, double y, double w,
                     double h, bool clip_to_box, bool smooth = true)
{
    cairo_t* cr = g.native();
    if (!usable(cr))
        return Status::GenericError;
    if (!platform::all_finite({x, y, w, h}) || !(sw > 0) || !(sh > 0))
        return Status::InvalidParameter;
    if (w == 0 || h == 0)
        return Status::Ok;
    Matrix m = world_to_device(cr);
    m.Multiply(Matrix(w / sw, 0, 0, h / sh, x, y), MatrixOrder::Prepend);
    if (!m.IsInvertible())
        return Status::InvalidParameter;
    // Device pixels per source unit along each axis. Cairo cannot filter or even express
    // extreme scales (its pattern matrices are 16.16 fixed point, and smooth downscaling
    // builds a kernel as wide as the scale): pictures smaller than a pixel draw nothing,
    // extreme ones are refused, strong reductions sample without smoothing.
    double px = std::hypot(m.M11(), m.M12()), py = std::hypot(m.M21(), m.M22());
    if (px * sw < 0.5 || py * sh < 0.5)
        return Status::Ok;
    if (px < 1.0 / 30000 || py < 1.0 / 30000 || px > 30000 || py > 30000)
        return Status::InvalidParameter;
    cairo_save(cr);
    set_device_matrix(cr, m);
    if (clip_to_box) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, sw, sh);
        cairo_clip(cr);
    }
    cairo_set_source_surface(cr, surface, 0, 0);
    if (px < 1.0 / 16 || py < 1.0 / 16 || !smooth)
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_RECORDING && keeps_commands(cairo_get_target(cr))) {
        // Cairo 1.16's PDF surface keeps the snapshot it takes here of an unbounded
        // recording until the process ends (it never releases its list of such sources),
        // and with it the copy the snapshot makes of the recording when the recording
        // goes. That memory is Cairo's; bounding the recording instead would write what
        // the page's clip hides into the PDF.
        [[maybe_unused]] const platform::ForeignLeakPause cairoKeepsTheSnapshot; // nothing without the sanitizers
        cairo_paint(cr);
    } else {
        cairo_paint(cr);
    }
    cairo_restore(cr);
    return Status::Ok;
}

} // namespace

// ---- Bitmap ------------------------------------------------------------------------------

std::unique_ptr<Bitmap> Bitmap::FromPng(const void* data, size_t size)
{
    const PictureHeader header = read_picture_header(data, size);
    if (header.format != PictureFormat::Png || !header.decodable())
        return nullptr;
    PngSource src{static_cast<const uint8_t*>(data), size, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &src);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    std::unique_ptr<Bitmap> b(new Bitmap());
    b->surface_ = s;
    b->width_ = cairo_image_surface_get_width(s);
    b->height_ = cairo_image_surface_get_height(s);
    return b;
}

std::unique_ptr<Bitmap> Bitmap::FromArgb(int width, int height, const std::vector<uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || pixels.size() != size_t(width) * size_t(height))
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t v = pixels[size_t(y) * width + x];
            uint32_t a = v >> 24;
            uint32_t r = ((v >> 16) & 0xff) * a / 255, gg = ((v >> 8) & 0xff) * a / 255, b = (v & 0xff) * a / 255;
            row[x] = (a << 24) | (r << 16) | (gg << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    std::unique_ptr<Bitmap> b(new Bitmap());
    b->surface_ = s;
    b->width_ = width;
    b->height_ = height;
    return b;
}

Bitmap::~Bitmap()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

Status Bitmap::draw_into(Graphics& g, double x, double y, double w, double h) const
{
    return paint_surface(g, surface_, width_, height_, x, y, w, h, false, smooth_);
}

// ---- Metafile -----------------------------------------------------------------------------

std::unique_ptr<Metafile> Metafile::FromEmf(std::vector<uint8_t> bytes)
{
    auto header = parse_emf_header(bytes.data(), bytes.size());
    if (!header)
        return nullptr;
    std::unique_ptr<Metafile> m(new Metafile());
    m->emf_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    m->header_ = std::make_shared<const EmfHeader>(*header);
    m->frame_w_mm_ = header->frame_width_mm();
    m->frame_h_mm_ = header->frame_height_mm();
    return m;
}

std::unique_ptr<Metafile> Metafile::FromWmf(const std::vector<uint8_t>& bytes, double width_mm, double height_mm)
{
    std::vector<uint8_t> emf = wmf_to_emf(bytes.data(), bytes.size(), width_mm, height_mm);
    if (emf.empty())
        return nullptr;
    return FromEmf(std::move(emf));
}

std::unique_ptr<Metafile> Metafile::CreateRecording(double width_mm, double height_mm)
{
    std::unique_ptr<Metafile> m(new Metafile());
    m->recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(m->recording_);
    m->recorder_ = Graphics::FromCairo(cr, kRecordingDpi, kRecordingDpi);
    cairo_destroy(cr); // the Graphics keeps its reference
    m->SetFrameMillimetres(width_mm, height_mm);
    return m;
}

Metafile::~Metafile()
{
    recorder_ = Graphics();
    if (recording_)
        cairo_surface_destroy(recording_);
}

std::unique_ptr<Metafile> Metafile::Clone() const
{
    std::unique_ptr<Metafile> m(new Metafile());
    m->emf_ = emf_;
    m->header_ = header_;
    m->frame_w_mm_ = frame_w_mm_;
    m->frame_h_mm_ = frame_h_mm_;
    if (recording_) {
        // The recording is shared; the clone gets no recorder of its own.
        m->recording_ = cairo_surface_reference(recording_);
    }
    return m;
}

void Metafile::SetFrameMillimetres(double width_mm, double height_mm)
{
    frame_w_mm_ = std::isfinite(width_mm) && width_mm > 0 ? width_mm : 0;
    frame_h_mm_ = std::isfinite(height_mm) && height_mm > 0 ? height_mm : 0;
}

SizeF Metafile::GetPhysicalDimension() const
{
    return SizeF(float(frame_w_mm_ * 100.0), float(frame_h_mm_ * 100.0));
}

const std::vector<uint8_t>& Metafile::GetEmfBytes() const
{
    static const std::vector<uint8_t> empty;
    return emf_ ? *emf_ : empty;
}

Graphics& Metafile::recording_graphics()
{
    return recorder_;
}

Status Metafile::draw_into(Graphics& g, double x, double y, double w, double h) const
{
    if (emf_)
        return play_emf(g, emf_->data(), emf_->size(), x, y, w, h);
    if (!recording_ || frame_w_mm_ <= 0 || frame_h_mm_ <= 0)
        return Status::Ok;
    // The recording is never flushed here: a recording keeps nothing pending, and a flush
    // detaches the snapshots taken of it. A PDF page keeps such a snapshot and writes it
    // only when the document is finished; detached, it is written empty, so a header drawn
    // on every page would be left only on the last one.
    double sw = frame_w_mm_ * kRecordingDpi / 25.4, sh = frame_h_mm_ * kRecordingDpi / 25.4;
    return paint_surface(g, recording_, sw, sh, x, y, w, h, false);
}

// ---- Graphics::DrawImage -----------------------------------------------------------------

Status Graphics::DrawImage(const Image& image, double x, double y, double width, double height)
{
    if (!usable(cr_))
        return Status::GenericError;
    std::optional<RectF> box;
    if (image.kept_to_box())
        box = RectF(float(x), float(y), float(width), float(height));
    return draw_picture(*this, box, [&](Graphics& own) { return image.draw_into(own, x, y, width, height); });
}

} // namespace gfx
