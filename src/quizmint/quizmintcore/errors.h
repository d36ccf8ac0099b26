#pragma once
// Exceptions of the question engine. Each carries one message text, read with
// getMessage(); they are thrown by value and caught by reference.
#include <utility>
#include <wx/string.h>

namespace qm {

// A question file, an input definition, a restriction or a saved state that cannot
// be read. Built from a printf-style format and its arguments.
class LoadError {
public:
    // A message without arguments is taken as it stands, so a stray "%" in it can
    // never be read as a conversion.
    explicit LoadError(const wxString& message) : message(message) {}
    template <typename... Args>
    LoadError(const wxString& format, Args&&... args)
        : message(wxString::Format(format, std::forward<Args>(args)...))
    {
    }
    virtual ~LoadError() = default;
    const wxString& getMessage() const { return message; }

private:
    wxString message;
};

// A layout that cannot be saved. Built like LoadError.
class SaveError {
public:
    explicit SaveError(const wxString& message) : message(message) {}
    template <typename... Args>
    SaveError(const wxString& format, Args&&... args)
        : message(wxString::Format(format, std::forward<Args>(args)...))
    {
    }
    virtual ~SaveError() = default;
    const wxString& getMessage() const { return message; }

private:
    wxString message;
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
