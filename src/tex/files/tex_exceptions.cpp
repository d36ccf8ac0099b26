/*
 * Widens the engine's byte log into a wxString, turning each byte into the code point of its
 * value.
 */
#include "tex/files/tex_exceptions.h"

namespace texwx {

wxString TexError::log() const
{
    wxString text;
    text.reserve(log_.size());
    for (unsigned char c : log_)
        text += wxUniChar(static_cast<unsigned>(c));
    return text;
}

} // namespace texwx
