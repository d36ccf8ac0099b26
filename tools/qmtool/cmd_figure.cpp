// qmtool figure graph|geom TEMPLATE.xml OUT.svg [--width MM] [--height MM] [--padding MM]
// [--rot R] [--db DIR] [--seed N] [--png OUT.png] [--labels]: runs one figure item the
// way a question does (its template through Lua, the database library loaded first) and
// writes the picture as SVG, with --png also drawn at 200 dpi. --padding and --rot are
// the geometry item's padding (millimetres) and rotation (radians); --labels lists where
// the label placement put each movable label (figure pixels) or "not solved".
//
// With --db the template is a path inside that database folder; otherwise the folder
// holding the template serves as the database. Its TeX format (quizmint.fmt) sets the
// "$$" labels. Templates print values with stringform;
// without a database library it is tostring.
#include "command_registry.h"
#include "folder_file_reader.h"
#include "program_fonts.h"
#include "stderr_log.h"

#include "platform/graphics/image_canvas.h"
#include "quizmint/app/database/database_vocabulary.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/errors.h"
#include "quizmint/figures/geom_item.h"
#include "quizmint/figures/graph_item.h"
#include "quizmint/quizmintcore/svg_instance.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "tex/runner/tex_runner.h"
#include "util/rng.h"
#include "util/xml_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace {

namespace fs = std::filesystem;

const char* const kFigureUsage =
    "usage: qmtool figure graph|geom TEMPLATE.xml OUT.svg [--width MM] [--height MM] [--padding MM] [--rot R] "
    "[--db DIR] [--seed N] [--png OUT.png] [--labels]\n";

constexpr double kFigurePngDpi = 200;

// The engine is closed and the log put back however the command ends.
class EngineScope {
public:
    explicit EngineScope(wxLog* target) : previous(wxLog::SetActiveTarget(target)) {}
    ~EngineScope()
    {
        qm::luaEngine.close();
        wxLog::SetActiveTarget(previous);
    }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    wxLog* previous;
};

bool parseMillimetres(const std::string& text, double& out)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(v >= 0 && v <= 2000))
        return false;
    out = v;
    return true;
}

bool writeSvg(const qm::SvgInstance& picture, const std::string& path)
{
    wxLogNull quiet;
    wxFileOutputStream out(wxString::FromUTF8(path));
    if (!out.IsOk())
        return false;
    picture.document().Save(out);
    return out.IsOk() && out.Close();
}

bool writePng(const qm::SvgInstance& picture, const std::string& path)
{
    double w = 0, h = 0;
    picture.getSize(w, h);
    const int pw = std::max(1, static_cast<int>(std::ceil(w * kFigurePngDpi / 25.4)));
    const int ph = std::max(1, static_cast<int>(std::ceil(h * kFigurePngDpi / 25.4)));
    gfx::ImageCanvas canvas(pw, ph, kFigurePngDpi);
    canvas.clear();
    canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
    picture.draw(canvas.context());
    return canvas.save_png(path);
}

