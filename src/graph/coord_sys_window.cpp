// The interactive graph window: painting through a back buffer, zooming by keys, clicks
// and the rubber band, tooltips, the clipboard and animated tracing.
#include "graph/coord_sys_window.h"

#include "graph/coord_sys_properties.h"
#include "platform/clipboard/clipboard_formats.h"
#include "platform/emf/emf_writer.h"
#include "svg/svg_context.h"
#include "svg/svg_recording_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/msgdlg.h>
#include <wx/tooltip.h>

// Draws the inherited coordSys into a back bitmap that is redrawn in full only when marked stale,
// and paints by copying that bitmap, with the rubber band drawn on top while dragging. Partial
// updates (item redraws, trace steps) draw straight into the buffer, so later paints keep them
// until something marks it stale. F2 starts zoom-box mode, left-down, motion and left-up drag a
// rectangle, and release then sets the view or zooms in about a click. Tracing is timer-driven:
// animatePlotItem picks the step kind and interval, each tick calls traceStep or traceStepSlow,
// and tracedLine starts the timer on the first step. Owner events go synchronously through
// ProcessEvent, with layout and view events guarded against re-entry.
wxDEFINE_EVENT(EVT_COORDSYS_LAYOUT_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_COORDSYS_ANIMATION_DONE, wxCommandEvent);
wxDEFINE_EVENT(EVT_COORDSYS_PRE_DRAW, wxCommandEvent);
wxDEFINE_EVENT(EVT_COORDSYS_POST_DRAW, wxCommandEvent);
wxDEFINE_EVENT(EVT_COORDSYS_PROPERTIES_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_COORDSYS_VIEW_CHANGED, wxCommandEvent);

// clang-format off
wxBEGIN_EVENT_TABLE(coordSysWindow, wxWindow)
    EVT_KEY_DOWN(coordSysWindow::OnKeyDown)
    EVT_LEFT_UP(coordSysWindow::OnLeftUp)
    EVT_LEFT_DOWN(coordSysWindow::OnLeftDown)
    EVT_PAINT(coordSysWindow::OnPaint)
    EVT_SIZE(coordSysWindow::OnSize)
    EVT_TIMER(coordSysWindow::timerId, coordSysWindow::OnTimer)
    EVT_MOTION(coordSysWindow::OnMotion)
    EVT_ERASE_BACKGROUND(coordSysWindow::OnEraseBackground)
    EVT_MENU(wxID_ANY, coordSysWindow::OnMenu)
    EVT_UPDATE_UI(wxID_ANY, coordSysWindow::OnUpdateUI)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// While one layout-changed or view-changed event is being handled, another of the same
// type is not sent (a handler that changes the view would otherwise recurse).
bool layoutEventBusy = false;
bool viewEventBusy = false;

// Tooltip delays in milliseconds: almost immediate while the mouse is over a labelled point, and
// the default again once it leaves.
constexpr int tooltipDelayOnPoint = 1;
constexpr int tooltipDelayDefault = 500;

} // namespace

coordSysWindow::coordSysWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE), timer_(this, timerId)
{
    // Tells wx that OnPaint covers the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    // Lays the graph out at the initial client size, which getClientSize reports.
    layout();
}

coordSysWindow::~coordSysWindow()
{
    // Stops ticks so OnTimer cannot run on a window being destroyed.
    timer_.Stop();
}

// ---- events to the owner ----

void coordSysWindow::sendDrawEvent(wxEventType type, void* context)
{
    // Both draw overloads send the same event type, so a handler gets only a raw pointer and must
    // know whether it is a wxDC or a wxGraphicsContext.
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetClientData(context);
    // Synchronous, so the context is only valid inside the handler.
    GetEventHandler()->ProcessEvent(event);
}

void coordSysWindow::sendPreDrawEvent(wxGraphicsContext* context)
{
    sendDrawEvent(EVT_COORDSYS_PRE_DRAW, context);
}

void coordSysWindow::sendPostDrawEvent(wxGraphicsContext* context)
{
    sendDrawEvent(EVT_COORDSYS_POST_DRAW, context);
}

void coordSysWindow::sendPreDrawEvent(wxDC* dc)
{
    sendDrawEvent(EVT_COORDSYS_PRE_DRAW, dc);
}

void coordSysWindow::sendPostDrawEvent(wxDC* dc)
{
    sendDrawEvent(EVT_COORDSYS_POST_DRAW, dc);
}

