/*
 * Implements the engine's Pascal-style file operations over streams that the file provider hands
 * out. texio_open asks the provider for a stream, records the file in the open-file list and picks
 * its reading or writing side once. If the provider reports an output limit, texio_open sets the
 * file's room and remembers the limit, so that charge can stop the run with texio_exit_output_full
 * when a write would pass it. Reads go through a one- to four-byte window, with the unread flag
 * standing for Pascal's lazy f^: reset sets the flag, while get and the formatted read clear it.
 * texio_close undoes an open, removing the file from both lists and returning the stream to the
 * provider.
 */
#include "tex/files/tex_file.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tex/files/tex_file_set.h"

namespace texwx {

namespace {

// A function-local static, so the list exists before any file opens; texio_open_count and
// texio_close_all work on it.
std::vector<TexFile*>& open_files()
{
    static std::vector<TexFile*> files;
    return files;
}

// The room of a file without a limit, which no write can exceed.
constexpr std::int64_t unlimited = INT64_MAX;

// What filled up in the last stopped write; it stays set until texio_clear_output_full.
TexOutputFull output_full_state;

// Limits of the files open for writing, by file variable; a file without an entry
// has none.
struct LimitedFile {
    const TexFile* file;
    TexOutputFull limit;
};
std::vector<LimitedFile>& limited_files()
{
    static std::vector<LimitedFile> files;
    return files;
}

// Records the limit of the file that overflowed, so texio_output_full can report what filled up,
// then throws the exit code; the write that caused it is never made.
[[noreturn]] void stop_output_full(const TexFile& f)
{
    for (const LimitedFile& l : limited_files())
        if (l.file == &f)
            output_full_state = l.limit;
    tex_throw_exit(texio_exit_output_full);
}

// Takes n bytes from the file's room, or stops the run when they do not fit.
inline void charge(TexFile& f, std::size_t n)
{
    // The check comes before the subtraction, so room never goes negative: with 3 bytes of room, a
    // 4-byte write stops the run and room stays 3.
    if (static_cast<std::int64_t>(n) > f.room)
        stop_output_full(f);
    f.room -= static_cast<std::int64_t>(n);
}

// Right-aligns text in width columns with leading spaces; a width of -1 or text already that long
// goes in unpadded. For example, "42" at width 7 gets five spaces in front.
void put_aligned(std::string& out, const std::string& text, int width)
{
    if (width > 0 && static_cast<int>(text.size()) < width)
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

// A failed extraction sets failbit, which also ends texio_read's loop.
bool read_integer(std::istream& is, long long& value)
{
    is >> value;
    return !is.fail();
}

} // namespace

namespace {
// Set only while open_tex_file runs, so the provider can tell which file variable is asking.
const TexFile* file_being_opened = nullptr;
} // namespace

const TexFile* texio_file_being_opened()
{
    return file_being_opened;
}

void texio_open(TexFile& f, const char* name, int mode)
{
    // Reopening a file variable first closes its old stream and drops it from both lists.
    texio_close(f);
    f.flags = (mode & texio_mode_write) != 0 ? texio_flag_write : 0;
    file_being_opened = &f;
    f.stream = open_tex_file(name, mode);
    file_being_opened = nullptr;
    // A name the provider refuses leaves the file closed with a null stream, which texio_failed
    // reports.
    if (f.stream == nullptr)
        return;
    open_files().push_back(&f);
    // The stream's reading or writing side, chosen once for every later operation.
    if ((f.flags & texio_flag_write) != 0) {
        // A stream without a writing side casts to null, and every later write to this file is
        // then ignored.
        f.out = dynamic_cast<std::ostream*>(f.stream);
        f.room = unlimited;
        const TexFileProvider::OutputLimit limit = tex_file_output_limit(f.stream);
        // A negative byte count means the provider sets no limit.
        if (limit.bytes >= 0) {
            f.room = limit.bytes;
            limited_files().push_back({&f, {limit.what, limit.bytes}});
        }
    } else {
        f.in = dynamic_cast<std::istream*>(f.stream);
    }
    // A stream that is not good right after opening is closed at once, undoing the list entries
    // just made.
    if (!f.stream->good())
        texio_close(f);
}

void texio_reset(TexFile& f, int, const char* name)
{
    // Without a name the file is left as it was, with only a warning.
    if (name == nullptr) {
        std::cerr << "Warning: reset without filename not implemented\n";
        return;
    }
    texio_open(f, name, texio_mode_read | texio_mode_binary);
    // The first element is fetched lazily by fill or get, matching Pascal's reset, where f^ is
    // read on first use.
    if (f.stream != nullptr)
        f.flags |= texio_flag_unread;
}

void texio_rewrite(TexFile& f, int, const char* name)
{
    if (name == nullptr) {
        std::cerr << "Warning: rewrite without filename not implemented\n";
        return;
    }
    texio_open(f, name, texio_mode_write | texio_mode_binary);
}

void texio_close(TexFile& f)
{
    if (f.stream == nullptr)
        return;
    auto& files = open_files();
    files.erase(std::remove(files.begin(), files.end(), &f), files.end());
    auto& limited = limited_files();
    limited.erase(std::remove_if(limited.begin(), limited.end(), [&](const LimitedFile& l) { return l.file == &f; }),
                  limited.end());
    // The stream is taken out and every field is reset before the provider gets the stream back.
    std::basic_ios<char>* s = f.stream;
    f.stream = nullptr;
    f.in = nullptr;
    f.out = nullptr;
    f.room = unlimited;
    close_tex_file(s);
}

bool texio_failed(const TexFile& f)
{
    // A closed file counts as failed; an open one fails only on badbit, not on eof or failbit.
    return f.stream == nullptr || f.stream->bad();
}

// Pascal's eof: with the window not read yet, whether another element exists.
bool texio_eof(TexFile& f)
{
    if (f.stream == nullptr)
        return true;
    std::istream* is = f.in;
    // A file opened for writing has no reading side and falls back on the stream's own eof bit.
    if (is == nullptr)
        return f.stream->eof();
    // Before the window is read, eof peeks ahead without consuming anything; afterwards it relies
    // on the eof and fail bits that get sets at the end.
    if ((f.flags & texio_flag_unread) != 0)
        return !is->good() || is->peek() == std::char_traits<char>::eof();
    return is->eof() || is->fail();
}

// Pascal's eoln; at the end of the file it is true as well, so a last line without a
// line end still ends.
bool texio_eoln(TexFile& f)
{
    // Fills first so the window holds the next character; at the end of the file the window is
    // stale, hence the eof test before looking at it.
    texio_fill(f, f.window, 1);
    if (texio_eof(f))
        return true;
    return f.window[0] == '\n';
}

void texio_get(TexFile& f, void* window, int n)
{
    std::istream* is = f.in;
    // Any get, even one ignored below, marks the window as read.
    f.flags &= static_cast<std::uint16_t>(~texio_flag_unread);
    // Element sizes outside 1 to 4 bytes are ignored and leave the window unchanged.
    if (is == nullptr || n <= 0 || n > 4)
        return;
    if (n == 1) {
        // The common case of text and byte files, straight from the stream's buffer.
        const int c = is->rdbuf()->sbumpc();
        if (c == std::char_traits<char>::eof())
            is->setstate(std::ios_base::eofbit | std::ios_base::failbit);
        else
            *static_cast<std::uint8_t*>(window) = static_cast<std::uint8_t>(c);
        return;
    }
    // Words of a format: straight from the buffer too, without the stream's sentry.
    char buffer[4];
    // A short read, such as 2 of 4 bytes at the end of a format, leaves the window unchanged and
    // marks the end of the file.
    const std::streamsize got = is->rdbuf()->sgetn(buffer, n);
    if (got == n)
        std::memcpy(window, buffer, static_cast<std::size_t>(n));
    else
        is->setstate(std::ios_base::eofbit | std::ios_base::failbit);
}

int texio_read_line(TexFile& f, std::uint8_t* dest, int room)
{
    // The first character comes from the window, filled if still unread; each following one is
    // bumped into the window, so the window ends on the character that stopped the loop. For
    // example, room 3 on "abcd\n" stores abc and leaves d in the window.
    texio_fill(f, f.window, 1);
    if (texio_eof(f))
        return 0;
    std::streambuf* in = f.in->rdbuf();
    int n = 0;
    std::uint8_t c = f.window[0];
    while (c != '\n' && n < room) {
        dest[n++] = c;
        const int next = in->sbumpc();
        // At the end of the file the characters stored so far are returned, and the flags make the
        // next texio_eof true.
        if (next == std::char_traits<char>::eof()) {
            f.in->setstate(std::ios_base::eofbit | std::ios_base::failbit);
            return n;
        }
        c = static_cast<std::uint8_t>(next);
        f.window[0] = c;
    }
    return n;
}

// Loads the window only while it is unread after reset; from then on, get both advances and loads.
void texio_fill(TexFile& f, void* window, int n)
{
    if ((f.flags & texio_flag_unread) != 0)
        texio_get(f, window, n);
}

void texio_write_block(TexFile& f, void* window, int n, const void* value)
{
    if (n <= 0 || n > 4)
        return;
    // The value passes through the window, so the window ends up holding the last element written.
    std::memcpy(window, value, static_cast<std::size_t>(n));
    texio_write_bytes(f, window, static_cast<std::size_t>(n));
}

void texio_write_bytes(TexFile& f, const void* bytes, std::size_t n)
{
    std::ostream* os = f.out;
    // A closed or read-only file takes nothing and is not charged.
    if (os == nullptr || n == 0)
        return;
    // Charging comes first: a write that would pass the limit throws before any byte is written.
    charge(f, n);
    os->write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
}

void texio_put(TexFile& f, char c)
{
    std::ostream* os = f.out;
    if (os == nullptr)
        return;
    charge(f, 1);
    // The byte goes straight to the buffer, without the stream's sentry.
    os->rdbuf()->sputc(c);
}

void texio_put(TexFile& f, const char* text)
{
    if (text != nullptr)
        texio_write_bytes(f, text, std::strlen(text));
}

void texio_flush(TexFile& f)
{
    if (std::ostream* os = f.out)
        os->flush();
}

TexOutputFull texio_output_full()
{
    return output_full_state;
}

void texio_clear_output_full()
{
    output_full_state = {};
}

void texio_write(TexFile& f, const char* format, ...)
{
    std::ostream* os = f.out;
    // Nothing is formatted for a closed, read-only or failed file.
    if (os == nullptr || texio_failed(f))
        return;
    std::string out;
    va_list args;
    va_start(args, format);
    // The format language: %b gives " TRUE" or "FALSE", %c the low byte, %f a real, %i an integer,
    // %s a Pascal array passed as low, high, chars, %z a C string, and any other letter is copied.
    // A width is given as digits or '*', and a precision as digits or, after '*', as '.*'.
    for (const char* p = format; *p != 0; ++p) {
        if (*p != '%') {
            out.push_back(*p);
            continue;
        }
        ++p;
        bool star_width = false, star_precision = false;
        int width = -1, precision = -1;
        // Star arguments come after the conversion's own arguments: %f fetches them right after
        // its double, the others at the common step below.
        if (*p == '*') {
            star_width = true;
            ++p;
            if (*p == '.' && p[1] == '*') {
                star_precision = true;
                p += 2;
            }
        } else if (*p >= '0' && *p <= '9') {
            width = 0;
            while (*p >= '0' && *p <= '9')
                width = width * 10 + (*p++ - '0');
            if (*p == '.') {
                ++p;
                precision = 0;
                while (*p >= '0' && *p <= '9')
                    precision = precision * 10 + (*p++ - '0');
            }
        }
        // A format that ends inside a conversion stops there; the text formatted so far is still
        // written.
        if (*p == 0)
            break;
        std::string text;
        switch (*p) {
        case 'b': {
            int v = va_arg(args, int);
            text = (v & 0xff) != 0 ? " TRUE" : "FALSE";
            break;
        }
        case 'c': {
            int v = va_arg(args, int);
            text.assign(1, static_cast<char>(v & 0xff));
            break;
        }
        case 'f': {
            double v = va_arg(args, double);
            if (star_width)
                width = va_arg(args, int);
            if (star_precision)
                precision = va_arg(args, int);
            char buf[64];
            // A negative precision can only come through '*' and selects exponent form with
            // -precision digits, so -3 on 1500.0 gives 1.500e+03; with no precision at all, %g is
            // used.
            if (precision < 0 && (star_precision || precision != -1))
                std::snprintf(buf, sizeof buf, "%.*e", -precision, v);
            else if (precision >= 0)
                std::snprintf(buf, sizeof buf, "%.*f", precision, v);
            else
                std::snprintf(buf, sizeof buf, "%g", v);
            text = buf;
            // Cleared so the common step below does not fetch the star arguments a second time.
            star_width = star_precision = false;
            break;
        }
        case 'i': {
            int v = va_arg(args, int);
            text = std::to_string(v);
            // %i without a width is padded to 7 columns.
            if (width < 0 && !star_width)
                width = 7;
            break;
        }
        case 's': {
            int low = va_arg(args, int);
            int high = va_arg(args, int);
            const char* chars = va_arg(args, const char*);
            // Copies high-low+1 characters starting at chars itself; a range with high below low
            // gives no text.
            if (high >= low && chars != nullptr)
                text.assign(chars, static_cast<std::size_t>(high - low + 1));
            break;
        }
        case 'z': {
            const char* s = va_arg(args, const char*);
            if (s != nullptr)
                text = s;
            break;
        }
        default: text.assign(1, *p); break;
        }
        if (star_width)
            width = va_arg(args, int);
        if (star_precision)
            precision = va_arg(args, int);
        put_aligned(out, text, width);
    }
    va_end(args);
    // The whole formatted text is charged and written at once, so an overflow writes none of it.
    texio_write_bytes(f, out.data(), out.size());
}

void texio_read(TexFile& f, const char* format, ...)
{
    // A formatted read consumes from the stream directly, so the window counts as read.
    f.flags &= static_cast<std::uint16_t>(~texio_flag_unread);
    std::istream* is = f.in;
    if (is == nullptr)
        return;
    va_list args;
    va_start(args, format);
    // Stops at the end of the format or after any failed conversion; later pointer arguments are
    // never fetched.
    for (const char* p = format; *p != 0 && !texio_failed(f) && !is->fail(); ++p) {
        // A newline in the format skips the rest of the current input line.
        if (*p == '\n') {
            texio_readln(f);
            continue;
        }
        if (*p != '%')
            continue;
        ++p;
        if (*p == 0)
            break;
        long long value = 0;
        switch (*p) {
        case 'B':
            // The value is truncated to the target's width: 300 read with %B stores 44.
            if (read_integer(*is, value))
                *va_arg(args, std::uint8_t*) = static_cast<std::uint8_t>(value);
            else
                (void)va_arg(args, std::uint8_t*);
            break;
        case 'W':
            if (read_integer(*is, value))
                *va_arg(args, std::uint16_t*) = static_cast<std::uint16_t>(value);
            else
                (void)va_arg(args, std::uint16_t*);
            break;
        case 'i':
            if (read_integer(*is, value))
                *va_arg(args, int*) = static_cast<int>(value);
            else
                (void)va_arg(args, int*);
            break;
        case 'f': {
            double d = 0;
            *is >> d;
            float* target = va_arg(args, float*);
            if (!is->fail())
                *target = static_cast<float>(d);
            break;
        }
        case 'c': {
            char* target = va_arg(args, char*);
            int c = is->get();
            if (c != std::char_traits<char>::eof()) {
                *target = c == '\n' ? ' ' : static_cast<char>(c);
                f.window[0] = static_cast<std::uint8_t>(*target);
            }
            break;
        }
        case 's': {
            int low = va_arg(args, int);
            int high = va_arg(args, int);
            char* chars = va_arg(args, char*);
            // Fills chars[0..count-1] up to a line end or the end of the file, then pads with
            // spaces. A stopping line end is consumed and left in the window.
            int count = high - low + 1, k = 0, c = 0;
            while (k < count) {
                c = is->get();
                if (c == std::char_traits<char>::eof() || c == '\n')
                    break;
                chars[k++] = static_cast<char>(c);
            }
            if (c != std::char_traits<char>::eof())
                f.window[0] = static_cast<std::uint8_t>(c);
            while (k < count)
                chars[k++] = ' ';
            break;
        }
        default: break;
        }
    }
    va_end(args);
}

void texio_readln(TexFile& f)
{
    std::istream* is = f.in;
    if (is == nullptr)
        return;
    // Consumes input through the next line end, and stops at once on a stream already at its end
    // or failed.
    while (is->good()) {
        int c = is->get();
        if (c == '\n' || c == std::char_traits<char>::eof())
            break;
    }
}

// In double arithmetic, so that x + 0.5 is exact for every float (in float, 0.49999997
// plus 0.5 would round up to 1).
int texio_round(float x)
{
    // NaN gives 0, and values beyond the int range clamp to its ends.
    if (std::isnan(x))
        return 0;
    const double d = x;
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return -2147483647 - 1;
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3; the cast then truncates toward
    // zero.
    return d >= 0 ? static_cast<int>(d + 0.5) : static_cast<int>(d - 0.5);
}

const char* texio_name(int first, int last, const char* chars)
{
    // Results share one ring, so a returned name stays intact only until later names wrap around
    // onto its bytes.
    static char ring[4096];
    static int position = 0;
    int end = last;
    // Trailing blanks of the padded array are dropped: "abc  " at 0..4 gives "abc".
    while (end >= first && chars[end] == ' ')
        --end;
    int length = end >= first ? end - first + 1 : 0;
    // Names are cut to 4095 bytes, so a name and its NUL fit in the ring.
    if (length > 4095)
        length = 4095;
    // A name that would not fit, with its NUL, before the end of the ring starts again at the
    // front.
    if (position + length > 4095)
        position = 0;
    char* result = ring + position;
    if (length > 0)
        std::memcpy(result, chars + first, static_cast<std::size_t>(length));
    result[length] = 0;
    position += length + 1;
    return result;
}

int texio_open_count()
{
    return static_cast<int>(open_files().size());
}

void texio_close_all()
{
    // texio_close removes each file from the list, so closing the last one each time empties it.
    while (!open_files().empty())
        texio_close(*open_files().back());
}

} // namespace texwx
