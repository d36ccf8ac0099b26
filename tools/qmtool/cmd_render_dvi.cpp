// qmtool render-dvi IN.dvi OUT.png [--page N] [--dpi N]: draws one page of a DVI file
// with the program's fonts into a PNG image (white paper, the DVI origin one inch from
// the top left corner, as TeX has it).
// qmtool labels IN.dvi: every label special of the DVI with its positions in millimetres.
#include "command_registry.h"
#include "program_fonts.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/image_canvas.h"
#include "tex/dvi/dvi_reader.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"
#include "tex/fonts/dvi_font.h"

namespace {

namespace fs = std::filesystem;

bool read_bytes(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Length of the operands of a DVI command (after the opcode) whose length does not
// depend on its operands; -1 for the others.
int fixed_operand_length(std::uint32_t op)
{
    if (op <= 127 || op == 138 || op == 140 || op == 141 || op == 142 || op == 147 || op == 152 || op == 161 ||
        op == 166 || (op >= 171 && op <= 234))
        return 0;
    if (op >= 128 && op <= 131)
        return static_cast<int>(op - 127);
    if (op >= 133 && op <= 136)
        return static_cast<int>(op - 132);
    if (op == 132 || op == 137)
        return 8;
    if (op == 139)
        return 44;
    for (std::uint32_t first : {143u, 148u, 153u, 157u, 162u, 167u, 235u})
        if (op >= first && op < first + 4)
            return static_cast<int>(op - first + 1);
    return -1;
}

struct DviLayout {
    std::string preamble;  // the pre command
    std::string font_defs; // the fnt_defs met before the chosen page
    std::string page;      // bop .. eop of the chosen page
    std::uint32_t max_v = 0, max_h = 0, mag = 1000;
    int pages = 0;          // bop commands met
    int complete_pages = 0; // of them, ended by their eop
    std::string damage;     // why the walk stopped short of the postamble
};

void walk_commands(const std::string& dvi, int wanted, texwx::DviReader& in, std::size_t& page_start,
                   DviLayout& layout);

// Splits the DVI into what one page needs on its own.
DviLayout layout_for_page(const std::string& dvi, int wanted)
{
    DviLayout layout;
    texwx::DviReader in(dvi);
    std::size_t page_start = std::string::npos;
    try {
        walk_commands(dvi, wanted, in, page_start, layout);
    } catch (const texwx::DviError& e) {
        // A damaged tail: the pages complete before it can still be drawn.
        layout.damage = e.what();
    }
    return layout;
}

void walk_commands(const std::string& dvi, int wanted, texwx::DviReader& in, std::size_t& page_start, DviLayout& layout)
{
    while (!in.at_end()) {
        const std::size_t start = in.position();
        const std::uint32_t op = in.u1();
        if (const int n = fixed_operand_length(op); n >= 0) {
            in.skip(static_cast<std::uint64_t>(n));
        } else if (op >= 239 && op <= 242) {
            in.skip(in.u(static_cast<int>(op - 238)));
        } else if (op >= 243 && op <= 246) {
            in.skip(static_cast<std::uint64_t>(op - 242) + 12);
            const std::uint32_t a = in.u1(), l = in.u1();
            in.skip(a + l);
            // Fonts defined on earlier pages; the page's own definitions come with it.
            if (layout.pages < wanted)
                layout.font_defs += dvi.substr(start, in.position() - start);
            continue;
        } else if (op == 247) {
            in.skip(13);
            in.skip(in.u1());
            layout.preamble = dvi.substr(start, in.position() - start);
        } else if (op == 248) {
            in.skip(4 + 4 + 4);
            layout.mag = in.u4();
            layout.max_v = in.u4();
            layout.max_h = in.u4();
            break;
        } else {
            layout.damage = "undefined DVI command " + std::to_string(op);
            break;
        }
        if (op == 139) {
            ++layout.pages;
            page_start = start;
        } else if (op == 140 && page_start != std::string::npos) {
            ++layout.complete_pages;
            if (layout.pages == wanted)
                layout.page = dvi.substr(page_start, in.position() - page_start);
        }
    }
}

int option_value(const std::vector<std::string>& args, const std::string& name, int fallback)
{
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name)
            return std::stoi(args[i + 1]);
    return fallback;
}

int run_render_dvi(const std::vector<std::string>& args)
{
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qmtool render-dvi IN.dvi OUT.png [--page N] [--dpi N]\n");
        return 2;
    }
    const fs::path in_path = fs::absolute(args[1]);
    const fs::path out_path = fs::absolute(args[2]);
    const int page = option_value(args, "--page", 1);
    const int dpi = option_value(args, "--dpi", 96);
    if (page < 1 || dpi < 10 || dpi > 1200) {
        std::fprintf(stderr, "qmtool render-dvi: --page must be 1 or more, --dpi from 10 to 1200\n");
        return 2;
    }
    std::string dvi;
    if (!read_bytes(in_path, dvi)) {
        std::fprintf(stderr, "qmtool render-dvi: cannot read %s\n", in_path.c_str());
        return 1;
    }
    const DviLayout layout = layout_for_page(dvi, page);
    if (layout.page.empty()) {
        if (layout.damage.empty())
            std::fprintf(stderr, "qmtool render-dvi: %s has no page %d (it has %d)\n", in_path.c_str(), page,
                         layout.pages);
        else
            std::fprintf(stderr,
                         "qmtool render-dvi: %s is damaged: %s after %d complete pages; page %d cannot be drawn\n",
                         in_path.c_str(), layout.damage.c_str(), layout.complete_pages, page);
        return 1;
    }
    ProgramFonts fonts;
    if (fonts.count() == 0)
        std::fprintf(stderr, "qmtool render-dvi: no fonts loaded from fonts.dat\n");

