// qmtool tex --fmt F.fmt [--hsize MM] IN.tex OUT.dvi: typesets a source the way the
// program does (in memory, on the given format, at the given width) and lists the
// labels of the result in millimetres. A failed run prints the TeX log.
#include "command_registry.h"
#include "program_fonts.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tex/dvi/dvi_label_scan.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"
#include "tex/runner/tex_runner.h"

namespace {

bool read_all(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // Sized once from the file's length: a megabyte source should not grow by doubling.
    const std::streamoff size = in.tellg();
    if (size < 0) { // a pipe: no length to ask for
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return in.gcount() == size && !in.bad();
}

// Written a megabyte at a time: the kernel takes a file of a few megabytes in one write
// more slowly (measured: about twice the time) than in pieces.
bool write_all(const std::string& path, std::string_view bytes)
{
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t at = 0; out && at < bytes.size(); at += kPiece) {
        const std::string_view piece = bytes.substr(at, kPiece);
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    out.close();
    return static_cast<bool>(out);
}

bool parse_mm(const std::string& text, double& mm)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> mm;
    return in && in.peek() == std::char_traits<char>::eof() && mm >= 0 && mm <= 10000;
}

int tex_usage()
{
    std::fprintf(stderr, "usage: qmtool tex --fmt F.fmt [--hsize MM] IN.tex OUT.dvi\n");
    return 2;
}

int run_tex_command(const std::vector<std::string>& args)
{
    std::string format_path;
    double hsize = 0;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--fmt" && i + 1 < args.size())
            format_path = args[++i];
        else if (args[i] == "--hsize" && i + 1 < args.size()) {
            if (!parse_mm(args[++i], hsize)) {
                std::fprintf(stderr, "qmtool tex: bad width \"%s\"\n", args[i].c_str());
                return 2;
            }
        } else
            files.push_back(args[i]);
    }
    if (format_path.empty() || files.size() != 2)
        return tex_usage();

    std::string format;
    std::string source;
    if (!read_all(format_path, format)) {
        std::fprintf(stderr, "qmtool tex: cannot read %s\n", format_path.c_str());
        return 1;
    }
    if (!read_all(files[0], source)) {
        std::fprintf(stderr, "qmtool tex: cannot read %s\n", files[0].c_str());
        return 1;
    }
    texwx::load_format_bytes(std::move(format));
    try {
        TexResult result = texwx::run_tex(std::move(source), hsize);
        if (!write_all(files[1], result.dvi())) {
            std::fprintf(stderr, "qmtool tex: cannot write %s\n", files[1].c_str());
            return 1;
        }
        // A label's place depends on the widths of the glyphs before it on its line, so
        // the program's fonts are loaded to measure them; labels that no glyph precedes
        // (the end of the text, which every document has) need none.
        std::optional<ProgramFonts> fonts;
        if (texwx::dvi_labels_follow_glyphs(result.dvi()))
            fonts.emplace();
        result.compute_labels(1.0);
        for (const auto& [name, positions] : result.labels()) {
            std::printf("%s", name.c_str());
            for (const auto& p : positions)
                std::printf(" (%.3f,%.3f)", p.first, p.second);
            std::printf("\n");
        }
        return 0;
    } catch (const texwx::TexError& e) {
        std::fwrite(e.log_bytes().data(), 1, e.log_bytes().size(), stdout);
        std::fprintf(stderr, "qmtool tex: %s\n", e.what());
        return 1;
    } catch (const texwx::TexException& e) {
        std::fprintf(stderr, "qmtool tex: %s\n", e.what());
        return 1;
    }
}

} // namespace

QMTOOL_COMMAND("tex",
               "tex --fmt F.fmt [--hsize MM] IN.tex OUT.dvi - typeset a source as the program does and list its labels",
               run_tex_command);
