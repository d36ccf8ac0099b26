#pragma once
// A validator for whole numbers typed into a single-line text control: it filters keys as
// they are typed, checks the finished text against one of six rules, and moves the number
// between the control and an int variable.
#include <wx/string.h>
#include <wx/validate.h>

enum {
    wxINTVAL_NEGATIVE = 1,
    wxINTVAL_NON_POSITIVE = 2,
    wxINTVAL_ANY = 3,
    wxINTVAL_NON_NEGATIVE = 4,
    wxINTVAL_POSITIVE = 5,
    wxINTVAL_RANGE = 6,
};

// What the key filter decides for one typed character, given the control's text and its
// selection (both ends the insertion point when nothing is selected). `key` is the
// character's Unicode code (special keys pass above 300, control characters below 32).
bool IntValidatorAcceptsKey(int style, int minimum, int maximum, int key, const wxString& text, long selectionStart,
                            long selectionEnd);

// The rule's message for a parsed text ("%s" left for the control's name), empty when the
// text is accepted. `numeric` says whether the whole text was a number.
wxString IntValidatorProblem(int style, int minimum, int maximum, bool numeric, long value);

class wxIntValidator : public wxValidator {
public:
    wxIntValidator(int style = wxINTVAL_ANY, int* variable = nullptr, int minimum = 0, int maximum = 100);
    wxIntValidator(const wxIntValidator& other);

    wxObject* Clone() const override { return new wxIntValidator(*this); }
    bool Copy(const wxIntValidator& other);

    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    // A window is set, it is a text control, and a variable is bound.
    bool CheckValidator() const;

    int GetStyle() const { return m_style; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }

    void OnChar(wxKeyEvent& event);
    // GTK's text entry replaces the selection before the typed character reaches OnChar:
    // a character the filter refuses is stopped here, before the control sees the key.
    void OnKeyDown(wxKeyEvent& event);

private:
    // The key filter for one typed character (its Unicode code) on the bound control.
    bool AcceptsCharacter(int key) const;
    void Refuse() const;

    int m_style = wxINTVAL_ANY;
    int* m_variable = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;

    wxDECLARE_DYNAMIC_CLASS(wxIntValidator);
    wxDECLARE_EVENT_TABLE();
};
