#pragma once
// Code pages of RTF: which one a font's \fcharset selects, decoding the bytes of \'hh
// escapes, and the bytes of code page 1252 for the writer.
#include <string>
#include <string_view>

namespace richtext {

constexpr int kSymbolCodePage = 42;    // the Symbol font's own encoding (charset 2)
constexpr int kLatin1CodePage = 28591; // each byte its own code point (dingbat fonts)

// Whether a font writes its text in the Symbol font's encoding: the Symbol face whatever
// charset it is given, and the other faces of charset 2 but the dingbat fonts (Wingdings,
// Webdings), whose codes are kept as they are.
bool symbol_encoded(std::string_view face, int charset);
// The code page of a font table entry, by its charset and face.
int codepage_for_font(std::string_view face, int charset, int ansicpg);
// The Unicode character of a Symbol code (0x20-0xFF; other codes are returned as they are).
char32_t symbol_to_unicode(char32_t code);
// The Symbol code of a Unicode character, or -1 when Symbol has none.
int symbol_byte(char32_t c);

// The code page of a font charset; charsets 0 and 1 (default) give the document's \ansicpg.
int codepage_for_charset(int charset, int ansicpg);
// Decodes bytes of a code page; bytes that cannot be decoded are read as code page 1252.
std::u32string decode_bytes(const std::string& bytes, int codepage);
// The byte of c in code page 1252, or -1.
int cp1252_byte(char32_t c);
// The byte of c in code page 1252 or in a dingbat font's (kLatin1CodePage); -1 in any other
// code page or when the page has none.
int codepage_byte(char32_t c, int codepage);

} // namespace richtext
