#pragma once
// The program's help viewer: each help topic is a page of the folder "HelpFiles" of the
// program folder, opened in the default browser ("xdg-open", given the page's file
// address as one argument); the contents are "HelpFiles/Help.html".
#include <functional>
#include <wx/helpbase.h>

namespace Quizmint {

class BrowserHelpController : public wxHelpControllerBase {
public:
    // Opens an address; answers whether the browser could be started.
    using Opener = std::function<bool(const wxString& url)>;

    explicit BrowserHelpController(wxWindow* parentWindow = nullptr);

    // The folder that holds "HelpFiles" (the program folder).
    bool Initialize(const wxString& programDir) override;
    bool LoadFile(const wxString& file) override;
    bool DisplayContents() override;
    bool DisplaySection(int sectionNo) override;
    bool DisplaySection(const wxString& section) override;
    bool DisplayBlock(long blockNo) override;
    bool KeywordSearch(const wxString& k, wxHelpSearchMode mode = wxHELP_SEARCH_ALL) override;
    bool Quit() override { return true; }
    void OnQuit() override {}

    // The file address of a page of "HelpFiles" (spaces, '#' and '%' escaped).
    wxString PageUrl(const wxString& page) const;
    // Opens any address the way help pages are opened (the manual, for one).
    bool OpenAddress(const wxString& url) { return m_opener(url); }
    // Replaces how addresses are opened (tests).
    void SetOpener(Opener opener) { m_opener = std::move(opener); }

private:
    wxString m_programDir;
    Opener m_opener;
};

// Opens an address in the default browser without a shell; false when that failed.
bool OpenInBrowser(const wxString& url);

} // namespace Quizmint
