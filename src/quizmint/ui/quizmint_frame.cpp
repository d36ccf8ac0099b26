/*
 * Builds the main window and keeps it in step with the database and the test. CreateControls sets
 * up help, icons and the toolbar, creates the question panel, lets the frame base build the rest,
 * then binds the command groups and restores the geometry. The menus come from the base hooks
 * (BeginFileMenu, BeginViewMenu, AddMenus, AddHelpMenuItems) through append_item. UpdateMenus
 * enables them by whether a database is open and sets their check marks from the test's settings.
 * Every file selector goes through ChooseFile with DialogParent as its parent. On destruction
 * previews close, the browser drops its questions and help is uninstalled; StoreGeometryAndPrefs
 * deletes the application state and therefore runs last.
 */
#include "quizmint/ui/quizmint_frame.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/panels/restriction_window.h"
#include "quizmint/ui/browser_help_controller.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/context_help_provider.h"
#include "quizmint/ui/key_filter.h"
#include "quizmint/ui/plenk_app.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_launch.h"
#include "quizmint/ui/question_display.h"
#include "quizmint/ui/question_panel.h"
#include "quizmint/ui/window_placement.h"
#include "svg/style_property.h"
#include "util/log_level_scope.h"
#include "util/rng.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace Quizmint {

namespace {

// The named image when graphics.dat has a usable one.
bool find_image(const wxString& name, wxBitmap& bitmap)
{
    // Fails when there is no application state, no image of that name, or an image that won't
    // load; otherwise the result depends on whether the conversion gave a valid bitmap.
    const AppState* state = GetAppState();
    wxImage image;
    if (state == nullptr || !state->GetImageData(name, image) || !image.IsOk())
        return false;
    bitmap = wxBitmap(image);
    return bitmap.IsOk();
}

wxBitmap tool_image(const wxString& name)
{
    wxBitmap bitmap;
    if (find_image(name, bitmap))
        return bitmap;
    // A blank 16 x 16 bitmap matches the toolbar's bitmap size, so each tool gets an image even
    // when graphics.dat lacks one.
    wxBitmap blank(16, 16);
    return blank;
}

void append_item(wxMenu* menu, int id, const wxString& label, const wxString& help, const wxString& image = wxString(),
                 wxItemKind kind = wxITEM_NORMAL)
{
    auto* item = new wxMenuItem(menu, id, label, help, kind);
    wxBitmap bitmap;
    // Only normal items get a picture; check items keep none, and an empty image name or a missing
    // image leaves the item plain.
    if (!image.empty() && kind == wxITEM_NORMAL && find_image(image, bitmap))
        item->SetBitmap(bitmap);
    menu->Append(item);
}

} // namespace

PlenkAppFrame* CreateMainFrame()
{
    return new QuizmintFrame();
}

QuizmintFrame::QuizmintFrame()
{
    SetTitle("CORVANTA: Lessavant");
}

QuizmintFrame::~QuizmintFrame()
{
    // A preview still open goes first: it must not call back into a window being deleted.
    CloseOpenPreviews(this);
    // The browser lets go of its questions before the state deletes test and database.
    if (m_questionPanel != nullptr) {
        m_questionPanel->ReleaseVariationPanel();
        ClearQuestionList();
    }
    // The key hook is cleared only when this window is the application's main frame; otherwise it
    // is left alone.
    if (PlenkApp* app = GetPlenkApp(); app != nullptr && app->GetMainFrame() == this)
        app->SetKeyHook(nullptr);
    // The global help provider is uninstalled before it is deleted, but only if it is still this
    // window's, so wx does not keep a pointer to the deleted one.
    if (wxHelpProvider::Get() == m_helpProvider)
        wxHelpProvider::Set(nullptr);
    delete m_helpProvider;
    delete m_helpController;
    // Runs last: it deletes the application state and unhooks it, so nothing after this can reach
    // it.
    StoreGeometryAndPrefs();
}

