#pragma once
// Reading and driving the header editor's text as a test does: where it shows the caret
// before a position, a click of the left button at a point, its characters at their
// positions, and the picture it shows.
#include "platform/window_capture.h"

#include <string>
#include <wx/app.h>
#include <wx/window.h>
#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

#include <utility>
#include <vector>

namespace rtftest {

// The toolkit offers what a drag selects as the primary selection, and keeps it: a test
// that drags lets it go.
inline void let_go_of_primary_selection()
{
    wxTheClipboard->UsePrimarySelection(true);
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
}

// Where the caret before the position is shown (window coordinates); (-1, -1) without one.
inline wxPoint caret_at(wxRichTextCtrl& text, long position)
{
    text.SetInsertionPoint(position);
    text.PositionCaret();
    return text.GetCaret() ? text.GetCaret()->GetPosition() : wxPoint(-1, -1);
}

// The width of the editor's text between its margins (pixels): the right margin may be
// wider than the left, to keep room for the labels of right-to-left list items.
inline int text_width(wxRichTextCtrl& text)
{
    return text.GetClientSize().x - text.GetBuffer().GetLeftMargin() - text.GetBuffer().GetRightMargin();
}

// The left button pressed and let go at the point (window coordinates).
inline void click_at(wxWindow& window, const wxPoint& point)
{
    for (const auto& [type, down] : {std::pair{wxEVT_LEFT_DOWN, true}, std::pair{wxEVT_LEFT_UP, false}}) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetLeftDown(down);
        event.SetEventObject(&window);
        window.ProcessWindowEvent(event);
    }
}

// The characters of the editor's text, each with the position it stands at: hidden text
// takes a position but gives the text no character, so each is read at its position.
struct ShownCharacters {
    wxString value;
    std::vector<long> positions; // of each character of `value`
};
inline ShownCharacters shown_characters(wxRichTextCtrl& text)
{
    ShownCharacters shown;
    for (long at = 0; at < text.GetLastPosition(); ++at)
        for (const wxUniChar c : text.GetRange(at, at + 1)) {
            shown.value += c;
            shown.positions.push_back(at);
        }
    return shown;
}

// How wide the editor lays the characters from `first` to `last` out, one after another, as
// its font measures them (what a word is wide shown whole, with no gap inside it).
inline int laid_out_width(wxRichTextCtrl& text, long first, long last)
{
    wxRichTextParagraph* paragraph = text.GetFocusObject()->GetParagraphAtPosition(first);
    if (!paragraph)
        return 0;
    wxClientDC dc(&text);
    text.PrepareDC(dc);
    wxRichTextDrawingContext context(&text.GetBuffer());
    wxSize size;
    int descent = 0;
    paragraph->GetRangeSize(wxRichTextRange(first, last), size, descent, dc, context, wxRICHTEXT_UNFORMATTED,
                            paragraph->GetPosition());
    return size.x;
}

// The editor's window as it shows its text once it has painted, kept at `path` (a PNG); an
// empty picture when none can be taken.
inline wxImage painted_picture(wxRichTextCtrl& text, const std::string& path)
{
    text.Refresh();
    text.Update();
    wxYield();
    wxImage image;
    if (platform::capture_window_png(&text, path))
        image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return image;
}

} // namespace rtftest
