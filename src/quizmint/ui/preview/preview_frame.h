#pragma once
// The print preview: a top-level window that shows one page of the test at a time as it
// will print (test paper with its cover sheet, or answer sheet), with a toolbar of tools,
// display switches and zoom, page and paper-kind choices. Editing on the page is the
// panel's (preview_panel.h).
#include <wx/frame.h>

#include <functional>

class wxChoice;
class wxToolBar;
class TestDocument;

namespace Quizmint {

class PreviewPanel;

class PreviewFrame : public wxFrame {
public:
    // `mainWindow` is the parent, hidden while the preview shows and shown again when it
    // closes; with `answers` the answer sheet is shown first.
    PreviewFrame(wxWindow* mainWindow, bool answers);
    ~PreviewFrame() override;

    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void SetTool(int tool);
    int GetTool() const { return m_tool; }
    bool GetViewMargins() const { return m_viewMargins; }
    bool IsAnswerSheetShown() const;

    int GetCurrentPage() const;
    void SetCurrentPage(int page);
    void NextPage();
    void PreviousPage();
    void FillPageChoice();
    void UpdateTestToggles();
    // Page counts may have changed (commands run in the main window): refill the page
    // choice and keep the current page within the pages there are.
    void RefreshPages();

    // The outer size that shows every control of the toolbar and the panel's minimum.
    wxSize GetNeededSize() const;

    PreviewPanel* GetPanel() const { return m_panel; }
    wxChoice* GetZoomChoice() const { return m_zoomChoice; }
    wxChoice* GetPageChoice() const { return m_pageChoice; }
    TestDocument& GetTest() const;

    // Run when the preview has closed (the main window refreshes its views).
    void SetAfterClose(std::function<void()> afterClose) { m_afterClose = std::move(afterClose); }
    // The main window is going away: close without calling back into it.
    void DetachFromMainWindow() { m_mainWindow = nullptr; }

private:
    void BuildToolBar();
    void OnZoomTool(wxCommandEvent& event);
    void OnEditTool(wxCommandEvent& event);
    void OnViewMargins(wxCommandEvent& event);
    void OnZoomChoice(wxCommandEvent& event);
    void OnPageChoice(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnNextPage(wxCommandEvent& event);
    void OnPreviousPage(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnForwarded(wxCommandEvent& event);
    // Editing commands (preview_commands.cpp).
    void OnGenerate(wxCommandEvent& event);
    void OnQuestionSpace(wxCommandEvent& event);
    void OnSuggestedMarks(wxCommandEvent& event);
    void OnSuggestedMarksForAll(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnShiftTo(wxCommandEvent& event);
    void OnIncludeMarks(wxCommandEvent& event);
    void OnAutospace(wxCommandEvent& event);
    void OnShowCodes(wxCommandEvent& event);

    PreviewPanel* m_panel = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxChoice* m_zoomChoice = nullptr;
    wxChoice* m_showChoice = nullptr;
    wxChoice* m_pageChoice = nullptr;
    wxWindow* m_mainWindow = nullptr;
    std::function<void()> m_afterClose;
    double m_zoom = -1;
    int m_tool = 0;
    bool m_viewMargins = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Quizmint
