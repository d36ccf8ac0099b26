#pragma once
// The rich-text editor: a panel with an optional formatting toolbar over a wxRichTextCtrl.
// Text goes in and out as RTF; the content is laid out at a width in millimetres into a
// picture for the test's headers and custom questions.
#include "platform/richtext/rich_text_model.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>

class wxChoice;
class wxComboBox;
class wxRichTextAttr;
class wxRichTextCtrl;
class wxRichTextParagraph;
class wxToolBar;

namespace gfx {
class Metafile;
}
namespace platform {
class ClipboardSource;
}

namespace Quizmint {

class RTFCtrl : public wxPanel {
public:
    RTFCtrl(wxWindow* parent, bool toolbar);

    // Replaces the whole content.
    void SetRTF(const wxString& rtf);
    // The whole content as RTF. A text that has not been edited since SetRTF comes back
    // exactly as it was set (so a text read only in part is not cut short).
    wxString GetRTF() const;
    // The content laid out at a width: the picture is the width wide and as tall as all
    // lines (at most 1000 mm); null (height 0) for an unusable width.
    std::unique_ptr<gfx::Metafile> RenderToMetafile(double widthMm, double* heightMm = nullptr) const;
    // The same layout as enhanced-metafile bytes of vector records, for pictures that are
    // stored as metafiles; empty (height 0) for an unusable width.
    std::vector<uint8_t> RenderToEnhancedMetafile(double widthMm, double* heightMm = nullptr) const;
    // Pastes the clipboard in place of the selection: rich text, else a picture, else
    // plain text. False when the clipboard held nothing the editor takes.
    bool Paste();
    // The selection to the clipboard, as RTF and as plain text (Cut also removes it).
    bool Copy();
    void Cut();
    // Appends the clipboard's picture after the last character, whatever the selection;
    // false when the clipboard holds no picture.
    bool PasteAsPicture();

    wxRichTextCtrl* GetTextCtrl() const { return m_text; }
    wxToolBar* GetToolBar() const { return m_toolbar; }
    wxChoice* GetFaceChoice() const { return m_faceChoice; }
    wxComboBox* GetSizeBox() const { return m_sizeBox; }

    // Tool identifiers.
    enum { ID_PASTE_AS_PICTURE = 6002, ID_FONT_FACE = 6000, ID_FONT_SIZE = 6001 };

private:
    void BuildToolBar();
    static bool OffersOwnFormat(platform::ClipboardSource& clipboard);
    static bool EndsWithParagraph(const std::string& rtf);
    bool PasteOwnFormat();
    void OnCommand(wxCommandEvent& event);
    void OnFontChoice(wxCommandEvent& event);
    void OnFontSize(wxCommandEvent& event);
    // Alignment and bullets: on the paragraphs the selection or the caret is in, in a table
    // row on its cells' paragraphs.
    void ApplyAlignment(wxTextAttrAlignment alignment);
    void ToggleBullets();
    void ApplyParagraphCommand(const wxRichTextAttr& attr, const std::function<void(richtext::CellParagraph&)>& inCell);
    wxRichTextRange CommandRange() const;
    std::vector<wxRichTextParagraph*> ParagraphsOf(const wxRichTextRange& range) const;
    void ApplyCharacterStyle(const wxRichTextAttr& attr);
    // Superscript or subscript (wxTEXT_ATTR_EFFECT_SUPERSCRIPT, _SUBSCRIPT) on the selection
    // or for what is typed next, as Bold toggles bold.
    void ToggleScript(int effect);
    richtext::Document CurrentDocument() const;

    wxToolBar* m_toolbar = nullptr;
    wxChoice* m_faceChoice = nullptr;
    wxComboBox* m_sizeBox = nullptr;
    wxRichTextCtrl* m_text = nullptr;
    wxString m_setRtf; // the text as last set, given back while nothing was edited
};

} // namespace Quizmint
