// The interactive graph window and its properties window on an X display: painting with
// the default raster operation, the zoom keys and clicks with their history, the events
// and their re-entry guards, traced lines, and the properties window's apply, cancel and
// tick fields. Screenshots of the window are kept in the build folder.
#include "graph/coord_sys_properties.h"
#include "graph/coord_sys_window.h"
#include "emf_reference.h"
#include "platform/clipboard/clipboard_formats.h"
#include "platform/emf/emf_player.h"
#include "platform/emf/emf_reader.h"
#include "platform/graphics/image_canvas.h"
#include "platform/window_capture.h"
#include "recording_fingerprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace {

// Runs the event loop for ms milliseconds, yielding then sleeping 5 ms, so paints, timers and
// deferred destruction get to happen.
void pump(int ms)
{
    wxStopWatch watch;
    while (watch.Time() < ms) {
        // onlyIfNeeded is true, so a yield while already yielding returns quietly instead of being
        // reported.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Answers every modal dialog with OK and keeps the message boxes' texts.
class DialogRecorder : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    // The hook is registered and unregistered with the object's lifetime, so it answers only the
    // dialogs shown while it is in scope.
    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

protected:
    // Returning anything but wxID_NONE makes ShowModal return that value without showing the
    // dialog, so tests never block on a message box.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

class GraphWindow : public ::testing::Test {
protected:
    // The 150 ms pump lets the frame be shown and sized before layout reads the window's size.
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "graph", wxDefaultPosition, wxSize(420, 440));
        graph = new coordSysWindow(frame, wxID_ANY);
        frame->Show();
        pump(150);
        graph->layout();
    }
    void TearDown() override
    {
        // Destroy only schedules deletion, so the pump that follows lets it run before the next
        // test.
        frame->Destroy();
        pump(50);
    }

    // Sends the key straight to the graph's handler, so keyboard focus does not matter.
    void key(int code, bool control = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(control);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }
    void mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }
    void click(int x, int y)
    {
        mouse(wxEVT_LEFT_DOWN, x, y);
        mouse(wxEVT_LEFT_UP, x, y);
    }

    static int non_white(const wxImage& image)
    {
        int n = 0;
        // Worked: pure white sums to 765, so a pixel counts as ink once its channels total less
        // than 750.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 750;
        return n;
    }

    // The frame owns the graph as its child, so destroying the frame in TearDown also removes the
    // graph.
    wxFrame* frame = nullptr;
    coordSysWindow* graph = nullptr;
};

// The default view must leave over 1500 non-white pixels of axes, grid and labels when drawn with
// wxAND.
TEST_F(GraphWindow, DefaultGraphPaintsWithTheAndRasterOperation)
{
    ASSERT_EQ(graph->logicalFunction, wxAND);
    EXPECT_GT(non_white(graph->renderImage()), 1500);
}

// The window keeps its axis labels whole as figures do: the first and last tick labels
// stand centred on their ticks, so a view whose end ticks sit at the edges is widened.
TEST_F(GraphWindow, KeepsEveryUprightAxisLabelInside)
{
    // The views carry wide tick labels (100000, -250000, 1e6, 0.001) at both ends of their axes.
    const viewRect views[] = {{0, 100000, 0, 1}, {-5, 5, -5, 5}, {-250000, 0, -1, 1e6}, {0.001, 0.002, -3, 0}};
    const wxSize size = graph->getDrawSize();
    for (const viewRect& view : views) {
        SCOPED_TRACE(std::to_string(view.xmin) + " .. " + std::to_string(view.xmax));
        graph->setView(view);
        graph->layout();
        const auto labels = graph->uprightAxisLabels(nullptr);
        ASSERT_FALSE(labels.empty());
        for (const coordSys::placedLabel& label : labels) {
            // Every upright label's box must lie at least 1.5 px inside the drawing area on all
            // four sides.
            EXPECT_GE(label.x, 1.5);
            EXPECT_LE(label.x + label.size.x, size.x - 1.5);
            EXPECT_GE(label.y, 1.5);
            EXPECT_LE(label.y + label.size.y, size.y - 1.5);
        }
    }
}