void coordSysWindow::sendLayoutEvent()
{
    // Skips a nested send from a handler of this same event.
    if (layoutEventBusy)
        return;
    layoutEventBusy = true;
    wxCommandEvent event(EVT_COORDSYS_LAYOUT_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetInt(-1);
    GetEventHandler()->ProcessEvent(event);
    layoutEventBusy = false;
}

void coordSysWindow::sendViewEvent(const viewRect& view)
{
    if (viewEventBusy)
        return;
    viewEventBusy = true;
    // The handler gets a pointer to this member copy, which stays valid after the call until the
    // next view event.
    lastView = view;
    wxCommandEvent event(EVT_COORDSYS_VIEW_CHANGED, GetId());
    event.SetEventObject(this);
    event.SetClientData(&lastView);
    GetEventHandler()->ProcessEvent(event);
    viewEventBusy = false;
}

void coordSysWindow::sendAnimationDoneEvent()
{
    wxCommandEvent event(EVT_COORDSYS_ANIMATION_DONE, GetId());
    event.SetEventObject(this);
    // Tells the owner which item's trace ended.
    event.SetInt(tracedItemId);
    GetEventHandler()->ProcessEvent(event);
}

void coordSysWindow::sendPropertiesEvent()
{
    wxCommandEvent event(EVT_COORDSYS_PROPERTIES_CHANGED, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

// ---- drawing ----

void coordSysWindow::refreshWindow()
{
    // Refresh(true) asks for an erase too, which OnEraseBackground suppresses when double
    // buffering.
    bufferStale_ = true;
    Refresh(true);
}

void coordSysWindow::drawWhole(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    // Set after Clear so the clear itself always copies the background.
    applyLogicalFunction(dc);
    draw(dc);
}

wxBitmap& coordSysWindow::backBuffer()
{
    const wxSize size = GetClientSize();
    // At least 1 x 1 so the bitmap is valid: a client size of 0 x 0 gives a 1 x 1 buffer.
    const wxSize want(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()));
    // A new bitmap's contents are undefined, so a resize forces a full redraw.
    if (!buffer_.IsOk() || buffer_.GetSize() != want) {
        buffer_ = wxBitmap(want);
        bufferStale_ = true;
    }
    // Only a stale buffer is redrawn, so increments drawn into it by item redraws and trace steps
    // survive later paints.
    if (bufferStale_) {
        wxMemoryDC dc(buffer_);
        drawWhole(dc);
        bufferStale_ = false;
    }
    return buffer_;
}

void coordSysWindow::redraw()
{
    // Layout first, so the full redraw uses the new mapping; the buffer is drawn now and the paint
    // only copies it.
    layout();
    bufferStale_ = true;
    backBuffer();
    Refresh(false);
}

void coordSysWindow::redrawPlotItems()
{
    // Draws the items over what the buffer already holds, without clearing it.
    wxMemoryDC dc(backBuffer());
    applyLogicalFunction(dc);
    drawPlotItems(dc);
    // Releases buffer_ from the memory DC before it is painted.
    dc.SelectObject(wxNullBitmap);
    Refresh(false);
}

void coordSysWindow::redrawPlotItem(int id)
{
    // An unknown id does nothing.
    if (findPlotItem(id) < 0)
        return;
    wxMemoryDC dc(backBuffer());
    applyLogicalFunction(dc);
    drawPlotItemById(dc, id);
    dc.SelectObject(wxNullBitmap);
    Refresh(false);
}

wxImage coordSysWindow::renderImage()
{
    // Forces a full redraw so the image never shows leftovers from incremental drawing.
    bufferStale_ = true;
    return backBuffer().ConvertToImage();
}

void coordSysWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC paint(this);
    applyLogicalFunction(paint);
    // Without double buffering every paint draws the whole graph directly on the window.
    if (doubleBuffer) {
        paint.DrawBitmap(backBuffer(), 0, 0);
    } else {
        drawWhole(paint);
    }
    // The rubber band goes on the window, not into the buffer, so the next paint after dragging
    // ends leaves it out.
    if (dragging) {
        // Resets the logical function applied above so the dashed box is drawn plainly.
        paint.SetLogicalFunction(wxCOPY);
        paint.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
        paint.SetBrush(*wxTRANSPARENT_BRUSH);
        paint.DrawRectangle(wxRect(dragStart_, dragSize_));
    }
}

void coordSysWindow::OnEraseBackground(wxEraseEvent& event)
{
    // A double-buffered paint covers everything, so the erase is swallowed to avoid flicker.
    if (!doubleBuffer)
        event.Skip();
}

void coordSysWindow::OnSize(wxSizeEvent& event)
{
    // Only these settings tie the mapping to the window's shape, so only they need a new layout on
    // resize.
    if (equalScaling || originAlwaysViewable || axesAlwaysViewable) {
        layout();
        sendLayoutEvent();
    }
    bufferStale_ = true;
    Refresh(false);
    // Lets the default size handling run as well.
    event.Skip();
}

// ---- clipboard ----

namespace {

// Screen pixels, at 96 per inch, in millimetres.
constexpr double screenPixelMm = 25.4 / 96.0;

// The picture as an enhanced metafile of its pixels, one screen pixel each.
std::vector<uint8_t> metafile_of(const wxBitmap& picture)
{
    const wxImage image = picture.ConvertToImage();
    if (!image.IsOk())
        return {};
    const int width = image.GetWidth(), height = image.GetHeight();
    std::vector<uint32_t> argb;
    argb.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels of an image without alpha are opaque.
            const uint32_t alpha = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
            // Packed as ARGB: opaque pure red gives 0xFFFF0000.
            argb.push_back(alpha << 24 | uint32_t(image.GetRed(x, y)) << 16 | uint32_t(image.GetGreen(x, y)) << 8 |
                           image.GetBlue(x, y));
        }
    // The physical size assumes 96 pixels per inch: 96 pixels wide is 25.4 mm.
    return gfx::write_raster_emf(width, height, argb, width * screenPixelMm, height * screenPixelMm);
}

} // namespace

