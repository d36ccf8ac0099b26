// Opening and closing files, reading lines, the terminal.
#include "tex/engine/tex_base.h"
#include "tex/files/tex_file_set.h"

namespace texwx {

namespace {
const char* packed_name() {
    return texio_name(1, file_name_size, reinterpret_cast<const char*>(name_of_file));
}
}  // namespace

bool a_open_in(alpha_file& f) {
    texio_reset(f, 1, packed_name());
    return !texio_failed(f);
}

bool a_open_out(alpha_file& f) {
    texio_rewrite(f, 1, packed_name());
    return !texio_failed(f);
}

bool b_open_in(byte_file& f) {
    texio_reset(f, 1, packed_name());
    return !texio_failed(f);
}

bool b_open_out(byte_file& f) {
    texio_rewrite(f, 1, packed_name());
    return !texio_failed(f);
}

bool w_open_in(word_file& f) {
    texio_reset(f, 4, packed_name());
    return !texio_failed(f);
}

bool w_open_out(word_file& f) {
    texio_rewrite(f, 4, packed_name());
    return !texio_failed(f);
}

void a_close(alpha_file& f) { texio_close(f); }
void b_close(byte_file& f) { texio_close(f); }
void w_close(word_file& f) { texio_close(f); }

bool input_ln(alpha_file& f, bool bypass_eoln) {
    integer last_nonblank;

    if (bypass_eoln)
        if (!texio_eof(f)) texio_get(f, f.window, 1);
    last = first;
    if (texio_eof(f)) return false;
    // The characters up to the line end, taken in one go as far as buffer[buf_size-2]:
    // storing one at buf_size-1 is where the buffer overflows.
    const integer n = texio_read_line(f, &buffer[first], buf_size - 1 - first);
    for (last = first; last < first + n; incr(last)) buffer[last] = xord[buffer[last]];
    if (n > 0 && last > max_buf_stack) max_buf_stack = last;
    if (!texio_eoln(f)) {
        max_buf_stack = buf_size;
        if (format_ident == 0) {
            texio_write(term_out, "Buffer size exceeded!\n");
            tex_throw_exit(1);
        } else {
            loc() = first;
            limit() = last - 1;
            overflow(S("buffer size"), buf_size);
        }
    }
    last_nonblank = last;
    while (last_nonblank > first && buffer[last_nonblank - 1] == ' ') decr(last_nonblank);
    last = last_nonblank;
    return true;
}

bool init_terminal() {
    t_open_in();
    while (true) {
        wake_up_terminal();
        wterm("**");
        update_terminal();
        if (!input_ln(term_in, true)) {
            wterm_cr();
            wterm("! End of file on the terminal... why?");
            return false;
        }
        loc() = first;
        while ((loc() < last) && (buffer[loc()] == ' ')) incr(loc());
        if (loc() < last) return true;
        wterm_ln("Please type the name of your input file.");
    }
}

// Terminal and log output: formatted writes of single characters and literal texts.
void wterm(char c) { texio_put(term_out, c); }
void wterm(const char* s) { texio_put(term_out, s); }
void wterm_ln(const char* s) {
    wterm(s);
    wterm_cr();
}
void wterm_cr() { texio_put(term_out, '\n'); }
void wlog(char c) { texio_put(log_file, c); }
void wlog(const char* s) { texio_put(log_file, s); }
void wlog_ln(const char* s) {
    wlog(s);
    wlog_cr();
}
void wlog_cr() { texio_put(log_file, '\n'); }
void update_terminal() { texio_flush(term_out); }
// The terminal is the file "TTY:"; the file set supplies its one line.
void t_open_in() { texio_reset(term_in, 1, "TTY:"); }
void t_open_out() { texio_rewrite(term_out, 1, "TTY:"); }

}  // namespace texwx
