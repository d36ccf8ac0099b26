/*
 * The print-preview window: it builds the toolbar of tools, display switches and the zoom, page
 * and show choices, and owns the panel that draws and edits the page. The zoom, the tool and the
 * margin switch live here, and the panel reads them back through the getters. The show and page
 * choices together encode the current page: the show choice picks test paper or answer sheet, and
 * FillPageChoice sizes the page choice to that kind's page count, so the show choice has to be set
 * before the refill. Commands that can change page counts end in RefreshPages.
 */
#include "quizmint/ui/preview/preview_frame.h"

#include "platform/compact_toolbar.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/preview/preview_editing.h"
#include "quizmint/ui/preview/preview_geometry.h"
#include "quizmint/ui/preview/preview_panel.h"
#include "quizmint/ui/printing/page_setup_dialog.h"
#include "quizmint/ui/printing/print_command.h"

#include <algorithm>
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace Quizmint {

namespace {

constexpr int ID_NEXT_PAGE = 2;
constexpr int ID_PREVIOUS_PAGE = 3;
constexpr int ID_ZOOM_TOOL = wxID_PREVIEW;         // 5013
constexpr int ID_EDIT_TOOL = wxID_EDIT;            // 5030
constexpr int ID_VIEW_MARGINS = wxID_VIEW_DETAILS; // 5042
constexpr int ID_ZOOM_CHOICE = wxID_ZOOM_FIT;      // 5136
constexpr int ID_PAGE_CHOICE = wxID_VIEW_SORTNAME; // 5047
constexpr int ID_SHOW_CHOICE = wxID_VIEW_SORTTYPE; // 5049

// A missing image still yields a blank 16 by 16 bitmap, which matches the toolbar's tool size, so
// every tool can be added.
wxBitmap tool_bitmap(const char* name)
{
    if (AppState* state = GetAppState(); state != nullptr) {
        wxBitmap bitmap = state->GetImage(name);
        if (bitmap.IsOk())
            return bitmap;
    }
    return wxBitmap(16, 16);
}

QuestionDatabase* current_database()
{
    AppState* state = GetAppState();
    return state != nullptr ? state->GetDatabase() : nullptr;
}

} // namespace

// Both choice controls go to OnPageChoice, which tells them apart by id. Save and the header
// command are handed on to the main window.
wxBEGIN_EVENT_TABLE(PreviewFrame, wxFrame)
    EVT_MENU(ID_ZOOM_TOOL, PreviewFrame::OnZoomTool)
    EVT_MENU(ID_EDIT_TOOL, PreviewFrame::OnEditTool)
    EVT_MENU(ID_VIEW_MARGINS, PreviewFrame::OnViewMargins)
    EVT_CHOICE(ID_ZOOM_CHOICE, PreviewFrame::OnZoomChoice)
    EVT_CHOICE(ID_SHOW_CHOICE, PreviewFrame::OnPageChoice)
    EVT_CHOICE(ID_PAGE_CHOICE, PreviewFrame::OnPageChoice)
    EVT_BUTTON(wxID_CLOSE, PreviewFrame::OnClose)
    EVT_MENU(wxID_CLOSE, PreviewFrame::OnClose)
    EVT_MENU(ID_GENERATE_QUESTION, PreviewFrame::OnGenerate)
    EVT_MENU(ID_AUTOSPACE_QUESTION, PreviewFrame::OnQuestionSpace)
    EVT_MENU(ID_SUGGESTED_MARKS, PreviewFrame::OnSuggestedMarks)
    EVT_MENU(ID_SUGGESTED_MARKS_ALL, PreviewFrame::OnSuggestedMarksForAll)
    EVT_MENU(ID_REMOVE_QUESTION, PreviewFrame::OnRemove)
    EVT_MENU(ID_SHIFT_TO, PreviewFrame::OnShiftTo)
    EVT_MENU(ID_AUTOSPACE, PreviewFrame::OnAutospace)
    EVT_MENU(ID_INCLUDE_MARKS, PreviewFrame::OnIncludeMarks)
    EVT_MENU(ID_SHOW_CODES, PreviewFrame::OnShowCodes)
    EVT_MENU(ID_NEXT_PAGE, PreviewFrame::OnNextPage)
    EVT_MENU(ID_PREVIOUS_PAGE, PreviewFrame::OnPreviousPage)
    EVT_MENU(wxID_PRINT, PreviewFrame::OnPrint)
    EVT_MENU(wxID_PAGE_SETUP, PreviewFrame::OnPageSetup)
    EVT_MENU(wxID_SAVE, PreviewFrame::OnForwarded)
    EVT_MENU(ID_TEST_HEADER, PreviewFrame::OnForwarded)
wxEND_EVENT_TABLE()

PreviewFrame::PreviewFrame(wxWindow* mainWindow, bool answers)
    : wxFrame(mainWindow, wxID_ANY, "CORVANTA - Print Preview", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame"),
      m_mainWindow(mainWindow)
{
    // The toolbar comes first so the choices exist, and the panel comes before UpdateTestToggles
    // because that call writes into the panel's menu.
    BuildToolBar();
    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");

    m_panel = new PreviewPanel(this);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_panel, 1, wxEXPAND);

    m_toolBar->ToggleTool(ID_ZOOM_TOOL, true);
    m_toolBar->ToggleTool(ID_EDIT_TOOL, false);
    UpdateTestToggles();
    // The show choice is set before FillPageChoice, because the number of entries depends on which
    // kind of paper is shown.
    if (answers)
        m_showChoice->SetSelection(1);
    FillPageChoice();
    m_pageChoice->SetSelection(0);

    // The accelerators are Ctrl+S for save and Ctrl+P for print.
    wxAcceleratorEntry entries[2];
    entries[0].Set(wxACCEL_CTRL, 'S', wxID_SAVE);
    entries[1].Set(wxACCEL_CTRL, 'P', wxID_PRINT);
    SetAcceleratorTable(wxAcceleratorTable(2, entries));

    SetSizer(sizer);
    sizer->Fit(this);
    Layout();
    // The virtual size is computed after the layout, because the fit zooms depend on the panel's
    // client size.
    m_panel->UpdateVirtualSize();
    if (AppState* state = GetAppState(); state != nullptr)
        m_panel->SetCursor(state->zoomInCursor);
    SetHelpText("preview.htm");
}

PreviewFrame::~PreviewFrame()
{
    // A detached frame neither calls back nor shows the main window, which is being destroyed.
    if (m_mainWindow == nullptr)
        return;
    // The callback runs before the main window reappears.
    if (m_afterClose)
        m_afterClose();
    m_mainWindow->Show();
}

void PreviewFrame::BuildToolBar()
{
    m_toolBar = CreateToolBar(wxTB_DEFAULT_STYLE, wxID_ANY, "toolbar");
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    QuestionDatabase* database = current_database();
    // Without a database the marks tool is still shown, but the codes tool appears only when the
    // database has codes. UpdateTestToggles checks for both tools before toggling them.
    const bool marks = database == nullptr || database->HasMarks();
    const bool codes = database != nullptr && database->HasCodes();
    auto tool = [&](int id, const char* label, const char* image, const char* tip, wxItemKind kind) {
        m_toolBar->AddTool(id, label, tool_bitmap(image), wxNullBitmap, kind, tip, wxString());
    };
    tool(wxID_PRINT, "Print", "document-print", "Print", wxITEM_NORMAL);
    tool(wxID_PAGE_SETUP, "Page Setup", "document-properties", "Page Setup", wxITEM_NORMAL);
    m_toolBar->AddSeparator();
    tool(ID_ZOOM_TOOL, "Zoom Tool", "magnifyer", "Zoom Tool (Z)", wxITEM_CHECK);
    tool(ID_EDIT_TOOL, "Edit Tool", "hand", "Edit Tool (E)", wxITEM_CHECK);
    m_toolBar->AddSeparator();
    tool(ID_VIEW_MARGINS, "View Margins", "x-office-document-template", "View Margins", wxITEM_CHECK);
    tool(ID_TEST_HEADER, "Edit Test Header", "font-x-generic", "Edit Test Header", wxITEM_NORMAL);
    m_toolBar->AddSeparator();
    tool(ID_SUGGESTED_MARKS_ALL, "Use Suggested Marks For All", "view-refresh", "Use Suggested Marks For All",
         wxITEM_NORMAL);
    if (marks)
        tool(ID_INCLUDE_MARKS, "Include Marks", "marks", "Include Marks", wxITEM_CHECK);
    tool(ID_AUTOSPACE, "Autospace", "autospace", "Autospace Questions", wxITEM_CHECK);
    if (codes)
        tool(ID_SHOW_CODES, "Show Codes", "codes", "Show Codes", wxITEM_CHECK);
    m_toolBar->AddSeparator();
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, "Zoom:"));
    const wxString zooms[] = {"50%", "75%", "100%", "150%", "200%", "300%", "400%", "Page Width", "Page Height"};
    m_zoomChoice = new wxChoice(m_toolBar, ID_ZOOM_CHOICE, wxDefaultPosition, wxDefaultSize, 9, zooms);
    // Entry 8 is "Page Height", which matches m_zoom's starting value of -1.
    m_zoomChoice->SetSelection(8);
    m_toolBar->AddControl(m_zoomChoice);
    m_toolBar->AddSeparator();
    tool(ID_PREVIOUS_PAGE, "Preview Page", "go-previous", "Previous Page", wxITEM_NORMAL);
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, "Page:"));
    const wxString one[] = {"1"};
    m_pageChoice = new wxChoice(m_toolBar, ID_PAGE_CHOICE, wxDefaultPosition, wxDefaultSize, 1, one);
    m_pageChoice->SetSelection(0);
    m_toolBar->AddControl(m_pageChoice);
    tool(ID_NEXT_PAGE, "Next Page", "go-next", "Next Page", wxITEM_NORMAL);
    m_toolBar->AddSeparator();
    m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, "Show:"));
    const wxString kinds[] = {"Test Paper", "Answer Sheet"};
    m_showChoice = new wxChoice(m_toolBar, ID_SHOW_CHOICE, wxDefaultPosition, wxDefaultSize, 2, kinds);
    m_showChoice->SetSelection(0);
    m_toolBar->AddControl(m_showChoice);
    m_toolBar->AddSeparator();
    m_toolBar->AddControl(new wxButton(m_toolBar, wxID_CLOSE, "Close"));
    // The whole toolbar, Close included, fits a screen 1024 pixels wide.
    platform::MakeToolBarCompact(m_toolBar);
    m_toolBar->Realize();
}

