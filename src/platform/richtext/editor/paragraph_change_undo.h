#pragma once
// What the editor changes of paragraphs in place after a command the toolkit recorded (the
// settings Enter carries over to the paragraph it made, a new list item's label) is undone
// and redone with that command, as one step.
#include <functional>
#include <vector>

class wxRichTextCtrl;
class wxRichTextParagraph;
class wxRichTextParagraphLayoutBox;

namespace richtext {

// Runs `change`, which changes the attributes or properties of the box's paragraphs given
// (not their text), and makes what it changed part of the editor's last step to undo (of
// the step being gathered, while one is). What `change` returns: whether it changed
// anything.
bool change_in_last_step(wxRichTextCtrl& ctrl, wxRichTextParagraphLayoutBox& box,
                         const std::vector<wxRichTextParagraph*>& paragraphs, const std::function<bool()>& change);

} // namespace richtext
