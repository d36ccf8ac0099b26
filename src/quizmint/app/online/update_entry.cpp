#include "quizmint/app/online/update_entry.h"

#include <wx/xml/xml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The size in 1024-byte blocks: leading digits as strtol reads them, 0 without any.
int read_size(const wxString& text)
{
    const std::string bytes = text.ToStdString(wxConvUTF8);
    errno = 0;
    long value = std::strtol(bytes.c_str(), nullptr, 10);
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return int(value);
}

} // namespace

UpdateEntry::UpdateEntry(const wxXmlNode* element, const wxString& scriptUrl)
{
    if (!element) {
        m_size = 15000;
        return;
    }
    const wxString link = element->GetAttribute("link", "");
    // Any other link names a file of the download script and goes after its "File=" as
    // the list writes it. A link that would not make a well-formed address (a blank, a
    // line break) is refused by the HTTP client, so it never reaches the server.
    if (link.StartsWith("http://") || link.StartsWith("https://"))
        m_link = link;
    else
        m_link = scriptUrl + link;
    m_version = element->GetAttribute("version", "");
    m_id = element->GetAttribute("id", "");
    m_desc = element->GetAttribute("desc", "");
    m_stable = element->GetAttribute("status", "") == "stable";
    m_size = read_size(element->GetAttribute("size", "15000"));
    m_sha256 = element->GetAttribute("sha256", "").Lower();
}
