#pragma once
// Writing the rich-text model as RTF in RichEdit's 7-bit dialect: \ansicpg1252, \'hh for
// the characters of code page 1252, \uN? for all others, bullets as \pn groups, pictures
// as the groups they were read from.
#include "platform/richtext/rich_text_model.h"

#include <string>

namespace richtext {

// ASCII only.
std::string write_rtf(const Document& document);
// A picture's RTF group: the one it was read from, or one written from its bytes.
std::string picture_rtf(const Picture& picture);

} // namespace richtext
