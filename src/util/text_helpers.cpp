/*
 * Keeps one lazily created TextContext that holds a UTF-8 converter, a reusable narrow buffer and,
 * when a GUI is available, a 1 x 1 memory DC. Every function goes through text_context_get, so the
 * context is made on first use and made again after text_context_free. Narrow results live in the
 * shared buffer, and measuring uses the DC when there is one, otherwise a graphics context from
 * CreateMeasuringContext.
 */
#include "util/text_helpers.h"

#include "util/gui_available.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

std::unique_ptr<TextContext> g_text_context;

} // namespace

TextContext::TextContext()
{
    // The four spare bytes leave room for the two terminating zeros that text_to_narrow writes
    // after the converted bytes.
    buffer.assign(capacity + 4, '\0');
    if (gui_available()) {
        bitmap = std::make_unique<wxBitmap>(1, 1);
        dc = std::make_unique<wxMemoryDC>();
        dc->SelectObject(*bitmap);
    }
}

TextContext::~TextContext()
{
    if (dc)
        dc->SelectObject(wxNullBitmap);
}

wxGraphicsContext* TextContext::CreateMeasuringContext()
{
    if (dc && dc->IsOk()) {
        wxMemoryDC temp(dc.get());
        wxBitmap bmp(1, 1);
        temp.SelectObject(bmp);
        wxGraphicsContext* gc = wxGraphicsContext::Create(temp);
        temp.SelectObject(wxNullBitmap);
        if (gc != nullptr)
            return gc;
    }
    // No display: an off-screen image context of the default renderer.
    static wxImage image(1, 1);
    // The image is static, so every fallback context is made on the same 1 x 1 image; a null
    // renderer gives nullptr, which text_size answers with 0 x 0 and text_extent_gc with zeros.
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetDefaultRenderer();
    return renderer != nullptr ? renderer->CreateContextFromImage(image) : nullptr;
}

TextContext& text_context_get()
{
    if (!g_text_context)
        g_text_context = std::make_unique<TextContext>();
    return *g_text_context;
}

void text_context_free()
{
    g_text_context.reset();
}

const char* text_to_narrow(const wxString& s)
{
    TextContext& ctx = text_context_get();
    const wxWCharBuffer wide = s.wc_str();
    // The first pass has no output buffer and only asks for the converted length, so the buffer
    // can be grown before the real conversion.
    const size_t n = ctx.converter.FromWChar(nullptr, 0, wide.data(), s.length());
    if (n == wxCONV_FAILED)
        return "";
    // Growing discards the old contents; for example, a 10-byte result with capacity 1 makes the
    // capacity 10 and the buffer 14 bytes.
    if (n > ctx.capacity) {
        ctx.capacity = static_cast<unsigned>(n);
        ctx.buffer.assign(n + 4, '\0');
    }
    const size_t written = ctx.converter.FromWChar(ctx.buffer.data(), ctx.buffer.size(), wide.data(), s.length());
    if (written == wxCONV_FAILED)
        return "";
    ctx.buffer[n] = '\0';
    ctx.buffer[n + 1] = '\0';
    return ctx.buffer.data();
}

wxString text_from_narrow(const char* s)
{
    if (s == nullptr)
        return {};
    return wxString(s, text_context_get().converter);
}

std::string text_to_std_string(const wxString& s)
{
    TextContext& ctx = text_context_get();
    const char* narrow = text_to_narrow(s);
    // An empty result stands both for an empty string and for a failed conversion, and either way
    // the answer is empty.
    if (narrow[0] == '\0')
        return {};
    // The buffer may hold zero bytes of the text itself: take its converted length.
    const wxWCharBuffer wide = s.wc_str();
    const size_t n = ctx.converter.FromWChar(nullptr, 0, wide.data(), s.length());
    return std::string(narrow, n == wxCONV_FAILED ? 0 : n);
}

wxString text_from_std_string(const std::string& s)
{
    return wxString(s.data(), text_context_get().converter, s.size());
}

wxSize text_size(const wxString& text, const wxFont& font)
{
    TextContext& ctx = text_context_get();
    if (ctx.dc && ctx.dc->IsOk()) {
        ctx.dc->SetFont(font);
        return ctx.dc->GetTextExtent(text);
    }
    std::unique_ptr<wxGraphicsContext> gc(ctx.CreateMeasuringContext());
    if (!gc)
        return wxSize(0, 0);
    gc->SetFont(font, *wxBLACK);
    wxDouble w = 0, h = 0;
    gc->GetTextExtent(text, &w, &h);
    // Adding 0.5 rounds the non-negative extents to the nearest pixel, so 12.6 gives 13, whereas
    // text_extent_gc truncates.
    return wxSize(static_cast<int>(w + 0.5), static_cast<int>(h + 0.5));
}

void text_extent_gc(const wxString& text, int& width, int& height, const wxFont& font, int* descent,
                    int* external_leading)
{
    std::unique_ptr<wxGraphicsContext> gc(text_context_get().CreateMeasuringContext());
    wxDouble w = 0, h = 0, d = 0, l = 0;
    if (gc) {
        gc->SetFont(font, *wxBLACK);
        gc->GetTextExtent(text, &w, &h, &d, &l);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    if (descent != nullptr)
        *descent = static_cast<int>(d);
    if (external_leading != nullptr)
        *external_leading = static_cast<int>(l);
}
