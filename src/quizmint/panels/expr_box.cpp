// The expression box: its two modes, the typesetting of its preview and its painting.
#include "quizmint/panels/expr_box.h"

#include "quizmint/quizmintcore/budgeted_tex.h"
#include "quizmint/quizmintcore/environment.h"
#include "quizmint/quizmintcore/lua_engine.h"
#include "quizmint/panels/tex_drawing.h"
#include "tex/dvi/tex_result.h"
#include "tex/files/tex_exceptions.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace qm {

namespace {

// Labels are computed and the preview is drawn at this same scale, so the measured size matches
// the drawing.
constexpr double kPreviewScale = 1.1;
// Label positions are in millimetres; this turns them into pixels at 96 per inch, so 10 mm gives
// about 37.8 pixels.
constexpr double kPixelsPerMm = 96 / 25.4;

} // namespace

wxString previewTex(const wxString& text)
{
    if (text.empty())
        return wxString();
    // The text goes to parse only inside a long bracket: no "[[" or "]]" survives.
    wxString inner = text;
    inner.Trim(true).Trim(false);
    // Spacing the brackets apart turns "a[[b]]" into "a [ [b] ] ", so the text cannot close the
    // long bracket early.
    inner.Replace("[", " [");
    inner.Replace("]", "] ");
    Environment scope(nullptr);
    wxString tex = scope.run("print(texform(parse([[" + inner + "]])))", "<exprbox>");
    // Empty output, as from text that does not parse, shows as a red "(Invalid)" instead of a
    // blank preview.
    if (tex.empty())
        tex = "\\hbox{\\red{\\bf (Invalid)}}";
    return tex;
}