bool coordSysWindow::copyToClipboard()
{
    const wxSize size = getDrawSize();
    // An empty drawing leaves the clipboard untouched.
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return false;
    // A fresh bitmap at the draw size, separate from the back buffer; closing the block releases
    // it from the DC before it is handed to the data object.
    wxBitmap picture(size);
    {
        wxMemoryDC dc(picture);
        drawWhole(dc);
    }

    // The same drawing recorded as SVG, in pixels at 96 per inch.
    SVG::SVGRenderer renderer;
    // The page is sized in millimetres and then scaled so one drawing unit is one pixel: 960
    // pixels wide gives 254 mm.
    std::unique_ptr<SVG::SVGContext> context(
        renderer.CreateSizedContext(size.GetWidth() * screenPixelMm, size.GetHeight() * screenPixelMm));
    context->Scale(screenPixelMm, screenPixelMm);
    draw(context.get());
    const std::string svg = context->GetDocument().SaveToString();

    // The composite owns every object added to it; it is deleted here only when the clipboard
    // cannot be opened.
    auto* both = new wxDataObjectComposite;
    // The bitmap is the preferred format.
    both->Add(new wxBitmapDataObject(picture), true);
    auto* svgData = new wxCustomDataObject(wxDataFormat("image/svg+xml"));
    svgData->SetData(svg.length(), svg.data());
    both->Add(svgData);
    // And as an enhanced metafile, under each name the programs that paste one look for.
    const std::vector<uint8_t> metafile = metafile_of(picture);
    // When the image conversion fails, the metafile formats are left out and the bitmap and SVG
    // still go.
    if (!metafile.empty())
        for (const std::string& format : platform::metafile_copy_formats()) {
            auto* metafileData = new wxCustomDataObject(wxDataFormat(format));
            metafileData->SetData(metafile.size(), metafile.data());
            both->Add(metafileData);
        }
    if (!wxTheClipboard->Open()) {
        delete both;
        return false;
    }
    // After SetData the clipboard owns the composite.
    const bool done = wxTheClipboard->SetData(both);
    wxTheClipboard->Close();
    return done;
}

void coordSysWindow::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == wxID_COPY)
        copyToClipboard();
    else
        event.Skip();
}

void coordSysWindow::OnUpdateUI(wxUpdateUIEvent& event)
{
    // Editing commands the graph cannot do are disabled, Copy is always enabled, and any other id
    // is passed on.
    switch (event.GetId()) {
    case wxID_CUT:
    case wxID_PASTE:
    case wxID_CLEAR:
    case wxID_SELECTALL: event.Enable(false); break;
    case wxID_COPY: event.Enable(true); break;
    default: event.Skip(); break;
    }
}

// ---- keys, zoom box and mouse ----

