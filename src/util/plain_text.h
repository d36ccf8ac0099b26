#pragma once
// Text helpers that measure nothing and keep no state: XML escaping, base64, containment.
#include <vector>
#include <wx/string.h>

// Escapes " & ' < > as entities (an entity already present is escaped again).
wxString xml_escape_attribute(const wxString& s);
wxString xml_escape(const wxString& s);

// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).
wxString base64_encode_bytes(const unsigned char* data, unsigned length);
inline wxString base64_encode_bytes(const std::vector<unsigned char>& data)
{
    return base64_encode_bytes(data.data(), static_cast<unsigned>(data.size()));
}
// The value (0..63) of a character of the base64 alphabet, or -1 for any other code.
// Both base64 readers decode through it: the stored test files' (below) and the data URIs
// of pictures (SVG::base64_decode_buffer), which differ only in what they make of
// characters outside the alphabet, as their formats always have.
int base64_digit(unsigned code);
// Decodes every complete group of four characters (a trailing incomplete group is
// ignored; characters outside the alphabet count as 0) and answers exactly the decoded
// bytes, without the padding.
std::vector<unsigned char> base64_decode_bytes(const wxString& text);
// Base64 of the character codes taken as bytes (Latin-1 texts round-trip exactly).
wxString base64_encode_string(const wxString& s);
// Inverse of base64_encode_string: each decoded byte becomes one character 0..255.
wxString base64_decode_string(const wxString& text);

// Case-sensitive: true when `text` occurs anywhere in `s`. Keeps no state (any thread).
bool StringContains(const wxString& s, const wxString& text);
