#include "tex_differential_dvi.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "test_environment.h"

namespace texdiff {

namespace fs = std::filesystem;

namespace {

long last_assignment(const std::string& line, const std::regex& re, bool& found)
{
    std::smatch m;
    found = std::regex_search(line, m, re);
    return found ? std::strtol(m[1].str().c_str(), nullptr, 10) : 0;
}

}  // namespace

DviListing dvitype_listing(const std::string& dvi_bytes)
{
    DviListing out;
    const fs::path dir = qmtest::make_temp_dir("dvitype");
    qmtest::write_file(dir / "in.dvi", dvi_bytes);
    const qmtest::RunResult run =
        qmtest::run_program({"dvitype", "-output-level=4", (dir / "in.dvi").string()}, dir);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (run.status != 0) {
        out.error = "dvitype failed:\n" + run.output;
        return out;
    }
    static const std::regex h_set(R"(h:=[^=]*=(-?\d+))");
    static const std::regex v_set(R"(v:=[^=]*=(-?\d+))");
    static const std::regex level(R"(^level \d+:\(h=(-?\d+),v=(-?\d+),)");
    static const std::regex set_char(R"(^\d+: (?:setchar|set1 |put1 )(\d+))");
    static const std::regex rule(R"(^\d+: (?:setrule|putrule) height (-?\d+), width (-?\d+))");
    static const std::regex special(R"(^\d+: xxx '(.*)' ?$)");
    static const std::regex font(R"(^\d+: fnt(?:num\d+|1 \d+) current font is (\S+))");
    static const std::regex page(R"(^\d+: beginning of page (.*?) ?$)");
    static const std::regex font_def(R"(^Font \d+: (\S+?)---loaded at size (\d+) DVI units)");
    static const std::regex totals(R"(totalpages=(\d+))");
    std::istringstream lines(run.output);
    std::string line;
    long h = 0;
    long v = 0;
    std::string current_font;
    std::smatch m;
    bool found = false;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, font_def)) {
            out.summary += "font " + m[1].str() + " " + m[2].str() + "\n";
            continue;
        }
        if (std::regex_search(line, m, totals)) out.summary += "pages " + m[1].str() + "\n";
        if (std::regex_search(line, m, level)) {
            h = std::strtol(m[1].str().c_str(), nullptr, 10);
            v = std::strtol(m[2].str().c_str(), nullptr, 10);
            continue;
        }
        if (std::regex_search(line, m, page)) {
            h = v = 0;
            out.events.push_back({"page " + m[1].str(), 0, 0});
            continue;
        }
        if (std::regex_search(line, m, font)) current_font = m[1].str();
        if (std::regex_search(line, m, set_char))
            out.events.push_back({"char " + current_font + " " + m[1].str(), h, v});
        else if (std::regex_search(line, m, rule))
            out.events.push_back({"rule " + m[1].str() + "x" + m[2].str(), h, v});
        else if (std::regex_search(line, m, special))
            out.events.push_back({"special " + m[1].str(), h, v});
        const long nh = last_assignment(line, h_set, found);
        if (found) h = nh;
        const long nv = last_assignment(line, v_set, found);
        if (found) v = nv;
    }
    out.ok = true;
    return out;
}

std::string compare_listings(const DviListing& ours, const DviListing& theirs, long tolerance)
{
    if (!ours.ok) return "ours: " + ours.error;
    if (!theirs.ok) return "reference: " + theirs.error;
    if (ours.summary != theirs.summary)
        return "postamble differs:\nours:\n" + ours.summary + "reference:\n" + theirs.summary;
    const std::size_t n = std::min(ours.events.size(), theirs.events.size());
    for (std::size_t i = 0; i < n; ++i) {
        const DviEvent& a = ours.events[i];
        const DviEvent& b = theirs.events[i];
        if (a.what != b.what || std::labs(a.h - b.h) > tolerance || std::labs(a.v - b.v) > tolerance) {
            std::ostringstream s;
            s << "event " << i << ": ours " << a.what << " at (" << a.h << "," << a.v << "), reference "
              << b.what << " at (" << b.h << "," << b.v << ")";
            return s.str();
        }
    }
    if (ours.events.size() != theirs.events.size())
        return "event counts differ: " + std::to_string(ours.events.size()) + " and " +
               std::to_string(theirs.events.size());
    return {};
}

bool debian_tex_available()
{
    return fs::exists("/usr/bin/tex") && fs::exists("/usr/bin/dvitype");
}

std::string debian_tex_dvi(const std::string& source, std::string& log)
{
    const fs::path dir = qmtest::make_temp_dir("debiantex");
    qmtest::write_file(dir / "texput.tex", source + "\n\\bye\n");
    qmtest::run_program({"env", "dvi_buf_size=800", "SOURCE_DATE_EPOCH=0", "FORCE_SOURCE_DATE=1", "tex",
                         "\\batchmode\\input texput"},
                        dir);
    std::string dvi;
    if (fs::exists(dir / "texput.dvi")) dvi = qmtest::read_file(dir / "texput.dvi");
    if (fs::exists(dir / "texput.log")) log = qmtest::read_file(dir / "texput.log");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return dvi;
}

}  // namespace texdiff
