#pragma once
// Comparing printed pages with the pages the program draws: each page picture becomes a
// map of ink per cell (the share of dark pixels in a square of a few millimetres), so
// that the smoothing of two rasterisers does not count, while a missing text, a missing
// picture or a page drawn at another size or place does.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pagecmp {

struct InkMap {
    int width = 0; // pixels of the picture
    int height = 0;
    int columns = 0;
    int rows = 0;
    std::vector<double> ink; // row by row, 0 (white) to 1 (all dark)
    double total() const;    // the ink of the whole page, in cells' worth
};

// The ink of a PNG picture in cells of `cell` pixels; an empty map when it is unreadable.
InkMap ink_map(const std::filesystem::path& png, int cell);

// The cells inked (more than `tolerance`) on one page where the other is nearly blank
// (under a quarter of that, the neighbouring cells included), one line each, and a line
// for a difference in size; empty when the two pages hold the same things at the same
// places.
std::string differences(const InkMap& expected, const InkMap& actual, double tolerance);

// Every page of a PDF as a PNG picture at `dpi` (poppler's pdftoppm), in page order.
std::vector<std::filesystem::path> pdf_pages(const std::filesystem::path& pdf, int dpi,
                                             const std::filesystem::path& dir);

// The text of page `page` (from 1) of a PDF (poppler's pdftotext), written beside it.
std::string pdf_page_text(const std::filesystem::path& pdf, int page);

// Page `page` (from 1) of a test as `qmtool render-test` draws it at `dpi`: answer pages
// are counted after the test pages. Extra arguments (--databases, --seed) are passed on.
std::filesystem::path render_test_page(const std::filesystem::path& test, int page, int testPages, int dpi,
                                       const std::filesystem::path& dir, const std::vector<std::string>& extra = {});

// True when poppler's pdftoppm runs.
bool have_pdftoppm();

// A band of a page in millimetres from its top left corner.
struct Band {
    double x = 0, y = 0, width = 0, height = 0;
};

// The foot of the lowest ink in the band of page `page` (from 1) of a PDF drawn at
// `px_per_mm` (poppler's pdftoppm), in millimetres from the page's top: the bottom edge of
// its lowest row of pixels darker than light grey; none when the band holds no ink or the
// page could not be drawn.
std::optional<double> lowest_ink(const std::filesystem::path& pdf, int page, const Band& band, double px_per_mm,
                                 const std::filesystem::path& dir);

} // namespace pagecmp