void QuizmintFrame::CreateControls()
{
    SetErrorLogLevel();
    showViewMenu = true;
    showEditMenu = false;
    m_limitToSelected = false;
    CreateHelp();
    SetWindowIcon();
    // The icons of the restriction popup beside the question inputs.
    if (const AppState* state = GetAppState())
        qm::RestrictionWindow::setIcons(state->GetImage("help-browser"), state->GetImage("cross"));
    // Every run seeds the shared generator with 0, so whatever draws from it follows the same
    // sequence from startup.
    rng_seed(0);
    register_svg_presentation_attributes(); // before any figure is built
    CreateToolBarAndStatusBar();
    BindPreviewAndPrintCommands(this);
    BindHeaderCommands(this);
    // The question panel is created before the base's CreateControls, and LayoutContent adds it to
    // the sizer only when it exists.
    m_questionPanel = new QuestionPanel(m_contentPanel);
    PlenkAppFrame::CreateControls();
    SetInstructions(wxString());
    SetOpenFileTypes("Test files (*.tst)|*.tst|All files(*.*)|*.*", wxString());
    // The file history is attached only if BeginFileMenu has already made the Recent Files
    // submenu; the submenu then lists the remembered files.
    if (AppState* state = GetAppState(); state != nullptr && m_recentMenu != nullptr) {
        state->fileHistory.UseMenu(m_recentMenu);
        state->fileHistory.AddFilesToMenu(m_recentMenu);
    }
    BindFileCommands();
    BindBrowserCommands();
    BindHelpCommands();
    BindDialogCommands(this);
    // The first enable and check state needs the menus and the toolbar built in the steps above.
    UpdateMenus();
    RestoreGeometry();
    if (GetAppState() != nullptr)
        GetAppState()->GetTest().UpdatePageGeometry();
    // F1 in dialogs and other windows shows their help for the whole run.
    if (PlenkApp* app = GetPlenkApp(); app != nullptr && app->GetKeyHook() == nullptr)
        app->SetKeyHook(&HelpKeyFilter);
}

void QuizmintFrame::CreateHelp()
{
    m_helpController = new BrowserHelpController(this);
    const AppState* state = GetAppState();
    // Without an application state the help controller is initialized with an empty program
    // folder.
    m_helpController->Initialize(state != nullptr ? state->GetProgramDir() : wxString());
    m_helpProvider = new ContextHelpProvider(m_helpController);
    // This becomes the process-wide help provider; the destructor uninstalls it before deleting
    // it.
    wxHelpProvider::Set(m_helpProvider);
}

void QuizmintFrame::SetWindowIcon()
{
    const AppState* state = GetAppState();
    if (state == nullptr)
        return;
    const wxString path = wxFileName(state->GetProgramDir(), "quizmint.png").GetFullPath();
    // A missing icon file is not an error: the window keeps its default icon.
    if (!wxFileName::FileExists(path))
        return;
    // wxLogNull silences wx's log messages while the PNG loads, so a damaged file raises no
    // message box; the IsOk check then skips it.
    wxLogNull quiet;
    wxImage image(path, wxBITMAP_TYPE_PNG);
    if (image.IsOk()) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        SetIcon(icon);
    }
}

