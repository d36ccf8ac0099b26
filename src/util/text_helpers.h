#pragma once
// Conversion between wxString and narrow UTF-8 strings and text measuring without a
// window, both through one process-wide context; the helpers that measure nothing (XML
// escaping, base64) are in plain_text.h, included here. Main thread only.
//
// Measuring: inside a GUI application (GTK initialised, e.g. under a display) the
// functions measure on a memory device context compatible with the screen, as windows
// draw. In a program without GUI (wxInitializer only: qmtool, headless tests) they
// measure on an off-screen image through the default graphics renderer, which needs no
// display; fonts are then resolved through fontconfig as usual.
#include "util/plain_text.h"

#include <memory>
#include <string>
#include <vector>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/strconv.h>

class wxMemoryDC;
class wxBitmap;
class wxGraphicsContext;

// The one process-wide conversion buffer and measuring context.
struct TextContext {
    wxMBConvUTF8 converter;
    std::vector<char> buffer;         // the last narrow conversion (capacity + 4 bytes)
    unsigned capacity = 1;            // only grows
    std::unique_ptr<wxBitmap> bitmap; // 1 x 1, screen depth (GUI only)
    std::unique_ptr<wxMemoryDC> dc;   // measuring DC (GUI only)

    TextContext();
    ~TextContext();
    // A graphics context for measuring; the caller deletes it.
    wxGraphicsContext* CreateMeasuringContext();
};

// Creates the TextContext when there is none, and answers it.
TextContext& text_context_get();
// Frees the TextContext; the next text function creates a new one.
void text_context_free();

// UTF-8 form of `s` in the context's buffer, valid until the next call (copy it before
// converting again). A text that cannot be converted gives "".
const char* text_to_narrow(const wxString& s);
wxString text_from_narrow(const char* s);
std::string text_to_std_string(const wxString& s);
wxString text_from_std_string(const std::string& s);

// Width and height of `text` in `font`, in device pixels.
wxSize text_size(const wxString& text, const wxFont& font);
// Measures through a graphics context; values truncated toward zero. Descent and
// external leading are written only when given.
void text_extent_gc(const wxString& text, int& width, int& height, const wxFont& font, int* descent = nullptr,
                    int* external_leading = nullptr);
