#pragma once
// One release offered in the updates list: a new program installer or an update of an
// installed question database.
#include <wx/string.h>

class wxXmlNode;

class UpdateEntry {
public:
    UpdateEntry() = default;
    // Reads the entry's attributes; download-script links are formed against scriptUrl
    // ("https://host/downloads/quizmint/dbdownloader.asp?File=").
    UpdateEntry(const wxXmlNode* element, const wxString& scriptUrl);

    const wxString& GetLink() const { return m_link; }
    const wxString& GetType() const { return m_type; }
    const wxString& GetDesc() const { return m_desc; }
    const wxString& GetId() const { return m_id; }
    const wxString& GetVersion() const { return m_version; }
    const wxString& GetLocalPath() const { return m_localPath; }
    const wxString& GetSha256() const { return m_sha256; }
    bool IsStable() const { return m_stable; }
    int GetSize() const { return m_size; }

    void SetDesc(const wxString& desc) { m_desc = desc; }
    void SetLocalPath(const wxString& path) { m_localPath = path; }
    void SetType(const wxString& type) { m_type = type; }
    void SetId(const wxString& id) { m_id = id; }

private:
    wxString m_link;
    wxString m_type;
    wxString m_desc;
    wxString m_id;
    wxString m_version;
    wxString m_localPath;
    wxString m_sha256; // lower-case hex of the download's SHA-256, as the list states it
    bool m_stable = false;
    int m_size = 0;
};