    // Paper: the page's extent (from the postamble) with an inch all round, at least US letter.
    const double dvi_unit_inches = 25400000.0 / 473628672.0 / 254000.0 * layout.mag / 1000.0;
    const double width_in = std::max(8.5, layout.max_h * dvi_unit_inches + 2.0);
    const double height_in = std::max(11.0, layout.max_v * dvi_unit_inches + 2.0);
    gfx::ImageCanvas canvas(static_cast<int>(std::min(width_in, 40.0) * dpi),
                            static_cast<int>(std::min(height_in, 40.0) * dpi), dpi);
    canvas.graphics().TranslateTransform(dpi, dpi);
    TexResult(layout.preamble + layout.font_defs + layout.page).draw(&canvas.graphics(), 1.0, false);
    if (!canvas.save_png(out_path.string())) {
        std::fprintf(stderr, "qmtool render-dvi: cannot write %s\n", out_path.c_str());
        return 1;
    }
    std::printf("page %d of %d: %dx%d pixels at %d dpi -> %s\n", page, layout.pages, canvas.width(), canvas.height(),
                dpi, out_path.c_str());
    return 0;
}

int run_labels(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qmtool labels IN.dvi\n");
        return 2;
    }
    const fs::path in_path = fs::absolute(args[1]);
    std::string dvi;
    if (!read_bytes(in_path, dvi)) {
        std::fprintf(stderr, "qmtool labels: cannot read %s\n", in_path.c_str());
        return 1;
    }
    ProgramFonts fonts;
    TexResult result(dvi);
    result.compute_labels(1.0);
    for (const auto& [name, positions] : result.labels()) {
        std::printf("%s", name.c_str());
        for (const auto& [x, y] : positions)
            std::printf(" (%.3f, %.3f)", x, y);
        std::printf("\n");
    }
    return 0;
}

} // namespace

QMTOOL_COMMAND("render-dvi", "render-dvi IN.dvi OUT.png [--page N] [--dpi N] - draw a page of a DVI file into a PNG",
               run_render_dvi);
QMTOOL_COMMAND("labels", "labels IN.dvi - list the DVI's label specials with their positions in mm", run_labels);
