// The preview panel's mouse: panning with the middle button, the wheel (which turns pages
// at the ends of a page), the zoom tool, and the edit tool's selecting, moving, re-spacing,
// marks editing, header editing and context menus on test pages.
#include "quizmint/ui/preview/preview_panel.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/questions/dynamic_question.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/preview/preview_frame.h"

#include <wx/menu.h>

namespace Quizmint {

namespace {

const wxCursor& app_cursor(wxCursor AppState::*which)
{
    static const wxCursor none;
    AppState* state = GetAppState();
    return state != nullptr ? state->*which : none;
}

} // namespace

void PreviewPanel::EndDrag()
{
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
}

void PreviewPanel::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    m_dragging = false;
    Refresh();
}

void PreviewPanel::OnMouse(wxMouseEvent& event)
{
    TestDocument& test = m_frame->GetTest();
    if (m_selected != nullptr && !test.Contains(m_selected)) {
        m_selected = nullptr;
        EndDrag();
    }
    const wxRealPoint point = ScreenToPage(event.GetX(), event.GetY());
    const int page = m_frame->GetCurrentPage();

    // 1. Leaving the window ends a drag and drops the selection.
    if (event.Leaving() && (m_dragging || m_selected != nullptr)) {
        EndDrag();
        m_selected = nullptr;
        Refresh();
    }
    // 2. Middle-button panning.
    if (event.MiddleDown() || (event.MiddleIsDown() && !event.MiddleUp())) {
        if (event.MiddleDown()) {
            m_panPosition = GetViewStart();
            m_panPress = event.GetPosition();
            SetCursor(wxNullCursor);
        }
        const wxPoint at = event.GetPosition();
        m_panPosition.y += at.y > m_panPress.y ? 4 : at.y < m_panPress.y ? -4 : 0;
        m_panPosition.x += at.x > m_panPress.x ? 4 : at.x < m_panPress.x ? -4 : 0;
        Freeze();
        Scroll(m_panPosition);
        Refresh();
        Thaw();
        return;
    }
    // 3. Middle release.
    if (event.MiddleUp()) {
        SetPanelCursor(app_cursor(&AppState::arrowCursor));
        Refresh();
        return;
    }
    // 4. The wheel (every step is consumed, so the window does not scroll a second time).
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        if (HandleWheel(event, test))
            return;
    }
    // 5. Zoom tool.
    if (m_frame->GetTool() == 0) {
        if (event.LeftDown()) {
            SetFocus();
            m_frame->SetZoom(m_frame->GetZoom() == kZoomPageWidth ? kZoomPageHeight : kZoomPageWidth);
            UpdateVirtualSize();
            Refresh();
        } else {
            SetPanelCursor(
                app_cursor(m_frame->GetZoom() == kZoomPageWidth ? &AppState::zoomOutCursor : &AppState::zoomInCursor));
        }
        return;
    }
    // 6. Answer pages are not edited.
    if (m_frame->IsAnswerSheetShown())
        return;
    // 7. Dragging.
    if (m_dragging) {
        m_pointerPoint = point;
        HandleDragEvent(event, test, point);
        return;
    }
    // 8. Pressing the left button on a question.
    if (event.LeftDown()) {
        HandleLeftDown(test, point, page);
        return;
    }
    // 9. Double click on a header area: the header dialog is the main window's.
    if (event.LeftDClick()) {
        if (IsOnHeaderArea(test, page, point)) {
            wxCommandEvent command(wxEVT_MENU, ID_TEST_HEADER);
            command.SetEventObject(this);
            GetEventHandler()->ProcessEvent(command);
            Refresh();
        }
        return;
    }
    // 10. Right button: the question's menu or the test menu.
    if (event.RightDown()) {
        HandleRightDown(event, test, point, page);
        return;
    }
    // 11. Anything else: cursors and the selection under the pointer.
    HandleHover(test, point, page);
}

