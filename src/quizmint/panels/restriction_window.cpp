// The restriction popup: its content, layout, painting, icons and the one popup shown.
#include "quizmint/panels/restriction_window.h"

#include "quizmint/panels/input_panel.h"

#include <wx/app.h>
#include <wx/cshelp.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

namespace qm {

namespace {

// The popup on screen now (at most one) and whether show may open popups at all.
RestrictionWindow* shown = nullptr;
bool enabled = true;

// Empty bitmaps until setIcons; OnPaint draws only icons that are OK.
wxBitmap& helpIcon()
{
    static wxBitmap bitmap;
    return bitmap;
}

wxBitmap& closeIcon()
{
    static wxBitmap bitmap;
    return bitmap;
}

const wxString& bulletString(int level)
{
    static const wxString bullets[3] = {wxString::FromUTF8("\xE2\x80\xA2 "), wxString::FromUTF8("\xE2\x80\x93 "),
                                        wxString::FromUTF8("\xE2\x97\x8A ")};
    // Wraps any level into 0..2, negative ones too: level 4 gives index 1 and level -1 gives index
    // 2.
    return bullets[((level % 3) + 3) % 3];
}

RestrictionSegment segment(const wxString& text, const wxFont& font)
{
    RestrictionSegment s;
    s.text = text;
    s.font = font;
    return s;
}

} // namespace

RestrictionWindowData::RestrictionWindowData(const wxString& article, const wxString& noun,
                                             const std::vector<wxString>& restrictions)
{
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxFont bold = normal.Bold();
    RestrictionLine first;
    // An empty article leaves "Please enter " directly before the bold noun.
    first.push_back(segment("Please enter " + (article.empty() ? wxString() : article + " "), normal));
    first.push_back(segment(noun, bold));
    if (restrictions.empty()) {
        first.push_back(segment(".", normal));
        lines.push_back(first);
        return;
    }
    first.push_back(segment(", which:", normal));
    lines.push_back(first);
    // An empty line, which layout turns into a 4-pixel gap before the items.
    lines.emplace_back();
    const std::size_t n = restrictions.size();
    for (std::size_t i = 0; i < n; ++i) {
        wxString text = restrictions[i];
        // Suffixes join the items into one sentence: with three restrictions the first ends in
        // ";", the second in "; and", the last in "."; a single restriction gets only ".".
        if (i + 2 == n)
            text += "; and";
        else if (i + 1 == n)
            text += ".";
        else
            text += ";";
        addText(text, normal);
    }
}

void RestrictionWindowData::addText(const wxString& text, const wxFont& font)
{
    int indent = 0;
    bool bullet = true;
    // wxTOKEN_STRTOK drops empty tokens, so blank lines add nothing. The first piece starts at
    // indent 0 with a bullet; each later piece starts at indent 1 without one and its tabs add to
    // that, so "x\n\t-y" gives x bulleted at indent 0 and y bulleted at indent 2.
    for (wxString piece : wxStringTokenize(text, "\n", wxTOKEN_STRTOK)) {
        while (piece.StartsWith("\t")) {
            piece.Remove(0, 1);
            ++indent;
        }
        if (piece.StartsWith("-")) {
            piece.Remove(0, 1);
            bullet = true;
        }
        RestrictionSegment s = segment(piece, font);
        s.indent = indent;
        s.bullet = bullet;
        lines.push_back({s});
        indent = 1;
        bullet = false;
    }
}

wxBEGIN_EVENT_TABLE(RestrictionWindow, wxPopupWindow)
    EVT_PAINT(RestrictionWindow::OnPaint)
    EVT_CLOSE(RestrictionWindow::OnClose)
    EVT_LEFT_DOWN(RestrictionWindow::OnLeftDown)
    EVT_MOTION(RestrictionWindow::OnMotion)
wxEND_EVENT_TABLE()

RestrictionWindow::RestrictionWindow(InputPanel* panel, const wxPoint& anchor,
                                     std::shared_ptr<const RestrictionWindowData> data)
    : wxPopupWindow(wxGetTopLevelParent(panel), wxBORDER_SIMPLE),
      content(std::move(data)),
      panel(panel),
      topLevel(wxGetTopLevelParent(panel))
{
    anchorOffset = anchor - topLevel->GetPosition();
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    wxClientDC dc(this);
    // Measured through a client DC without drawing, to size the window before it is shown.
    const wxSize size = layout(*content, dc, false);
    SetSize(size);
    // The origin puts the popup's right edge on the anchor (the panel's left edge) and its middle
    // on the control's middle; wxPopupWindow::Position may move it to keep it on screen.
    Position(topLevel->GetPosition() + anchorOffset - wxPoint(size.x, size.y / 2), wxSize(0, 0));
    // Any move or resize of the top-level window hides the popup; the destructor unbinds both
    // handlers so that window calls none on a deleted popup.
    topLevel->Bind(wxEVT_MOVE, &RestrictionWindow::OnParentMove, this);
    topLevel->Bind(wxEVT_SIZE, &RestrictionWindow::OnParentSize, this);
}

RestrictionWindow::~RestrictionWindow()
{
    if (shown == this)
        shown = nullptr;
    topLevel->Unbind(wxEVT_MOVE, &RestrictionWindow::OnParentMove, this);
    topLevel->Unbind(wxEVT_SIZE, &RestrictionWindow::OnParentSize, this);
}

void RestrictionWindow::show(wxWindow* control, std::shared_ptr<const RestrictionWindowData> content)
{
    // Any earlier popup is closed even when this call then shows nothing.
    close();
    if (!enabled || control == nullptr || !content)
        return;
    InputPanel* panel = nullptr;
    // Finds the nearest InputPanel above control; a control outside every input panel gets no
    // popup.
    for (wxWindow* w = control; w != nullptr && panel == nullptr; w = w->GetParent())
        panel = dynamic_cast<InputPanel*>(w);
    if (panel == nullptr)
        return;
    // x is the panel's left edge, y the vertical middle of control.
    const wxPoint anchor(panel->GetScreenPosition().x,
                         control->GetScreenPosition().y + control->GetSize().GetHeight() / 2);
    shown = new RestrictionWindow(panel, anchor, std::move(content));
    shown->Show();
}

void RestrictionWindow::close()
{
    // shown is cleared before Close, so current() already answers null and OnClose finds nothing
    // left to clear.
    if (RestrictionWindow* popup = shown) {
        shown = nullptr;
        popup->Close();
    }
}

void RestrictionWindow::setIcons(const wxBitmap& help, const wxBitmap& close)
{
    helpIcon() = help;
    closeIcon() = close;
}

void RestrictionWindow::setEnabled(bool on)
{
    enabled = on;
}

RestrictionWindow* RestrictionWindow::current()
{
    return shown;
}

RestrictionWindow::Hit RestrictionWindow::hitTest(int width, const wxPoint& point)
{
    // Only the top rows, y up to 16, hold icons: with width 200, x from 182 hits close, x from 166
    // to 181 hits help, and anything further left or lower hits nothing.
    if (point.y > 16)
        return Hit::nothing;
    if (point.x >= width - 18)
        return Hit::close;
    if (point.x >= width - 34)
        return Hit::help;
    return Hit::nothing;
}

wxSize RestrictionWindow::layout(const RestrictionWindowData& content, wxDC& dc, bool paint)
{
    // Text starts 2 pixels down and 2 in; an empty line only adds 4 pixels.
    int y = 2;
    int widest = 0;
    for (const RestrictionLine& line : content.lines) {
        if (line.empty()) {
            y += 4;
            continue;
        }
        // The line is as tall as its tallest segment, and each segment is drawn with its bottom on
        // the line's bottom, so mixed fonts share one bottom edge.
        int lineHeight = 0;
        for (const RestrictionSegment& s : line) {
            dc.SetFont(s.font);
            lineHeight = std::max(lineHeight, dc.GetTextExtent(s.text).GetHeight());
        }
        int x = 0;
        for (const RestrictionSegment& s : line) {
            dc.SetFont(s.font);
            // Each indent level moves x by the width of that level's bullet string, so indents are
            // measured in bullet widths.
            for (int k = 0; k < s.indent; ++k)
                x += dc.GetTextExtent(bulletString(k)).GetWidth();
            const wxString text = s.bullet ? bulletString(s.indent) + s.text : s.text;
            const wxSize extent = dc.GetTextExtent(text);
            if (paint)
                dc.DrawText(text, 2 + x, y + lineHeight - extent.GetHeight());
            x += extent.GetWidth();
        }
        widest = std::max(widest, x);
        y += lineHeight;
    }
    // 46 extra pixels of width leave room for the icons drawn in the rightmost 34, and 4 more of
    // height go below the last line.
    return wxSize(widest + 46, y + 4);
}

void RestrictionWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The theme's tooltip text colour: GTK themes may give tooltips a dark background.
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    // Drawn through the same layout that sized the window, so text and window size agree.
    layout(*content, dc, true);
    const int width = GetClientSize().GetWidth();
    if (helpIcon().IsOk())
        dc.DrawBitmap(helpIcon(), width - 34, 0, true);
    if (closeIcon().IsOk())
        dc.DrawBitmap(closeIcon(), width - 18, 0, true);
}

