/*
 * The scrolled canvas that paints the current preview page and its selection, and maps pointer
 * pixels to page millimetres through the layout from preview_geometry. It reads the zoom, current
 * page and margin switch from its frame and the test from the application state, and it builds the
 * context menu with the test menu as its last submenu. Painting stacks the transforms in the same
 * order PageToPanel undoes them. A selected question is drawn outlined, and while it is dragged it
 * is drawn either at its drop position with the insertion line or following the pointer under a
 * red cross.
 */
#include "quizmint/ui/preview/preview_panel.h"

#include "quizmint/app/app_state.h"
#include "quizmint/app/database/question_database.h"
#include "quizmint/app/questions/question.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/ui/command_ids.h"
#include "quizmint/ui/preview/mark_text_ctrl.h"
#include "quizmint/ui/preview/preview_frame.h"
#include "quizmint/ui/preview/preview_geometry.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphics.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/menu.h>

namespace Quizmint {

namespace {

void append(wxMenu* menu, int id, const wxString& text, const wxString& help, const char* image,
            wxItemKind kind = wxITEM_NORMAL)
{
    // Image names load bitmaps only on normal items, so checkable items carry no picture, and an
    // image that fails to load leaves the item without one.
    auto* item = new wxMenuItem(menu, id, text, help, kind);
    if (image != nullptr && kind == wxITEM_NORMAL) {
        if (AppState* state = GetAppState(); state != nullptr) {
            wxImage picture;
            if (state->GetImageData(image, picture) && picture.IsOk())
                item->SetBitmap(wxBitmap(picture));
        }
    }
    menu->Append(item);
}

bool database_has_codes()
{
    AppState* state = GetAppState();
    return state != nullptr && state->GetDatabase()->HasCodes();
}

} // namespace

wxBEGIN_EVENT_TABLE(PreviewPanel, wxScrolledCanvas)
    EVT_ERASE_BACKGROUND(PreviewPanel::OnEraseBackground)
    EVT_PAINT(PreviewPanel::OnPaint)
    EVT_MOUSE_EVENTS(PreviewPanel::OnMouse)
    EVT_SIZE(PreviewPanel::OnSize)
    EVT_KEY_DOWN(PreviewPanel::OnKeyDown)
    EVT_MOUSE_CAPTURE_LOST(PreviewPanel::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

PreviewPanel::PreviewPanel(PreviewFrame* frame)
    : wxScrolledCanvas(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB | wxSUNKEN_BORDER | wxFULL_REPAINT_ON_RESIZE, "panel"),
      m_frame(frame)
{
    BuildMenus();
    // Scrolling redraws the whole window instead of shifting its pixels, which the paint's scroll
    // transform relies on.
    EnableScrolling(false, false);
    // This background style lets the buffered paint draw everything, and background erasing is
    // made a no-op.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The minimum size feeds the frame's best size in GetNeededSize.
    SetMinSize(wxSize(400, 200));
    UpdateVirtualSize();
}

PreviewPanel::~PreviewPanel()
{
    // The test menu is the context menu's last item: detach it so each menu goes once.
    if (m_contextMenu && m_testMenu) {
        const size_t count = m_contextMenu->GetMenuItemCount();
        if (count > 0) {
            wxMenuItem* last = m_contextMenu->FindItemByPosition(count - 1);
            if (last != nullptr && last->GetSubMenu() == m_testMenu.get()) {
                m_contextMenu->Remove(last);
                // Clearing the submenu before the delete stops the item from freeing the test
                // menu, which m_testMenu frees afterwards.
                last->SetSubMenu(nullptr);
                delete last;
            }
        }
    }
}

void PreviewPanel::BuildMenus()
{
    m_testMenu = std::make_unique<wxMenu>();
    wxMenu* test = m_testMenu.get();
    append(test, ID_INCLUDE_MARKS, "Include &Marks", "Include marks on test", nullptr, wxITEM_CHECK);
    append(test, ID_AUTOSPACE, "&Autospace Questions", "Autospace questions", nullptr, wxITEM_CHECK);
    // The Codes item exists only with a database that has codes, and CheckTestItem skips it
    // otherwise.
    if (database_has_codes())
        append(test, ID_SHOW_CODES, "Show &Codes", "Show codes on test paper", nullptr, wxITEM_CHECK);
    test->AppendSeparator();
    append(test, ID_TEST_HEADER, "Edit Test &Header", "View/Edit the header(s) for the test", "font-x-generic");
    test->AppendSeparator();
    append(test, wxID_SAVE, "&Save", "Save current test", "media-floppy");
    test->AppendSeparator();
    append(test, wxID_PAGE_SETUP, "Page Set&up...", "Page setup", nullptr);
    append(test, wxID_PRINT, "&Print...", "Print the current test", "document-print");
    test->AppendSeparator();
    append(test, wxID_CLOSE, "&Close", "Close print preview", "emblem-unreadable");

    m_contextMenu = std::make_unique<wxMenu>();
    wxMenu* context = m_contextMenu.get();
    append(context, ID_SHIFT_TO, "&Shift Question To...", "Set question number", "go-jump");
    context->AppendSeparator();
    append(context, ID_REMOVE_QUESTION, "&Remove Question", "Remove question from test", "list-remove");
    context->AppendSeparator();
    append(context, ID_AUTOSPACE_QUESTION, "&Autospace Question", "Autospace question", "autospace");
    append(context, ID_SUGGESTED_MARKS, "&Use Suggested Marks", "Reset marks to suggested amount", "view-refresh");
    context->AppendSeparator();
    append(context, ID_GENERATE_QUESTION, "&Generate Question", "Generate current question", "applications-system");
    // The test menu must stay the last item, because the destructor looks for it there.
    context->AppendSubMenu(test, "Test", wxString());
}

void PreviewPanel::CheckTestItem(int id, bool check)
{
    if (id == ID_SHOW_CODES && !database_has_codes())
        return;
    // An id missing from the menu, or an item that cannot be checked, is skipped.
    if (wxMenuItem* item = m_testMenu->FindItem(id); item != nullptr && item->IsCheckable())
        item->Check(check);
}

PreviewLayout PreviewPanel::GetLayout() const
{
    const TestDocument& test = m_frame->GetTest();
    return ComputePreviewLayout(m_frame->GetZoom(), GetClientSize(), test.pageWidth, test.pageHeight);
}

void PreviewPanel::UpdateVirtualSize()
{
    const TestDocument& test = m_frame->GetTest();
    SetVirtualSize(PreviewVirtualSize(m_frame->GetZoom(), GetClientSize(), test.pageWidth, test.pageHeight));
    SetScrollRate(kScrollUnit, kScrollUnit);
    // Taken once the window is up: focusing a frame that is not yet realized fails.
    CallAfter([this] {
        // An open marks editor keeps the focus so typing reaches it.
        if (IsShownOnScreen() && FindFocus() != this && !HasMarksEditor())
            SetFocus();
    });
}

bool PreviewPanel::HasMarksEditor() const
{
    for (wxWindow* child : GetChildren())
        if (dynamic_cast<MarkTextCtrl*>(child) != nullptr)
            return true;
    return false;
}

wxRealPoint PreviewPanel::ScreenToPage(int x, int y) const
{
    // GetViewStart gives the scroll position in units, which is what PanelToPage expects.
    return PanelToPage(GetLayout(), wxPoint(x, y), GetViewStart());
}

wxPoint PreviewPanel::PageToScreen(double x, double y) const
{
    return PageToPanel(GetLayout(), wxRealPoint(x, y), GetViewStart());
}

void PreviewPanel::OnEraseBackground(wxEraseEvent&) {}

void PreviewPanel::OnSize(wxSizeEvent& event)
{
    // The fit zooms depend on the client size, so a resize recomputes the scrolled area. Skip
    // keeps the default size handling.
    UpdateVirtualSize();
    event.Skip();
}

void PreviewPanel::SetPanelCursor(const wxCursor& cursor)
{
    SetCursor(cursor.IsOk() ? cursor : wxCursor(wxCURSOR_ARROW));
}

void PreviewPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(150, 150, 150)));
    dc.Clear();
    TestDocument& test = m_frame->GetTest();
    // A question removed elsewhere drops the selection and ends any drag before it is drawn.
    if (m_selected != nullptr && !test.Contains(m_selected)) {
        m_selected = nullptr;
        m_dragging = false;
    }
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    gfx::Graphics graphics = gfx::Graphics::FromContext(gc.get(), kPreviewScreenDpi, kPreviewScreenDpi);
    graphics.SetPageUnit(gfx::Unit::Millimeter);
    const PreviewLayout layout = GetLayout();
    const double m = PreviewMmPerPixel();
    const wxPoint view = GetViewStart();
    // The panel counts 3.75 pixels per millimetre; the context's millimetre is 96 / 25.4
    // pixels: one scale brings the two together, so drawn and pointed positions agree.
    gc->Scale(25.4 / 25.6, 25.4 / 25.6);
    // The scroll and the centring offset are both in millimetres and come before the zoom scale,
    // matching the order PageToPanel inverts.
    gc->Translate(-kScrollUnit * view.x * m, -kScrollUnit * view.y * m);
    gc->Translate(layout.offsetX, layout.offsetY);
    gc->Scale(layout.scale, layout.scale);

    const double W = test.pageWidth, H = test.pageHeight;
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->DrawRectangle(0, 0, W, H);
    const int page = m_frame->GetCurrentPage();
    // The transform is saved before DrawPage and restored afterwards, so the margins and the
    // selection are drawn in the same page millimetres whatever DrawPage leaves set.
    const wxGraphicsMatrix kept = gc->GetTransform();
    test.DrawPage(gc.get(), page);
    gc->SetTransform(kept);

    if (m_frame->GetViewMargins()) {
        gfx::Pen margin(gfx::Color(0, 255, 0), 0);
        margin.SetDashStyle(gfx::DashStyle::Dash);
        // The dashed margin lines sit half a millimetre above the top margin and the bottom
        // margin.
        graphics.DrawLine(margin, 0, test.topMargin - 0.5, W, test.topMargin - 0.5);
        graphics.DrawLine(margin, 0, H - test.bottomMargin - 0.5, W, H - test.bottomMargin - 0.5);
    }
    // The selection is painted last so it lies over the page.
    if (m_selected != nullptr)
        PaintSelection(gc.get(), test, page);
}

