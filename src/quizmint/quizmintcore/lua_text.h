#pragma once
// Text crossing between the program's strings and Lua. Text handed to Lua is 7-bit
// ASCII, every character above 127 becoming "_"; text coming from Lua is widened
// byte by byte (each byte becomes the character with that code).
#include <cstddef>
#include <string>
#include <wx/stream.h>
#include <wx/string.h>

namespace qm {

std::string toLuaText(const wxString& text);
wxString fromLuaText(const char* bytes, std::size_t length);
wxString fromLuaText(const std::string& bytes);
// Longest text from Lua that goes into a message box or the log. A longer one is cut
// there with "…", before more than the part kept is copied.
constexpr std::size_t maxLuaMessageLength = 4000;
// A message from Lua (usererror, logdebug, a Lua error with its stack trace, a
// restriction's text), widened as fromLuaText does and cut to maxLuaMessageLength.
wxString fromLuaMessage(const char* bytes, std::size_t length);
// The same cut for a message that was widened already.
wxString fromLuaMessage(const wxString& widened);

// The bytes of a widened text again (characters above 255 become "_").
std::string toLuaBytes(const wxString& widened);

// Largest file the engine reads as Lua source.
constexpr std::size_t maxLuaSourceBytes = 32u * 1024u * 1024u;

// Reads a whole text file from a stream: a byte-order mark selects its encoding,
// otherwise UTF-8 (falling back to Latin-1 for bytes that are not UTF-8). Every line
// ends in "\n" whatever its ending was in the file. Fails (returns false) when the
// stream is longer than maxLuaSourceBytes.
bool readSourceText(wxInputStream& stream, wxString& text);

} // namespace qm