wxSize PreviewFrame::GetNeededSize() const
{
    // The frame's own fitted size holds the panel's minimum; the toolbar lies outside the
    // sizer, and GTK folds the tools that do not fit into an overflow menu.
    const wxSize decorations = GetSize() - GetClientSize();
    // The width is the largest of the sizer's best width, the toolbar's best width and its full
    // width with every tool, the last two plus the frame's decorations.
    wxSize needed = GetBestSize();
    needed.x = std::max(
        {needed.x, m_toolBar->GetBestSize().x + decorations.x, platform::ToolBarFullWidth(m_toolBar) + decorations.x});
    return needed;
}

TestDocument& PreviewFrame::GetTest() const
{
    return GetAppState()->GetTest();
}

void PreviewFrame::SetZoom(double zoom)
{
    m_zoom = zoom;
    // The fit values 0 and -1 have entries too. A value without an entry leaves the old selection
    // in place. The virtual size and repaint are left to the caller.
    const int entry = ChoiceOfZoom(zoom);
    if (entry >= 0)
        m_zoomChoice->SetSelection(entry);
}

void PreviewFrame::SetTool(int tool)
{
    // Only 0, the zoom tool, and 1, the edit tool, are accepted, and anything else is ignored.
    if (tool != 0 && tool != 1)
        return;
    m_toolBar->ToggleTool(ID_ZOOM_TOOL, tool == 0);
    m_toolBar->ToggleTool(ID_EDIT_TOOL, tool == 1);
    m_tool = tool;
    // Only the edit tool's cursor is set here.
    if (tool == 1 && GetAppState() != nullptr)
        m_panel->SetCursor(GetAppState()->arrowCursor);
}

