/*
 * Turns the lines of a plain multi-line text box into the bullet list of an RTF document. GetRTF
 * starts from DefaultInstructionsRtf and keeps everything before its first bullet paragraph. It
 * then adds one bullet paragraph per non-empty line, with the line's text RTF-escaped, and closes
 * the document.
 */
#include "quizmint/ui/dialogs/instructions_editor.h"

#include "quizmint/ui/dialogs/wizard_headers.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

namespace Quizmint {

namespace {

// RTF that opens each bullet paragraph; the line's escaped text follows it after a space.
const char* const kBulletParagraph =
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent495{\\pntxtb\\'B7}}\\fi-495\\li990";

} // namespace

InstructionsEditor::InstructionsEditor(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* heading = new wxStaticText(this, wxID_ANY, "INSTRUCTIONS", wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    wxFont font = heading->GetFont();
    font.MakeBold().MakeItalic();
    heading->SetFont(font);
    sizer->Add(heading, 0, wxEXPAND | wxBOTTOM, 4);
    m_text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 120), wxTE_MULTILINE);
    m_text->SetHint(wxString::FromUTF8("\u2022 one instruction per line"));
    sizer->Add(m_text, 1, wxEXPAND);
    SetSizer(sizer);
}

wxString InstructionsEditor::GetRTF() const
{
    wxString rtf = DefaultInstructionsRtf();
    const wxString value = m_text->GetValue();
    // Empty or whitespace-only text gives the default instructions unchanged.
    if (value.Strip(wxString::both).empty())
        return rtf;
    rtf = rtf.Left(rtf.Find("\\pard{\\pntext"));
    // wxTOKEN_STRTOK drops empty tokens, so blank lines make no empty bullets; for example
    // "a\n\nb" gives two paragraphs.
    for (const wxString& line : wxStringTokenize(value, "\n", wxTOKEN_STRTOK))
        rtf << kBulletParagraph << ' ' << EscapeRtfText(line) << "\\par\r\n";
    rtf << "}\r\n";
    return rtf;
}

} // namespace Quizmint
