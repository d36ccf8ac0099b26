/*
 * Builds a generic main window: the constructor creates the content panel and the titled
 * instruction box with its text, and CreateControls later nests them in sizers and assembles the
 * menu bar through virtual hooks where a derived window adds content and items. Event-table
 * commands only forward to overridable hooks, so Open and Save end in OpenFile and SaveFile
 * through SelectFile. ProcessEvent offers most command events to the focused control before the
 * frame, and a file-wide pointer to the event in flight stops the copy that bubbles back up from
 * being handled twice.
 */
#include "quizmint/ui/quizmint_frame_base.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// The command being offered to the focused control, shared by all frames of this class.
wxEvent* g_event_in_progress = nullptr;

} // namespace

// The About menu item and ID_ABOUT_SHORTCUT both reach OnAboutCommand; each handler only calls a
// virtual hook, so derived windows override the hook, not this table.
wxBEGIN_EVENT_TABLE(PlenkAppFrame, wxFrame)
    EVT_MENU(wxID_OPEN, PlenkAppFrame::OnOpenCommand)
    EVT_MENU(wxID_SAVE, PlenkAppFrame::OnSaveCommand)
    EVT_MENU(wxID_PRINT, PlenkAppFrame::OnPrintCommand)
    EVT_MENU(wxID_EXIT, PlenkAppFrame::OnExitCommand)
    EVT_MENU(wxID_ABOUT, PlenkAppFrame::OnAboutCommand)
    EVT_MENU(PlenkAppFrame::ID_ABOUT_SHORTCUT, PlenkAppFrame::OnAboutCommand)
    EVT_SIZE(PlenkAppFrame::OnSizeEvent)
wxEND_EVENT_TABLE()

PlenkAppFrame::PlenkAppFrame(const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, "Plenk & Tavrin App", pos, size, style, "frame")
{
    m_contentPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN,
                                 "panel");
    auto* box = new wxStaticBox(m_contentPanel, wxID_ANY, "Instructions", wxDefaultPosition, wxDefaultSize, 0,
                                "groupBox");
    // This sizer has no owner until CreateLayout adds it to m_panelSizer; the destructor deletes
    // it if that never happened.
    m_instructionSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    // A fixed 400 x 48 size with wxST_NO_AUTORESIZE keeps label changes from resizing the control;
    // SetInstructions wraps to this width.
    m_instructionText = new wxStaticText(m_contentPanel, wxID_ANY, "Instructions go here", wxDefaultPosition,
                                         wxSize(400, 48), wxST_NO_AUTORESIZE, "staticText");
    wxFont guiFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxFont bold = guiFont;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    box->SetFont(bold);
    wxFont larger = guiFont;
    // The instruction text is two points above the system GUI font, e.g. 9 pt becomes 11 pt; only
    // the box title is bold.
    larger.SetPointSize(guiFont.GetPointSize() + 2);
    m_instructionText->SetFont(larger);
}

PlenkAppFrame::~PlenkAppFrame()
{
    // A sizer never added to the panel belongs to nobody else.
    if (m_panelSizer == nullptr)
        delete m_instructionSizer;
}

// The constructor does not call this, so it runs after construction, where virtual calls reach a
// derived window's LayoutContent and menu hooks; layout comes before the menus.
void PlenkAppFrame::CreateControls()
{
    CreateLayout();
    CreateMenus();
}

void PlenkAppFrame::LayoutContent()
{
    m_contentSizer->Add(100, 100);
}

void PlenkAppFrame::CreateLayout()
{
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    m_panelSizer = new wxBoxSizer(wxVERTICAL);
    m_contentSizer = new wxBoxSizer(wxHORIZONTAL);
    m_instructionSizer->Add(m_instructionText, 0, wxEXPAND | wxALL, 5);
    m_panelSizer->Add(m_instructionSizer, 0, wxEXPAND | wxALL, 5);
    // LayoutContent runs once m_contentSizer exists but before it is added, so an override fills
    // it before the panel sizes itself.
    LayoutContent();
    m_panelSizer->Add(m_contentSizer, 1, wxEXPAND | wxALL, 5);
    m_contentPanel->SetSizer(m_panelSizer);
    m_panelSizer->Fit(m_contentPanel);
    m_panelSizer->SetSizeHints(m_contentPanel);
    frameSizer->Add(m_contentPanel, 1, wxEXPAND, 0);
    SetSizer(frameSizer);
    frameSizer->Fit(this);
    frameSizer->SetSizeHints(this);
    Layout();
}

