/*
 * Installs a TerminalCapture as the engine's file provider for one run. Writing opens of "TTY:"
 * land in an in-memory stream, and every other call goes to the in-memory file set while the
 * provider is briefly unset. finish, also run by the destructor, keeps the terminal text in a
 * static string that outlives the object.
 */
#include "tex/runner/tex_terminal_capture.h"

#include <cstring>

#include "tex/files/tex_file.h"

namespace texwx {

namespace {

std::string& kept_text()
{
    // A function-local static, so last_text still answers after the capture is destroyed and until
    // the next finish.
    static std::string text;
    return text;
}

// Runs f with the in-memory file set as the provider, then puts p back.
template <typename F>
auto through_file_set(TexFileProvider* p, F f)
{
    // With no provider set, the file-set calls inside f act on the set itself instead of coming
    // back into this object.
    set_tex_file_provider(nullptr);
    struct Back {
        TexFileProvider* p;
        ~Back() { set_tex_file_provider(p); }
    } back{p};
    return f();
}

} // namespace

TerminalCapture::TerminalCapture() : terminal_(std::ios_base::in | std::ios_base::out | std::ios_base::binary)
{
    texio_close_all(); // nothing of an earlier run may linger
    set_tex_file_provider(this);
}

TerminalCapture::~TerminalCapture()
{
    finish();
}

std::basic_ios<char>* TerminalCapture::open(const char* name, int mode)
{
    // Only writing opens of the terminal are captured; a reading open of "TTY:" goes to the file
    // set like any other name.
    if (std::strcmp(name, "TTY:") == 0 && (mode & texio_mode_read) == 0)
        return &terminal_;
    return through_file_set(this, [&] { return open_tex_file(name, mode); });
}

void TerminalCapture::close(std::basic_ios<char>* stream)
{
    if (stream == &terminal_)
        return;
    through_file_set(this, [&] {
        close_tex_file(stream);
        return 0;
    });
}

TexFileProvider::OutputLimit TerminalCapture::output_limit(const std::basic_ios<char>* stream) const
{
    if (stream == &terminal_)
        return {tex_terminal_limit, "terminal size"};
    TexFileProvider* self = const_cast<TerminalCapture*>(this);
    return through_file_set(self, [&] { return tex_file_output_limit(stream); });
}

void TerminalCapture::finish()
{
    // Guards the second call that the destructor makes after an explicit finish.
    if (finished_)
        return;
    finished_ = true;
    // Errors while closing are swallowed, since the destructor calls this too.
    try {
        texio_close_all();
    } catch (...) {
    }
    set_tex_file_provider(nullptr);
    kept_text() = terminal_.str();
}

const std::string& TerminalCapture::last_text()
{
    return kept_text();
}

} // namespace texwx