void PreviewPanel::PaintSelection(wxGraphicsContext* gc, TestDocument& test, int page)
{
    gfx::Graphics graphics = gfx::Graphics::FromContext(gc);
    Question* q = m_selected;
    const double h = q->GetLayoutHeight(0);
    const double w = test.GetTextWidth();
    const wxRealPoint at = test.GetQuestionPosition(q);
    const bool startsHere = test.GetPageOfQuestion(q) == page;
    const gfx::SolidBrush veil(gfx::Color(200, 255, 255, 255));
    const gfx::Pen red(gfx::Color(255, 0, 0), 0);
    // Outside a move drag, and during a resize, the selection is only a red outline, drawn only on
    // the page where the question starts.
    if (!m_dragging || m_resizeMode) {
        if (startsHere)
            graphics.DrawRectangle(red, at.x - 0.5, at.y - 0.5, w - 0.5, h - 0.5);
        return;
    }
    // The veil marks the question's original place while it is dragged.
    if (startsHere)
        graphics.FillRectangle(veil, at.x, at.y, w, h);
    // Subtracting the grab offset keeps the grabbed point of the question under the pointer.
    const double dx = m_pointerPoint.x - m_grabOffset.x;
    const double dy = m_pointerPoint.y - m_grabOffset.y;
    const wxGraphicsMatrix kept = gc->GetTransform();
    const double L = test.leftMargin;
    if (m_dropValid) {
        graphics.FillRectangle(veil, L, dy, w, h);
        // The part is drawn 6 mm inside the box, and the number that the question would take at
        // the drop index goes at the box's left edge, down by the question's anchor.
        gc->Translate(L + 6, dy);
        q->DrawPart(gc, 0, -1);
        gc->Translate(-6, 0);
        gc->Translate(0, q->GetAnchor(0));
        static const gfx::Font numberFont("Times New Roman", 10.0f, gfx::FontStyleBold);
        graphics.DrawString(wxString::Format("%i", m_destinationIndex + 1).ToStdWstring(), numberFont,
                            gfx::PointF(0, -0.8f), gfx::StringFormat::GenericTypographic(),
                            gfx::SolidBrush(gfx::Color(0, 0, 0)));
        gc->SetTransform(kept);
        graphics.FillRectangle(gfx::SolidBrush(gfx::Color(50, 0, 0, 255)), L, dy, w, h);
        const double i = m_insertionPoint.y;
        const double right = test.pageWidth - test.rightMargin;
        graphics.DrawLine(red, L, i - 0.5, right, i - 0.5);
        const gfx::SolidBrush redFill(gfx::Color(255, 0, 0));
        // The triangles point inward at both margins, 3 mm tall, on either end of the insertion
        // line.
        const gfx::PointF left[] = {
            {float(L - 0.5), float(i - 1.5)}, {float(L + 2.5), float(i)}, {float(L - 0.5), float(i + 1.5)}};
        const gfx::PointF mirrored[] = {
            {float(right + 0.5), float(i - 1.5)}, {float(right - 2.5), float(i)}, {float(right + 0.5), float(i + 1.5)}};
        graphics.FillPolygon(redFill, left, 3);
        graphics.FillPolygon(redFill, mirrored, 3);
    } else {
        graphics.FillRectangle(veil, dx, dy, w, h);
        gc->Translate(dx + 6, dy);
        q->DrawPart(gc, 0, -1);
        gc->SetTransform(kept);
        graphics.FillRectangle(gfx::SolidBrush(gfx::Color(50, 255, 0, 0)), dx, dy, w, h);
        // With no valid drop, the copy follows the pointer and is struck through with a red cross.
        graphics.DrawLine(red, dx, dy, dx + w, dy + h);
        graphics.DrawLine(red, dx + w, dy, dx, dy + h);
    }
}

