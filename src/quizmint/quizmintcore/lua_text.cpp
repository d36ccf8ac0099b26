/*
 * Moves text between wxString and the byte strings Lua works with. Toward Lua, each character
 * becomes one byte, and any character too wide becomes "_". From Lua, each byte becomes the
 * character with that code, so toLuaBytes gives back the bytes that fromLuaText widened. Messages
 * are cut by length, either before widening or after it. readSourceText first gathers the whole
 * stream under a size limit, then decodes it, then rewrites every line ending.
 */
#include "quizmint/quizmintcore/lua_text.h"

#include <vector>
#include <wx/convauto.h>
#include <wx/strconv.h>

namespace qm {

std::string toLuaText(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text) {
        const auto code = c.GetValue();
        // A character above 127 becomes '_', so code 233 turns into "_" and the result always has
        // one byte per character.
        out.push_back(code > 127 ? '_' : static_cast<char>(code));
    }
    return out;
}

wxString fromLuaText(const char* bytes, std::size_t length)
{
    // Going through unsigned char widens byte 0xE9 to code 233 rather than to a negative value.
    // Embedded NULs are kept, because the length is given.
    std::wstring wide(length, L'\0');
    for (std::size_t i = 0; i < length; ++i)
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    return wxString(wide);
}

wxString fromLuaText(const std::string& bytes)
{
    return fromLuaText(bytes.data(), bytes.size());
}

namespace {

wxString markedCut(wxString kept, bool cut)
{
    if (cut)
        kept += wxString::FromUTF8("\xe2\x80\xa6");
    return kept;
}

} // namespace

wxString fromLuaMessage(const char* bytes, std::size_t length)
{
    const bool cut = length > maxLuaMessageLength;
    // Only the first maxLuaMessageLength bytes are widened. A 10000-byte message costs 4000
    // characters of copying plus the cut mark.
    return markedCut(fromLuaText(bytes, cut ? maxLuaMessageLength : length), cut);
}

wxString fromLuaMessage(const wxString& widened)
{
    const bool cut = widened.length() > maxLuaMessageLength;
    return markedCut(cut ? widened.Left(maxLuaMessageLength) : widened, cut);
}

std::string toLuaBytes(const wxString& widened)
{
    std::string out;
    out.reserve(widened.length());
    for (wxUniChar c : widened) {
        const auto code = c.GetValue();
        out.push_back(code > 255 ? '_' : static_cast<char>(code));
    }
    return out;
}

bool readSourceText(wxInputStream& stream, wxString& text)
{
    std::vector<char> bytes;
    char buffer[8192];
    while (true) {
        stream.Read(buffer, sizeof buffer);
        const std::size_t n = stream.LastRead();
        if (n == 0)
            break;
        // The check comes before the append, so the vector never grows past maxLuaSourceBytes. A
        // stream exactly that long still passes.
        if (bytes.size() + n > maxLuaSourceBytes)
            return false;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    wxString decoded;
    if (!bytes.empty()) {
        wxConvAuto conv(wxFONTENCODING_ISO8859_1);
        decoded = wxString(bytes.data(), conv, bytes.size());
        // An empty result means the automatic decoding failed. Latin-1 maps every byte to a
        // character, so the second decoding takes any input.
        if (decoded.empty())
            decoded = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    }
    text.clear();
    text.reserve(decoded.length() + 1);
    const std::size_t n = decoded.length();
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const wxUniChar c = decoded[i];
        // "\r\n", a lone "\r" and a lone "\n" each become one "\n". For example, "a\r\nb\rc" gives
        // "a\nb\nc\n".
        if (c == '\n' || c == '\r') {
            text.append(decoded, lineStart, i - lineStart);
            text.append('\n');
            if (c == '\r' && i + 1 < n && decoded[i + 1] == '\n')
                ++i;
            lineStart = i + 1;
        }
    }
    // A last line with no ending still gets its "\n". An empty stream gives empty text.
    if (lineStart < n) {
        text.append(decoded, lineStart, n - lineStart);
        text.append('\n');
    }
    return true;
}

} // namespace qm
