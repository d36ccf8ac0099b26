#pragma once
// The header editor in a shown window, made once for a benchmark's cases: 700 x 500 pixels,
// as the header dialog shows it.
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"

#include <wx/app.h>
#include <wx/frame.h>

namespace qmbench {

struct HeaderEditorWindow {
    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* editor = nullptr;
    Quizmint::RTFTextCtrl* text() const { return static_cast<Quizmint::RTFTextCtrl*>(editor->GetTextCtrl()); }
};

inline HeaderEditorWindow& header_editor_window()
{
    static HeaderEditorWindow w;
    if (w.frame == nullptr) {
        w.frame = new wxFrame(nullptr, wxID_ANY, "header");
        w.editor = new Quizmint::RTFCtrl(w.frame, true);
        w.frame->SetClientSize(700, 500);
        w.frame->Show();
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
    }
    return w;
}

} // namespace qmbench
