// The preview panel's keys: pages, removing and re-spacing the selected question, closing,
// keypad zoom, scrolling that runs on into the next or previous page, and the two tools.
#include "quizmint/ui/preview/preview_panel.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/preview/preview_frame.h"

namespace Quizmint {

void PreviewPanel::OnKeyDown(wxKeyEvent& event)
{
    TestDocument& test = m_frame->GetTest();
    if (m_selected != nullptr && !test.Contains(m_selected)) {
        m_selected = nullptr;
        EndDrag();
    }
    // Combinations with Ctrl or Alt go on to the accelerators (Ctrl+S, Ctrl+P).
    if (event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_PAGEUP:
        m_frame->PreviousPage();
        Refresh();
        break;
    case WXK_PAGEDOWN:
        m_frame->NextPage();
        Refresh();
        break;
    case WXK_DELETE: RemoveSelected(); break;
    case WXK_ESCAPE:
        if (!m_dragging) {
            m_frame->Close(false);
        } else {
            EndDrag();
            if (AppState* state = GetAppState(); state != nullptr)
                SetPanelCursor(state->handCursor);
            Refresh();
        }
        break;
    case WXK_NUMPAD_ADD:
    case WXK_NUMPAD_SUBTRACT: {
        const bool in = event.GetKeyCode() == WXK_NUMPAD_ADD;
        m_frame->SetZoom(in ? ZoomIn(m_frame->GetZoom()) : ZoomOut(m_frame->GetZoom()));
        UpdateVirtualSize();
        Refresh();
        break;
    }
    case WXK_SPACE:
        if (!m_dragging && m_selected != nullptr) {
            const int page = m_frame->GetCurrentPage();
            m_selected->SetSpace(m_selected->GetSuggestedSpace());
            test.SetModified(true);
            m_frame->FillPageChoice();
            m_frame->SetCurrentPage(ClampPage(page, test.GetPageCount()));
            Refresh();
        }
        break;
    case WXK_DOWN: {
        Freeze();
        const wxPoint before = GetViewStart();
        Scroll(before.x, before.y + kScrollUnit);
        if (GetViewStart() == before && m_frame->GetCurrentPage() < test.GetPageCount() && !m_dragging) {
            m_frame->NextPage();
            Scroll(before.x, 0);
        }
        Refresh();
        Thaw();
        break;
    }
    case WXK_UP: {
        Freeze();
        const wxPoint before = GetViewStart();
        Scroll(before.x, std::max(0, before.y - kScrollUnit));
        if (before.y == 0 && m_frame->GetCurrentPage() > 1 && !m_dragging) {
            m_frame->PreviousPage();
            Scroll(before.x, GetVirtualSize().y / kScrollUnit);
        }
        Refresh();
        Thaw();
        break;
    }
    case WXK_LEFT:
    case WXK_RIGHT: {
        Freeze();
        const wxPoint before = GetViewStart();
        Scroll(std::max(0, before.x + (event.GetKeyCode() == WXK_LEFT ? -kScrollUnit : kScrollUnit)), before.y);
        Refresh();
        Thaw();
        break;
    }
    case 'E':
        m_frame->SetTool(1);
        Refresh();
        break;
    case 'Z':
        EndDrag();
        m_selected = nullptr;
        m_frame->SetTool(0);
        Refresh();
        break;
    default: break;
    }
}

} // namespace Quizmint
