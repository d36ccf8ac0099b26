// qmtool rtf dump|write|render IN.rtf [OUT] [--width MM]: reads rich text and lists its
// model, writes it again as our RTF, or lays it out at a width and saves it as a PNG with
// its height.
#include "command_registry.h"

#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Printed whenever the arguments do not fit: a fourth positional argument, an unknown mode, no
// input, or render without OUT.
constexpr const char* kRtfUsage = "usage: qmtool rtf dump|write|render IN.rtf [OUT] [--width MM]\n";
// Resolution of the PNG: each millimetre of the layout becomes 150/25.4, about 5.9, pixels.
constexpr double kRtfPngDpi = 150;

// An empty path or "-" sends the text to standard output, so dump and write need no OUT. Any other
// path is written in binary, and the result is the stream's state after the write.
bool write_file(const std::string& path, const std::string& text)
{
    if (path.empty() || path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return true;
    }
    std::ofstream file(path, std::ios::binary);
    file << text;
    return bool(file);
}

int run_rtf(const std::vector<std::string>& args)
{
    std::string mode, in, out;
    double width = 170;
    // Flags may come anywhere. The other arguments fill mode, input and output in that order, and
    // a --width with nothing after it is taken as one of them.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--width" && i + 1 < args.size()) {
            char* end = nullptr;
            width = std::strtod(args[++i].c_str(), &end);
            // The whole argument must be a number, so trailing text fails. The test !(width > 0)
            // turns away NaN as well as zero and negatives.
            if (!end || *end || !(width > 0) || width > 2000) {
                std::fprintf(stderr, "rtf: --width wants millimetres from 0 to 2000\n");
                return 2;
            }
        } else if (mode.empty()) {
            mode = args[i];
        } else if (in.empty()) {
            in = args[i];
        } else if (out.empty()) {
            out = args[i];
        } else {
            std::fputs(kRtfUsage, stderr);
            return 2;
        }
    }
    if (in.empty() || (mode != "dump" && mode != "write" && mode != "render") || (mode == "render" && out.empty())) {
        std::fputs(kRtfUsage, stderr);
        return 2;
    }
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "rtf: cannot read %s\n", in.c_str());
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const richtext::Document doc = richtext::read_rtf_bytes(bytes);
    if (!doc.complete)
        std::fprintf(stderr, "rtf: %s was read only in part (it goes beyond the reader's bounds)\n", in.c_str());
    // A partly read document still goes on to be dumped, written or rendered; only the warning
    // marks it.
    if (mode == "dump" || mode == "write") {
        if (!write_file(out, mode == "dump" ? richtext::dump(doc) : richtext::write_rtf(doc))) {
            std::fprintf(stderr, "rtf: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    double height = 0;
    // The layout fills height with its height in millimetres. A null picture means nothing could
    // be laid out at this width.
    const auto picture = richtext::render_to_picture(doc, width, &height);
    if (!picture) {
        std::fprintf(stderr, "rtf: nothing could be rendered at %g mm\n", width);
        return 1;
    }
    // Pixels are rounded up so the picture is never cut: 170 mm at 150 dpi gives 1003.9, so 1004
    // pixels. The height keeps at least one pixel even for an empty layout.
    const int w = int(std::ceil(width * kRtfPngDpi / 25.4));
    const int h = std::max(1, int(std::ceil(height * kRtfPngDpi / 25.4)));
    gfx::ImageCanvas canvas(w, h, kRtfPngDpi);
    // With the page in millimetres the picture is drawn at its layout size, and the canvas dpi
    // turns that into pixels.
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    canvas.graphics().DrawImage(*picture, 0, 0, width, height);
    if (!canvas.save_png(out)) {
        std::fprintf(stderr, "rtf: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %.2f x %.2f mm\n", out.c_str(), width, height);
    return 0;
}

} // namespace

QMTOOL_COMMAND("rtf",
               "rtf dump|write|render IN.rtf [OUT] [--width MM] - the rich-text model, our RTF, or a PNG and height",
               run_rtf);