bool PreviewFrame::IsAnswerSheetShown() const
{
    return m_showChoice->GetSelection() == 1;
}

int PreviewFrame::GetCurrentPage() const
{
    // A page choice with no selection counts as entry 0. With 3 test pages, answer entry 1 gives
    // page 5.
    const ShownPage shown{IsAnswerSheetShown(), std::max(m_pageChoice->GetSelection(), 0)};
    return PageOfShown(shown, GetTest().GetTestPageCount());
}

void PreviewFrame::SetCurrentPage(int page)
{
    // Freeze keeps the clear-and-refill of the page choice from flickering.
    Freeze();
    const ShownPage shown = ShownPageOf(page, GetTest().GetTestPageCount());
    m_showChoice->SetSelection(shown.answerSheet ? 1 : 0);
    FillPageChoice();
    // An entry past the refilled list falls back to the last page, and an empty list is left
    // without a selection.
    if (shown.entry < int(m_pageChoice->GetCount()))
        m_pageChoice->SetSelection(shown.entry);
    else if (m_pageChoice->GetCount() > 0)
        m_pageChoice->SetSelection(int(m_pageChoice->GetCount()) - 1);
    Thaw();
}

void PreviewFrame::NextPage()
{
    const int page = GetCurrentPage();
    // GetPageCount covers answer pages as well, so stepping past the last test page moves on to
    // the first answer page and switches the show choice.
    if (page < GetTest().GetPageCount())
        SetCurrentPage(page + 1);
}