ExprBox::ExprBox(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    textCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "text");
    preview = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    preview->SetCursor(wxCursor(wxCURSOR_IBEAM));
    textCtrl->Hide();
    preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paintPreview(); });
    // Tab into the box reaches the preview: it opens the editor, as a click does.
    preview->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        CallAfter([this] {
            if (!isEditing() && IsEnabled())
                beginEdit();
        });
    });
    textCtrl->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // Leaving the editor shows the preview again; the toolkit must finish the focus
        // change first.
        CallAfter([this] {
            if (isEditing())
                endEdit();
        });
    });
    sizer->Add(textCtrl, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    sizer->Add(preview, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    sizer->SetMinSize(150, 50);
    SetSizer(sizer);
    setValue(wxString());
}

ExprBox::~ExprBox() = default;

ExprBox::Typeset ExprBox::typesetPreview(const wxString& text) const
{
    Typeset made;
    made.text = text;
    // The default is 150 by 20 pixels plus the 4-pixel margin on each side that paintPreview
    // leaves around the drawing.
    made.size = wxSize(150 + 8, 20 + 8);
    // The watch gathers Lua failures raised while this preview is made; any failure makes the
    // result not reusable.
    const LuaFailureWatch watch;
    const wxString tex = previewTex(text);
    if (tex.empty())
        return made;
    double width = 150, height = 20;
    try {
        std::optional<TexResult> typeset = runBudgetedTex(
            wxString("$\\displaystyle{" + tex + "}$\\par\\special{endlabel}"), 0.0);
        if (typeset) {
            made.result = std::make_unique<TexResult>(std::move(*typeset));
            made.result->compute_labels(kPreviewScale);
            const auto& ends = made.result->label_positions("endlabel");
            if (!ends.empty()) {
                width = ends.front().first * kPixelsPerMm;
                height = ends.front().second * kPixelsPerMm;
            }
        }
    } catch (const texwx::TexError&) {
        // A TeX error leaves no result, so the preview shows only its frame.
        made.result.reset();
    } catch (const texwx::DviError&) {
        // Measuring failed: the result stays, at the default size.
    }
    // Adds both 4-pixel margins: an expression measuring 30 by 8 mm gives about 113 by 30 pixels,
    // so the preview asks for 121 by 38.
    made.size = wxSize(static_cast<int>(width + 8), static_cast<int>(height + 8));
    made.reusable = made.result != nullptr && watch.failure().empty();
    return made;
}

void ExprBox::setValue(const wxString& text)
{
    textCtrl->SetValue(text);
    // While shown, the preview's result lives in `result`; it is put back into shown first, so the
    // swap or move below carries it along.
    shown.result = std::move(result);
    // Same reusable text as shown: nothing is typeset. Otherwise the earlier preview is tried,
    // else a new one is typeset and the old one becomes earlier. For example, "x", then "y", then
    // "x" again swaps back without running Lua or TeX.
    if (!(shown.reusable && shown.text == text)) {
        if (earlier.reusable && earlier.text == text) {
            std::swap(shown, earlier);
        } else {
            Typeset made = typesetPreview(text);
            earlier = std::move(shown);
            shown = std::move(made);
        }
    }
    // The result is lent back to `result`, which paintPreview draws; shown keeps the text, size
    // and reusable flag.
    result = std::move(shown.result);
    preview->SetMinSize(shown.size);
    Layout();
    // The parent is laid out again so that a preview of a new size moves the labels beside it.
    if (GetParent() != nullptr)
        GetParent()->Layout();
    preview->Refresh();
}

wxString ExprBox::getValue() const
{
    return textCtrl->GetValue();
}

bool ExprBox::isEmpty() const
{
    return textCtrl->IsEmpty();
}

bool ExprBox::isEditing() const
{
    // The box is editing exactly while its text control is shown; beginEdit and endEdit toggle the
    // two children.
    return textCtrl->IsShown();
}

void ExprBox::beginEdit()
{
    preview->Hide();
    textCtrl->Show();
    Layout();
    textCtrl->SetFocus();
    textCtrl->SelectAll();
    Refresh();
}

void ExprBox::endEdit()
{
    textCtrl->Hide();
    preview->Show();
    // setValue typesets the edited text, or reuses a kept preview for the same text.
    setValue(textCtrl->GetValue());
    Refresh();
}

void ExprBox::SetFocus()
{
    beginEdit();
}

bool ExprBox::Enable(bool enable)
{
    // When the base class reports no change of state, the colours and cursor are left as they are.
    if (!wxPanel::Enable(enable))
        return false;
    preview->SetForegroundColour(wxSystemSettings::GetColour(enable ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
    preview->SetCursor(wxCursor(enable ? wxCURSOR_IBEAM : wxCURSOR_ARROW));
    Refresh(true);
    return true;
}

bool ExprBox::SetBackgroundColour(const wxColour& colour)
{
    const bool changed = wxPanel::SetBackgroundColour(colour);
    preview->SetBackgroundColour(colour);
    // The editor shows a refused expression in the same colour as the preview.
    textCtrl->SetBackgroundColour(colour);
    preview->Refresh();
    return changed;
}

void ExprBox::paintPreview()
{
    wxAutoBufferedPaintDC dc(preview);
    const wxSize size = preview->GetClientSize();
    // A colour of its own (a refused expression) shows whether or not the box is enabled;
    // otherwise an enabled box looks like a text field.
    wxColour background = preview->GetBackgroundColour();
    if (IsEnabled() && !preview->UseBgCol())
        background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetPen(wxPen(preview->GetForegroundColour(), 1));
    // The four lines frame the client area one pixel inside its edges, in the foreground colour
    // that Enable sets.
    dc.DrawLine(0, 0, size.x - 1, 0);
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y - 1);
    dc.DrawLine(size.x - 1, size.y - 1, 0, size.y - 1);
    dc.DrawLine(0, size.y - 1, 0, 0);
    if (!result)
        return;
    // The 4-pixel offset matches the 8 pixels that typesetPreview adds to the size.
    drawTexResult(dc, *result, kPreviewScale, 4, 4);
}

} // namespace qm
