#pragma once
// The preview's canvas: paints the current page over a grey background at the frame's
// zoom, converts between panel pixels and page millimetres, and takes the mouse and the
// keyboard for the zoom and edit tools (preview_panel_mouse.cpp, preview_panel_keys.cpp).
#include "quizmint/ui/preview/preview_editing.h"
#include "quizmint/ui/preview/preview_geometry.h"

#include <wx/scrolwin.h>

#include <memory>

class wxGraphicsContext;
class wxMenu;
class TestDocument;

namespace Quizmint {

class PreviewFrame;
class Question;

// A scrolled canvas rather than a scrolled panel: a panel would hand its focus on to the
// marks editor, which then could never lose it to a click on the page.
class PreviewPanel : public wxScrolledCanvas {
public:
    explicit PreviewPanel(PreviewFrame* frame);
    ~PreviewPanel() override;

    void UpdateVirtualSize();
    wxRealPoint ScreenToPage(int x, int y) const;
    wxPoint PageToScreen(double x, double y) const;
    PreviewLayout GetLayout() const;

    Question* GetSelectedQuestion() const { return m_selected; }
    void SelectQuestion(Question* question) { m_selected = question; }
    void CheckTestItem(int id, bool check);
    bool IsDragging() const { return m_dragging; }
    wxMenu* GetContextMenu() const { return m_contextMenu.get(); }

    // The marks editor over the selected question's marks label.
    void OpenMarksEditor(Question* question);
    // Removes the selected question and shows the page that was shown, as far as it exists.
    void RemoveSelected();
    bool HasMarksEditor() const;

private:
    void BuildMenus();
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void PaintSelection(wxGraphicsContext* gc, TestDocument& test, int page);
    void SetPanelCursor(const wxCursor& cursor);
    void EndDrag();
    // Mouse stages (preview_panel_mouse.cpp).
    bool HandleWheel(wxMouseEvent& event, TestDocument& test);
    void HandleDragEvent(wxMouseEvent& event, TestDocument& test, const wxRealPoint& point);
    void HandleLeftDown(TestDocument& test, const wxRealPoint& point, int page);
    void HandleRightDown(wxMouseEvent& event, TestDocument& test, const wxRealPoint& point, int page);
    void HandleHover(TestDocument& test, const wxRealPoint& point, int page);

    PreviewFrame* m_frame = nullptr;
    Question* m_selected = nullptr;
    bool m_dragging = false;
    wxRealPoint m_pressPoint;
    wxRealPoint m_pointerPoint;
    wxRealPoint m_grabOffset;
    bool m_dropValid = false;
    wxRealPoint m_insertionPoint;
    int m_destinationIndex = 0;
    bool m_resizeMode = false;
    std::unique_ptr<wxMenu> m_contextMenu;
    std::unique_ptr<wxMenu> m_testMenu;
    // Middle-button panning and the wheel's last position.
    wxPoint m_panPosition;
    wxPoint m_panPress;
    int m_lastWheelY = 0;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Quizmint
