#pragma once
// Exceptions of the question engine. Each carries one message text, read with
// getMessage(); they are thrown by value and caught by reference.
#include <utility>
#include <wx/string.h>

namespace qm {

// An error whose message is built from a printf-style format and its arguments. A
// message without arguments is taken as it stands, so a stray "%" in it can never be
// read as a conversion.
class FormattedError {
public:
    explicit FormattedError(const wxString& message) : message(message) {}
    template <typename... Args>
    FormattedError(const wxString& format, Args&&... args)
        : message(wxString::Format(format, std::forward<Args>(args)...))
    {
    }
    virtual ~FormattedError() = default;
    const wxString& getMessage() const { return message; }

private:
    wxString message;
};

// A question file, an input definition, a restriction or a saved state that cannot
// be read.
class LoadError : public FormattedError {
public:
    using FormattedError::FormattedError;
};

// A layout that cannot be saved.
class SaveError : public FormattedError {
public:
    using FormattedError::FormattedError;
};

// A picture of a variation whose text goes beyond a bound of its reader (a figure of
// too many objects): the question fails whole with this message rather than print
// without the picture.
class PictureError : public FormattedError {
public:
    using FormattedError::FormattedError;
};

// A failed restriction, input check or usererror() during generation; the message
// is shown to the teacher as it stands.
class RestrictionError {
public:
    explicit RestrictionError(const wxString& message) : message(message) {}
    virtual ~RestrictionError() = default;
    const wxString& getMessage() const { return message; }

private:
    wxString message;
};

} // namespace qm
