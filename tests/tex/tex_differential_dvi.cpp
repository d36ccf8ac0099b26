/*
 * Builds a position-tagged list of what a DVI draws by running dvitype at output level 4 on a
 * temporary copy and parsing its listing line by line. It also compares two such lists and makes
 * reference DVIs by running the system tex in a temporary directory. While parsing,
 * dvitype_listing tracks the h and v values that dvitype reports, so each character, rule and
 * special is stamped with the position it is drawn at, whatever movement commands got it there.
 * compare_listings expects two results of dvitype_listing and returns the first difference as
 * text, or an empty string when there is none.
 */
#include "tex_differential_dvi.h"

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <sstream>

#include "test_environment.h"

namespace texdiff {

namespace fs = std::filesystem;

namespace {

// True when s holds prefix starting at offset at; compare clamps the length to what is left of s,
// so a short line simply fails to match, but at must not exceed s.size() or compare throws
// std::out_of_range.
bool starts_with(const std::string& s, std::size_t at, const char* prefix)
{
    return s.compare(at, std::strlen(prefix), prefix) == 0;
}

// The number after the last "=" of the first "key:=..." assignment in the line.
bool assignment(const std::string& line, const char* key, long& value)
{
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return false;
    const std::size_t end = line.find(',', at);
    // Searching back from the first comma after the key finds the last '=' of this one assignment:
    // in " h:=0+491521=491521, hh:=32" it lands before 491521 and never reaches the '=' of hh:=.
    // With no comma, the search runs back from the end of the line.
    const std::size_t eq = line.rfind('=', end == std::string::npos ? std::string::npos : end);
    if (eq == std::string::npos || eq < at)
        return false;
    // strtol reads an optional sign, so " h:=-5" gives -5; with no digits the value is 0 and the
    // function still returns true.
    value = std::strtol(line.c_str() + eq + 1, nullptr, 10);
    return true;
}

// The number following "key" in the line.
bool number_after(const std::string& line, const char* key, long& value)
{
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return false;
    // strtol skips leading blanks and accepts a sign, so "height 2" and "(h=-3" both parse; if no
    // digits follow the key, value becomes 0 but true is still returned.
    value = std::strtol(line.c_str() + at + std::strlen(key), nullptr, 10);
    return true;
}

std::string trim_right(std::string s)
{
    // Only trailing spaces are removed; tabs and other whitespace stay.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

DviListing dvitype_listing(const std::string& dvi_bytes)
{
    DviListing out;
    const fs::path dir = qmtest::make_temp_dir("dvitype");
    qmtest::write_file(dir / "in.dvi", dvi_bytes);
    // Output level 4 prints one line per command with its h:= and v:= updates, plus the
    // level/state lines that the loop below relies on.
    const qmtest::RunResult run = qmtest::run_program({"dvitype", "-output-level=4", (dir / "in.dvi").string()}, dir);
    std::error_code ec;
    // The directory is removed before the status is checked, so it goes on success and failure
    // alike; the error_code overload makes a failed removal silent instead of throwing.
    fs::remove_all(dir, ec);
    // On failure ok stays false and error holds dvitype's output, which compare_listings passes
    // on.
    if (run.status != 0) {
        out.error = "dvitype failed:\n" + run.output;
        return out;
    }
    std::istringstream lines(run.output);
    std::string line;
    // h and v mirror dvitype's registers between lines; each event takes the values in force
    // before its own command's update.
    long h = 0;
    long v = 0;
    std::string current_font;
    while (std::getline(lines, line)) {
        line = trim_right(line);
        // A line like "Font 0: cmr10---loaded at size 655360 DVI units" adds "font cmr10 655360"
        // to the summary; a "Font " line lacking either marker is skipped.
        if (starts_with(line, 0, "Font ")) {
            const std::size_t name = line.find(": ");
            const std::size_t dashes = line.find("---loaded at size ");
            if (name != std::string::npos && dashes != std::string::npos) {
                long size = 0;
                number_after(line, "---loaded at size ", size);
                out.summary += "font " + line.substr(name + 2, dashes - name - 2) + " " + std::to_string(size) + "\n";
            }
            continue;
        }
        long n = 0;
        // This line has no continue, so a totalpages= line is still tried as a command line below.
        if (number_after(line, "totalpages=", n))
            out.summary += "pages " + std::to_string(n) + "\n";
        // State lines such as "level 0:(h=100,v=-20,...)" reset h and v to the values dvitype
        // reports.
        if (starts_with(line, 0, "level ")) {
            number_after(line, "(h=", h);
            number_after(line, ",v=", v);
            continue;
        }
        // Commands: "<offset>: <command> ..."
        const std::size_t colon = line.find(": ");
        // Only lines that start with a digit, the command's byte offset, are commands; the empty
        // check is redundant because find already returns npos on an empty line.
        if (colon == std::string::npos || line.empty() || line[0] < '0' || line[0] > '9')
            continue;
        const std::size_t c = colon + 2;
        // c + 18 skips "beginning of page ", so "42: beginning of page 1" becomes "page 1"; every
        // page starts at h = v = 0.
        if (starts_with(line, c, "beginning of page ")) {
            h = v = 0;
            out.events.push_back({"page " + line.substr(c + 18), 0, 0});
            continue;
        }
        const std::size_t is = line.find(" current font is ");
        // The text after " current font is " (17 characters) names the font used by the following
        // char events.
        if (starts_with(line, c, "fnt") && is != std::string::npos)
            current_font = line.substr(is + 17);
        if (starts_with(line, c, "setchar") || starts_with(line, c, "set1 ") || starts_with(line, c, "put1 ")) {
            // setchar has its code right after its seven letters ("setchar65" gives 65), while
            // set1 and put1 have it after five characters ("set1 200"); only setchar has 'c' at
            // index 3.
            const long code = std::strtol(line.c_str() + c + (line[c + 3] == 'c' ? 7 : 5), nullptr, 10);
            // The position recorded is h before this command's own h:= is applied below, which is
            // where the glyph is drawn.
            out.events.push_back({"char " + current_font + " " + std::to_string(code), h, v});
        } else if (starts_with(line, c, "setrule") || starts_with(line, c, "putrule")) {
            long height = 0;
            long width = 0;
            number_after(line, "height ", height);
            number_after(line, "width ", width);
            out.events.push_back({"rule " + std::to_string(height) + "x" + std::to_string(width), h, v});
        } else if (starts_with(line, c, "xxx '")) {
            const std::size_t close = line.rfind('\'');
            out.events.push_back({"special " + line.substr(c + 5, close > c + 5 ? close - c - 5 : 0), h, v});
        }
        // Applied after the event is recorded, so the next command starts from the updated
        // position.
        if (assignment(line, " h:=", n))
            h = n;
        if (assignment(line, " v:=", n))
            v = n;
    }
    out.ok = true;
    return out;
}

// Checks run in this order: a failure on either side, the summary, the events pair by pair up to
// the shorter list, and then the counts, so a list that is a prefix of the other is reported by
// count. The tolerance bound is inclusive: with 2, a 2 sp shift matches and a 3 sp shift does not.
std::string compare_listings(const DviListing& ours, const DviListing& theirs, long tolerance)
{
    if (!ours.ok)
        return "ours: " + ours.error;
    if (!theirs.ok)
        return "reference: " + theirs.error;
    if (ours.summary != theirs.summary)
        return "postamble differs:\nours:\n" + ours.summary + "reference:\n" + theirs.summary;
    const std::size_t n = std::min(ours.events.size(), theirs.events.size());
    for (std::size_t i = 0; i < n; ++i) {
        const DviEvent& a = ours.events[i];
        const DviEvent& b = theirs.events[i];
        if (a.what != b.what || std::labs(a.h - b.h) > tolerance || std::labs(a.v - b.v) > tolerance) {
            std::ostringstream s;
            s << "event " << i << ": ours " << a.what << " at (" << a.h << "," << a.v << "), reference " << b.what
              << " at (" << b.h << "," << b.v << ")";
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
    // Both fixed paths must exist; no PATH search is made.
    return fs::exists("/usr/bin/tex") && fs::exists("/usr/bin/dvitype");
}

std::string debian_tex_dvi(const std::string& source, std::string& log)
{
    const fs::path dir = qmtest::make_temp_dir("debiantex");
    // texput is TeX's default job name; the appended \bye ends the job, so the DVI is finished
    // even when the source has no end of its own.
    qmtest::write_file(dir / "texput.tex", source + "\n\\bye\n");
    // The exit status is ignored; whether texput.dvi exists decides the result. SOURCE_DATE_EPOCH
    // together with FORCE_SOURCE_DATE fixes the date TeX writes into the DVI preamble comment.
    // dvi_buf_size limits how far back TeX can reuse earlier movement values. Both therefore
    // affect byte-for-byte equality.
    qmtest::run_program(
        {"env", "dvi_buf_size=800", "SOURCE_DATE_EPOCH=0", "FORCE_SOURCE_DATE=1", "tex", "\\batchmode\\input texput"},
        dir);
    std::string dvi;
    if (fs::exists(dir / "texput.dvi"))
        dvi = qmtest::read_file(dir / "texput.dvi");
    // When no log file was written, log keeps whatever the caller passed in.
    if (fs::exists(dir / "texput.log"))
        log = qmtest::read_file(dir / "texput.log");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return dvi;
}

} // namespace texdiff
