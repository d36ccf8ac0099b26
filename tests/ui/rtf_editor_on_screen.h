#pragma once
// The header editor on the X screen, under a window manager, driven by keys pressed on the
// keyboard (XTest), for the tests that check after a key that the screen holds what a
// repaint of the whole editor draws (no line left where it stood before the key, none
// missing where it stands now), and that the ink of the text stands where print puts it.
#include "page_compare.h"
#include "rtf_editor_probe.h"
#include "x_windows.h"

#include "platform/clipboard/clipboard_source.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_canvas.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/rich_text_layout.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/synthetic_input.h"
#include "platform/window_capture.h"
#include "quizmint/ui/rtf_ctrl.h"
#include "quizmint/ui/rtf_text_ctrl.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/caret.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Last: the screen position of a window's picture.
#include <gtk/gtk.h>

namespace uitest {

inline const std::string kRtfHead = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}";

// The toolbar's commands (rtf_ctrl.cpp).
inline constexpr int kCentreTool = 5128;
inline constexpr int kBulletsTool = 5133;

// Where the text's ink starts: its leftmost and topmost dark pixel; (-1, -1) with none.
inline wxPoint ink_origin(const wxImage& image)
{
    int left = image.GetWidth(), top = image.GetHeight();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 160) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return left == image.GetWidth() ? wxPoint(-1, -1) : wxPoint(left, top);
}

// The picture from its ink's origin on, on a white page of the size given, as a PNG file.
inline std::string from_ink(const wxImage& image, const wxSize& page, const std::string& path)
{
    wxImage out(page);
    out.SetRGB(wxRect(page), 255, 255, 255);
    const wxPoint origin = ink_origin(image);
    if (origin.x >= 0)
        out.Paste(image.GetSubImage(wxRect(origin, wxSize(std::min(page.x, image.GetWidth() - origin.x),
                                                          std::min(page.y, image.GetHeight() - origin.y)))),
                  0, 0);
    out.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return path;
}

class RtfEditorOnScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!window_manager_running())
            GTEST_SKIP() << "no window manager (openbox) on this machine";
        if (!input.available())
            GTEST_SKIP() << "no X server with XTest";
        frame = new wxFrame(nullptr, wxID_ANY, "on screen", wxPoint(20, 20), wxSize(900, 400));
        ctrl = new Quizmint::RTFCtrl(frame, true);
        text().Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
            ++keysReleased;
            event.Skip();
        });
        text().Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        ctrl->Bind(wxEVT_TOOL, [this](wxCommandEvent& event) {
            ++commands;
            event.Skip();
        });
        frame->Show();
        ASSERT_TRUE(run_until([&] { return active_window() == x_window_of(frame); }));
        input.FocusTopLevel(frame);
        text().SetFocus();
        settle();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    Quizmint::RTFTextCtrl& text() const { return *static_cast<Quizmint::RTFTextCtrl*>(ctrl->GetTextCtrl()); }

    static bool run_until(const std::function<bool()>& done, int milliseconds = 10000)
    {
        return uitest::wait_until(done, milliseconds);
    }
    static void count_frame(GdkFrameClock*, gpointer frames) { ++*static_cast<int*>(frames); }
    // One more frame of the window drawn: what was marked to paint before it is painted.
    void pass_frame()
    {
        GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(frame->GetHandle()));
        int frames = 0;
        const gulong counting = g_signal_connect(clock, "after-paint", G_CALLBACK(count_frame), &frames);
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
        const bool drawn = run_until([&] { return frames > 0; });
        g_signal_handler_disconnect(clock, counting);
        ASSERT_TRUE(drawn) << "the window draws no frame";
    }
    // Lets the editor take what came and paint what it marked to paint: frames pass until
    // one passes with nothing left to take and nothing painted in the editor.
    void settle()
    {
        const bool settled = run_until([&] {
            const int before = paints;
            pass_frame();
            return paints == before && !wxTheApp->HasPendingEvents();
        });
        ASSERT_TRUE(settled) << "the editor never stops painting";
    }

    void load(const std::string& rtf, long caret)
    {
        ctrl->SetRTF(wxString::FromUTF8(rtf));
        text().CompleteLayout();
        text().SetInsertionPoint(caret);
        settle();
    }

    // A key pressed on the keyboard, once the editor has taken it (its release came after
    // its press) and painted what it changed.
    void key(int code, int modifiers = wxMOD_NONE)
    {
        const int released = keysReleased;
        ASSERT_TRUE(input.Key(code, modifiers));
        ASSERT_TRUE(run_until([&] { return keysReleased > released; }, 3000)) << "the editor never got the key";
        settle();
    }

    // Presses a button of the editor's toolbar with the mouse, once the editor has run its
    // command and painted what it changed.
    void click_tool(int id)
    {
        wxToolBar& bar = *ctrl->GetToolBar();
        GtkWidget* toolbar = bar.GetHandle();
        while (!GTK_IS_TOOLBAR(toolbar) && GTK_IS_BIN(toolbar))
            toolbar = gtk_bin_get_child(GTK_BIN(toolbar));
        ASSERT_TRUE(GTK_IS_TOOLBAR(toolbar));
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), bar.GetToolPos(id));
        ASSERT_TRUE(item);
        GtkWidget* top = frame->GetHandle();
        int x = 0, y = 0, left = 0, topY = 0;
        ASSERT_TRUE(gtk_widget_translate_coordinates(GTK_WIDGET(item), top, 0, 0, &x, &y));
        gdk_window_get_origin(gtk_widget_get_window(top), &left, &topY);
        const int commandsBefore = commands;
        ASSERT_TRUE(input.MoveTo(left + x + gtk_widget_get_allocated_width(GTK_WIDGET(item)) / 2,
                                 topY + y + gtk_widget_get_allocated_height(GTK_WIDGET(item)) / 2));
        ASSERT_TRUE(input.Click());
        ASSERT_TRUE(run_until([&] { return commands > commandsBefore; }, 3000)) << "the toolbar never got the click";
        settle();
    }

    // What the editor holds, as it saves it.
    std::string held() const { return richtext::write_rtf(richtext::document_from_buffer(text().GetBuffer())); }
    richtext::Document held_document() const { return richtext::document_from_buffer(text().GetBuffer()); }

    // What the screen shows of the editor's text, the caret left out (it blinks).
    wxImage screen(const std::string& name)
    {
        const std::string png = testing::TempDir() + "/" + name + ".png";
        std::string error;
        EXPECT_TRUE(platform::capture_screen_area_png(&text(), png, &error)) << error;
        wxImage image;
        EXPECT_TRUE(image.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
        if (image.IsOk() && text().GetCaret()) {
            int x = 0, y = 0;
            gdk_window_get_origin(gtk_widget_get_window(text().GetHandle()), &x, &y);
            const wxRect caret(text().ClientToScreen(text().GetCaret()->GetPosition()) - wxPoint(x, y),
                               text().GetCaret()->GetSize());
            image.SetRGB(caret.Inflate(2, 1).Intersect(wxRect(image.GetSize())), 255, 255, 255);
        }
        return image;
    }

    // The width of the editor's text, between its margins, in pixels.
    int text_width() const { return rtftest::text_width(text()); }

    // Print, at the screen's 96 pixels an inch, as wide as the editor's text (centred and
    // right-aligned lines stand where they stand on the screen).
    wxImage print(const std::string& name)
    {
        const double width = text_width() * 25.4 / 96;
        double height = 0;
        const auto picture = richtext::render_to_picture(richtext::read_rtf(ctrl->GetRTF()), width, &height);
        wxImage printed;
        EXPECT_TRUE(picture);
        if (!picture)
            return printed;
        gfx::ImageCanvas canvas(int(width / 25.4 * 96) + 1, int(height / 25.4 * 96) + 1, 96);
        canvas.graphics().SetPageUnit(gfx::Unit::Millimeter);
        canvas.graphics().DrawImage(*picture, 0, 0, width, height);
        const std::string print_png = testing::TempDir() + "/" + name + "-print.png";
        EXPECT_TRUE(canvas.save_png(print_png));
        EXPECT_TRUE(printed.LoadFile(wxString::FromUTF8(print_png), wxBITMAP_TYPE_PNG));
        return printed;
    }

    // How the picture to compare the screen with is drawn: the whole editor painted again,
    // or its whole text laid out anew first (as a resize of its window does).
    enum class Repaint { Paint, LayOutAndPaint };

    // What the screen shows is what a repaint of the whole editor draws; the repainted picture.
    wxImage expect_screen_as_repainted(const std::string& name, Repaint how = Repaint::Paint)
    {
        const wxImage shown = screen(name);
        if (how == Repaint::LayOutAndPaint) {
            text().GetBuffer().Invalidate(wxRICHTEXT_ALL);
            text().LayoutContent();
        }
        text().Refresh();
        text().Update();
        settle();
        const wxImage repainted = screen(name + "-repainted");
        EXPECT_EQ(shown.GetSize(), repainted.GetSize());
        if (shown.GetSize() != repainted.GetSize())
            return wxImage();
        wxRect stale;
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x)
                if (std::abs(shown.GetRed(x, y) - repainted.GetRed(x, y)) +
                        std::abs(shown.GetGreen(x, y) - repainted.GetGreen(x, y)) +
                        std::abs(shown.GetBlue(x, y) - repainted.GetBlue(x, y)) >
                    96)
                    stale = stale.IsEmpty() ? wxRect(x, y, 1, 1) : stale.Union(wxRect(x, y, 1, 1));
        EXPECT_TRUE(stale.IsEmpty()) << name << ": the screen differs from a repaint at " << stale.x << "," << stale.y
                                     << " " << stale.width << "x" << stale.height;
        return repainted;
    }

    // After each key: what the screen shows is what a repaint of the whole editor draws,
    // and the ink of the text stands where print puts it.
    void expect_screen_shows_what_prints(const std::string& name, Repaint how = Repaint::Paint)
    {
        const wxImage repainted = expect_screen_as_repainted(name, how);
        ASSERT_TRUE(repainted.IsOk());

        const wxImage printed = print(name);
        ASSERT_TRUE(printed.IsOk());
        const wxSize page(600, 160);
        const int cell = 8;
        const std::string differences = pagecmp::differences(
            pagecmp::ink_map(from_ink(printed, page, testing::TempDir() + "/" + name + "-print-ink.png"), cell),
            pagecmp::ink_map(from_ink(repainted, page, testing::TempDir() + "/" + name + "-shown-ink.png"), cell),
            0.12);
        EXPECT_EQ(differences, "") << name << ": the editor shows it elsewhere than print";
    }

    wxFrame* frame = nullptr;
    Quizmint::RTFCtrl* ctrl = nullptr;
    int keysReleased = 0; // keys released in the editor
    int paints = 0;       // the editor's paints
    int commands = 0;     // the toolbar's commands run
    platform::SyntheticInput input;
    platform::MemoryClipboard clipboard;
    platform::ClipboardReplacement useClipboard{clipboard};
};

} // namespace uitest
