#include "platform/graphics/pdf_canvas.h"

#include "platform/foreign_leak_pause.h"
#include "platform/graphics/graphics_internal.h"

#include <cairo-pdf.h>
#include <wx/graphics.h>

#include <cmath>
#include <ctime>

namespace gfx {

using platform::ForeignLeakPause;

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// A4 at most a few times over either way; beyond that it is no paper.
constexpr double kMaxPaperMm = 5000.0;

// Finishing writes what the pages drew from recordings (the headers): Cairo 1.16 plays
// them again into the document, and the copies it makes there of their gradients (linear
// and mesh patterns, with their stops and patches) are never freed. That memory is Cairo's,
// allocated inside this one call (the surface writes its own file) where nothing of ours
// can reach it: the pause covers the call alone, and our destroy notifications that Cairo
// may run in it (font faces, drawing states) count their own allocations again.
void finish_surface(cairo_surface_t* surface)
{
    [[maybe_unused]] const ForeignLeakPause cairoKeepsTheLastPatterns; // nothing without the sanitizers
    cairo_surface_finish(surface);
}

} // namespace

struct PdfCanvas::Impl {
    double dpi = 600.0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    Graphics graphics;
    std::unique_ptr<wxGraphicsContext> context;
    int pages = 0;
    bool finished = false;

    void end_page()
    {
        if (cr == nullptr)
            return;
        context.reset();
        graphics = Graphics();
        cairo_show_page(cr);
        cairo_destroy(cr);
        cr = nullptr;
    }
};

PdfCanvas::PdfCanvas(const std::string& path, double dpi) : impl_(std::make_unique<Impl>())
{
    impl_->dpi = dpi >= 72 && dpi <= 4800 ? dpi : 600.0;
    // The size is set again for every page.
    impl_->surface = cairo_pdf_surface_create(path.c_str(), 595.0, 842.0);
    if (cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS) {
        // One device unit is one printer pixel: a hairline stays that thin.
        const double scale = 72.0 / impl_->dpi;
        cairo_surface_set_device_scale(impl_->surface, scale, scale);
        cairo_surface_set_fallback_resolution(impl_->surface, impl_->dpi, impl_->dpi);
    }
}

PdfCanvas::~PdfCanvas()
{
    finish();
    cairo_surface_destroy(impl_->surface);
}

bool PdfCanvas::ok() const
{
    return cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS;
}

double PdfCanvas::dpi() const
{
    return impl_->dpi;
}

void PdfCanvas::set_creation_time(std::time_t when)
{
    std::tm utc{};
    if (!ok() || gmtime_r(&when, &utc) == nullptr)
        return;
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) > 0)
        cairo_pdf_surface_set_metadata(impl_->surface, CAIRO_PDF_METADATA_CREATE_DATE, text);
}

bool PdfCanvas::begin_page(double width_mm, double height_mm)
{
    if (!ok() || impl_->finished)
        return false;
    if (!(width_mm >= 1 && width_mm <= kMaxPaperMm && height_mm >= 1 && height_mm <= kMaxPaperMm))
        return false;
    impl_->end_page();
    cairo_pdf_surface_set_size(impl_->surface, width_mm * kPointsPerMm, height_mm * kPointsPerMm);
    impl_->cr = cairo_create(impl_->surface);
    impl_->graphics = Graphics::FromCairo(impl_->cr, impl_->dpi, impl_->dpi);
    impl_->graphics.SetPageUnit(Unit::Millimeter);
    ++impl_->pages;
    return impl_->graphics.IsValid();
}

Graphics& PdfCanvas::graphics()
{
    return impl_->graphics;
}

wxGraphicsContext* PdfCanvas::context()
{
    if (impl_->cr == nullptr)
        return nullptr;
    if (!impl_->context) {
        if (wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer())
            impl_->context.reset(renderer->CreateContextFromNativeContext(impl_->cr));
    }
    return impl_->context.get();
}

int PdfCanvas::page_count() const
{
    return impl_->pages;
}

bool PdfCanvas::finish()
{
    if (impl_->finished)
        return ok();
    impl_->end_page();
    impl_->finished = true;
    finish_surface(impl_->surface);
    return ok();
}

} // namespace gfx
