#pragma once
// The small popup beside the input panel that says what the focused number, text or
// expression input accepts: "Please enter a number." or the restrictions as a bulleted
// list, with a help icon and a close icon in its top right corner. At most one is shown.
#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/popupwin.h>

class wxDC;

namespace qm {

struct RestrictionSegment {
    wxString text;
    wxFont font;
    int indent = 0;
    bool bullet = false;
};

// One line of the popup; an empty line is a gap of 4 pixels.
using RestrictionLine = std::vector<RestrictionSegment>;

// The popup's content, shared by an input and every popup shown for it.
class RestrictionWindowData {
public:
    // "Please enter " article noun (bold) and ".", or ", which:" and one item per
    // restriction text.
    RestrictionWindowData(const wxString& article, const wxString& noun, const std::vector<wxString>& restrictions);
    virtual ~RestrictionWindowData() = default;

    // Appends one text's lines: each line's leading tabs indent it, a leading "-" makes
    // it a bulleted item; the first line is always an item.
    void addText(const wxString& text, const wxFont& font);

    std::vector<RestrictionLine> lines;
};

class InputPanel;

class RestrictionWindow : public wxPopupWindow {
public:
    enum class Hit { nothing, help, close };

    ~RestrictionWindow() override;

    // Shows a popup for control (which lies inside an input panel) after closing any
    // other; nothing more while popups are switched off.
    static void show(wxWindow* control, std::shared_ptr<const RestrictionWindowData> content);
    static void close();
    static void setIcons(const wxBitmap& help, const wxBitmap& close);
    static void setEnabled(bool enabled);
    // The popup shown now, or null.
    static RestrictionWindow* current();

    // What a click at point hits in a popup width pixels wide.
    static Hit hitTest(int width, const wxPoint& point);
    // Lays the content out (and draws it when paint is set); answers the window size.
    static wxSize layout(const RestrictionWindowData& content, wxDC& dc, bool paint);

    const RestrictionWindowData& getContent() const { return *content; }
    InputPanel* getPanel() const { return panel; }

private:
    RestrictionWindow(InputPanel* panel, const wxPoint& anchor, std::shared_ptr<const RestrictionWindowData> content);

    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnParentMove(wxMoveEvent& event);
    void OnParentSize(wxSizeEvent& event);

    std::shared_ptr<const RestrictionWindowData> content;
    InputPanel* panel = nullptr;
    wxWindow* topLevel = nullptr;
    wxPoint anchorOffset;

    wxDECLARE_EVENT_TABLE();
};

} // namespace qm
