/*
 * Runs the engine once over a driver file, with disk files and the format-making hooks in place.
 * It then judges the run by the thrown exit code, the engine's history, and whether the format
 * file exists. The driver's folder is searched first, and its bare file name becomes the terminal
 * line.
 */
#include "tex_initex_dump/tex_format_maker.h"

#include <ostream>

#include "tex/engine/tex_base.h"
#include "tex_initex_dump/tex_disk_files.h"
#include "tex_initex_dump/tex_initex_dump.h"

namespace texwx {

FormatMakerResult make_format(const std::filesystem::path& driver, std::vector<std::filesystem::path> search_path,
                              const std::filesystem::path& format_out, std::ostream& terminal)
{
    FormatMakerResult result;
    search_path.insert(search_path.begin(), std::filesystem::absolute(driver).parent_path());
    const std::string first_line = driver.filename().string();
    // The name is used as the terminal line, so it must be non-empty, fit file_name_size and hold
    // no space.
    if (first_line.empty() || first_line.size() > file_name_size || first_line.find(' ') != std::string::npos) {
        result.message = "the driver file name must be a plain name of at most 40 characters";
        return result;
    }
    std::filesystem::path log_out = format_out;
    log_out.replace_extension(".log");
    std::error_code ec;
    // Removes any old format first, so a format present afterwards shows that this run wrote it.
    std::filesystem::remove(format_out, ec);

    TexDiskFiles files(std::move(search_path), first_line, format_out, log_out, terminal);
    // The provider and the hooks are set before the run and undone after it, also when
    // tex_main_body throws an exit code.
    texio_close_all();
    set_tex_file_provider(&files);
    set_get_next_hook(nullptr);
    install_initex_hooks();
    ready_already = 0;
    int exit_code = 0;
    try {
        tex_main_body();
    } catch (int code) {
        exit_code = code;
    }
    texio_close_all();
    remove_initex_hooks();
    set_tex_file_provider(nullptr);
    terminal.flush();

    result.history = history;
    if (exit_code != 0) {
        result.message = "the run stopped with a fatal error (see the log)";
    } else if (history >= error_message_issued) {
        result.message = "the run had errors (see the log)";
    } else if (!std::filesystem::is_regular_file(format_out, ec)) {
        result.message = "no format was written (does the driver end with \\dump?)";
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace texwx
