/*
 * Maps help requests to HTML pages in the HelpFiles folder of the program folder and hands their
 * file URLs to an opener function. The opener is OpenInBrowser unless it is replaced. Initialize
 * only stores the folder, and numbered sections, blocks and keyword searches all fall back to the
 * contents page.
 */
#include "quizmint/ui/browser_help_controller.h"

#include "platform/program_launcher.h"

#include <wx/filename.h>

namespace Quizmint {

BrowserHelpController::BrowserHelpController(wxWindow* parentWindow)
    : wxHelpControllerBase(parentWindow), m_opener(&OpenInBrowser)
{
}

bool BrowserHelpController::Initialize(const wxString& programDir)
{
    m_programDir = programDir;
    return true;
}

bool BrowserHelpController::LoadFile(const wxString&)
{
    // There is no help book to load; pages are found by name only when they are shown.
    return true;
}

wxString BrowserHelpController::PageUrl(const wxString& page) const
{
    // The empty file name makes m_programDir the directory part, so HelpFiles is appended below
    // it.
    wxFileName name(m_programDir, wxString());
    name.AppendDir("HelpFiles");
    name.SetFullName(page);
    return wxFileName::FileNameToURL(name);
}

bool BrowserHelpController::DisplayContents()
{
    return m_opener(PageUrl("Help.html"));
}

bool BrowserHelpController::DisplaySection(const wxString& section)
{
    // Topic names are plain file names; anything else shows the contents.
    if (section.empty() || section.Contains("/") || section.Contains("\\") || section.StartsWith("."))
        return DisplayContents();
    return m_opener(PageUrl(section));
}

bool BrowserHelpController::DisplaySection(int)
{
    return DisplayContents();
}

bool BrowserHelpController::DisplayBlock(long)
{
    return DisplayContents();
}

bool BrowserHelpController::KeywordSearch(const wxString&, wxHelpSearchMode)
{
    return DisplayContents();
}

bool OpenInBrowser(const wxString& url)
{
    platform::LaunchRequest request;
    // xdg-open gets the URL as a single argument and is not waited for, so the result says only
    // whether it started, not whether a page opened.
    request.argv = {"xdg-open", std::string(url.utf8_str())};
    request.wait = false;
    return platform::launch_program(request).started;
}

} // namespace Quizmint
