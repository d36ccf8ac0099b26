// tex_trip_driver [--ini] FOLDER < TERMINAL-INPUT
// Runs the torture-test build of the engine once in FOLDER: with --ini it starts
// without a format (and can \dump one), otherwise it loads the format the terminal
// names. The terminal's lines come from standard input; terminal output goes to
// standard output. Exits 0 whenever the run got to its end (the test's transcript,
// not the exit status, says whether it went right), 1 when it could not start.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "tex/engine/tex_base.h"
#include "tex_initex_dump/tex_initex_dump.h"
#include "trip_files.h"

int main(int argc, char** argv)
{
    bool ini = false;
    std::filesystem::path folder;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--ini")
            ini = true;
        else if (folder.empty() && !arg.empty() && arg[0] != '-')
            folder = arg;
        else
            folder.clear(), i = argc;
    }
    if (folder.empty() || !std::filesystem::is_directory(folder)) {
        std::cerr << "usage: tex_trip_driver [--ini] FOLDER < TERMINAL-INPUT\n";
        return 1;
    }
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());

    using namespace texwx;
    int exit_code = 0;
    {
        TripFiles files(folder, std::move(input), std::cout);
        texio_close_all();
        set_tex_file_provider(&files);
        set_get_next_hook(nullptr);
        if (ini)
            install_initex_hooks();
        ready_already = 0;
        try {
            tex_main_body();
        } catch (int code) {
            exit_code = code;
        }
        // Closing a text file completes its last line, as the terminal did.
        if (term_offset > 0)
            std::cout.put('\n');
        texio_close_all();
        if (ini)
            remove_initex_hooks();
        set_tex_file_provider(nullptr);
    }
    std::cout.flush();
    if (exit_code != 0)
        std::cerr << "tex_trip_driver: the run stopped with exit code " << exit_code << "\n";
    return 0;
}
