#pragma once
#include "platform/graphics/graphics.h"

#include <ctime>
#include <memory>
#include <string>

class wxGraphicsContext;

namespace gfx {

// A PDF document written page by page without a display, beside ImageCanvas: each page
// has its own size in millimetres and is drawn through the drawing layer (graphics(),
// page unit millimetre, origin at the paper's top-left corner) or through wxWidgets
// (context(), a wxGraphicsContext on the same page). Pens of width 0 draw one device
// pixel at the canvas resolution, as on a printer of that resolution.
class PdfCanvas {
public:
    // Opens the file for writing; ok() tells whether that worked.
    explicit PdfCanvas(const std::string& path, double dpi = 600.0);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    bool ok() const;
    double dpi() const;
    // The document's creation date (UTC); without it the file is dated when written, so
    // two runs never give the same bytes.
    void set_creation_time(std::time_t when);

    // Starts a page of the given paper size (ends the previous one). False when the
    // document is unusable or the size is not a sensible paper size.
    bool begin_page(double width_mm, double height_mm);
    // Valid between begin_page and the next page or finish().
    Graphics& graphics();
    // Owned by the canvas, made anew for every page; null without a page.
    wxGraphicsContext* context();

    // Ends the last page and writes the rest of the file. The number of pages begun.
    int page_count() const;
    // True when the whole file was written.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace gfx