void QuizmintFrame::CreateToolBarAndStatusBar()
{
    m_toolBar = CreateToolBar(wxTB_DEFAULT_STYLE, wxID_ANY, "toolbar");
    // The status bar is made with one field and then set to three; SetStatusBarPane(0) sends menu
    // and tool help text to the first field.
    CreateStatusBar(1, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0, "status_line");
    SetStatusBarPane(0);
    GetStatusBar()->SetFieldsCount(3);
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    struct Tool {
        int id;
        const char* label;
        const char* image;
        const char* tip;
        wxItemKind kind;
    };
    // Rows of kind wxITEM_SEPARATOR carry no id, label or image and become toolbar separators;
    // every other row becomes a tool, in table order.
    static const Tool tools[] = {
        {wxID_NEW, "New", "text-x-generic", "New test", wxITEM_NORMAL},
        {wxID_OPEN, "Open", "document-open", "Open test", wxITEM_NORMAL},
        {wxID_SAVE, "Save", "media-floppy", "Save test", wxITEM_NORMAL},
        {0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR},
        {ID_SELECT_DATABASE, "Select Database", "folder-saved-search", "Select Database", wxITEM_NORMAL},
        {0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR},
        {wxID_PRINT, "Print", "document-print", "Print", wxITEM_NORMAL},
        {wxID_PREVIEW, "Print Preview", "document-print-preview", "Print Preview", wxITEM_NORMAL},
        {0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR},
        {ID_TEST_HEADER, "Test Header", "font-x-generic", "Edit Test Header", wxITEM_NORMAL},
        {0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR},
        {ID_LIMIT_TO_SELECTED, "Limit", "emblem-readonly", "Limit To Selected Questions", wxITEM_CHECK},
        {ID_PREVIOUS_QUESTION, "Previous Question", "go-previous", "Go to previous question in database",
         wxITEM_NORMAL},
        {ID_NEXT_QUESTION, "Next Question", "go-next", "Go to next question in database", wxITEM_NORMAL},
        {ID_PREVIOUS_IN_TEST, "Previous Question In Test", "media-seek-backward", "Go to previous question in test",
         wxITEM_NORMAL},
        {ID_NEXT_IN_TEST, "Next Question In Test", "media-seek-forward", "Go to next question in test", wxITEM_NORMAL},
        {0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR},
        {ID_REMOVE_QUESTION, "Remove Question", "list-remove", "Remove question from test", wxITEM_NORMAL},
        {ID_INSERT_QUESTION, "Insert Question", "list-add", "Insert question at end of test", wxITEM_NORMAL},
        {0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR},
        {ID_SHIFT_UP, "Shift Question Up", "go-up", "Move question earlier in test", wxITEM_NORMAL},
        {ID_SHIFT_DOWN, "Shift Question Down", "go-down", "Move question later in test", wxITEM_NORMAL},
        {ID_SHIFT_TO, "Shift Question To...", "go-jump", "Set question number", wxITEM_NORMAL},
        {0, nullptr, nullptr, nullptr, wxITEM_SEPARATOR},
        {ID_SHOW_HELP, "Help", "help-browser", "View Help File", wxITEM_NORMAL},
    };
    for (const Tool& tool : tools) {
        // Each tool gets its tip as short help and, except the check tool, also as long help for
        // the status bar; the check tool gets empty long help.
        if (tool.kind == wxITEM_SEPARATOR)
            m_toolBar->AddSeparator();
        else
            m_toolBar->AddTool(tool.id, tool.label, tool_image(tool.image), wxNullBitmap, tool.kind, tool.tip,
                               tool.kind == wxITEM_CHECK ? wxString() : wxString(tool.tip));
    }
    // Realize must follow the last AddTool for the tools to be laid out.
    m_toolBar->Realize();
}

void QuizmintFrame::LayoutContent()
{
    // A horizontal line sits above the browser, which takes proportion 1 so that it fills the rest
    // of the content area as the window resizes.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(
        new wxStaticLine(m_contentPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL, "staticLine"), 0,
        wxEXPAND);
    if (m_questionPanel != nullptr)
        sizer->Add(m_questionPanel, 1, wxEXPAND);
    m_contentSizer->Add(sizer, 1, wxEXPAND);
}

bool QuizmintFrame::BeginFileMenu(wxMenu* menu)
{
    append_item(menu, wxID_NEW, "&New\tCtrl+N", "New test using current database", "text-x-generic");
    append_item(menu, ID_NEW_FROM_TEMPLATE, "New From &Template...\tCtrl+Shift+N", "New test from a test template");
    append_item(menu, wxID_OPEN, "&Open...\tCtrl+O", "Open existing test", "document-open");
    menu->AppendSeparator();
    append_item(menu, ID_TEST_WIZARD, "Test &Wizard...\tCtrl+W", "Run the Test Wizard to create a new test",
                "x-office-presentation-template");
    append_item(menu, ID_SELECT_DATABASE, "Select &Database...\tCtrl+D", "Change/select database and create new test",
                "folder-saved-search");
    menu->AppendSeparator();
    append_item(menu, wxID_SAVE, "&Save\tCtrl+S", "Save current test", "media-floppy");
    append_item(menu, wxID_SAVEAS, "Save &As...\tCtrl+Shift+S", "Save current test using a new name",
                "document-save-as");
    append_item(menu, ID_SAVE_AS_TEMPLATE, "Save As T&emplate...\tCtrl+Alt+S", "Save current test as a template");
    menu->AppendSeparator();
    append_item(menu, wxID_PAGE_SETUP, "Page Set&up...", "Page setup", "document-properties");
    append_item(menu, wxID_PREVIEW, "Print Pre&view\tCtrl+Alt+P", "View the test paper", "document-print-preview");
    append_item(menu, wxID_PRINT, "&Print...\tCtrl+P", "Print the current test", "document-print");
    menu->AppendSeparator();
    // The Recent Files submenu is kept in m_recentMenu and m_recentItem: CreateControls attaches
    // the file history to it, UpdateMenus disables the item while it is empty, and
    // StoreGeometryAndPrefs detaches the history.
    m_recentMenu = new wxMenu();
    m_recentItem = menu->AppendSubMenu(m_recentMenu, "Recent &Files", wxString());
    return false;
}

