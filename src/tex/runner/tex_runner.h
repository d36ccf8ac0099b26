// The one door into the TeX engine: TeX source in, DVI bytes out, all in memory, on
// the format of the open database. One engine per process; runs never overlap.
#pragma once

#include <cstddef>
#include <string>

#include "tex/dvi/tex_result.h"

class wxInputStream;
class wxString;

namespace texwx {

// Exit codes of a run besides 0 (a run that reached its end) and the codes of a fatal
// stop thrown by the engine (1).
constexpr int tex_exit_not_started = 3; // no format, or a format that did not load

// Typesets source at hsize_mm millimetres (0 or less keeps the format's own \hsize).
// A run that reached its end after errors TeX recovered from keeps the first of them
// (TexResult::recovered_error).
// Throws TexError with the TeX log when the engine ends with a non-zero exit code, and
// TexFormatError (a TexError) with the terminal lines when the run never started. A run whose log, terminal or
// DVI passes its limit (tex_file_set.h) ends as "TeX capacity exceeded"; the TexError
// carries the head and the tail of the log.
// The source is taken, not copied: pass it with std::move when it is not needed after.
TexResult run_tex(std::string source, double hsize_mm);
// The same after turning every character above 127 into "_".
TexResult run_tex(const wxString& source, double hsize_mm);

// The format every following run loads: the whole stream (a database's format entry),
// or the bytes themselves. Throws TexException when the stream cannot be read. The
// first run reads and checks it; later runs start from the state that load left.
void load_format(wxInputStream& stream);
void load_format_bytes(std::string bytes);
bool format_loaded();

// When set, every run stops at errors and reports bad boxes at tight tolerances.
void set_error_stop_mode(bool on);

// One run of the engine on what the file set holds: 0, the code a fatal stop threw, or
// tex_exit_not_started. Every file the run opened is closed on every way out.
int tex_engine_run();
// What the engine wrote to the terminal during the last run.
std::string tex_terminal_text();

// The part of a log a TexError carries: all of it, or its head and tail with a line
// saying how much was left out between them.
constexpr std::size_t tex_error_log_head = 32 * 1024;
constexpr std::size_t tex_error_log_tail = 32 * 1024;
std::string tex_error_log(const std::string& log);

// TeX's first error message in a log: the first line that starts with "! ", without that
// mark and trailing blanks; empty when the log holds none.
std::string tex_first_error(const std::string& log);

// The text the engine reads as texput.tex for a source (the prefix lines, the source,
// the closing \bye).
std::string tex_run_source(const std::string& source, double hsize_mm, bool error_stop);
// "\hsize=<mm>mm\n" in the C locale, or empty when hsize_mm is not above 0.00001.
std::string tex_hsize_line(double hsize_mm);
// source with every character above 127 as "_".
std::string tex_ascii_source(const wxString& source);

} // namespace texwx
