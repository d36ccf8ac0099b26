/*
 * These helpers turn page pictures into ink maps and compare them, and they run external programs:
 * pdftoppm draws PDF pages or a band of one page, pdftotext extracts the text of a page, and
 * qmtool-all render-test draws the program's own pages. In the usual path, pdf_pages and
 * render_test_page write PNG files, ink_map reduces each one to the share of dark pixels per cell,
 * and differences reports cells that are inked on one page and nearly blank around the same place
 * on the other. lowest_ink draws a single band and scans upward from its bottom. Image load errors
 * are silenced, so a failure comes back as an empty map or no value.
 */
#include "page_compare.h"

#include "common/test_environment.h"

#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace pagecmp {

double InkMap::total() const
{
    double sum = 0;
    for (double v : ink)
        sum += v;
    return sum;
}

InkMap ink_map(const fs::path& png, int cell)
{
    InkMap map;
    // The PNG handler is added on first use only, so a handler is not registered twice.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    wxImage image;
    // A cell size of zero or less, or an unreadable picture, gives a map with zero size and no
    // ink, which differences reports as a page size mismatch.
    if (cell <= 0 || !image.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG) || !image.IsOk())
        return map;
    map.width = image.GetWidth();
    map.height = image.GetHeight();
    // Rounded up, so edge pixels get a cell: a width of 1001 with cells of 10 gives 101 columns,
    // and the last one is one pixel wide.
    map.columns = (map.width + cell - 1) / cell;
    map.rows = (map.height + cell - 1) / cell;
    map.ink.assign(size_t(map.columns) * size_t(map.rows), 0.0);
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            // GetData holds three bytes per pixel, red, green and blue, row by row.
            const unsigned char* p = rgb + 3 * (size_t(y) * size_t(map.width) + size_t(x));
            // Light grey counts: a hairline of a 600 dpi page is a faint trace at 100 dpi.
            if (int(p[0]) + p[1] + p[2] < 3 * 200)
                map.ink[size_t(y / cell) * size_t(map.columns) + size_t(x / cell)] += 1.0;
        }
    for (int row = 0; row < map.rows; ++row)
        for (int column = 0; column < map.columns; ++column) {
            // Edge cells can be smaller than `cell`; dividing by their real area keeps a fully
            // dark edge cell at 1. With width 1001, cell 10 and column 100, w = min(10, 1) = 1.
            const int w = std::min(cell, map.width - column * cell);
            const int h = std::min(cell, map.height - row * cell);
            map.ink[size_t(row) * size_t(map.columns) + size_t(column)] /= double(w * h);
        }
    return map;
}

std::string differences(const InkMap& expected, const InkMap& actual, double tolerance)
{
    std::ostringstream out;
    // Rasterisers may round the paper to a pixel either way.
    if (std::abs(expected.width - actual.width) > 2 || std::abs(expected.height - actual.height) > 2 ||
        expected.ink.empty() || actual.ink.empty()) {
        out << "page size " << expected.width << "x" << expected.height << " vs " << actual.width << "x"
            << actual.height << "\n";
        return out.str();
    }
    // Only the grid the two maps share is compared; the size check above has already limited any
    // difference to a couple of pixels.
    const int columns = std::min(expected.columns, actual.columns);
    const int rows = std::min(expected.rows, actual.rows);
    auto at = [](const InkMap& map, int column, int row) {
        return map.ink[size_t(row) * size_t(map.columns) + size_t(column)];
    };
    // The most ink of a cell and its eight neighbours: text that lands a pixel lower in
    // one rasteriser may spill into the next cell there.
    auto near = [&](const InkMap& map, int column, int row) {
        double most = 0;
        // Neighbours are clamped to the shared grid, so cells on the border look at fewer cells.
        for (int r = std::max(0, row - 1); r <= std::min(rows - 1, row + 1); ++r)
            for (int c = std::max(0, column - 1); c <= std::min(columns - 1, column + 1); ++c)
                most = std::max(most, at(map, c, r));
        return most;
    };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const double a = at(expected, column, row);
            const double b = at(actual, column, row);
            // Pens and smoothing may thin or thicken a stroke; ink on one side with next to
            // nothing near it on the other is what a lost text or a moved page gives.
            if ((a > tolerance && near(actual, column, row) < a / 4) ||
                (b > tolerance && near(expected, column, row) < b / 4))
                out << "cell (" << column << ", " << row << "): ink " << a << " vs " << b << "\n";
        }
    return out.str();
}

