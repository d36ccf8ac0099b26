#pragma once
// The interactive graph: a coordSys shown as a window. It paints itself through a back
// buffer, zooms with a rubber band (F2), by click, F3 and F4 with a history of views,
// shows marked points as tooltips, copies itself to the clipboard (Ctrl+C), animates the
// tracing of a plot item and opens its properties window. Its owner hears of changes
// through the six event types below, sent synchronously to the window's own handler.
#include "graph/coord_sys.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/window.h>

// Integer -1.
wxDECLARE_EVENT(EVT_COORDSYS_LAYOUT_CHANGED, wxCommandEvent);
// Integer: the id of the traced item.
wxDECLARE_EVENT(EVT_COORDSYS_ANIMATION_DONE, wxCommandEvent);
// Client data: the device or graphics context drawn on.
wxDECLARE_EVENT(EVT_COORDSYS_PRE_DRAW, wxCommandEvent);
wxDECLARE_EVENT(EVT_COORDSYS_POST_DRAW, wxCommandEvent);
// From the properties window after Apply or OK.
wxDECLARE_EVENT(EVT_COORDSYS_PROPERTIES_CHANGED, wxCommandEvent);
// Client data: the new view (a viewRect, world units).
wxDECLARE_EVENT(EVT_COORDSYS_VIEW_CHANGED, wxCommandEvent);

class coordSysWindow : public wxWindow, public coordSys {
public:
    static constexpr int timerId = 1;

    coordSysWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);
    ~coordSysWindow() override;

    using coordSys::draw;
    using coordSys::drawAtSize;

    // Drawing: all of it happens in the back buffer, shown by the next paint.
    void redraw();
    void redrawPlotItems();
    void redrawPlotItem(int id);
    // A bitmap of the drawing, its SVG text ("image/svg+xml") and an enhanced metafile
    // of the bitmap (platform::metafile_copy_formats) on the clipboard.
    bool copyToClipboard();
    // The picture the window shows, drawn afresh at its client size.
    wxImage renderImage();

    // Animated tracing: mode 1 marks points progressively, any other mode draws the line.
    void animatePlotItem(int id, int mode);
    void stopAnimation();
    bool isAnimating() const { return timer_.IsRunning(); }
    void restartTimer() { timer_.Start(timerInterval); }
    void traceStep(int id);
    void traceStepSlow(int id);
    // The line a trace step draws, the trace started on its first step; null when there is
    // nothing to trace (another kind of item is redrawn whole; a line out of view is said so).
    plotItem* tracedLine(int id);

    void showProperties();
    void sendPropertiesEvent();
    void sendLayoutEventNow() { sendLayoutEvent(); }

    void beginZoomBox() override;
    void endZoomBox() override;

    // Rubber band in pixels, while dragging.

protected:
    // The window keeps its axis labels whole, as figures do.
    bool keepsLabelsWhole() const override { return true; }
    wxSize getClientSize() const override { return GetClientSize(); }
    void sendPreDrawEvent(wxGraphicsContext* context) override;
    void sendPostDrawEvent(wxGraphicsContext* context) override;
    void sendPreDrawEvent(wxDC* dc) override;
    void sendPostDrawEvent(wxDC* dc) override;
    void sendLayoutEvent() override;
    void sendViewEvent(const viewRect& view) override;
    void sendAnimationDoneEvent();
    void refreshWindow() override;
    void stopTrace() override;

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    // The back buffer at the client size, drawn afresh when stale.
    wxBitmap& backBuffer();
    void drawWhole(wxDC& dc);
    void sendDrawEvent(wxEventType type, void* context);

    wxTimer timer_;
    wxBitmap buffer_;
    bool bufferStale_ = true;
    wxPoint dragStart_;
    wxSize dragSize_;
    wxCursor savedCursor_;
    wxString tooltip_;
    int traceList_ = 0;
    int tracePoint_ = 0;
    double slowStep_ = 1.0;

    wxDECLARE_EVENT_TABLE();
};