void PreviewPanel::OpenMarksEditor(Question* q)
{
    TestDocument& test = m_frame->GetTest();
    const wxRealPoint at = test.GetQuestionPosition(q);
    const double ph = q->GetPartSize(0, -1).height;
    const double right = test.pageWidth - test.rightMargin;
    // This is the same 20 mm by 4 mm band that IsOnMarksLabel tests, converted to panel pixels.
    const wxPoint tl = PageToScreen(right - 20, at.y + ph - 1.8);
    const wxPoint br = PageToScreen(right, at.y + ph - 1.8 + 4.0);
    auto* editor = new MarkTextCtrl(this, q);
    editor->Move(tl);
    // The height is at least 15 pixels. The font is 70% of it and the control 120% of it, so at
    // zoom 1 the band is about 15 pixels with a 10-point font and an 18-pixel control.
    const int hp = std::max(br.y - tl.y, 15);
    wxFont font = editor->GetFont();
    font.SetFaceName("Times New Roman");
    font.SetPointSize(std::max(int(hp * 0.7), 1));
    editor->SetFont(font);
    editor->SetSize(std::max(br.x - tl.x, 20), int(hp * 1.2));
}

void PreviewPanel::RemoveSelected()
{
    // Nothing is removed while a drag is under way.
    if (m_dragging || m_selected == nullptr)
        return;
    TestDocument& test = m_frame->GetTest();
    // The page is read before the removal, because the page count can drop and the old page must
    // be clamped into the new range.
    const int page = m_frame->GetCurrentPage();
    test.RemoveQuestion(m_selected, true);
    m_selected = nullptr;
    m_frame->FillPageChoice();
    m_frame->SetCurrentPage(ClampPage(page, test.GetPageCount()));
    Refresh();
}

} // namespace Quizmint