TEST_F(GraphWindow, ClickInZoomModeHalvesAboutThePointAndF3GoesBack)
{
    const viewRect start = graph->getView();
    key(WXK_F2);
    ASSERT_TRUE(graph->isZoomBoxMode());
    const wxPoint at(graph->worldToPixelX(2), graph->worldToPixelY(1));
    // A click without a drag zooms in by a factor of two about the clicked point, leaves zoom mode
    // and pushes the old view.
    click(at.x, at.y);
    EXPECT_FALSE(graph->isZoomBoxMode());
    const viewRect zoomed = graph->getView();
    EXPECT_NEAR(zoomed.xmax - zoomed.xmin, (start.xmax - start.xmin) / 2, 1e-9);
    EXPECT_NEAR((zoomed.xmin + zoomed.xmax) / 2, 2, 0.05); // within a pixel of the click
    EXPECT_NEAR((zoomed.ymin + zoomed.ymax) / 2, 1, 0.05);
    EXPECT_EQ(graph->viewHistory.size(), 1u);

    key(WXK_F3);
    EXPECT_EQ(graph->getView(), start);
    EXPECT_FALSE(graph->hasViewHistory());
}

TEST_F(GraphWindow, DragSetsTheSpannedRectangle)
{
    key(WXK_F2);
    const int x0 = graph->worldToPixelX(-2), y0 = graph->worldToPixelY(3);
    const int x1 = graph->worldToPixelX(1), y1 = graph->worldToPixelY(-1);
    // The drag starts at the bottom right and ends at the top left, yet the result must still be
    // an ordered rectangle. The first motion turns dragging on, and the pump lets the band be
    // painted.
    mouse(wxEVT_LEFT_DOWN, x1, y1); // dragged from bottom right to top left
    mouse(wxEVT_MOTION, (x0 + x1) / 2, (y0 + y1) / 2);
    EXPECT_TRUE(graph->dragging);
    pump(100);
    mouse(wxEVT_MOTION, x0, y0);
    mouse(wxEVT_LEFT_UP, x0, y0);
    const viewRect v = graph->getView();
    EXPECT_NEAR(v.xmin, -2, 0.05);
    EXPECT_NEAR(v.xmax, 1, 0.05);
    EXPECT_NEAR(v.ymin, -1, 0.05);
    EXPECT_NEAR(v.ymax, 3, 0.05);
}

// Each row starts from the default view of width 10. F2 enters zoom mode, F3 with no history
// doubles the width to 20 and F4 returns to 10. With zoomKeysDisabled, F2 and F3 do nothing.
TEST_F(GraphWindow, KeysAndTheirEffects)
{
    struct Case {
        const char* what;
        bool keysDisabled;
        int keyCode;
        bool zoomModeAfter;
        double widthAfter;
    };
    const Case cases[] = {
        {"F2 enters zoom mode", false, WXK_F2, true, 10},
        {"F3 without history doubles", false, WXK_F3, false, 20},
        {"F4 resets to the default view", false, WXK_F4, false, 10},
        {"F2 with zoom keys disabled", true, WXK_F2, false, 10},
        {"F3 with zoom keys disabled", true, WXK_F3, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph->resetView();
        graph->zoomKeysDisabled = c.keysDisabled;
        key(c.keyCode);
        EXPECT_EQ(graph->isZoomBoxMode(), c.zoomModeAfter);
        EXPECT_NEAR(graph->getView().xmax - graph->getView().xmin, c.widthAfter, 1e-9);
        key(WXK_ESCAPE);
        // Escape must leave zoom mode. With the keys disabled, F2 never entered it, so the check
        // only bites when the keys are enabled.
        EXPECT_FALSE(graph->isZoomBoxMode() && !c.keysDisabled);
    }
}

TEST_F(GraphWindow, ViewEventsCarryTheViewAndAreNotReentered)
{
    std::vector<viewRect> seen;
    int layouts = 0;
    graph->Bind(EVT_COORDSYS_VIEW_CHANGED, [&](wxCommandEvent& event) {
        // The event's client data points to the new view. The first handler call starts a second
        // setView from inside the handler.
        seen.push_back(*static_cast<viewRect*>(event.GetClientData()));
        if (seen.size() == 1)
            graph->setView(-1, 1, -1, 1); // a handler that changes the view again
    });
    graph->Bind(EVT_COORDSYS_LAYOUT_CHANGED, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetInt(), -1);
        ++layouts;
        graph->sendLayoutEventNow(); // not sent again while this one is handled
    });
    // Only one view event arrives: the inner setView does not send another while the first is
    // handled. The layout handler runs once for each setView.
    graph->setView(-2, 2, -3, 3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], viewRect(-2, 2, -3, 3));
    // The outer call stores its view after its event returns, so the inner -1..1 is overwritten.
    EXPECT_EQ(graph->getView(), viewRect(-2, 2, -3, 3)); // the outer call sets its view last
    EXPECT_EQ(layouts, 2);                               // the inner and the outer setView
}