void coordSysWindow::beginZoomBox()
{
    // A repeated F2 is ignored, so the saved cursor is not overwritten with the magnifier.
    if (zoomBoxMode)
        return;
    zoomBoxMode = true;
    // Focus makes sure Escape later reaches OnKeyDown.
    SetFocus();
    savedCursor_ = GetCursor();
    SetCursor(wxCursor(wxCURSOR_MAGNIFIER));
}

void coordSysWindow::endZoomBox()
{
    // Read before the base call so the rubber band is repainted away only when one was shown.
    const bool wasDragging = dragging;
    coordSys::endZoomBox();
    if (savedCursor_.IsOk())
        SetCursor(savedCursor_);
    if (wasDragging)
        Refresh(false); // the rubber band goes
}

void coordSysWindow::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Copying works even when the zoom keys are disabled.
    if (event.ControlDown() && (key == 'C' || key == 'c')) {
        copyToClipboard();
    } else if (!zoomKeysDisabled) {
        switch (key) {
        case WXK_F2: beginZoomBox(); break;
        case WXK_F3: zoomBack(); break;
        case WXK_F4: resetView(); break;
        case WXK_ESCAPE:
            if (zoomBoxMode)
                endZoomBox();
            break;
        default: break;
        }
    }
    // Skipped in every case so the key also reaches other handlers.
    event.Skip();
}

void coordSysWindow::OnLeftDown(wxMouseEvent& event)
{
    // A drag starts only in zoom-box mode, and a second press during a drag is ignored.
    if (zoomBoxMode && !dragging) {
        dragging = true;
        dragStart_ = event.GetPosition();
        dragSize_ = wxSize(0, 0);
    }
    event.Skip();
}

void coordSysWindow::OnMotion(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    if (dragging) {
        // Negative when dragging up or left; OnLeftUp orders the corners.
        dragSize_ = wxSize(at.x - dragStart_.x, at.y - dragStart_.y);
        Refresh(false);
        // No tooltips are updated while dragging.
        return;
    }
    const wxString text = labelledPointTooltip(at.x, at.y);
    // The tooltip is touched only when its text changes, not on every move.
    if (text == tooltip_)
        return;
    tooltip_ = text;
    if (!text.empty()) {
        wxToolTip::SetDelay(tooltipDelayOnPoint);
        SetToolTip(text);
    } else {
        UnsetToolTip();
        wxToolTip::SetDelay(tooltipDelayDefault);
    }
}

void coordSysWindow::OnLeftUp(wxMouseEvent& event)
{
    if (!dragging)
        return;
    const wxPoint end = event.GetPosition();
    // Ends zoom-box mode first, so the cursor comes back before the view changes.
    endZoomBox();
    // A press and release at the same pixel zooms in about that point instead of setting a view.
    if (end == dragStart_) {
        zoomInAt(pixelToWorldX(end.x) / kx(), pixelToWorldY(end.y) / ky());
        return;
    }
    const wxRealPoint a = pixelToWorld(dragStart_.x, dragStart_.y);
    const wxRealPoint b = pixelToWorld(end.x, end.y);
    // Min and max order the corners: a drag from (200, 50) to (100, 150) pixels sets x from the
    // world value at 100 to the one at 200.
    setView(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y));
}

// ---- animated tracing ----

void coordSysWindow::animatePlotItem(int id, int mode)
{
    // Stopping a running trace first sends its animation-done event.
    if (isAnimating())
        stopAnimation();
    traceMode = mode;
    // Mode 1 marks points every 1500 ms; other modes draw a stretch of line every 50 ms.
    if (mode == 1) {
        timerInterval = 1500;
        traceStepSlow(id);
    } else {
        timerInterval = 50;
        traceStep(id);
    }
}

void coordSysWindow::stopAnimation()
{
    timer_.Stop();
    sendAnimationDoneEvent();
}

void coordSysWindow::stopTrace()
{
    if (isAnimating())
        stopAnimation();
}

void coordSysWindow::OnTimer(wxTimerEvent&)
{
    if (traceMode == 1)
        traceStepSlow(tracedItemId);
    else
        traceStep(tracedItemId);
}

plotItem* coordSysWindow::tracedLine(int id)
{
    plotItem* item = getPlotItem(id);
    if (!item)
        return nullptr;
    // Items other than lines are redrawn whole at once, with no timer.
    if (item->type != plotLine) {
        redrawPlotItem(id);
        return nullptr;
    }
    // Only the first step sets the traced id, finds the starting list and point, resets the slow
    // step and starts the timer.
    if (!isAnimating()) {
        tracedItemId = id;
        if (!findTraceStart(*item, traceList_, tracePoint_)) {
            // Sends animation-done even though the timer never started.
            stopAnimation();
            wxMessageBox("This data does not show in the current window.", "Message", wxOK, this);
            return nullptr;
        }
        slowStep_ = 1.0;
        timer_.Start(timerInterval);
    }
    return item;
}

