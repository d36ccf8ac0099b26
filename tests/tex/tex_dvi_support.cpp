/*
 * Runs the system's tex and dvitype in fresh temporary folders, to turn sources into DVI and to
 * list where each special of a DVI lands. It also reads test sources from the source tree and
 * loads the program's font archive once. dvitype_specials keeps a running h and v while it parses
 * each line of dvitype's output, resets them at every page start, and files them under each
 * special's text. program_fonts builds its collection on the first call only, and installs the
 * result with set_font_collection on every call.
 */
#include "tex_dvi_support.h"

#include <memory>
#include <sstream>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "test_environment.h"
#include "platform/graphics/font.h"
#include "tex/fonts/dvi_font.h"

namespace dvitest {

namespace fs = std::filesystem;

bool have_tex()
{
    // Both programs are looked for only at these fixed paths, not on PATH.
    return fs::exists("/usr/bin/tex") && fs::exists("/usr/bin/dvitype");
}

std::string dvi_from_tex(const std::string& source, const std::string& job)
{
    const fs::path dir = qmtest::make_temp_dir("tex");
    qmtest::write_file(dir / (job + ".tex"), source);
    // The exit status of tex is ignored, so success is judged only by whether the DVI file exists;
    // a run with errors that still ships a page counts.
    qmtest::run_program({"/usr/bin/tex", "-interaction=batchmode", job + ".tex"}, dir);
    const fs::path dvi = dir / (job + ".dvi");
    return fs::exists(dvi) ? qmtest::read_file(dvi) : std::string();
}

std::string data_source(const std::string& file)
{
    return qmtest::read_file(qmtest::source_dir() / "tests" / "tex" / "data" / file);
}

namespace {

// The number after the last '=' of a "h:=a+b=c" field.
bool assigned_value(const std::string& line, const std::string& field, std::int32_t& value)
{
    // Returns false only when the field is absent, leaving value unchanged. Otherwise the text
    // runs to the next comma or space, and the number after its last '=' is taken, e.g.
    // "h:=100+20=120" gives 120.
    const std::size_t at = line.find(field);
    if (at == std::string::npos)
        return false;
    std::size_t end = line.find_first_of(", ", at + field.size());
    std::string part = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    const std::size_t eq = part.rfind('=');
    // std::stol throws when the text after '=' does not begin with a number.
    value = static_cast<std::int32_t>(std::stol(part.substr(eq + 1)));
    return true;
}

} // namespace

SpecialPositions dvitype_specials(const std::string& dvi_bytes)
{
    const fs::path dir = qmtest::make_temp_dir("dvitype");
    qmtest::write_file(dir / "in.dvi", dvi_bytes);
    const qmtest::RunResult run = qmtest::run_program({"/usr/bin/dvitype", "in.dvi"}, dir);
    SpecialPositions specials;
    std::int32_t h = 0, v = 0;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // DVI positions start at zero on each page, so h and v are reset here.
        if (line.find("beginning of page") != std::string::npos) {
            h = v = 0;
        } else if (line.rfind("level ", 0) == 0) {
            assigned_value(line, "(h=", h);
            assigned_value(line, ",v=", v);
        } else if (const std::size_t x = line.find(": xxx '"); x != std::string::npos) {
            // 7 is the length of ": xxx '". The text runs to the last quote on the line, and each
            // sighting is appended, so a repeated special keeps all its positions in order.
            const std::size_t start = x + 7;
            specials[line.substr(start, line.rfind('\'') - start)].emplace_back(h, v);
        } else {
            // Other lines may carry an "h:=" or "v:=" update; lines without one leave h and v as
            // they were.
            assigned_value(line, "h:=", h);
            assigned_value(line, "v:=", v);
        }
    }
    return specials;
}

const gfx::PrivateFontCollection* program_fonts()
{
    // The static initializer runs once, so a null result is kept and the file is never tried
    // again.
    static std::unique_ptr<gfx::PrivateFontCollection> fonts = [] {
        auto collection = std::make_unique<gfx::PrivateFontCollection>();
        const std::string path = std::string(QM_DATA_DIR) + "/fonts.dat";
        if (!fs::exists(path))
            return std::unique_ptr<gfx::PrivateFontCollection>();
        wxFFileInputStream file(path);
        wxZipInputStream zip(file);
        std::unique_ptr<wxZipEntry> entry;
        while (entry.reset(zip.GetNextEntry()), entry) {
            const std::string name = entry->GetName().ToStdString();
            // Only entries ending in ".FONT" are loaded, and the entry's stem names the font, e.g.
            // "X.FONT" gives "X".
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".FONT") != 0)
                continue;
            std::vector<char> bytes;
            char buffer[65536];
            // Reads the entry in 64 KiB chunks until a read returns no bytes.
            while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
                bytes.insert(bytes.end(), buffer, buffer + zip.LastRead());
            collection->AddMemoryFont(bytes.data(), bytes.size(), fs::path(name).stem().string());
        }
        // An archive with no usable fonts gives null, the same as a missing file.
        if (collection->GetFamilyCount() == 0)
            return std::unique_ptr<gfx::PrivateFontCollection>();
        return collection;
    }();
    // Runs on every call, and installs null as well when there are no fonts.
    set_font_collection(fonts.get());
    return fonts.get();
}

} // namespace dvitest
