#pragma once
// The wizard's editor of the instructions to students: one line per bullet point under the
// centred bold italic heading "INSTRUCTIONS". GetRTF gives the instructions as the RTF
// document the cover sheet takes in (the heading, an empty line, a Symbol bullet paragraph
// per line, hanging indent 495 twips, left indent 990 twips).
#include <wx/panel.h>

class wxTextCtrl;

namespace Quizmint {

class InstructionsEditor : public wxPanel {
public:
    explicit InstructionsEditor(wxWindow* parent);

    wxString GetRTF() const;
    wxTextCtrl* GetTextCtrl() const { return m_text; }

private:
    wxTextCtrl* m_text = nullptr;
};

} // namespace Quizmint
