/*
 * Gives the editor's measures a display resolution read once per scope: each TabMeasureScope
 * pushes itself on a per-thread chain and pops itself when destroyed, and display_ppi walks that
 * chain from the innermost scope before asking the context itself.
 */
#include "platform/richtext/editor/display_resolution.h"

#include <wx/dc.h>
#include <wx/richtext/richtextbuffer.h>

namespace richtext {

namespace {

// The innermost measure scope that lasts (none outside one).
thread_local const TabMeasureScope* measure_scope = nullptr;

} // namespace

TabMeasureScope::TabMeasureScope(wxDC& dc)
    : m_dc(dc), m_window(dc.GetWindow()), m_ppi(dc.GetPPI().x), m_outer(measure_scope)
{
    measure_scope = this;
}

TabMeasureScope::~TabMeasureScope()
{
    // Restores the scope that was innermost when this one began, so scopes must end in the reverse
    // order they began.
    measure_scope = m_outer;
}

std::optional<int> TabMeasureScope::Resolution(const wxDC& dc) const
{
    for (const TabMeasureScope* scope = this; scope; scope = scope->m_outer)
        if (&dc == &scope->m_dc || (scope->m_window && dc.GetWindow() == scope->m_window))
            return scope->m_ppi;
    return std::nullopt;
}

int display_ppi(wxDC& dc)
{
    if (measure_scope)
        if (const std::optional<int> ppi = measure_scope->Resolution(dc))
            return *ppi;
    return dc.GetPPI().x;
}

// The scale of the object's buffer over its dimension scale (1 without either).
double buffer_scale(const wxRichTextObject& object)
{
    double scale = 1.0;
    if (const wxRichTextBuffer* buffer = object.GetBuffer())
        if (buffer->GetDimensionScale() > 0)
            scale = buffer->GetScale() / buffer->GetDimensionScale();
    return scale;
}

double editor_pixels_per_mm(const wxRichTextObject& object, wxDC& dc)
{
    const double scale = buffer_scale(object);
    // Example: 96 ppi with a buffer scale of 2 over a dimension scale of 1 gives 96 / 25.4 / 2 ≈
    // 1.89 pixels a millimetre; a scale that is not positive counts as 1.
    return display_ppi(dc) / 25.4 / (scale > 0 ? scale : 1.0);
}

int tenths_to_pixels(const wxRichTextObject& object, wxDC& dc, int tenths)
{
    return wxRichTextObject::ConvertTenthsMMToPixels(display_ppi(dc), tenths, buffer_scale(object));
}

} // namespace richtext
