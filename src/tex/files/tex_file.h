// The engine's file variable and the operations it uses in place of Pascal I/O.
// Every file the engine opens goes through the in-memory file set (tex_file_set.h);
// nothing here touches the disk.
#pragma once

#include <cstdint>
#include <ios>

namespace texwx {

// One file variable of the engine: a stream (null while closed), two flag bits and the
// one-element window that plays the role of f^.
struct TexFile {
    std::basic_ios<char>* stream = nullptr;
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
void texio_write_block(TexFile& f, void* window, int n, const void* value);
void texio_flush(TexFile& f);
void texio_write(TexFile& f, const char* format, ...);
void texio_read(TexFile& f, const char* format, ...);
void texio_readln(TexFile& f);

// tex.web's round: the nearest integer, halves away from zero.
int texio_round(float x);

// chars[first..last] (blank padded) as a C string kept in a 4096-byte ring.
const char* texio_name(int first, int last, const char* chars);

// The file variable whose open is under way (for the file set), else null.
const TexFile* texio_file_being_opened();

// Number of files currently open (the open-file list), and closing all of them.
int texio_open_count();
void texio_close_all();

}  // namespace texwx
