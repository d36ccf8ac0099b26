/*
 * Records a change of paragraph attributes made in place as an undoable style change joined to the
 * toolkit's last command. Copies taken before and after `change` runs become the action's old and
 * new paragraphs, so undo restores the first copies and redo the second.
 */
#include "platform/richtext/editor/paragraph_change_undo.h"

#include <algorithm>
#include <memory>
#include <wx/richtext/richtextctrl.h>

namespace richtext {

bool change_in_last_step(wxRichTextCtrl& ctrl, wxRichTextParagraphLayoutBox& box,
                         const std::vector<wxRichTextParagraph*>& paragraphs, const std::function<bool()>& change)
{
    wxRichTextBuffer& buffer = ctrl.GetBuffer();
    // Done already when it is recorded: only undo and redo apply it.
    auto action = std::make_unique<wxRichTextAction>(nullptr, _("Change Style"), wxRICHTEXT_CHANGE_STYLE, &buffer, &box,
                                                     &ctrl, true);
    wxRichTextRange range = wxRICHTEXT_NONE;
    // Copies taken before the change; the range grows to cover every given paragraph.
    for (const wxRichTextParagraph* paragraph : paragraphs) {
        action->GetOldParagraphs().AppendChild(new wxRichTextParagraph(*paragraph));
        const wxRichTextRange own = paragraph->GetRange();
        // Example: paragraphs at 10–19 and 25–30 give the range 10–30.
        range = range == wxRICHTEXT_NONE ? own
                                         : wxRichTextRange(std::min(range.GetStart(), own.GetStart()),
                                                           std::max(range.GetEnd(), own.GetEnd()));
    }
    // When nothing changed, nothing is recorded.
    if (!change())
        return false;
    // The change stands in both cases, but no undo entry is made.
    if (paragraphs.empty() || buffer.SuppressingUndo())
        return true;
    for (const wxRichTextParagraph* paragraph : paragraphs)
        action->GetNewParagraphs().AppendChild(new wxRichTextParagraph(*paragraph));
    action->SetRange(range);
    action->SetPosition(ctrl.GetCaretPosition());
    // While a batch is being gathered, the action joins it instead of the last command.
    if (buffer.BatchingUndo()) {
        buffer.SubmitAction(action.release());
        return true;
    }
    // Otherwise it is added to the current command only if that command is a wxRichTextCommand. If
    // it is not, the action is freed and the change has no entry to undo.
    if (auto* last = dynamic_cast<wxRichTextCommand*>(buffer.GetCommandProcessor()->GetCurrentCommand()))
        last->AddAction(action.release());
    return true;
}

} // namespace richtext
