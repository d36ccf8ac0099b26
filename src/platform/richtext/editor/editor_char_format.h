#pragma once
// A run's character format as the editor's attributes, and back. What the attributes cannot
// say (underline styles the editor does not draw, raised text, a face's family and pitch,
// hidden text, right-to-left runs, a face that is not installed) is kept in their character
// style name, which the editor carries along with the other attributes.
#include "platform/richtext/rich_text_model.h"

#include <wx/richtext/richtextbuffer.h>

namespace richtext {

wxRichTextAttr editor_char_attributes(const CharFormat& format);

// The character format of the editor's attributes (those it cannot show kept in the
// character style name included).
CharFormat editor_char_format(const wxRichTextAttr& attributes);

// Whether text of these attributes in the paragraph reads from the right as its format
// says: editor_char_format(paragraph.GetCombinedAttributes(attributes)).rtl, read from the
// one character style name the combined attributes take.
bool kept_right_to_left(const wxRichTextParagraph& paragraph, const wxRichTextAttr& attributes);

} // namespace richtext