bool QuizmintFrame::BeginEditMenu(wxMenu*)
{
    return false;
}

bool QuizmintFrame::BeginViewMenu(wxMenu* menu)
{
    append_item(menu, ID_TEST_HEADER, "Test &Header\tCtrl+H", "View/Edit the header(s) for the test", "font-x-generic");
    append_item(menu, ID_TEST_PAPER, "&Test Paper\tCtrl+T", "Go to the test paper layout preview, showing questions",
                "document-print-preview");
    append_item(menu, ID_ANSWER_SHEET, "&Answer Sheet\tCtrl+A", "Go to the test paper layout preview, showing answers",
                "document-print-preview");
    return false;
}

void QuizmintFrame::AddMenus(wxMenuBar* bar)
{
    // The Question, Test, Navigation and Tools menus are appended in that order after whatever the
    // bar already holds.
    auto* question = new wxMenu();
    append_item(question, ID_REMOVE_QUESTION, "&Remove Question\tCtrl+R", "Remove question from test", "list-remove");
    append_item(question, ID_INSERT_QUESTION, "&Insert Question\tCtrl+I", "Insert question at end of test", "list-add");
    append_item(question, ID_INSERT_AT_BEGINNING, "Insert Question At &Beginning\tCtrl+Shift+I",
                "Insert question at beginning of test", "list-add-first");
    append_item(question, ID_INSERT_AT, "Insert Question &At...\tCtrl+Alt+I", "Insert question at specified index",
                "list-add-at");
    question->AppendSeparator();
    append_item(question, ID_SHIFT_UP, "Shift Question &Up\tCtrl+Up", "Move question earlier in test", "go-up");
    append_item(question, ID_SHIFT_DOWN, "Shift Question &Down\tCtrl+Down", "Move question later in test", "go-down");
    append_item(question, ID_SHIFT_TO, "Shift Question &To...", "Set question number", "go-jump");
    question->AppendSeparator();
    append_item(question, ID_GENERATE_QUESTION, "&Generate Question\tCtrl+G", "Generate current question",
                "applications-system");
    question->AppendSeparator();
    append_item(question, ID_CUSTOM_QUESTIONS, "Manage &Custom Questions...", "View/Edit custom questions",
                "applications-accessories");
    bar->Append(question, "&Question");

    auto* test = new wxMenu();
    // These are check items without images; UpdateMenus sets their marks from the test.
    append_item(test, ID_INCLUDE_MARKS, "Include &Marks", "Include marks on test", wxString(), wxITEM_CHECK);
    append_item(test, ID_AUTOSPACE, "&Autospace Questions", "Autospace questions", wxString(), wxITEM_CHECK);
    append_item(test, ID_SHOW_CODES, "Show &Codes", "Show codes on test paper", wxString(), wxITEM_CHECK);
    test->AppendSeparator();
    append_item(test, ID_GENERATE_ALL, "Generate All &Questions...\tCtrl+Alt+G", "Generate all questions again",
                "applications-system");
    bar->Append(test, "Te&st");

    auto* navigation = new wxMenu();
    // PgDn and PgUp reach these accelerators because the question panel's key handler passes every
    // key on.
    append_item(navigation, ID_NEXT_QUESTION, "&Next Question\tPgDn", "Navigate to next question", "go-next");
    append_item(navigation, ID_PREVIOUS_QUESTION, "&Previous Question\tPgUp", "Navigate to previous question",
                "go-previous");
    navigation->AppendSeparator();
    append_item(navigation, ID_NEXT_IN_TEST, "N&ext Question In Test\tCtrl+PgDn", "Navigate to next question",
                "media-seek-forward");
    append_item(navigation, ID_PREVIOUS_IN_TEST, "P&revious Question In Test\tCtrl+PgUp",
                "Navigate to previous question", "media-seek-backward");
    navigation->AppendSeparator();
    append_item(navigation, ID_LIMIT_TO_SELECTED, "&Limit To Selected Questions\tCtrl+L",
                "Limit question navigation to questions in test", wxString(), wxITEM_CHECK);
    bar->Append(navigation, "&Navigation");

    auto* tools = new wxMenu();
    append_item(tools, ID_PREFERENCES, "&Preferences...", "Opens the preferences dialog", "preferences-system");
    tools->AppendSeparator();
    append_item(tools, ID_CHECK_FOR_UPDATES, "Check For &Updates...", "Check for updates to Quizmint",
                "system-software-update");
    bar->Append(tools, "&Tools");
}