TEST_F(GraphWindow, FastTraceDrawsTenPointsAStepAndSaysWhenDone)
{
    plotItem line;
    line.penColour = *wxRED;
    line.fillColour = wxNullColour;
    line.points.emplace_back();
    for (int i = 0; i < 400; ++i)
        line.points[0].emplace_back(-4 + 8.0 * i / 399, 0.5);
    const int id = graph->addPlotItem(line);
    graph->getPlotItem(id)->visible = false; // only the trace draws it
    int done = 0;
    graph->Bind(EVT_COORDSYS_ANIMATION_DONE, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetInt(), id);
        ++done;
    });

    // Starting the trace takes the first step at once. With the default 2000 ms and 50 ms, 400
    // points go 10 to a step, ending at index 9.
    graph->animatePlotItem(id, 0);
    EXPECT_TRUE(graph->isAnimating());
    EXPECT_EQ(graph->tracePosition, line.points[0][9]);
    // A manual step advances ten more points, to index 18.
    graph->traceStep(id);
    EXPECT_EQ(graph->tracePosition, line.points[0][18]);
    pump(200);
    // Drawing mid-trace exercises painting a partly traced line.
    graph->renderImage();
    wxStopWatch watch;
    // The timer finishes the trace within ten seconds, sends exactly one done event carrying the
    // item's id, and leaves the position on the last point.
    while (graph->isAnimating() && watch.Time() < 10000)
        pump(20);
    EXPECT_FALSE(graph->isAnimating());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(graph->tracePosition, line.points[0][399]);

    // No drawing time: the whole line in one step.
    graph->drawingTime = 0;
    // With no drawing time the step size is the whole line, so the first step already reaches
    // index 399.
    graph->animatePlotItem(id, 0);
    EXPECT_EQ(graph->tracePosition, line.points[0][399]);
    graph->stopAnimation();
}

TEST_F(GraphWindow, TraceOfDataOutsideTheViewSaysSo)
{
    DialogRecorder dialogs;
    plotItem far;
    far.points = {{{50, 50}, {60, 60}}};
    const int id = graph->addPlotItem(far);
    // A trace with no point in view shows one message box, which the recorder answers, and starts
    // no animation.
    graph->animatePlotItem(id, 0);
    EXPECT_FALSE(graph->isAnimating());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "This data does not show in the current window.");
}

TEST_F(GraphWindow, ScreenshotsOfZoomBandTraceAndProperties)
{
    labelledPoint p;
    p.x = 1;
    p.y = 1;
    p.label = "vertex";
    p.colour = *wxRED;
    graph->addLabelledPoint(p);
    plotItem curve;
    curve.points.emplace_back();
    for (int i = 0; i <= 100; ++i) {
        const double x = -4 + 0.08 * i;
        curve.points[0].emplace_back(x, x * x / 4 - 2);
    }
    const int id = graph->addPlotItem(curve);
    graph->getPlotItem(id)->visible = false;
    // A short drawing time keeps the trace brief, so the screenshot catches it in progress.
    graph->drawingTime = 400;
    graph->redraw(); // owners redraw after changing items
    graph->animatePlotItem(id, 0);
    pump(150);
    key(WXK_F2);
    // The drag is begun but never released, so the capture shows the zoom band over the traced
    // curve.
    mouse(wxEVT_LEFT_DOWN, 60, 60);
    mouse(wxEVT_MOTION, 200, 160);
    pump(200);
    // Update forces the pending paint before the window is captured.
    graph->Update();
    std::string error;
    EXPECT_TRUE(platform::capture_window_png(frame, "graph_window_band_trace.png", &error)) << error;
    EXPECT_TRUE(graph->dragging);
    // Escape abandons the unfinished drag.
    key(WXK_ESCAPE);
    EXPECT_FALSE(graph->dragging);
}