void RestrictionWindow::OnClose(wxCloseEvent&)
{
    // Gone from the screen at once; deleted once the event that closed it (a click on the
    // close icon, say) has been handled.
    if (shown == this)
        shown = nullptr;
    Hide();
    if (wxTheApp != nullptr)
        wxTheApp->ScheduleForDestruction(this);
    else
        Destroy();
}

void RestrictionWindow::OnLeftDown(wxMouseEvent& event)
{
    // Help asks the help provider, if one is set, to show help for the panel; close closes the
    // popup.
    switch (hitTest(GetClientSize().GetWidth(), event.GetPosition())) {
    case Hit::help:
        if (wxHelpProvider* help = wxHelpProvider::Get())
            help->ShowHelp(panel);
        break;
    case Hit::close: close(); break;
    case Hit::nothing: break;
    }
}

void RestrictionWindow::OnMotion(wxMouseEvent& event)
{
    static const wxCursor question(wxCURSOR_QUESTION_ARROW);
    static const wxCursor hand(wxCURSOR_HAND);
    switch (hitTest(GetClientSize().GetWidth(), event.GetPosition())) {
    case Hit::help: SetCursor(question); break;
    case Hit::close: SetCursor(hand); break;
    case Hit::nothing: SetCursor(wxNullCursor); break;
    }
}

void RestrictionWindow::OnParentMove(wxMoveEvent& event)
{
    // Only hidden: shown still points at this popup until it is closed, and the event is skipped
    // so the top-level window handles it too.
    Hide();
    event.Skip();
}

void RestrictionWindow::OnParentSize(wxSizeEvent& event)
{
    Hide();
    event.Skip();
}

} // namespace qm
