/*
 * Integer validator for text controls. OnKeyDown and OnChar both check a character through
 * AcceptsCharacter, which reads the control's text and selection and asks IntValidatorAcceptsKey
 * whether the edit can still lead to a valid number for the style. A refusal rings the bell unless
 * validators are silent. Validate judges the whole text with IntValidatorProblem and names the
 * control in a message box. The transfers move the value between the control and *m_variable,
 * which must be set for any of them to act.
 */
#include "quizmint/ui/int_validator.h"

#include "platform/typed_character.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(wxIntValidator, wxValidator);

wxBEGIN_EVENT_TABLE(wxIntValidator, wxValidator)
    EVT_CHAR(wxIntValidator::OnChar)
    EVT_KEY_DOWN(wxIntValidator::OnKeyDown)
wxEND_EVENT_TABLE()

namespace {

// The whole text as a base-10 number (blanks before it allowed, as strtol reads them).
bool parse_whole(const wxString& text, long& value)
{
    const std::string narrow = text.utf8_string();
    if (narrow.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(narrow.c_str(), &end, 10);
    // errno must still be 0, so a number beyond the range of long is rejected rather than clamped.
    return end != narrow.c_str() && *end == '\0' && errno == 0;
}

// The C library's reading: the leading number, 0 when there is none.
long leading_number(const wxString& text)
{
    const std::string narrow = text.utf8_string();
    // "12abc" gives 12 and "abc" gives 0. An overflowing number comes back as LONG_MIN or
    // LONG_MAX.
    return std::strtol(narrow.c_str(), nullptr, 10);
}

bool range_holds_zero(int minimum, int maximum)
{
    return minimum <= 0 && maximum >= 0;
}

} // namespace

bool IntValidatorAcceptsKey(int style, int minimum, int maximum, int key, const wxString& text, long selectionStart,
                            long selectionEnd)
{
    const bool digit = key >= '0' && key <= '9';
    // Only printable keys up to 300, other than DEL, are filtered; control characters and special
    // keys go through unchanged. A printable key must be a digit or '-'.
    if (key >= 32 && key <= 300 && key != 127) {
        if (!digit && key != '-')
            return false;
        const bool nonNegativeStyle = style == wxINTVAL_NON_NEGATIVE || style == wxINTVAL_POSITIVE ||
                                      style == wxINTVAL_RANGE;
        // In a range style whose minimum is negative, such as -5 to 5, the minus sign is still
        // allowed.
        if (nonNegativeStyle && !digit && minimum >= 0)
            return false;
    } else {
        return true;
    }
    // Clamps the selection to 0 ≤ start ≤ end ≤ length, so Left and Mid below stay within the
    // text.
    if (selectionStart < 0)
        selectionStart = 0;
    if (selectionEnd < selectionStart)
        selectionEnd = selectionStart;
    const long length = long(text.length());
    if (selectionStart > length)
        selectionStart = length;
    if (selectionEnd > length)
        selectionEnd = length;
    const bool startsWithMinus = text.StartsWith("-");
    if (key == '0') {
        // Where zero is not allowed, a leading zero is refused: in positive style, '0' into "" or
        // at position 0 is refused, but after "5" it makes "50". In every style a zero straight
        // after the minus sign is refused.
        const bool zeroBarred = style == wxINTVAL_POSITIVE || style == wxINTVAL_NEGATIVE ||
                                (style == wxINTVAL_RANGE && !range_holds_zero(minimum, maximum));
        if (zeroBarred) {
            if (text == "-" || text.empty() || selectionStart == 0 || (startsWithMinus && selectionStart == 1))
                return false;
        } else if (startsWithMinus && selectionStart == 1) {
            return false;
        }
    }
    if (style == wxINTVAL_RANGE && digit) {
        // The text as it would read after the key replaces the selection. With range 0 to 15,
        // typing '9' over the second character of "12" gives "19", which is refused. Text that
        // does not parse as a whole number, such as a lone "-", is not range-checked here.
        const wxString result = text.Left(size_t(selectionStart)) + wxUniChar(key) + text.Mid(size_t(selectionEnd));
        long value = 0;
        if (parse_whole(result, value) && (value > maximum || value < minimum))
            return false;
    }
    // A minus sign may be typed only at the start.
    if (key == '-' && selectionStart != 0)
        return false;
    return true;
}

wxString IntValidatorProblem(int style, int minimum, int maximum, bool numeric, long value)
{
    if (!numeric)
        return "'%s' should be numeric.";
    switch (style) {
    case wxINTVAL_NEGATIVE: return value < 0 ? wxString() : wxString("'%s' should be less than zero.");
    case wxINTVAL_NON_POSITIVE: return value <= 0 ? wxString() : wxString("'%s' should be less than or equal to zero.");
    case wxINTVAL_NON_NEGATIVE:
        return value >= 0 ? wxString() : wxString("'%s' should be greater than or equal to zero.");
    case wxINTVAL_POSITIVE: return value >= 1 ? wxString() : wxString("'%s' should be greater than zero.");
    case wxINTVAL_RANGE:
        if (value >= minimum && value <= maximum)
            return wxString();
        // "%%s" survives Format as "%s", which Validate later replaces with the control's name.
        // With 1 to 10 this reads "'%s' should be in the range 1 to 10."
        return wxString::Format("'%%s' should be in the range %d to %d.", minimum, maximum);
    // Unknown styles accept any number.
    default: return wxString();
    }
}

wxIntValidator::wxIntValidator(int style, int* variable, int minimum, int maximum)
    : m_style(style), m_variable(variable), m_minimum(minimum), m_maximum(maximum)
{
    // Keeps the minimum strictly below the maximum. (5, 5) becomes 5 to 6, (7, 3) becomes 7 to 8,
    // and (INT_MAX, INT_MAX) becomes INT_MAX-1 to INT_MAX.
    if (m_minimum >= m_maximum)
        m_maximum = m_minimum == INT_MAX ? INT_MAX : m_minimum + 1;
    if (m_minimum == INT_MAX)
        m_minimum = INT_MAX - 1;
}

// Builds a default base first, then copies the base's state and all four fields through Copy.
wxIntValidator::wxIntValidator(const wxIntValidator& other) : wxValidator()
{
    Copy(other);
}

bool wxIntValidator::Copy(const wxIntValidator& other)
{
    wxValidator::Copy(other);
    m_style = other.m_style;
    m_variable = other.m_variable;
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    return true;
}

bool wxIntValidator::CheckValidator() const
{
    // Every operation needs a text control and a variable to write to; without them each operation
    // returns false.
    return m_validatorWindow != nullptr && wxDynamicCast(m_validatorWindow, wxTextCtrl) != nullptr &&
           m_variable != nullptr;
}

bool wxIntValidator::Validate(wxWindow* parent)
{
    if (!CheckValidator())
        return false;
    auto* control = static_cast<wxTextCtrl*>(m_validatorWindow);
    // A disabled control always passes.
    if (!control->IsEnabled())
        return true;
    long value = 0;
    const bool numeric = parse_whole(control->GetValue(), value);
    const wxString problem = IntValidatorProblem(m_style, m_minimum, m_maximum, numeric, value);
    if (problem.empty())
        return true;
    control->SetFocus();
    wxString message = problem;
    // Puts the control's name where the message has "%s".
    message.Replace("%s", control->GetName());
    wxMessageBox(message, "Validation conflict", wxOK | wxICON_EXCLAMATION, parent);
    return false;
}

bool wxIntValidator::TransferToWindow()
{
    if (!CheckValidator())
        return false;
    static_cast<wxTextCtrl*>(m_validatorWindow)->SetValue(wxString::Format("%d", *m_variable));
    return true;
}

bool wxIntValidator::TransferFromWindow()
{
    if (!CheckValidator())
        return false;
    // Reads the leading number, so "12abc" stores 12 and "abc" stores 0. Where long is wider than
    // int, the value is clamped to the int range.
    const long value = leading_number(static_cast<wxTextCtrl*>(m_validatorWindow)->GetValue());
    *m_variable = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
    return true;
}

bool wxIntValidator::AcceptsCharacter(int key) const
{
    // Characters above 300 (outside Latin-1 and the special keys' range) are neither
    // digits nor a minus sign.
    if (key > 300)
        return false;
    // With no window, the key is judged against empty text. With a window that is not a text
    // control, only control characters and the first key filter decide, and the text checks never
    // run.
    auto* control = m_validatorWindow != nullptr ? wxDynamicCast(m_validatorWindow, wxTextCtrl) : nullptr;
    if (m_validatorWindow != nullptr && control == nullptr) // not a text control: only the first filter
        return key < 32 || IntValidatorAcceptsKey(m_style, m_minimum, m_maximum, key, wxString(), 0, 0);
    wxString text;
    long from = 0, to = 0;
    if (control != nullptr) {
        text = control->GetValue();
        control->GetSelection(&from, &to);
    }
    return IntValidatorAcceptsKey(m_style, m_minimum, m_maximum, key, text, from, to);
}

void wxIntValidator::Refuse() const
{
    if (!wxValidator::IsSilent())
        wxBell();
}

void wxIntValidator::OnChar(wxKeyEvent& event)
{
    // Characters outside Latin-1 come with key code 0; the Unicode key is the one typed.
    // The special keys (with no Unicode key) keep their codes above 300 and pass.
    const int unicode = int(event.GetUnicodeKey());
    // Prefers the Unicode key, so a typed character outside Latin-1 is judged as itself rather
    // than as code 0.
    const int key = unicode != WXK_NONE ? unicode : event.GetKeyCode();
    // Special keys with no Unicode key are passed on unfiltered.
    if (unicode == WXK_NONE && key > 300) {
        event.Skip();
        return;
    }
    if (AcceptsCharacter(key))
        event.Skip();
    else
        Refuse();
}

void wxIntValidator::OnKeyDown(wxKeyEvent& event)
{
    // Skipped first so the key is passed on by default. Skip(false) below takes that back for a
    // refused character.
    event.Skip();
    // Shortcuts (Ctrl+V pastes unfiltered) and keys that type nothing go on. (GTK reports
    // Num Lock as Meta, so Meta is no shortcut here.)
    if (event.ControlDown() || event.AltDown())
        return;
    const int typed = platform::typed_character(event);
    // A value below 32, or DEL, types no printable character, so there is nothing to filter.
    if (typed < 32 || typed == 127)
        return;
    if (!AcceptsCharacter(typed)) {
        event.Skip(false);
        Refuse();
    }
}