TEST_F(GraphWindow, CtrlCPutsAPictureAndItsSvgOnTheClipboard)
{
    graph->zoomKeysDisabled = true; // copying still works
    // Ctrl+C copies even with the zoom keys disabled. It must offer a bitmap and an SVG document
    // that contains text elements for the tick labels.
    key('C', true);
    pump(100);
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    const wxDataFormat svgFormat("image/svg+xml");
    ASSERT_TRUE(wxTheClipboard->IsSupported(svgFormat));
    wxCustomDataObject svg(svgFormat);
    ASSERT_TRUE(wxTheClipboard->GetData(svg));
    wxTheClipboard->Close();
    // The SVG arrives as raw bytes of the custom format and is searched as text.
    const std::string text(static_cast<const char*>(svg.GetData()), svg.GetSize());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("<text"), std::string::npos) << text.substr(0, 600); // the tick labels
}

TEST_F(GraphWindow, CtrlCPutsAMetafileThatPlaysBackToTheGraph)
{
    std::vector<uint8_t> copiedMetafile;
    key('C', true);
    pump(100);
    ASSERT_TRUE(wxTheClipboard->Open());
    for (const std::string& format : platform::metafile_copy_formats())
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(format))) << format;
    wxBitmapDataObject bitmap;
    ASSERT_TRUE(wxTheClipboard->GetData(bitmap));
    wxTheClipboard->Close();
    const wxImage picture = bitmap.GetBitmap().ConvertToImage();

    // Read as the program's own paste reads a metafile, and played back at the picture's
    // size: the graph's pixels.
    const std::optional<std::vector<uint8_t>> emf = platform::read_clipboard_metafile(platform::GetClipboard());
    // The metafile is read back as a paste would read it, and its header must parse before
    // playback.
    ASSERT_TRUE(emf.has_value());
    copiedMetafile = *emf;
    const std::optional<gfx::EmfHeader> header = gfx::parse_emf_header(emf->data(), emf->size());
    ASSERT_TRUE(header.has_value());
    const int width = picture.GetWidth(), height = picture.GetHeight();
    gfx::ImageCanvas canvas(width, height);
    // Magenta is never drawn by the graph, so any pixel the playback misses shows up as a
    // difference.
    canvas.clear(gfx::Color(255, 0, 255));
    ASSERT_EQ(gfx::play_emf(canvas.graphics(), emf->data(), emf->size(), 0, 0, width, height), gfx::Status::Ok);
    int differ = 0, ink = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const gfx::Color c = canvas.pixel(x, y);
            ink += c.GetR() < 128 ? 1 : 0;
            // A pixel differs when any channel is more than 8 away from the copied bitmap. Ink
            // counts pixels with red below 128, which excludes both white and magenta.
            if (std::abs(c.GetR() - picture.GetRed(x, y)) > 8 || std::abs(c.GetG() - picture.GetGreen(x, y)) > 8 ||
                std::abs(c.GetB() - picture.GetBlue(x, y)) > 8)
                ++differ;
        }
    EXPECT_GT(ink, 500); // axes, ticks and labels
    EXPECT_EQ(differ, 0);
    canvas.save_png("graph_window_metafile.png");
    // The picture and the metafile are saved for inspection next to the screenshots.
    qmtest::write_file("graph_window_metafile.emf", std::string(copiedMetafile.begin(), copiedMetafile.end()));

    // LibreOffice, where installed, draws the same picture: the ink of the axes and the
    // grid in the same proportions.
    if (!qmtest::libreoffice_available())
        return;
    const std::filesystem::path file = qmtest::make_temp_dir("graph") / "graph_copy.emf";
    qmtest::write_file(file, std::string(copiedMetafile.begin(), copiedMetafile.end()));
    const std::unique_ptr<gfx::ImageCanvas> office = qmtest::libreoffice_render(file);
    // Without a working LibreOffice renderer the comparison is skipped, with the reason, rather
    // than failed.
    if (!office)
        GTEST_SKIP() << "LibreOffice cannot draw here: " << qmtest::libreoffice_cannot_draw();
    const qmtest::InkBox ours = qmtest::ink_box(canvas), theirs = qmtest::ink_box(*office);
    ASSERT_FALSE(theirs.empty());
    // LibreOffice's ink box must have our aspect ratio within 5%. The centre of the ink in the
    // middle band, 0.45 to 0.55 across and 0.2 to 0.8 down, must match ours within 0.02.
    EXPECT_NEAR(theirs.aspect(), ours.aspect(), 0.05 * ours.aspect());
    // The y axis in the middle of the ink, as in ours.
    const qmtest::InkPart axis = qmtest::ink_in_part(*office, 0.45, 0.2, 0.55, 0.8);
    const qmtest::InkPart ourAxis = qmtest::ink_in_part(canvas, 0.45, 0.2, 0.55, 0.8);
    EXPECT_NEAR((axis.x0 + axis.x1) / 2, (ourAxis.x0 + ourAxis.x1) / 2, 0.02);
}