void PreviewFrame::PreviousPage()
{
    const int page = GetCurrentPage();
    if (page >= 2)
        SetCurrentPage(page - 1);
}

void PreviewFrame::FillPageChoice()
{
    TestDocument& test = GetTest();
    const int count = IsAnswerSheetShown() ? test.GetAnswerPageCount() : test.GetTestPageCount();
    m_pageChoice->Clear();
    for (int i = 1; i <= count; ++i)
        m_pageChoice->Append(wxString::Format("%i", i));
}

void PreviewFrame::RefreshPages()
{
    // The page counts may have shrunk, so the current page is clamped into range. Clamping with no
    // pages still yields page 1.
    const int page = GetCurrentPage();
    SetCurrentPage(ClampPage(page, GetTest().GetPageCount()));
    UpdateTestToggles();
    m_panel->UpdateVirtualSize();
    m_panel->Refresh();
}

void PreviewFrame::UpdateTestToggles()
{
    const TestDocument& test = GetTest();
    // Autospace counts as on only when GetAutospace returns exactly 1.
    const bool autospace = test.GetAutospace() == 1;
    m_panel->CheckTestItem(ID_INCLUDE_MARKS, test.showMarks);
    m_panel->CheckTestItem(ID_AUTOSPACE, autospace);
    m_panel->CheckTestItem(ID_SHOW_CODES, test.showCodes);
    if (m_toolBar->FindById(ID_INCLUDE_MARKS) != nullptr)
        m_toolBar->ToggleTool(ID_INCLUDE_MARKS, test.showMarks);
    m_toolBar->ToggleTool(ID_AUTOSPACE, autospace);
    if (m_toolBar->FindById(ID_SHOW_CODES) != nullptr)
        m_toolBar->ToggleTool(ID_SHOW_CODES, test.showCodes);
}

void PreviewFrame::OnZoomTool(wxCommandEvent&)
{
    SetTool(0);
}

void PreviewFrame::OnEditTool(wxCommandEvent&)
{
    SetTool(1);
}

void PreviewFrame::OnViewMargins(wxCommandEvent&)
{
    // The frame's flag is the state that counts, and the tool's check only mirrors it.
    m_viewMargins = !m_viewMargins;
    m_toolBar->ToggleTool(ID_VIEW_MARGINS, m_viewMargins);
    m_panel->Refresh();
}

void PreviewFrame::OnZoomChoice(wxCommandEvent&)
{
    // m_zoom is set first because UpdateVirtualSize and the layout read it through GetZoom.
    m_zoom = ZoomOfChoice(m_zoomChoice->GetSelection());
    m_panel->UpdateVirtualSize();
    m_panel->Refresh();
}

void PreviewFrame::OnPageChoice(wxCommandEvent& event)
{
    // A new paper kind refills the entries and starts at its first page. Either choice then
    // scrolls back to the top.
    if (event.GetId() == ID_SHOW_CHOICE) {
        FillPageChoice();
        if (m_pageChoice->GetCount() > 0)
            m_pageChoice->SetSelection(0);
    }
    m_panel->Scroll(0, 0);
    m_panel->UpdateVirtualSize();
    m_panel->Refresh();
}

void PreviewFrame::OnClose(wxCommandEvent&)
{
    // Passing false lets the close be vetoed. Once the frame is destroyed, its destructor shows
    // the main window again.
    Close(false);
}

void PreviewFrame::OnNextPage(wxCommandEvent&)
{
    Freeze();
    NextPage();
    m_panel->Scroll(0, 0);
    m_panel->Refresh();
    Thaw();
}

void PreviewFrame::OnPreviousPage(wxCommandEvent&)
{
    Freeze();
    PreviousPage();
    m_panel->Scroll(0, 0);
    m_panel->Refresh();
    Thaw();
}

void PreviewFrame::OnPrint(wxCommandEvent&)
{
    // Printing and page setup can change the page geometry and counts, so the pages are re-read
    // afterwards.
    RunPrintCommand(this);
    RefreshPages();
}

void PreviewFrame::OnPageSetup(wxCommandEvent&)
{
    RunPageSetup(this, m_panel);
    RefreshPages();
}

void PreviewFrame::OnForwarded(wxCommandEvent& event)
{
    // Save and the header dialog are the main window's. They run here, in full, so that
    // the pages shown are those of the test as they left it. The main window's own handlers
    // are called alone: it would first offer the command to the focused window, which is
    // in this preview.
    if (m_mainWindow != nullptr)
        m_mainWindow->ProcessWindowEventLocally(event);
    // A save or a header change can alter the layout, so the page choice and current page are
    // refreshed.
    RefreshPages();
}

} // namespace Quizmint
