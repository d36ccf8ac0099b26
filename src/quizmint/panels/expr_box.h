#pragma once
// The control of an expression input: a preview of the typeset expression that turns
// into a text field while the teacher edits it, and back into a preview (typeset anew)
// when the field loses the focus.
#include <memory>
#include <wx/panel.h>

class TexResult;
class wxTextCtrl;

namespace qm {

class ExprBox : public wxPanel {
public:
    ExprBox(wxWindow* parent, int id);
    ~ExprBox() override;

    // Puts text into the editor and typesets the preview again; the text shown last, or
    // the one before it, is shown again as it was typeset then, without running question
    // code or TeX (a failed Generate shows the kept variation's values as they were).
    void setValue(const wxString& text);
    wxString getValue() const;
    void clear() { setValue(wxString()); }
    bool isEmpty() const;
    void beginEdit();
    void endEdit();
    bool isEditing() const;

    bool Enable(bool enable = true) override;
    void SetFocus() override;
    bool SetBackgroundColour(const wxColour& colour) override;

    wxTextCtrl* textCtrl = nullptr;
    wxPanel* preview = nullptr;
    // The typeset preview, null when the text typeset nothing.
    std::unique_ptr<TexResult> result;

private:
    // A text's typeset preview and the size the preview takes for it.
    struct Typeset {
        wxString text;
        std::unique_ptr<TexResult> result;
        wxSize size;
        // Whether it may be shown again for the same text: the question's code and TeX
        // made it, not a refusal of the question's spent budget.
        bool reusable = false;
    };
    Typeset typesetPreview(const wxString& text) const;
    void paintPreview();

    // What the preview shows (but its result, which is `result`), and what it showed
    // before.
    Typeset shown;
    Typeset earlier;
};

// What the preview typesets for text: the TeX of the parsed expression, "(Invalid)" in
// red when it does not parse, nothing for an empty text.
wxString previewTex(const wxString& text);

} // namespace qm