void QuizmintFrame::AddHelpMenuItems(wxMenu* menu)
{
    // Inserted in front of the frame base's About item.
    size_t pos = 0;
    // pos holds where the next entry goes, so the six entries (four items and two separators) land
    // at positions 0 to 5, in front of what the menu already held.
    auto insert = [&](int id, const wxString& label, const wxString& help, const wxString& image) {
        auto* item = new wxMenuItem(menu, id, label, help);
        wxBitmap bitmap;
        if (find_image(image, bitmap))
            item->SetBitmap(bitmap);
        menu->Insert(pos++, item);
    };
    insert(ID_SHOW_HELP, "Show &Help File\tF1", "View help index", "help-browser");
    insert(ID_VIEW_MANUAL, "View &Manual\tShift+F1", "View full manual PDF", "help-manual");
    menu->InsertSeparator(pos++);
    insert(ID_CUSTOMER_FEEDBACK, "Customer &Feedback...", "Open optional feedback dialog", "network-wireless");
    insert(ID_REPORT_PROBLEM, "&Report A Problem...", "Send a report of a problem with Quizmint",
           "applications-internet");
    menu->InsertSeparator(pos++);
}

bool QuizmintFrame::IsDatabaseOpen() const
{
    AppState* state = GetAppState();
    return state != nullptr && state->GetDatabase()->GetReader() != nullptr;
}

void QuizmintFrame::UpdateMenus()
{
    wxMenuBar* bar = GetMenuBar();
    const bool open = IsDatabaseOpen();
    if (bar != nullptr) {
        const int items[] = {wxID_SAVE, wxID_SAVEAS, ID_SAVE_AS_TEMPLATE, wxID_PAGE_SETUP, wxID_PREVIEW, wxID_PRINT};
        // Only items that the bar holds are toggled, because Enable on an id the bar lacks raises
        // a wx assertion.
        for (int id : items)
            if (bar->FindItem(id) != nullptr)
                bar->Enable(id, open);
        // Top-level menus 1 to 4 follow the open state too, while menu 0 stays enabled; the
        // GetMenuCount test keeps a shorter bar in range.
        for (size_t pos = 1; pos <= 4 && pos < bar->GetMenuCount(); ++pos)
            bar->EnableTop(pos, open);
    }
    if (m_toolBar != nullptr) {
        const int tools[] = {wxID_SAVE,        wxID_PRINT,           ID_TEST_HEADER,  ID_LIMIT_TO_SELECTED,
                             ID_NEXT_QUESTION, ID_PREVIOUS_QUESTION, ID_NEXT_IN_TEST, ID_PREVIOUS_IN_TEST,
                             ID_TEST_PAPER,    ID_ANSWER_SHEET};
        // Tools are matched the same way, and the ids that are not on the toolbar are passed over.
        for (int id : tools)
            if (m_toolBar->FindById(id) != nullptr)
                m_toolBar->EnableTool(id, open);
    }
    AppState* state = GetAppState();
    // Check marks need both the bar and the state; without either, the enabling above is all that
    // happens.
    if (bar == nullptr || state == nullptr)
        return;
    const TestDocument& test = state->GetTest();
    bar->Check(ID_INCLUDE_MARKS, test.showMarks);
    // autospace 1 checks the item and 0 or 2 clears it; any other value leaves the mark as it was.
    if (test.autospace == 1)
        bar->Check(ID_AUTOSPACE, true);
    else if (test.autospace == 0 || test.autospace == 2)
        bar->Check(ID_AUTOSPACE, false);
    bar->Check(ID_SHOW_CODES, test.showCodes);
    // Without codes in the database the item is both cleared and disabled, whatever the test's
    // showCodes says.
    if (state->GetDatabase()->HasCodes()) {
        bar->Enable(ID_SHOW_CODES, true);
    } else {
        bar->Check(ID_SHOW_CODES, false);
        bar->Enable(ID_SHOW_CODES, false);
    }
    // An empty history would open as a blank box.
    if (m_recentItem != nullptr && m_recentMenu != nullptr)
        m_recentItem->Enable(m_recentMenu->GetMenuItemCount() > 0);
}