void coordSysWindow::traceStep(int id)
{
    plotItem* item = tracedLine(id);
    if (!item)
        return;
    // The number of points per tick comes from the item's point count, the drawing time and the
    // interval.
    const int n = traceStepSize(item->getPointCount(), drawingTime, timerInterval);
    const auto lines = takeTraceStep(*item, n, traceList_, tracePoint_);
    // Nothing left to draw ends the animation.
    if (lines.empty()) {
        stopAnimation();
        return;
    }
    wxMemoryDC dc(backBuffer());
    applyLogicalFunction(dc);
    // A missing colour gives a transparent pen or brush instead of a visible default.
    dc.SetPen(item->penColour.IsOk() ? wxPen(item->penColour, item->penWidth) : *wxTRANSPARENT_PEN);
    dc.SetBrush(item->fillColour.IsOk() ? wxBrush(item->fillColour) : *wxTRANSPARENT_BRUSH);
    for (const auto& line : lines)
        dc.DrawLines(static_cast<int>(line.size()), line.data());
    // Deselects pen and brush before the DC is destroyed.
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    dc.SelectObject(wxNullBitmap);
    Refresh(false);
}

void coordSysWindow::traceStepSlow(int id)
{
    plotItem* item = tracedLine(id);
    if (!item)
        return;
    wxMemoryDC dc(backBuffer());
    applyLogicalFunction(dc);
    const wxColour colour = item->penColour.IsOk() ? item->penColour : *wxBLACK;
    dc.SetPen(wxPen(colour, 1));
    dc.SetBrush(wxBrush(colour));
    const double s = slowStep_;
    // Integer division: a pen width of 3 gives a radius of 1.
    const int radius = item->penWidth / 2;
    auto mark = [&](const wxRealPoint& p) {
        const wxPoint q = worldToPixel(p.x, p.y);
        if (item->penWidth == 1)
            dc.DrawPoint(q);
        else
            dc.DrawCircle(q, radius);
    };
    // For every multiple of s in the view, the point of each list closest to it in x,
    // of two neighbours the one whose x / s is nearer a whole number.
    for (const auto& list : item->points) {
        if (list.empty())
            continue;
        // Starts at whichever is further right, the view's left edge or the list's first point;
        // lower_bound below relies on each list being sorted by x.
        const double lo = std::max(getXMin(), list.front().x), hi = getXMax();
        // With lo 0.3 and s 0.25, k starts at 2, so the targets are 0.5, 0.75, and so on up to the
        // view's right edge.
        for (double k = std::ceil(lo / s); k * s <= hi; k += 1) {
            const double target = k * s;
            auto it = std::lower_bound(list.begin(), list.end(), target,
                                       [](const wxRealPoint& p, double x) { return p.x < x; });
            // No point at or beyond the target means none beyond any later target either.
            if (it == list.end())
                break;
            if (it != list.begin()) {
                const auto before = std::prev(it);
                // With s 0.5, a point at x 0.98 (x / s 1.96, off by 0.04) beats one at 1.1 (2.2,
                // off by 0.2).
                auto off = [s](double x) { return std::fabs(x / s - std::round(x / s)); };
                if (off(before->x) < off(it->x))
                    it = before;
            }
            // Non-finite points are never marked.
            if (std::isfinite(it->x) && std::isfinite(it->y))
                mark(*it);
        }
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
    dc.SelectObject(wxNullBitmap);
    Refresh(false);
    // Once the spacing is under half a pixel in world units, marking stops and the line is drawn
    // whole.
    if (s < 0.5 * pixelLengthToWorldX(1)) {
        stopAnimation();
        redrawPlotItem(id);
    }
    // Halves each tick: 1, 0.5, 0.25 and so on, so marks grow denser.
    slowStep_ = s / 2;
}

// ---- properties ----

void coordSysWindow::showProperties()
{
    // A modeless window over this graph, filled from its current settings.
    auto* window = new coordSysProperties(this, wxID_ANY, "Properties");
    window->loadFrom(*this);
    window->CentreOnParent();
    window->Show();
}