std::vector<fs::path> pdf_pages(const fs::path& pdf, int dpi, const fs::path& dir)
{
    // pdftoppm writes the pages as "<stem>-page-<n>.png"; any PNG with this prefix already in dir
    // is returned as well.
    const fs::path prefix = dir / (pdf.stem().string() + "-page");
    qmtest::run_program({"pdftoppm", "-r", std::to_string(dpi), "-png", pdf.string(), prefix.string()});
    // pdftoppm numbers its pictures with as many digits as the last page number needs.
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix.filename().string() + "-", 0) == 0 && entry.path().extension() == ".png")
            pages.push_back(entry.path());
    }
    // Shorter names sort first, so page 10 sorts after page 9 even without padding, and padded
    // names sort by their text.
    std::sort(pages.begin(), pages.end(), [](const fs::path& a, const fs::path& b) {
        const std::string x = a.stem().string(), y = b.stem().string();
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    return pages;
}

std::string pdf_page_text(const fs::path& pdf, int page)
{
    const std::string number = std::to_string(page);
    fs::path out = pdf;
    // The text goes beside the PDF: "a.pdf" with page 3 becomes "a.page-3.txt".
    out.replace_extension("page-" + number + ".txt");
    qmtest::run_program({"pdftotext", "-f", number, "-l", number, pdf.string(), out.string()});
    return qmtest::read_file(out);
}

fs::path render_test_page(const fs::path& test, int page, int testPages, int dpi, const fs::path& dir,
                          const std::vector<std::string>& extra)
{
    const fs::path out = dir / ("render-" + test.stem().string() + "-" + std::to_string(page) + ".png");
    std::vector<std::string> argv = {(qmtest::binary_dir() / "bin" / "qmtool-all").string(), "render-test",
                                     test.string()};
    // Pages after the test pages are answer pages: with testPages 2, page 3 is drawn as answer
    // page 1 with --answers.
    if (page > testPages) {
        argv.push_back(std::to_string(page - testPages));
        argv.push_back(out.string());
        argv.push_back("--answers");
    } else {
        argv.push_back(std::to_string(page));
        argv.push_back(out.string());
    }
    // The resolution and the caller's extra arguments always come last, after the page, the output
    // and any --answers.
    argv.insert(argv.end(), {"--dpi", std::to_string(dpi)});
    argv.insert(argv.end(), extra.begin(), extra.end());
    qmtest::run_program(argv);
    return out;
}

bool have_pdftoppm()
{
    // True only when the shell command exits with status 0.
    return qmtest::run_shell("pdftoppm -v >/dev/null 2>&1") == 0;
}

std::optional<double> lowest_ink(const fs::path& pdf, int page, const Band& band, double px_per_mm, const fs::path& dir)
{
    const fs::path png = dir / ("band-" + pdf.stem().string());
    // The resolution is px_per_mm × 25.4 dots per inch, and the band is cropped in whole pixels
    // rounded from millimetres; -singlefile makes pdftoppm write the picture as png plus ".png".
    const qmtest::RunResult drawn = qmtest::run_program(
        {"pdftoppm", "-r", std::to_string(px_per_mm * 25.4), "-f", std::to_string(page), "-l", std::to_string(page),
         "-x", std::to_string(int(std::lround(band.x * px_per_mm))), "-y",
         std::to_string(int(std::lround(band.y * px_per_mm))), "-W",
         std::to_string(int(std::lround(band.width * px_per_mm))), "-H",
         std::to_string(int(std::lround(band.height * px_per_mm))), "-png", "-singlefile", pdf.string(), png.string()});
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;
    wxImage image;
    if (drawn.status != 0 || !image.LoadFile(wxString::FromUTF8(png.string() + ".png"), wxBITMAP_TYPE_PNG) ||
        !image.IsOk())
        return std::nullopt;
    const unsigned char* rgb = image.GetData();
    for (int y = image.GetHeight() - 1; y >= 0; --y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned char* p = rgb + 3 * (size_t(y) * size_t(image.GetWidth()) + size_t(x));
            // A pixel counts when its darkest channel is under 160, which is stricter than
            // ink_map's average of 200.
            if (std::min({p[0], p[1], p[2]}) < 160)
                return std::lround(band.y * px_per_mm) / px_per_mm + (y + 1) / px_per_mm;
        }
    return std::nullopt;
}

} // namespace pagecmp
