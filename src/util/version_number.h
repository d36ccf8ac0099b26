#pragma once
// A three-part version number (major.minor.patch), compared part by part.
#include <wx/string.h>

class VersionNumber {
public:
    // Parts separated by "."; missing parts are 0; a part that is not a whole number
    // gives the value of its leading digits (nothing gives 0); parts after the third are
    // ignored. Values beyond the int range are clamped.
    explicit VersionNumber(const wxString& text);
    VersionNumber(int major, int minor, int patch);

    bool operator>(const VersionNumber& other) const;
    bool operator<(const VersionNumber& other) const;
    bool operator>=(const VersionNumber& other) const;
    bool operator==(const VersionNumber& other) const;

    // "major.minor.patch".
    wxString ToString() const;
    // The version as it was read, for messages: ToString() unless a part was beyond the int
    // range, then that part's digits as written (leading zeros dropped, cut after 20
    // digits with "..."), so that "4294967298.0.0" shows as such.
    const wxString& Describe() const { return m_read; }

    int GetMajor() const { return m_major; }
    int GetMinor() const { return m_minor; }
    int GetPatch() const { return m_patch; }

private:
    int m_major = 0;
    int m_minor = 0;
    int m_patch = 0;
    wxString m_read;
};

// This program's version, written into saved tests and the custom-question store, and
// the build number shown with it.
extern const wchar_t* const kProgramVersionText; // "2.0.12"
extern const wchar_t* const kProgramBuildNumber; // "10731"
VersionNumber ProgramVersion();
