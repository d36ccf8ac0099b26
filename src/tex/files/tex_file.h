// The engine's file variable and the operations it uses in place of Pascal I/O.
// Every file the engine opens goes through the in-memory file set (tex_file_set.h);
// nothing here touches the disk.
#pragma once

#include <cstdint>
#include <ios>
#include <iosfwd>

namespace texwx {

// One file variable of the engine: a stream (null while closed), its reading or writing
// side chosen once when the file opens, the bytes it may still take, two flag bits and
// the one-element window that plays the role of f^.
struct TexFile {
    std::basic_ios<char>* stream = nullptr;
    std::istream* in = nullptr;
    std::ostream* out = nullptr;
    std::int64_t room = 0;
    // bit 0: the window element has not been read yet; bit 1: opened for writing.
    std::uint16_t flags = 0;
    // 1 byte for text and byte files, 4 bytes for word files.
    alignas(4) std::uint8_t window[4] = {0, 0, 0, 0};
};

constexpr std::uint16_t texio_flag_unread = 1;
constexpr std::uint16_t texio_flag_write = 2;

// Open modes as passed to open_tex_file (the standard stream bits).
constexpr int texio_mode_read = 1;
constexpr int texio_mode_write = 2;
constexpr int texio_mode_binary = 32;

void texio_reset(TexFile& f, int element_size, const char* name);
void texio_rewrite(TexFile& f, int element_size, const char* name);
void texio_open(TexFile& f, const char* name, int mode);
void texio_close(TexFile& f);
bool texio_failed(const TexFile& f);
bool texio_eof(TexFile& f);
bool texio_eoln(TexFile& f);
void texio_get(TexFile& f, void* window, int n);
void texio_fill(TexFile& f, void* window, int n);
// The rest of the current line of a text file, at most room characters, into dest:
// what eoln and get would step through one by one. Stops with the window on the line
// end, on the first character that did not fit, or at the end of the file. Returns
// the number of characters stored.
int texio_read_line(TexFile& f, std::uint8_t* dest, int room);
void texio_write_block(TexFile& f, void* window, int n, const void* value);
void texio_flush(TexFile& f);
void texio_write(TexFile& f, const char* format, ...);
// Unformatted writes: one character, a NUL-terminated text, n bytes.
void texio_put(TexFile& f, char c);
void texio_put(TexFile& f, const char* text);
void texio_write_bytes(TexFile& f, const void* bytes, std::size_t n);
void texio_read(TexFile& f, const char* format, ...);
void texio_readln(TexFile& f);

// tex.web's round: the nearest integer, halves away from zero.
int texio_round(float x);

// chars[first..last] (blank padded) as a C string kept in a 4096-byte ring.
const char* texio_name(int first, int last, const char* chars);

// The file variable whose open is under way (for the file set), else null.
const TexFile* texio_file_being_opened();

// A file whose provider gave it an output limit stops the run when a write would pass
// it: the write is dropped and the exit code below is thrown. What filled up is kept
// until it is cleared (at the start of every run).
constexpr int texio_exit_output_full = 4;
struct TexOutputFull {
    const char* what = nullptr; // "log size", "terminal size", "DVI size"; null: none
    std::int64_t limit = 0;
};
TexOutputFull texio_output_full();
void texio_clear_output_full();

// Number of files currently open (the open-file list), and closing all of them.
int texio_open_count();
void texio_close_all();

} // namespace texwx