int run_figure(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    double width = 80, height = 60, padding = 0, rotation = 0;
    std::optional<std::string> db, png;
    unsigned long long seed = 1;
    bool labels = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == "--width" || a == "--height" || a == "--padding") && hasValue) {
            double& target = a == "--width" ? width : a == "--height" ? height : padding;
            if (!parseMillimetres(args[++i], target)) {
                std::fprintf(stderr, "qmtool figure: %s wants millimetres from 0 to 2000\n", a.c_str());
                return 2;
            }
        } else if (a == "--rot" && hasValue) {
            char* end = nullptr;
            rotation = std::strtod(args[++i].c_str(), &end);
            if (end == args[i].c_str() || *end != '\0' || !std::isfinite(rotation)) {
                std::fputs(kFigureUsage, stderr);
                return 2;
            }
        } else if (a == "--db" && hasValue) {
            db = args[++i];
        } else if (a == "--png" && hasValue) {
            png = args[++i];
        } else if (a == "--seed" && hasValue) {
            char* end = nullptr;
            seed = std::strtoull(args[++i].c_str(), &end, 10);
            if (end == nullptr || *end != '\0' || args[i].empty()) {
                std::fputs(kFigureUsage, stderr);
                return 2;
            }
        } else if (a == "--labels") {
            labels = true;
        } else if (!a.empty() && a[0] != '-') {
            positional.push_back(a);
        } else {
            std::fputs(kFigureUsage, stderr);
            return 2;
        }
    }
    if (positional.size() != 3 || (positional[0] != "graph" && positional[0] != "geom")) {
        std::fputs(kFigureUsage, stderr);
        return 2;
    }
    const std::string& kind = positional[0];
    if (kind == "graph" && (padding != 0 || rotation != 0 || labels)) {
        std::fprintf(stderr, "qmtool figure: --padding, --rot and --labels are for geometry figures\n");
        return 2;
    }

    fs::path root;
    wxString file;
    if (db) {
        root = *db;
        file = wxString::FromUTF8(positional[1].c_str());
    } else {
        const fs::path templatePath(positional[1]);
        root = templatePath.has_parent_path() ? templatePath.parent_path() : fs::path(".");
        file = wxString::FromUTF8(templatePath.filename().string().c_str());
    }
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "qmtool figure: no database folder '%s'\n", root.string().c_str());
        return 2;
    }
    qmtool::FolderFileReader reader(root);

    StderrLog log;
    EngineScope engine(&log);
    ProgramFonts fonts(true);
    // "$$" labels are set by TeX on the database's format, as when a question runs;
    // where there is none they fail and take no room.
    if (auto format = reader.Open(dbvocab::kFormatEntry)) {
        try {
            texwx::load_format(*format);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "qmtool figure: %s\n", e.what());
            return 1;
        }
    }
    rng_seed(seed);
    qm::luaEngine.init(&reader);
    if (reader.Open("quizmint.lua"))
        qm::luaEngine.runFile("quizmint.lua");
    {
        qm::Environment scope;
        scope.run("if stringform == nil then stringform = tostring end", "<figure>");
    }

    wxXmlNode element(wxXML_ELEMENT_NODE, kind);
    element.AddAttribute("file", file);
    element.AddAttribute("pos", "'figure'");
    element.AddAttribute("width", wxString::FromCDouble(width));
    element.AddAttribute("height", wxString::FromCDouble(height));
    if (kind == "geom") {
        element.AddAttribute("padding", wxString::FromCDouble(padding));
        element.AddAttribute("rot", wxString::FromCDouble(rotation));
    }

    std::unique_ptr<qm::ImageInstance> picture;
    qm::GeomOutcome outcome;
    try {
        qm::Environment scope;
        if (kind == "geom") {
            qm::GeomData item(&reader, element);
            picture = item.createInstance(scope, &outcome);
        } else {
            qm::GraphData item(&reader, element);
            picture = item.createInstance(scope);
        }
    } catch (const qm::FormattedError& e) {
        // The item cannot be read (LoadError), or the figure goes beyond a bound of its
        // reader (PictureError).
        std::fprintf(stderr, "qmtool figure: %s\n", e.getMessage().utf8_str().data());
        return 1;
    }
    const auto* svg = dynamic_cast<const qm::SvgInstance*>(picture.get());
    if (svg == nullptr) {
        std::fprintf(stderr, "qmtool figure: the template made no picture\n");
        return 1;
    }
    if (!writeSvg(*svg, positional[2])) {
        std::fprintf(stderr, "qmtool figure: cannot write '%s'\n", positional[2].c_str());
        return 1;
    }
    if (png && !writePng(*svg, *png)) {
        std::fprintf(stderr, "qmtool figure: cannot write '%s'\n", png->c_str());
        return 1;
    }
    double w = 0, h = 0;
    svg->getSize(w, h);
    std::printf("%s: %s %.3f x %.3f mm\n", positional[2].c_str(), kind.c_str(), w, h);
    if (labels)
        for (const qm::GeomLabelOutcome& label : outcome.labels) {
            if (label.placed)
                std::printf("label '%s' at %.1f %.1f size %.1f x %.1f px\n", label.text.c_str(), label.x, label.y,
                            label.width, label.height);
            else
                std::printf("label '%s' not solved\n", label.text.c_str());
        }
    return 0;
}

} // namespace

QMTOOL_COMMAND("figure",
               "figure graph|geom TEMPLATE.xml OUT.svg [--width MM] [--height MM] [--padding MM] [--rot R] "
               "[--db DIR] [--seed N] [--png OUT.png] [--labels] - run a figure item as a question does",
               run_figure);
