// The files the engine can open: an in-memory file set (the format, the source text,
// the terminal line, the DVI and log streams of the current run), plus the exit,
// start and get_next hooks of the engine. One process-wide instance, main thread only.
#pragma once

#include <cstdint>
#include <ios>
#include <string>

namespace texwx {

// Where the engine's opens go. The in-memory set below is the default; a tool may
// install its own provider (and must restore the default before it goes away).
class TexFileProvider {
public:
    virtual ~TexFileProvider() = default;
    // name: NUL-terminated; mode: texio_mode_* bits. Null when the name cannot be opened.
    virtual std::basic_ios<char>* open(const char* name, int mode) = 0;
    // Gives back a stream that open returned.
    virtual void close(std::basic_ios<char>* stream) = 0;
    // The most bytes the engine may write to a stream open returned, and what the
    // limit is called ("log size"); a negative limit is none.
    struct OutputLimit {
        std::int64_t bytes = -1;
        const char* what = nullptr;
    };
    virtual OutputLimit output_limit(const std::basic_ios<char>*) const { return {}; }
};

// The limits of one run's in-memory outputs, far above what any question writes: a run
// that passes one stops as a TeX capacity error.
constexpr std::int64_t tex_log_limit = 4 << 20;
constexpr std::int64_t tex_terminal_limit = 1 << 20;
constexpr std::int64_t tex_dvi_limit = 4 << 20;

void set_tex_file_provider(TexFileProvider* provider); // null: the in-memory set

std::basic_ios<char>* open_tex_file(const char* name, int mode);
TexFileProvider::OutputLimit tex_file_output_limit(const std::basic_ios<char>* stream);
void close_tex_file(std::basic_ios<char>* stream);

// The in-memory file set.
void tex_set_format_bytes(std::string bytes); // "style.fmt"
// Counts the calls of tex_set_format_bytes: a run under the same number reads the
// same format bytes (0: none set yet).
std::uint64_t tex_format_generation();
void tex_set_source_text(std::string text); // "texput.tex"
// "texput.tex" read as head, body and tail one after another, none of them copied.
void tex_set_source_text(std::string head, std::string body, std::string tail);
void tex_begin_run_streams(); // fresh "texput.dvi" and "texput.log"
// The run's DVI, moved out of its stream (a second call answers nothing).
std::string tex_take_dvi_bytes();
std::string tex_log_text();
extern const char* const tex_terminal_line; // the only line the terminal gives

// A fatal stop: throws the exit code as an int.
[[noreturn]] void tex_throw_exit(int code);
// Called first by the main body; does nothing.
void tex_start_hook(int a, int b);

// Called at every restart of get_next.
using TexGetNextHook = void (*)();
void tex_get_next_hook_default();
void set_get_next_hook(TexGetNextHook hook);
void call_get_next_hook();

} // namespace texwx
