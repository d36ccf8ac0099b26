#pragma once
// Code pages of RTF: which one a font's \fcharset selects, decoding the bytes of \'hh
// escapes, and the bytes of code page 1252 for the writer.
#include <string>

namespace richtext {

constexpr int kSymbolCodePage = 42;   // the Symbol font's own encoding (charset 2)

// The code page of a font charset; charsets 0 and 1 (default) give the document's \ansicpg.
int codepage_for_charset(int charset, int ansicpg);
// Decodes bytes of a code page; bytes that cannot be decoded are read as code page 1252.
std::u32string decode_bytes(const std::string& bytes, int codepage);
// The byte of c in code page 1252, or -1.
int cp1252_byte(char32_t c);

} // namespace richtext