void PlenkAppFrame::CreateMenus()
{
    auto* bar = new wxMenuBar();
    if (showFileMenu) {
        auto* file = new wxMenu();
        if (BeginFileMenu(file)) {
            if (fileMenuItems & FILE_LOAD)
                file->Append(wxID_OPEN, "&Load...\tCtrl+L");
            if (fileMenuItems & FILE_SAVE)
                file->Append(wxID_SAVE, "&Save...\tCtrl+S");
            // A separator splits Load/Save from Print only when both sides exist: FILE_LOAD |
            // FILE_PRINT (5) gives Load, separator, Print; FILE_PRINT alone (4) gives just Print.
            if ((fileMenuItems & (FILE_LOAD | FILE_SAVE)) && (fileMenuItems & FILE_PRINT))
                file->AppendSeparator();
            if (fileMenuItems & FILE_PRINT)
                file->Append(wxID_PRINT, "Print...\tCtrl+P");
        }
        EndFileMenu(file);
        if (file->GetMenuItemCount() > 0)
            file->AppendSeparator();
        file->Append(wxID_EXIT, "E&xit\tAlt+F4");
        bar->Append(file, "&File");
    }
    if (showEditMenu) {
        auto* edit = new wxMenu();
        if (BeginEditMenu(edit)) {
            // editMenuItems defaults to 31, all five bits set; these standard IDs have no handler
            // here, and ProcessEvent offers them to the focused control.
            if (editMenuItems & EDIT_CUT)
                edit->Append(wxID_CUT, "Cu&t\tCtrl+X");
            if (editMenuItems & EDIT_COPY)
                edit->Append(wxID_COPY, "&Copy\tCtrl+C");
            if (editMenuItems & EDIT_PASTE)
                edit->Append(wxID_PASTE, "&Paste\tCtrl+V");
            if (editMenuItems & EDIT_DELETE)
                edit->Append(wxID_CLEAR, "&Delete");
            if ((editMenuItems & (EDIT_CUT | EDIT_COPY | EDIT_PASTE | EDIT_DELETE)) &&
                (editMenuItems & EDIT_SELECT_ALL))
                edit->AppendSeparator();
            if (editMenuItems & EDIT_SELECT_ALL)
                edit->Append(wxID_SELECTALL, "Select &All\tCtrl+A");
        }
        EndEditMenu(edit);
        bar->Append(edit, "&Edit");
    }
    if (showViewMenu) {
        auto* view = new wxMenu();
        BeginViewMenu(view); // the frame base has no standard View items
        EndViewMenu(view);
        bar->Append(view, "&View");
    }
    AddMenus(bar);
    auto* help = new wxMenu();
    help->Append(wxID_ABOUT, "&About");
    bar->Append(help, "&Help");
    AddHelpMenuItems(help);
    SetMenuBar(bar);
}

bool PlenkAppFrame::ProcessEvent(wxEvent& event)
{
    // The focused control's chain passes this same event object up through its parents and back
    // into the frame; answering false there leaves the frame's own handling for the call at the
    // end.
    if (&event == g_event_in_progress)
        return false; // came back from the focused control's handler chain
    const wxEventType type = event.GetEventType();
    // Command events other than child-focus, context-menu and text events go first to the focused
    // window, then to the frame; everything else takes the plain wxFrame path.
    if (event.IsCommandEvent() && type != wxEVT_CHILD_FOCUS && type != wxEVT_CONTEXT_MENU && type != wxEVT_TEXT) {
        wxEvent* previous = g_event_in_progress;
        g_event_in_progress = &event;
        bool handled = false;
        wxWindow* focus = wxWindow::FindFocus();
        if (focus != nullptr && focus != this)
            handled = focus->GetEventHandler()->ProcessEvent(event);
        if (!handled)
            handled = wxFrame::ProcessEvent(event);
        g_event_in_progress = previous;
        return handled;
    }
    return wxFrame::ProcessEvent(event);
}

void PlenkAppFrame::SetInstructions(const wxString& text)
{
    // Wrap breaks the label at the control's width, the minimum size is measured on that wrapped
    // form so the sizer reserves its full height, and the label is then set back to the text as
    // given.
    m_instructionText->SetLabel(text);
    m_instructionText->Wrap(m_instructionText->GetSize().GetWidth());
    m_instructionText->SetMinSize(m_instructionText->GetBestSize());
    m_instructionText->SetLabel(text);
    // Before CreateLayout only the label changes; afterwards an empty text hides the whole
    // instruction box, and layouts run from the inner sizer outwards.
    if (m_panelSizer != nullptr) {
        m_panelSizer->Show(m_instructionSizer, !text.empty());
        m_instructionSizer->Layout();
        m_panelSizer->Layout();
        m_contentPanel->Layout();
    }
}

bool PlenkAppFrame::IsInstructionBoxShown() const
{
    return m_panelSizer != nullptr && m_panelSizer->IsShown(m_instructionSizer);
}

void PlenkAppFrame::OnSize(wxSizeEvent& event)
{
    if (m_instructionText != nullptr) {
        const wxString label = m_instructionText->GetLabel();
        m_instructionText->Freeze();
        // The text is rewrapped to the frame's new width, not the control's, and Freeze/Thaw holds
        // off repainting until the label is restored.
        m_instructionText->Wrap(event.GetSize().GetWidth());
        m_instructionText->SetMinSize(m_instructionText->GetBestSize());
        m_instructionText->SetLabel(label);
        m_instructionText->Thaw();
    }
    event.Skip();
}

wxString PlenkAppFrame::SelectFile(const wxString& message, const wxString& extension, const wxString& wildcard,
                                   int flags)
{
    // No default directory or file name and no parent window; wxFileSelector answers an empty
    // string on cancel.
    return wxFileSelector(message, wxEmptyString, wxEmptyString, extension, wildcard, flags, nullptr);
}

void PlenkAppFrame::ShowOpenDialog()
{
    const wxString path = SelectFile("Choose a file to open", m_openExtension, m_openWildcard,
                                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!path.empty())
        OpenFile(path);
}

void PlenkAppFrame::ShowSaveDialog()
{
    const wxString path = SelectFile("Save as", m_saveExtension, m_saveWildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (!path.empty())
        SaveFile(path);
}

void PlenkAppFrame::ShowAbout()
{
    wxMessageBox("Plenk & Tavrin application frame.", "About", wxOK | wxICON_INFORMATION, this);
}

void PlenkAppFrame::Exit()
{
    // Close(false) sends a close event that a handler may veto, so the frame can stay open.
    Close(false);
}

void PlenkAppFrame::SetOpenFileTypes(const wxString& wildcard, const wxString& extension)
{
    m_openWildcard = wildcard;
    m_openExtension = extension;
}

void PlenkAppFrame::SetSaveFileTypes(const wxString& wildcard, const wxString& extension)
{
    m_saveWildcard = wildcard;
    m_saveExtension = extension;
}