// ---- the properties window ----

TEST(GraphProperties, RangeChecksInOrder)
{
    // Order of checks: the x bounds are compared before the y bounds. Among the ±1e150 limits, y
    // is reported before x, so -2e150 on both axes names ymin. Exactly ±1e150 passes, and an empty
    // message means accepted.
    struct Case {
        double xmin, xmax, ymin, ymax;
        const char* message;
    };
    const Case cases[] = {
        {5, 5, 0, 1, "xmax must be greater than xmin."},
        {5, 5, 3, 2, "xmax must be greater than xmin."},
        {0, 1, 2, 2, "ymax must be greater than ymin."},
        {-2e150, 1, -2e150, 1, "ymin must be larger than -1.0e150"},
        {-2e150, 1, 0, 1, "xmin must be larger than -1.0e150"},
        {0, 2e150, 0, 2e150, "ymax must be smaller than 1.0e150"},
        {0, 2e150, 0, 1, "xmax must be smaller than 1.0e150"},
        {-1e150, 1e150, -1e150, 1e150, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coordSysProperties::checkRanges(c.xmin, c.xmax, c.ymin, c.ymax), c.message)
            << c.xmin << " " << c.xmax << " " << c.ymin << " " << c.ymax;
}

TEST(GraphProperties, FieldsReadTheirLeadingNumberAndWhatNoRangeTakes)
{
    struct Case {
        const char* text;
        double number;
        int integer;
    };
    const double inf = HUGE_VAL;
    // leadingNumber reads a sign, a decimal number with exponent, inf or nan after leading spaces
    // and ignores what follows. It overflows to ±infinity and underflows to 0, while 0x10 reads as
    // 0. leadingInteger stops at the first non-digit, so 2.5 gives 2, 1e999 gives 1 and 12,5 gives
    // 12. Text with no leading number gives 0 from both.
    const Case cases[] = {
        {"2.5", 2.5, 2},   {" -3e2x", -300, -3},  {"+7", 7, 7},     {"abc", 0, 0}, {"inf", inf, 0}, {"-inf", -inf, 0},
        {"1e999", inf, 1}, {"-1e400x", -inf, -1}, {"1e-400", 0, 1}, {"", 0, 0},    {"0x10", 0, 0},  {"12,5", 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coordSysProperties::leadingNumber(c.text), c.number) << c.text;
        EXPECT_EQ(coordSysProperties::leadingInteger(c.text), c.integer) << c.text;
    }
    EXPECT_TRUE(std::isnan(coordSysProperties::leadingNumber("nan")));
    // 0.1 + 0.2 is stored slightly above 0.3 but prints as 0.3. Small magnitudes use an exponent
    // with at least two digits.
    EXPECT_EQ(coordSysProperties::numberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(coordSysProperties::numberText(-2.5e-7), "-2.5e-07");
}

// The properties window is a child of the graph and is loaded from it on setup.
class PropertiesWindow : public GraphWindow {
protected:
    void SetUp() override
    {
        GraphWindow::SetUp();
        props = new coordSysProperties(graph, wxID_ANY, "ignored");
        props->loadFrom(*graph);
        props->Show();
        pump(100);
    }
    void TearDown() override
    {
        // props is null when a test has already let Cancel destroy the window, and then it is not
        // destroyed twice.
        if (props)
            props->Destroy();
        GraphWindow::TearDown();
    }
    coordSysProperties* props = nullptr;
};

TEST_F(PropertiesWindow, LoadsTheGraphAndIsCalledProperties)
{
    // The title is Properties whatever title the constructor was given.
    EXPECT_EQ(props->GetTitle(), "Properties");
    EXPECT_EQ(props->xMinField->GetValue(), "-5");
    EXPECT_EQ(props->yMaxField->GetValue(), "5");
    EXPECT_TRUE(props->xAutoScaleBox->GetValue());
    EXPECT_EQ(props->xTickLabel->GetLabel(), "max ticks:");
    // With autoscale on, the tick field holds the tick cap and its label reads max ticks.
    EXPECT_EQ(props->xTickField->GetValue(), wxString::Format("%d", graph->getXMaxTicks()));
}

// The window's layout as text: every sizer item with its flags, border and proportion,
// each control with its kind, id, label and choices, whatever the theme's sizes.
void describe_sizer(const wxSizer* sizer, int depth, std::string& out)
{
    for (const wxSizerItem* item : sizer->GetChildren()) {
        out += std::string(2 * depth, ' ') + "flag " + std::to_string(item->GetFlag()) + " border " +
               std::to_string(item->GetBorder()) + " proportion " + std::to_string(item->GetProportion()) + ": ";
        if (const wxWindow* w = item->GetWindow()) {
            // Ids below zero are printed as -1, so the text does not depend on which automatic id
            // a control received.
            out += wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " id " +
                   std::to_string(w->GetId() >= 0 ? w->GetId() : -1) + " \"" + w->GetLabel().utf8_string() + "\"";
            if (const auto* choice = dynamic_cast<const wxChoice*>(w))
                for (const wxString& s : choice->GetStrings())
                    out += " [" + s.utf8_string() + "]";
            if (const auto* field = dynamic_cast<const wxTextCtrl*>(w))
                out += " width " + std::to_string(field->GetMinSize().GetWidth());
            out += "\n";
            // Windows with their own sizer, such as panels, have their contents described one
            // level deeper.
            if (w->GetSizer())
                describe_sizer(w->GetSizer(), depth + 1, out);
        } else if (const wxSizer* inner = item->GetSizer()) {
            const auto* box = dynamic_cast<const wxBoxSizer*>(inner);
            out += wxString(inner->GetClassInfo()->GetClassName()).utf8_string() + " orient " +
                   std::to_string(box ? box->GetOrientation() : 0);
            if (const auto* staticBox = dynamic_cast<const wxStaticBoxSizer*>(inner))
                out += " \"" + staticBox->GetStaticBox()->GetLabel().utf8_string() + "\"";
            out += "\n";
            describe_sizer(inner, depth + 1, out);
        } else {
            // An item with neither a window nor a sizer is a spacer.
            out += "space\n";
        }
    }
}

TEST_F(PropertiesWindow, KeepsItsLayout)
{
    std::string layout;
    describe_sizer(props->GetSizer(), 0, layout);
    // The text's fingerprint is compared with a stored value, and a mismatch prints the whole
    // layout.
    EXPECT_EQ(qmtest::fingerprint(layout), 2880641398807499585ull) << layout;
}

TEST_F(PropertiesWindow, LoadsTheViewInAxisUnitsAndTheTickUnitWithoutAutoscale)
{
    graph->xTrigScale = true;
    graph->setXMin(-2);
    graph->setXMax(3);
    graph->setYAutoScale(false);
    graph->setYTickUnit(0.5);
    graph->layout();
    props->loadFrom(*graph);
    // The fields show axis units (-2 and 3) even though the trig-scaled world view is -2pi..3pi.
    EXPECT_EQ(props->xMinField->GetValue(), "-2");
    EXPECT_EQ(props->xMaxField->GetValue(), "3");
    EXPECT_EQ(props->yTickLabel->GetLabel(), "tick unit:");
    EXPECT_EQ(props->yTickField->GetValue(), "0.5");
}

TEST_F(PropertiesWindow, WrongRangeShowsItsMessageAndChangesNothing)
{
    struct Case {
        const char *xmin, *xmax, *ymin, *ymax;
        const char* message;
    };
    // 1e400 and inf fail the upper limit, and -1e999 fails the lower one. A NaN bound fails the
    // greater-than check because every comparison with NaN is false.
    const Case cases[] = {
        {"5", "5", "9", "1", "xmax must be greater than xmin."},
        // Numbers no double holds, and the words the C library reads as numbers.
        {"0", "1e400", "0", "1", "xmax must be smaller than 1.0e150"},
        {"0", "inf", "0", "1", "xmax must be smaller than 1.0e150"},
        {"-1e999", "1", "0", "1", "xmin must be larger than -1.0e150"},
        {"0", "1", "0", "nan", "ymax must be greater than ymin."},
        {"nan", "1", "0", "1", "xmax must be greater than xmin."},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each row starts with no messages.
        DialogRecorder dialogs;
        // ChangeValue sets the text without sending a text event.
        props->xMinField->ChangeValue(c.xmin);
        props->xMaxField->ChangeValue(c.xmax);
        props->yMinField->ChangeValue(c.ymin);
        props->yMaxField->ChangeValue(c.ymax);
        const viewRect before = graph->getView();
        // apply returns false, shows exactly one message and leaves the graph's view untouched.
        EXPECT_FALSE(props->apply()) << c.message;
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.message;
        EXPECT_EQ(dialogs.messages[0], c.message);
        EXPECT_EQ(graph->getView(), before) << c.message;
    }
}

TEST_F(PropertiesWindow, TogglingAutoscaleKeepsBothTypedValues)
{
    // SetValue sends no event, so the checkbox event is built and processed by hand.
    auto toggle = [&](bool on) {
        props->xAutoScaleBox->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, coordSysProperties::idXAutoScale);
        event.SetInt(on);
        event.SetEventObject(props->xAutoScaleBox);
        props->xAutoScaleBox->GetEventHandler()->ProcessEvent(event);
    };
    // The tick field remembers one text for max ticks and one for tick unit. Switching brings back
    // whichever was last typed for that mode (7 for max ticks, 0.25 for tick unit).
    props->xTickField->ChangeValue("7");
    toggle(false);
    EXPECT_EQ(props->xTickLabel->GetLabel(), "tick unit:");
    props->xTickField->ChangeValue("0.25");
    toggle(true);
    EXPECT_EQ(props->xTickField->GetValue(), "7");
    EXPECT_EQ(props->xTickLabel->GetLabel(), "max ticks:");
    toggle(false);
    EXPECT_EQ(props->xTickField->GetValue(), "0.25");
}

TEST_F(PropertiesWindow, ApplyWritesTheGraphAndShowsTheComputedTickUnit)
{
    int propertiesEvents = 0;
    graph->Bind(EVT_COORDSYS_PROPERTIES_CHANGED, [&](wxCommandEvent&) { ++propertiesEvents; });
    // The history entry pushed here must be cleared by apply, which also sends exactly one
    // properties-changed event.
    graph->setView(-1, 1, -1, 1);
    ASSERT_TRUE(graph->hasViewHistory());
    props->xMinField->ChangeValue("0");
    props->xMaxField->ChangeValue("100");
    props->setXAxisLabel("time");
    ASSERT_TRUE(props->apply());
    EXPECT_EQ(propertiesEvents, 1);
    EXPECT_FALSE(graph->hasViewHistory());
    EXPECT_DOUBLE_EQ(graph->getViewXMin(), 0);
    EXPECT_DOUBLE_EQ(graph->getViewXMax(), 100);
    EXPECT_EQ(graph->getXAxisLabel(), "time");

    // Autoscale off after the apply shows the unit the layout chose.
    props->xAutoScaleBox->SetValue(false);
    // Turning autoscale off after apply shows the unit the graph's layout computed, formatted by
    // numberText.
    wxCommandEvent event(wxEVT_CHECKBOX, coordSysProperties::idXAutoScale);
    props->xAutoScaleBox->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(props->xTickField->GetValue(), coordSysProperties::numberText(graph->getXTickUnit()));

    // Cancel afterwards keeps what Apply changed.
    props->xMaxField->ChangeValue("50");
    // Cancel discards the typed 50 but not what apply already wrote, so xmax stays 100.
    wxCommandEvent cancel(wxEVT_BUTTON, coordSysProperties::idCancel);
    props->GetEventHandler()->ProcessEvent(cancel);
    // Cancel destroys the window, so the pointer is dropped to keep TearDown from destroying it
    // again.
    props = nullptr; // destroyed by Cancel
    pump(50);
    EXPECT_DOUBLE_EQ(graph->getViewXMax(), 100);
}

} // namespace