void QuizmintFrame::ClearQuestionList()
{
    if (m_questionPanel != nullptr)
        m_questionPanel->SetQuestionList({});
}

Question* QuizmintFrame::GetCurrentQuestion() const
{
    return m_questionPanel != nullptr ? m_questionPanel->GetCurrentQuestion() : nullptr;
}

wxWindow* QuizmintFrame::DialogParent()
{
    if (PreviewFrame* preview = FindShownPreview(this))
        return preview;
    return this;
}

void QuizmintFrame::RefreshAfterPreview()
{
    UpdateMenus();
    if (m_questionPanel != nullptr) {
        // The cached picture is dropped before repainting, so a question changed in the preview is
        // drawn anew.
        m_questionPanel->UpdateDetails();
        m_questionPanel->GetQuestionDisplay()->InvalidateCache();
        m_questionPanel->GetQuestionDisplay()->Refresh();
    }
}

wxString QuizmintFrame::ChooseFile(const wxString& message, const wxString& folder, const wxString& extension,
                                   const wxString& wildcard, int flags)
{
    // The selector's parent follows DialogParent, so it opens above a preview that is on screen.
    return wxFileSelector(message, folder, wxEmptyString, extension, wildcard, flags, DialogParent());
}

wxString QuizmintFrame::SelectFile(const wxString& message, const wxString& extension, const wxString& wildcard,
                                   int flags)
{
    // Selectors that the frame base asks for start in the test files' folder.
    return AskForFile(message, FileKind::Test, extension, wildcard, flags);
}

wxString QuizmintFrame::AskForFile(const wxString& message, FileKind kind, const wxString& extension,
                                   const wxString& wildcard, int flags)
{
    wxString path = ChooseFile(message, StartFolder(kind), extension, wildcard, flags);
    if (path.empty())
        return path;
    // Only saves are completed; for example, with extension tst the typed name exam becomes
    // exam.tst.
    if ((flags & wxFD_SAVE) != 0) {
        const wxString completed = WithDefaultExtension(path, extension);
        // The selector asked about replacing the name as typed, not the completed one.
        if (completed != path && (flags & wxFD_OVERWRITE_PROMPT) != 0 && wxFileName::FileExists(completed) &&
            wxMessageBox(wxString::Format("File '%s' already exists.\nDo you want to replace it?",
                                          wxFileName(completed).GetFullName()),
                         "Confirm", wxYES_NO | wxICON_WARNING, DialogParent()) != wxYES)
            return wxString();
        path = completed;
    }
    // The folder is remembered only for an accepted path; a cancel or a declined replacement has
    // already returned empty.
    RememberFolder(kind, path);
    return path;
}

void QuizmintFrame::RestoreGeometry()
{
    // The minimum size is set before either branch, so it holds for the maximized window too.
    SetMinSize(wxSize(kMinimumWidth, kMinimumHeight));
    const AppState* state = GetAppState();
    // A maximized window skips placement; otherwise the stored rect is fitted to the client areas
    // of the current displays and applied when the window is shown.
    if (state != nullptr && state->maximized) {
        Maximize(true);
        return;
    }
    PlaceWhenShown(*this, PlaceMainWindow(state != nullptr ? state->windowRect : wxRect(), DisplayClientAreas()));
}

void QuizmintFrame::StoreGeometryAndPrefs()
{
    AppState* state = GetAppState();
    if (state == nullptr)
        return;
    // Restoring from the taskbar first lets IsMaximized and GetRect read the window's normal
    // geometry, not the iconized one.
    if (IsIconized())
        Iconize(false);
    state->maximized = IsMaximized();
    state->windowRect = GetRect();
    // The history lets go of the submenu before the frame's menus are destroyed.
    state->fileHistory.RemoveMenu(m_recentMenu);
    state->SavePrefs();
    // The state is unhooked from the application when it holds it, or else through SetAppState,
    // before it is deleted, so later lookups find no state.
    if (PlenkApp* app = GetPlenkApp(); app != nullptr && app->GetState() == state)
        app->SetState(nullptr);
    else
        SetAppState(nullptr);
    delete state;
}

} // namespace Quizmint
