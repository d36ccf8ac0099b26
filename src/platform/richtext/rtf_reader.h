#pragma once
// Reading RTF into the rich-text model. RTF is outside input (saved tests, the
// clipboard): group depth, \bin lengths, picture sizes and numeric parameters are bounded;
// a text cut short by a bound is read as far as it goes and marked incomplete.
#include "platform/richtext/rich_text_model.h"

#include <functional>
#include <string_view>

class wxString;

namespace richtext {

// Characters above 127 that are not escaped are taken as Unicode code points; \'hh follows
// \ansicpg or the current font's \fcharset. Text that does not start with "{\rtf" is read
// as plain text, one paragraph per line.
Document read_rtf(std::u32string_view rtf);
Document read_rtf(const wxString& rtf);
// Bytes of a file: UTF-8 when they are valid UTF-8, otherwise one character per byte.
Document read_rtf_bytes(std::string_view bytes);

// Receives the paragraphs one by one, in order, as they are read.
using ParagraphSink = std::function<void(Paragraph&&)>;
// Reads the text as read_rtf does but hands each paragraph to the sink as soon as it ends
// and keeps none: a long text never exists whole in the model. Answers the rest of the
// document: whether it was read whole (Document::complete) and its settings, no paragraphs.
Document read_rtf(const wxString& rtf, const ParagraphSink& each_paragraph);

// Bounds of the reader.
constexpr int kMaxGroupDepth = 256;
constexpr size_t kMaxPictureBytes = 64u << 20;

} // namespace richtext