bool PreviewPanel::HandleWheel(wxMouseEvent& event, TestDocument& test)
{
    const int rotation = event.GetWheelRotation();
    if (rotation == 0 || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return true;
    wxPoint view = GetViewStart();
    const int virtualHeight = GetVirtualSize().y;
    const int u = kScrollUnit;
    const int page = m_frame->GetCurrentPage();
    if (rotation < 0) {
        if (view.y + u < virtualHeight / u)
            view.y += u;
        if (view.y == m_lastWheelY && page < test.GetPageCount() && (!m_dragging || page < test.GetTestPageCount())) {
            Freeze();
            m_frame->NextPage();
            Scroll(view.x, 0);
            Refresh();
            Thaw();
            return true;
        }
    } else {
        if (view.y == 0 && page > 1) {
            Freeze();
            m_frame->PreviousPage();
            Scroll(view.x, GetVirtualSize().y / u);
            Refresh();
            Thaw();
            return true;
        }
        if (view.y > 0)
            view.y = std::max(0, view.y - u);
    }
    // The position asked for, not the one the scroll range allowed: at the end of a page
    // the next notch asks for the same position again and turns the page.
    m_lastWheelY = view.y;
    Freeze();
    Scroll(view.x, view.y);
    Refresh();
    Thaw();
    return false;
}

void PreviewPanel::HandleDragEvent(wxMouseEvent& event, TestDocument& test, const wxRealPoint& point)
{
    if (m_selected == nullptr) {
        EndDrag();
        return;
    }
    if (event.LeftUp()) {
        EndDrag();
        SetPanelCursor(app_cursor(&AppState::handCursor));
        test.SetModified(true);
        if (m_resizeMode) {
            m_frame->RefreshPages();
        } else if (m_dropValid) {
            test.MoveTo(m_selected, m_destinationIndex);
        }
        Refresh();
        return;
    }
    m_insertionPoint = point;
    if (m_resizeMode) {
        m_selected->SetSpace(ResizedSpace(test, point.y, m_pressPoint.y, m_grabOffset.y));
        test.SetModified(true);
        const int startPage = test.GetPageOfQuestion(m_selected);
        if (startPage != m_frame->GetCurrentPage())
            m_frame->SetCurrentPage(startPage);
    } else {
        const MoveDestination destination = FindMoveDestination(test, m_selected, point, m_frame->GetCurrentPage());
        m_dropValid = destination.valid;
        if (destination.valid) {
            m_destinationIndex = destination.index;
            m_insertionPoint.y = destination.insertionY;
        }
    }
    Refresh();
}

void PreviewPanel::HandleLeftDown(TestDocument& test, const wxRealPoint& point, int page)
{
    SetFocus();
    m_pressPoint = point;
    m_pointerPoint = point;
    m_selected = test.QuestionAt(point, page);
    Question* q = m_selected;
    if (q != nullptr) {
        const wxRealPoint at = test.GetQuestionPosition(q);
        m_dragging = true;
        m_grabOffset = wxRealPoint(point.x - at.x, point.y - at.y);
        m_insertionPoint = at;
        if (IsOnMarksLabel(test, q, point)) {
            m_dragging = false;
            OpenMarksEditor(q);
        } else if (IsOnBottomEdge(test, q, point)) {
            m_resizeMode = true;
            SetPanelCursor(app_cursor(&AppState::sizeCursor));
            m_grabOffset.y = q->GetSpace();
            if (test.GetAutospace() == 1) {
                test.SetAutospace(2);
                m_frame->UpdateTestToggles();
            }
        } else {
            SetPanelCursor(app_cursor(&AppState::grabCursor));
            m_resizeMode = false;
            m_dropValid = true;
            m_destinationIndex = test.IndexOf(q);
        }
    }
    Refresh();
}

void PreviewPanel::HandleRightDown(wxMouseEvent& event, TestDocument& test, const wxRealPoint& point, int page)
{
    Question* q = test.QuestionAt(point, page);
    if (q != nullptr) {
        m_selected = q;
        bool generates = false;
        if (auto* dynamic = dynamic_cast<DynamicQuestion*>(q); dynamic != nullptr && dynamic->HasEngineQuestion())
            generates = !dynamic->GetEngineQuestion()->isStatic();
        m_contextMenu->Enable(ID_GENERATE_QUESTION, generates);
        Refresh();
        PopupMenu(m_contextMenu.get(), event.GetPosition());
    } else {
        m_selected = nullptr;
        Refresh();
        PopupMenu(m_testMenu.get(), event.GetPosition());
    }
}

void PreviewPanel::HandleHover(TestDocument& test, const wxRealPoint& point, int page)
{
    if (IsOnHeaderArea(test, page, point)) {
        SetCursor(wxCursor(wxCURSOR_IBEAM));
        return;
    }
    Question* q = test.QuestionAt(point, page);
    if (q == nullptr) {
        SetPanelCursor(app_cursor(&AppState::arrowCursor));
        if (m_selected != nullptr) {
            m_selected = nullptr;
            Refresh();
        }
    } else if (IsOnMarksLabel(test, q, point)) {
        SetCursor(wxCursor(wxCURSOR_IBEAM));
    } else if (IsOnBottomEdge(test, q, point)) {
        SetPanelCursor(app_cursor(&AppState::sizeCursor));
    } else {
        SetPanelCursor(app_cursor(&AppState::handCursor));
        if (m_selected != q) {
            m_selected = q;
            Refresh();
        }
    }
}

} // namespace Quizmint
