/*
 * Drives one TeX run over the in-memory file set. run_tex puts the source between a head and a
 * closing \bye; the head holds the error-stop lines when error_stop is set, plus an \hsize line.
 * It then opens fresh DVI and log streams, installs the token-budget hook and runs the engine. The
 * exit code becomes a TexResult or a thrown TexError. A format must come first through load_format
 * or load_format_bytes; error_stop and have_format are module state shared by these calls.
 */
#include "tex/runner/tex_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <wx/stream.h>
#include <wx/string.h>

#include "tex/engine/tex_globals.h"
#include "tex/engine/tex_part50_loaded_format.h"
#include "tex/engine/tex_part51_run_budget.h"
#include "tex/engine/tex_procs.h"
#include "tex/files/tex_exceptions.h"
#include "tex/files/tex_file.h"
#include "tex/files/tex_file_set.h"
#include "tex/runner/tex_terminal_capture.h"

namespace texwx {

namespace {

constexpr const char* error_stop_prefix =
    "\\errorstopmode\n\\hbadness=1000\\hfuzz=0.1pt\n\\vbadness=1000\\vfuzz=0.1pt\n";
// Far above any real format (plain with the program's macros is under 1 MB).
constexpr long long max_format_bytes = 64LL * 1024 * 1024;

bool error_stop = false;
bool have_format = false;

} // namespace

// Six significant digits in fixed notation (TeX reads no exponents), without trailing
// zeros; std::to_chars ignores the locale.
std::string tex_hsize_line(double hsize_mm)
{
    // The negated comparison also rejects NaN.
    if (!(hsize_mm > 0.00001) || !std::isfinite(hsize_mm))
        return {};
    const int magnitude = static_cast<int>(std::floor(std::log10(hsize_mm)));
    // This keeps six significant digits. 150 mm has magnitude 2 and three decimals, giving
    // "150.000", which is trimmed to "150". 0.5 has magnitude -1 and six decimals, so "0.500000"
    // becomes "0.5".
    const int decimals = std::max(0, 5 - magnitude);
    // hsize_mm > 0.00001 keeps decimals at 10 or fewer, and the largest double has 309 integer
    // digits, so 400 bytes suffice.
    char digits[400];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, hsize_mm, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return {};
    std::string number(digits, end);
    // Zeros are trimmed only after a point: 100000 mm gets 0 decimals and keeps "100000".
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.')
            number.pop_back();
    }
    return "\\hsize=" + number + "mm\n";
}

namespace {

constexpr const char* run_source_tail = "\n\\bye\n";

std::string run_source_head(double hsize_mm, bool stop)
{
    std::string head;
    if (stop)
        head += error_stop_prefix;
    head += tex_hsize_line(hsize_mm);
    return head;
}

} // namespace

std::string tex_run_source(const std::string& source, double hsize_mm, bool stop)
{
    return run_source_head(hsize_mm, stop) + source + run_source_tail;
}

std::string tex_ascii_source(const wxString& source)
{
    std::string out;
    out.reserve(source.length());
    for (wxString::const_iterator it = source.begin(); it != source.end(); ++it) {
        const wxUniChar c = *it;
        out.push_back(c.GetValue() > 127 ? '_' : static_cast<char>(c.GetValue()));
    }
    return out;
}

std::string tex_error_log(const std::string& log)
{
    if (log.size() <= tex_error_log_head + tex_error_log_tail)
        return log;
    // A 100000-byte log keeps its first and last 32768 bytes and reports 34464 left out.
    const std::size_t left_out = log.size() - tex_error_log_head - tex_error_log_tail;
    std::string text = log.substr(0, tex_error_log_head);
    text += "\n[... " + std::to_string(left_out) + " bytes of the log left out ...]\n";
    text += log.substr(log.size() - tex_error_log_tail);
    return text;
}

int tex_engine_run()
{
    TerminalCapture capture; // restores the file set and closes every file on the way out
    texio_clear_output_full();
    // The format of the file set is loaded once; later runs on it copy the loaded state.
    struct LoadedFormatKey {
        // Ties the loaded format to the current generation for this run. It is reset to 0 on every
        // way out, thrown ones included.
        LoadedFormatKey() { tex_set_loaded_format_key(tex_format_generation()); }
        ~LoadedFormatKey() { tex_set_loaded_format_key(0); }
    } key;
    ready_already = 0; // every run starts from the initial state
    int code = 0;
    try {
        code = tex_main_body();
    } catch (int thrown) {
        // A fatal stop that throws 0 still counts as a failure, with code 1. Exceptions other than
        // int pass through, and the destructors of capture and key still run.
        code = thrown != 0 ? thrown : 1;
    }
    // The main body returns normally also when it never got going (no format, a
    // format that failed its checks): that is not a successful run.
    if (code == 0 && history == fatal_error_stop)
        code = tex_exit_not_started;
    capture.finish();
    return code;
}

std::string tex_terminal_text()
{
    return TerminalCapture::last_text();
}

std::string tex_first_error(const std::string& log)
{
    for (std::size_t at = 0; at < log.size();) {
        std::size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        // compare clamps at the end of the log, so a last line shorter than two bytes simply does
        // not match. "! Undefined control sequence.\r" gives "Undefined control sequence.".
        if (log.compare(at, 2, "! ") == 0) {
            std::size_t last = end;
            while (last > at + 2 && (log[last - 1] == ' ' || log[last - 1] == '\r' || log[last - 1] == '\t'))
                --last;
            return log.substr(at + 2, last - at - 2);
        }
        at = end + 1;
    }
    return std::string();
}

TexResult run_tex(std::string source, double hsize_mm)
{
    // The three pieces go in without being joined. The streams are made fresh before the run, so a
    // previous run's DVI or log is never read back.
    tex_set_source_text(run_source_head(hsize_mm, error_stop), std::move(source), run_source_tail);
    tex_begin_run_streams();
    set_get_next_hook(&tex_token_budget_hook);
    const int code = tex_engine_run();
    std::string dvi = tex_take_dvi_bytes();
    const std::string log = tex_log_text();
    // Exit 0 is a success even after recovered errors; the first of those errors is kept in the
    // result.
    if (code == 0) {
        TexResult result(std::move(dvi));
        result.set_recovered_error(tex_first_error(log));
        return result;
    }
    if (code == tex_exit_not_started)
        throw TexFormatError(tex_error_log(tex_terminal_text()));
    if (code == texio_exit_output_full) {
        const TexOutputFull full = texio_output_full();
        // An empty log falls back to the terminal text. The message names what passed its limit
        // and the limit in bytes.
        std::string text = tex_error_log(log.empty() ? tex_terminal_text() : log);
        text += "\n! TeX capacity exceeded, sorry [";
        text += full.what != nullptr ? full.what : "output size";
        // Appended piece by piece: gcc 12 warns (-Wrestrict) of the copy in "=" + a temporary.
        text += '=';
        text += std::to_string(full.limit);
        text += "].\n";
        throw TexError(std::move(text));
    }
    throw TexError(tex_error_log(log.empty() ? tex_terminal_text() : log));
}

TexResult run_tex(const wxString& source, double hsize_mm)
{
    return run_tex(tex_ascii_source(source), hsize_mm);
}

void load_format_bytes(std::string bytes)
{
    // Empty bytes still replace the format, but format_loaded then answers false.
    have_format = !bytes.empty();
    tex_set_format_bytes(std::move(bytes));
}

bool format_loaded()
{
    return have_format;
}

void load_format(wxInputStream& stream)
{
    std::string bytes;
    const wxFileOffset end = stream.SeekI(0, wxFromEnd);
    if (end != wxInvalidOffset && stream.SeekI(0, wxFromStart) == 0) {
        // Checked before the resize, so an oversized stream is refused without allocating it.
        if (end > max_format_bytes)
            throw TexException("The TeX format is too large");
        bytes.resize(static_cast<std::size_t>(end));
        if (!bytes.empty()) {
            stream.Read(bytes.data(), bytes.size());
            if (stream.LastRead() != bytes.size())
                throw TexException("The TeX format cannot be read");
        }
    } else {
        // A stream that cannot seek: read it to its end.
        char buffer[65536];
        while (true) {
            stream.Read(buffer, sizeof buffer);
            const std::size_t n = stream.LastRead();
            if (n == 0)
                break;
            // Checked before each append, so the buffer never grows past 64 MiB.
            if (static_cast<long long>(bytes.size() + n) > max_format_bytes)
                throw TexException("The TeX format is too large");
            bytes.append(buffer, n);
        }
    }
    load_format_bytes(std::move(bytes));
}

void set_error_stop_mode(bool on)
{
    error_stop = on;
}

} // namespace texwx
