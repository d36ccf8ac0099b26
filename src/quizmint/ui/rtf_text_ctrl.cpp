#include "quizmint/ui/rtf_text_ctrl.h"

#include "platform/richtext/editor/bidi_lines.h"
#include "platform/richtext/editor/cell_lines.h"
#include "platform/richtext/editor/cell_paragraph_ends.h"
#include "platform/richtext/editor/display_resolution.h"
#include "platform/richtext/editor/edited_paragraphs.h"
#include "platform/richtext/editor/editor_picture.h"
#include "platform/richtext/editor/editor_tab_field.h"
#include "platform/richtext/editor/estimated_layout.h"
#include "platform/richtext/editor/justified_lines.h"
#include "platform/richtext/editor/layout_dc.h"
#include "platform/richtext/editor/paragraph_change_undo.h"
#include "platform/richtext/editor/rich_text_buffer.h"
#include "platform/richtext/editor/row_model.h"
#include "platform/richtext/editor/row_paragraph.h"
#include "platform/richtext/editor/table_edits.h"
#include "platform/richtext/editor/label_renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <wx/dcclient.h>
#include <wx/stopwatch.h>

namespace Quizmint {

namespace {

// An idle step lays out about this long, so that keys and clicks are answered between steps.
constexpr long kIdleStepMs = 30;
constexpr long kMinChunk = 20, kMaxChunk = 20000;
// Laid-out paragraphs taller or shorter than estimated move what follows them; the shown
// part is checked again this many times at most.
constexpr int kMaxShownPasses = 8;

// Restores the flag on leaving, however the scope is left.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Whether the character at the buffer position is a line break.
bool is_line_break(const wxRichTextParagraphLayoutBox& box, long position)
{
    const auto* text = dynamic_cast<const wxRichTextPlainText*>(box.GetLeafObjectAtPosition(position));
    if (!text || position < text->GetRange().GetStart())
        return false;
    const size_t offset = size_t(position - text->GetRange().GetStart());
    return offset < text->GetText().length() && text->GetText()[offset] == wxRichTextLineBreakChar;
}

} // namespace

RTFTextCtrl::RTFTextCtrl(wxWindow* parent)
    : wxRichTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, 200),
                     wxRE_MULTILINE | wxVSCROLL | wxBORDER_SUNKEN)
{
    richtext::register_tab_field();
    richtext::register_label_renderer();
    Bind(wxEVT_PAINT, &RTFTextCtrl::OnPaintLaidOut, this);
    Bind(wxEVT_IDLE, &RTFTextCtrl::OnIdleLayout, this);
    Bind(wxEVT_CHAR, &RTFTextCtrl::OnCharInRow, this);
    Bind(wxEVT_RICHTEXT_RETURN, &RTFTextCtrl::OnNewParagraph, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_MOTION})
        Bind(type, &RTFTextCtrl::OnMouseOnShownRow, this);
}

RTFTextCtrl::Band RTFTextCtrl::ShownBand() const
{
    const int top = GetUnscaledPoint(GetLogicalPoint(wxPoint(0, 0))).y;
    const int height = std::max(1, GetUnscaledSize(GetClientSize()).y);
    return {top - height, top + 2 * height};
}

RTFTextCtrl::Anchor RTFTextCtrl::ShownAnchor() const
{
    const int shown = GetUnscaledPoint(GetLogicalPoint(wxPoint(0, 0))).y;
    const bool kept = m_keptTop && m_keptTop->shown == shown;
    const int top = kept ? m_keptTop->meant : shown;
    const wxRichTextParagraph* paragraph = richtext::paragraph_at_y(GetBuffer(), top);
    Anchor anchor{paragraph ? paragraph->GetRange().GetStart() : -1, paragraph ? top - paragraph->GetPosition().y : 0,
                  std::nullopt};
    const double endBelowTop = EndOfText() * GetScale() - GetLogicalPoint(wxPoint(0, 0)).y;
    if (kept && m_keptTop->endBelowTop)
        anchor.endBelowTop = m_keptTop->endBelowTop;
    else if (endBelowTop <= GetClientSize().y)
        anchor.endBelowTop = endBelowTop;
    return anchor;
}

int RTFTextCtrl::EndOfText() const
{
    // (each step of the layout in idle time asks: the toolkit's GetLineAtPosition would walk
    // the whole text three times to find its end)
    const wxRichTextLine* last = richtext::last_line(GetBuffer());
    return last ? last->GetAbsolutePosition().y + last->GetSize().y : 0;
}

bool RTFTextCtrl::KeepShown(const Anchor& anchor)
{
    m_keptTop.reset();
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const wxRichTextParagraph* paragraph = anchor.position >= 0 ? GetBuffer().GetParagraphAtPosition(anchor.position)
                                                                : nullptr;
    if (!paragraph || unitY <= 0)
        return false;
    // An end that was shown stays as far below the top, or a little nearer: never cut.
    const double meant = anchor.endBelowTop ? EndOfText() * GetScale() - *anchor.endBelowTop
                                            : (paragraph->GetPosition().y + anchor.offset) * GetScale();
    const int unit = std::max(0, anchor.endBelowTop ? int(std::ceil(meant / unitY - 1e-6)) : int(meant / unitY + 0.5));
    int startX = 0, startY = 0;
    GetViewStart(&startX, &startY);
    if (unit != startY)
        Scroll(-1, unit);
    m_keptTop = KeptTop{GetUnscaledPoint(GetLogicalPoint(wxPoint(0, 0))).y, int(std::lround(meant / GetScale())),
                        anchor.endBelowTop};
    return unit != startY;
}

std::vector<RTFTextCtrl::Band> RTFTextCtrl::RowBands(const wxRichTextRange& range) const
{
    std::vector<Band> bands;
    if (range == wxRICHTEXT_NONE)
        return bands;
    // Only the paragraphs of the range are looked at closer: a long text's edit costs no
    // more than the toolkit's own walk to it.
    for (wxRichTextObjectList::compatibility_iterator node = GetBuffer().GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        const wxRichTextRange own = node->GetData()->GetRange();
        if (range != wxRICHTEXT_ALL && own.GetEnd() < range.GetStart())
            continue;
        if (range != wxRICHTEXT_ALL && own.GetStart() > range.GetEnd())
            break;
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(node->GetData());
        if (!paragraph || !richtext::is_table_row(*paragraph))
            continue;
        const int top = paragraph->GetPosition().y, height = paragraph->GetCachedSize().y;
        if (height > 0) {
            bands.push_back({top, top + height});
            continue;
        }
        // A row marked for layout has forgotten its height, and one made anew (an undone
        // edit's copy) never had the one it was shown with: what it showed may reach
        // anywhere below its top (its lines, squeezed or laid out anew, do not say how far).
        bands.push_back({top, kToTheEnd});
    }
    return bands;
}

void RTFTextCtrl::RefreshBands(const std::vector<Band>& bands)
{
    for (const Band& band : bands) {
        const wxPoint top = GetPhysicalPoint(GetScaledPoint(wxPoint(0, band.top)));
        const int height = band.bottom == kToTheEnd ? std::max(0, GetClientSize().y - top.y)
                                                    : int(std::ceil((band.bottom - band.top) * GetScale()));
        RefreshRect(wxRect(0, top.y, GetClientSize().x, height + 1), false);
    }
}

bool RTFTextCtrl::ProcessEvent(wxEvent& event)
{
    // A key or a click may lay out, move the caret and hit-test through contexts the
    // toolkit makes of the window: their tabs take the resolution read once here.
    const wxEventType type = event.GetEventType();
    const bool measures = (event.IsKindOf(wxCLASSINFO(wxKeyEvent)) ||
                           (event.IsKindOf(wxCLASSINFO(wxMouseEvent)) && type != wxEVT_MOTION &&
                            type != wxEVT_ENTER_WINDOW && type != wxEVT_LEAVE_WINDOW)) &&
                          IsShownOnScreen();
    if (!measures)
        return wxRichTextCtrl::ProcessEvent(event);
    wxClientDC dc(this);
    richtext::TabMeasureScope scope(dc);
    return wxRichTextCtrl::ProcessEvent(event);
}

void RTFTextCtrl::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                                 const wxRect& rect, const wxRect& parentRect, int flags)
{
    richtext::TabMeasureScope measures(dc);
    if (&buffer == &GetBuffer())
        KeepRoomForRightLabels(buffer, dc);
    // The paragraphs an edit touched (made anew by the toolkit too) are laid out as the
    // editor lays them out: rows in their cells, the others on print's lines.
    if (const wxRichTextRange invalid = buffer.GetInvalidRange(true); invalid != wxRICHTEXT_NONE)
        richtext::prepare_edited_paragraphs(buffer, invalid);
    // (a row made beside the edit's range is laid out with it)
    const wxRichTextRange edited = buffer.GetInvalidRange(true);
    // The toolkit draws again the lines it laid out anew or moved; in a row shown in its
    // columns an edit in one cell moves lines of the others, which the toolkit sees
    // unchanged: the rows the edit touched are drawn again whole, where they stood and
    // where they stand.
    const bool shown = &buffer == &GetBuffer();
    const std::vector<Band> rowsBefore = shown ? RowBands(edited) : std::vector<Band>();
    LayOutBuffer(buffer, dc, context, rect, parentRect, flags);
    if (shown && edited != wxRICHTEXT_NONE) {
        RefreshBands(rowsBefore);
        RefreshBands(RowBands(edited));
    }
}

void RTFTextCtrl::KeepRoomForRightLabels(wxRichTextBuffer& buffer, wxDC& dc)
{
    const wxRichTextRange invalid = buffer.GetInvalidRange(true);
    if (invalid == wxRICHTEXT_NONE)
        return;
    // The text keeps the room while it holds such an item, whatever the edit: an edit may
    // bring one only inside its range, but take away the last one anywhere (typing in an
    // item keeps it, so the room stays and the other paragraphs' lines stay where they are).
    const int room = richtext::right_label_room(buffer, m_plainRightMargin ? wxRICHTEXT_ALL : invalid, dc);
    if (room == m_rightLabelRoom)
        return;
    wxTextAttrDimension& right = buffer.GetAttributes().GetTextBoxAttr().GetMargins().GetRight();
    if (room > 0) {
        // (the margin the toolkit set, in pixels, widened by the room)
        if (!m_plainRightMargin) {
            m_plainRightMargin = right;
            m_plainRightPixels = buffer.GetRightMargin();
        }
        right.SetValue(m_plainRightPixels + room, wxTEXT_ATTR_UNITS_PIXELS);
    } else {
        right = *m_plainRightMargin;
        m_plainRightMargin.reset();
    }
    m_rightLabelRoom = room;
    buffer.Invalidate(wxRICHTEXT_ALL);
}

void RTFTextCtrl::LayOutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                               const wxRect& rect, const wxRect& parentRect, int flags)
{
    richtext::LayoutDC layoutDC(dc);
    const bool partial = &buffer == &GetBuffer() && (flags & wxRICHTEXT_LAYOUT_SPECIFIED_RECT) == 0 &&
                         buffer.GetChildCount() > m_partialThreshold;
    if (!partial) {
        // A text grown short again is laid out whole, the paragraphs still waiting included.
        if (m_partial && &buffer == &GetBuffer()) {
            buffer.Invalidate(wxRICHTEXT_ALL);
            m_partial = false;
        }
        buffer.Layout(layoutDC, context, rect, parentRect, flags);
        return;
    }

    bool estimatedAll = false;
    if (buffer.GetInvalidRange() == wxRICHTEXT_ALL) {
        // Everything is to be laid out (a new text, a new width, new styles): every
        // paragraph waits, keeping the number of lines it had, and only the shown part is
        // laid out now.
        if (m_lineHeight <= 0)
            m_lineHeight = layoutDC.GetCharHeight() + 4;
        richtext::estimate_all(buffer, buffer.GetAvailableContentArea(layoutDC, context, rect).GetTopLeft(),
                               m_lineHeight);
        m_partial = true;
        m_floats = richtext::has_floating_objects(buffer);
        m_chunkFrom = 0;
        estimatedAll = true;
    } else if (m_partial && !m_floats) {
        // An edit may have brought a floating object.
        m_floats = richtext::has_floating_objects(buffer, buffer.GetInvalidRange(true));
    }
    for (int pass = 0; pass < kMaxShownPasses; ++pass) {
        const Band shown = ShownBand();
        if (m_partial) {
            const wxRichTextRange waiting = richtext::estimated_range(buffer, shown.top, shown.bottom);
            richtext::mark_for_layout(buffer, waiting);
        }
        buffer.Layout(layoutDC, context, rect, parentRect, flags);
        if (estimatedAll) {
            // The first laid-out lines tell the height the rest is estimated at.
            estimatedAll = false;
            const int measured = richtext::laid_out_line_height(buffer, shown.top, shown.bottom);
            if (measured > 0 && measured != m_lineHeight) {
                m_lineHeight = measured;
                richtext::restack(buffer, m_lineHeight);
                continue;
            }
        }
        if (!m_partial || richtext::estimated_range(buffer, shown.top, shown.bottom) == wxRICHTEXT_NONE)
            break;
    }
}

void RTFTextCtrl::LayOutAround(long position, bool caretPosition)
{
    if (!m_partial || m_layingOut || IsFrozen())
        return;
    FlagScope layingOut(m_layingOut);
    const int screen = std::max(1, GetUnscaledSize(GetClientSize()).y);
    for (int pass = 0; pass < kMaxShownPasses && m_partial; ++pass) {
        const wxRichTextParagraph* paragraph = GetBuffer().GetParagraphAtPosition(std::max(0L, position),
                                                                                  caretPosition);
        if (!paragraph || !richtext::is_estimated(*paragraph))
            return;
        const int top = paragraph->GetPosition().y;
        const wxRichTextRange waiting = richtext::estimated_range(
            GetBuffer(), top - screen, top + std::max(0, paragraph->GetCachedSize().y) + screen);
        if (waiting == wxRICHTEXT_NONE)
            return;
        LayOutMarked(waiting);
    }
}

void RTFTextCtrl::LayOutMarked(const wxRichTextRange& range)
{
    // An edit not laid out yet may have changed the ranges: the full path sets them right.
    if (GetBuffer().IsDirty())
        LayoutContent();
    // Text that flows around floating objects needs the toolkit's layout of what follows.
    if (m_floats) {
        richtext::mark_for_layout(GetBuffer(), range);
        LayoutContent();
        return;
    }
    wxRect available(GetUnscaledSize(GetClientSize()));
    available.width = std::max(available.width, 10);
    available.height = std::max(available.height, 10);
    wxClientDC dc(this);
    PrepareDC(dc);
    dc.SetFont(GetFont());
    dc.SetUserScale(GetScale(), GetScale());
    {
        richtext::TabMeasureScope measures(dc);
        richtext::LayoutDC layoutDC(dc);
        wxRichTextDrawingContext context(&GetBuffer());
        richtext::lay_out_run(GetBuffer(), layoutDC, context, available, range);
    }
    dc.SetUserScale(1.0, 1.0);
    if (!IsFrozen())
        SetupScrollbars();
}

void RTFTextCtrl::ShowPosition(long pos)
{
    LayOutAround(pos, false);
    wxRichTextCtrl::ShowPosition(pos);
}

bool RTFTextCtrl::MoveToLineEnd(int flags)
{
    if (MoveInCellLine(true, flags))
        return true;
    if (!wxRichTextCtrl::MoveToLineEnd(flags))
        return false;
    KeepCaretOnItsLine(flags);
    return true;
}

bool RTFTextCtrl::MoveToLineStart(int flags)
{
    return MoveInCellLine(false, flags) || wxRichTextCtrl::MoveToLineStart(flags);
}

bool RTFTextCtrl::MoveInCellLine(bool toEnd, int flags)
{
    wxRichTextParagraphLayoutBox& box = *GetFocusObject();
    const long caret = GetCaretPosition();
    const wxRichTextParagraph* row = richtext::row_at(box, caret + 1);
    const wxRichTextLine* line = row ? GetVisibleLineForCaretPosition(caret) : nullptr;
    if (!line)
        return false;
    // The toolkit's line holds a line of each cell; the caret's line in its cell is the part
    // of it between the line break or cell end before the caret and the one after it.
    const wxRichTextRange laidOut = line->GetAbsoluteRange();
    const long at = std::clamp(caret + 1, laidOut.GetStart(), laidOut.GetEnd());
    const wxRichTextRange inCell = richtext::row_model(*row)->line_at(at);
    const long wanted = toEnd ? std::min(laidOut.GetEnd() + 1, inCell.GetEnd()) - 1
                              : std::max(laidOut.GetStart(), inCell.GetStart()) - 1;
    if (!ExtendSelection(caret, wanted, flags))
        SelectNone();
    SetCaretPosition(wanted, !toEnd);
    PositionCaret();
    SetDefaultStyleToCursorStyle();
    return true;
}

bool RTFTextCtrl::MoveUp(int noLines, int flags)
{
    return MoveDown(-noLines, flags);
}

bool RTFTextCtrl::MoveDown(int noLines, int flags)
{
    if (std::abs(noLines) == 1)
        if (const std::optional<bool> moved = MoveInColumn(noLines > 0, flags))
            return *moved;
    if (!wxRichTextCtrl::MoveDown(noLines, flags))
        return false;
    KeepCaretOnItsLine(flags);
    return true;
}

std::optional<bool> RTFTextCtrl::MoveInColumn(bool down, int flags)
{
    wxRichTextParagraphLayoutBox& box = *GetFocusObject();
    const long caret = GetCaretPosition();
    wxRichTextLine* line = GetCaret() && &box == &GetBuffer() ? GetVisibleLineForCaretPosition(caret) : nullptr;
    if (!line || !line->GetParent())
        return std::nullopt;
    // The paragraph moved to is laid out, when the text is laid out in part.
    const wxRichTextRange own = line->GetParent()->GetRange();
    LayOutAround(down ? own.GetEnd() + 1 : own.GetStart() - 1, false);
    line = GetVisibleLineForCaretPosition(caret);
    const std::optional<richtext::ColumnMove> move = line ? richtext::column_move(box, caret + 1, *line, down)
                                                          : std::nullopt;
    if (!move)
        return std::nullopt;
    // The caret goes where its line is shown nearest the column it is shown at.
    const int column = GetUnscaledPoint(GetLogicalPoint(GetCaret()->GetPosition())).x;
    long to = -1;
    bool atLineStart = false;
    if (move->cell_line != wxRICHTEXT_NONE) {
        const long position = NearestShownPosition(move->cell_line, column);
        to = position - 1;
        atLineStart = move->starts_laid_out_line && position == move->cell_line.GetStart();
    } else if (move->paragraph) {
        // Where a click would put it: on the paragraph's first line going down, its last going up.
        const wxRichTextLineVector& lines = move->paragraph->GetLines();
        if (lines.empty())
            return false;
        const wxRichTextLine& target = down ? *lines.front() : *lines.back();
        const int y = target.GetAbsolutePosition().y + (down ? 1 : target.GetSize().y - 2);
        const wxPoint laidOut = LaidOutPoint(wxPoint(column, y));
        wxClientDC dc(this);
        PrepareDC(dc);
        dc.SetFont(GetFont());
        wxRichTextDrawingContext context(&GetBuffer());
        long position = 0;
        wxRichTextObject* hit = nullptr;
        wxRichTextObject* hitContext = nullptr;
        const int found = box.HitTest(dc, context, laidOut, position, &hit, &hitContext,
                                      wxRICHTEXT_HITTEST_NO_NESTED_OBJECTS | wxRICHTEXT_HITTEST_NO_FLOATING_OBJECTS |
                                          wxRICHTEXT_HITTEST_HONOUR_ATOMIC);
        if (!hit || (found & wxRICHTEXT_HITTEST_NONE))
            return false;
        to = FindCaretPositionForCharacterPosition(position, found, &box, atLineStart);
    } else {
        return false;
    }
    if (!ExtendSelection(caret, to, flags))
        SelectNone();
    SetCaretPosition(to, atLineStart);
    PositionCaret();
    SetDefaultStyleToCursorStyle();
    KeepCaretOnItsLine(flags);
    return true;
}

long RTFTextCtrl::NearestShownPosition(const wxRichTextRange& positions, int x)
{
    return MeasuredOnScreen([&](wxDC& dc, wxRichTextDrawingContext& context) {
        // Where the caret before the position is shown; a row shown as laid out shows it
        // where the toolkit puts it.
        const auto shown_x = [&](long position) {
            if (const std::optional<wxRect> shown = richtext::shown_caret(GetBuffer(), position, dc, context))
                return shown->x;
            wxRect laidOut;
            return GetCaretPositionForIndex(position - 1, laidOut, &GetBuffer()) ? laidOut.x : INT_MIN;
        };
        const auto nearer = [&](long a, long b) { return std::abs(shown_x(b) - x) < std::abs(shown_x(a) - x) ? b : a; };
        // A line read left to right throughout is shown further right at each position: the
        // nearest is found by halves, which a long line of tabs needs.
        bool leftToRight = true;
        if (wxRichTextParagraph* row = richtext::row_at(GetBuffer(), positions.GetStart()))
            if (const std::shared_ptr<const richtext::RowLines> lines = richtext::row_lines(*row, dc, context))
                for (const richtext::ShownLine& line : lines->lines())
                    for (const richtext::ShownLine::Piece& piece : line.pieces)
                        leftToRight = leftToRight && !(piece.rtl && !piece.range.IsOutside(positions));
        if (leftToRight) {
            long first = positions.GetStart(), last = positions.GetEnd();
            while (first < last) {
                const long middle = first + (last - first) / 2;
                if (shown_x(middle) < x)
                    first = middle + 1;
                else
                    last = middle;
            }
            return first > positions.GetStart() ? nearer(first - 1, first) : first;
        }
        long nearest = positions.GetStart();
        for (long position = positions.GetStart() + 1; position <= positions.GetEnd(); ++position)
            nearest = nearer(nearest, position);
        return nearest;
    });
}

void RTFTextCtrl::KeepCaretOnItsLine(int flags)
{
    wxRichTextParagraphLayoutBox& box = *GetFocusObject();
    const long caret = GetCaretPosition();
    long wanted = caret;
    // The caret shown at a line's end after its line break (not at the next line's start).
    if (!GetCaretAtLineStart() && caret >= 0 && is_line_break(box, caret))
        wanted = caret - 1;
    // (the caret stands after the character at its position: a row's end is one past its last cell end)
    if (const wxRichTextParagraph* row = richtext::row_at(box, caret + 1);
        row && caret + 1 == row->GetRange().GetEnd() && caret + 1 > row->GetRange().GetStart())
        wanted = caret - 1;
    if (wanted == caret)
        return;
    if (!ExtendSelection(caret, wanted, flags))
        SelectNone();
    // A line that holds nothing but its break shows the caret at its start.
    const wxRichTextLine* line = GetVisibleLineForCaretPosition(wanted + 1);
    SetCaretPosition(wanted, line && line->GetAbsoluteRange().GetStart() == wanted + 1);
    PositionCaret();
    SetDefaultStyleToCursorStyle();
}

void RTFTextCtrl::PositionCaret(wxRichTextParagraphLayoutBox* container)
{
    // While painting, the shown part has just been laid out; a caret outside it is not seen.
    if (!m_painting && (!container || container == &GetBuffer()))
        LayOutAround(GetCaretPosition(), true);
    RefreshRowsOfSelection();
    // A caret already where its row's cell shows it stays: placing it again would restart
    // its blinking. (A paragraph outside a table places the caret where it shows it.)
    const std::optional<wxRect> row = RowCaretRect(container);
    if (row && GetCaret()->GetPosition() == row->GetTopLeft() && GetCaret()->GetSize().y == row->height)
        return;
    wxRichTextCtrl::PositionCaret(container);
    // One in a row's cell goes to the cell's line, as tall as that line.
    if (row)
        GetCaret()->Move(row->GetTopLeft());
    if (row && row->height > 0 && GetCaret()->GetSize().y != row->height)
        GetCaret()->SetSize(GetCaret()->GetSize().x, row->height);
}

void RTFTextCtrl::RefreshRowsOfSelection()
{
    // The toolkit draws a changed selection again where its letters are laid out; in a row
    // shown in columns they may be shown elsewhere in the row.
    const wxRichTextRange selection = HasSelection() ? GetSelectionRange() : wxRICHTEXT_NONE;
    if (selection == m_selectionShown)
        return;
    const wxRichTextRange before = m_selectionShown;
    m_selectionShown = selection;
    // A row's cells are shown across the window's width, past the width its laid-out line
    // takes (a wrapped cell's lines reach its cell's right edge): its band is drawn again whole.
    const Band shown = ShownBand();
    std::vector<Band> rows;
    richtext::for_each_laid_out_paragraph(GetBuffer(), shown.top, shown.bottom, [&](wxRichTextParagraph& paragraph) {
        const wxRichTextRange range = paragraph.GetRange();
        const bool touched = (before != wxRICHTEXT_NONE && !range.IsOutside(before)) ||
                             (selection != wxRICHTEXT_NONE && !range.IsOutside(selection));
        if (touched && richtext::is_table_row(paragraph) && paragraph.GetCachedSize().y > 0)
            rows.push_back({paragraph.GetPosition().y, paragraph.GetPosition().y + paragraph.GetCachedSize().y});
    });
    RefreshBands(rows);
}

bool RTFTextCtrl::ScrollIntoView(long position, int keyCode)
{
    LayOutAround(position, true);
    return wxRichTextCtrl::ScrollIntoView(position, keyCode);
}

void RTFTextCtrl::CompleteLayout()
{
    FlagScope layingOut(m_layingOut);
    LayoutContent();
    while (m_partial) {
        const wxRichTextRange waiting = richtext::estimated_range(GetBuffer(), INT_MIN, INT_MAX);
        if (waiting == wxRICHTEXT_NONE) {
            m_partial = false;
            break;
        }
        LayOutMarked(waiting);
    }
    SetupScrollbars();
    Refresh(false);
}

void RTFTextCtrl::OnPaintLaidOut(wxPaintEvent& event)
{
    // A part scrolled to that waits for layout is laid out before it is drawn. What is
    // shown stays where it is; what follows may move, so all is drawn again.
    bool laidOut = false;
    Anchor anchor;
    if (m_partial && !IsFrozen()) {
        const Band shown = ShownBand();
        const wxRichTextRange waiting = richtext::estimated_range(GetBuffer(), shown.top, shown.bottom);
        if (waiting != wxRICHTEXT_NONE) {
            anchor = ShownAnchor();
            richtext::mark_for_layout(GetBuffer(), waiting);
            laidOut = true;
        }
    }
    {
        FlagScope painting(m_painting);
        wxRichTextCtrl::OnPaint(event);
        m_paintMeasures.reset();
    }
    if (laidOut) {
        KeepShown(anchor);
        Refresh(false);
    }
}

void RTFTextCtrl::PrepareContent(wxRichTextParagraphLayoutBox& container)
{
    richtext::tabs_to_fields(container);
    richtext::take_editor_pictures(container);
}

void RTFTextCtrl::PaintBackground(wxDC& dc)
{
    m_paintMeasures.reset();
    m_paintMeasures.emplace(dc);
    wxRichTextCtrl::PaintBackground(dc);
}

void RTFTextCtrl::PaintAboveContent(wxDC& dc)
{
    wxRichTextDrawingContext context(&GetBuffer());
    // Table rows are drawn again where the window is painted.
    const wxRect painted = GetUpdateRegion().GetBox();
    const int paintedTop = GetUnscaledPoint(GetLogicalPoint(painted.GetTopLeft())).y;
    // Nothing is drawn outside what is painted (a caret's blink paints a few pixels).
    dc.SetClippingRegion(
        wxRect(GetUnscaledPoint(GetLogicalPoint(painted.GetTopLeft())), GetUnscaledSize(painted.GetSize())));
    // Table rows are drawn again in their columns.
    richtext::draw_row_lines(dc, GetBuffer(), context, GetSelection(), GetBackgroundColour(), paintedTop,
                             paintedTop + GetUnscaledSize(painted.GetSize()).y);
    // The paint's context is not used for tabs after this.
    m_paintMeasures.reset();
}

bool RTFTextCtrl::CanDeleteRange(wxRichTextParagraphLayoutBox& container, const wxRichTextRange& range) const
{
    const bool piecewise = HasSelection() && &container == GetFocusObject() && range == GetSelectionRange() &&
                           !richtext::deletion_keeping_rows(container, range).empty();
    return (piecewise || richtext::deletion_keeps_rows(container, range)) &&
           wxRichTextCtrl::CanDeleteRange(container, range);
}

bool RTFTextCtrl::DeleteSelectedContent(long* newPos)
{
    const std::vector<wxRichTextRange> pieces = HasSelection() ? richtext::deletion_keeping_rows(*GetFocusObject(),
                                                                                                 GetSelectionRange())
                                                               : std::vector<wxRichTextRange>();
    if (pieces.empty())
        return wxRichTextCtrl::DeleteSelectedContent(newPos);
    const long start = GetSelectionRange().GetStart();
    // From the last piece on, so that the ranges of those before stay where they are.
    BeginBatchUndo(_("Delete"));
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        GetFocusObject()->DeleteRangeWithUndo(*piece, this, &GetBuffer());
    EndBatchUndo();
    SelectNone();
    if (newPos)
        *newPos = start - 1;
    return true;
}

bool RTFTextCtrl::CanInsertContent(wxRichTextParagraphLayoutBox& container, long pos) const
{
    return richtext::insertion_keeps_rows(container, pos) && wxRichTextCtrl::CanInsertContent(container, pos);
}

bool RTFTextCtrl::CanDeleteSelection() const
{
    return wxRichTextCtrl::CanDeleteSelection() && CanDeleteRange(*GetFocusObject(), GetSelectionRange());
}

bool RTFTextCtrl::ProcessBackKey(wxKeyEvent& event, int flags)
{
    // Every paragraph read from RTF says it has no bullet, which the toolkit takes for a
    // bullet to remove instead of joining the paragraphs: a paragraph that has none says
    // nothing of bullets (which reads the same).
    wxRichTextParagraph* paragraph = HasSelection()
                                         ? nullptr
                                         : GetFocusObject()->GetParagraphAtPosition(GetCaretPosition(), true);
    if (paragraph && paragraph->GetAttributes().HasBulletStyle() &&
        paragraph->GetAttributes().GetBulletStyle() == wxTEXT_ATTR_BULLET_STYLE_NONE)
        paragraph->GetAttributes().RemoveFlag(wxTEXT_ATTR_BULLET_STYLE);
    return wxRichTextCtrl::ProcessBackKey(event, flags);
}

void RTFTextCtrl::OnNewParagraph(wxRichTextEvent& event)
{
    event.Skip();
    // Shift+Enter (and Enter in a row's cell) breaks a line: no paragraph was made.
    if (event.GetFlags() & wxRICHTEXT_SHIFT_DOWN)
        return;
    wxRichTextParagraphLayoutBox* box = GetFocusObject();
    wxRichTextParagraph* item = box ? box->GetParagraphAtPosition(GetCaretPosition(), true) : nullptr;
    const wxRichTextObjectList::compatibility_iterator node = item ? box->GetChildren().Find(item) : nullptr;
    auto* before = node && node->GetPrevious() ? dynamic_cast<wxRichTextParagraph*>(node->GetPrevious()->GetData())
                                               : nullptr;
    if (!before)
        return;
    // Undone and redone with the Enter that made the paragraph.
    const bool changed = richtext::change_in_last_step(*this, *box, {before, item}, [&] {
        const bool carried = !richtext::is_table_row(*before) && !richtext::is_table_row(*item) &&
                             richtext::carry_paragraph_format(*before, *item);
        return richtext::continue_label(*item, *before) || carried;
    });
    if (!changed)
        return;
    item->Invalidate(wxRICHTEXT_ALL);
    box->Invalidate(item->GetRange());
    LayoutContent();
    Refresh(false);
}

void RTFTextCtrl::OnCharInRow(wxKeyEvent& event)
{
    event.Skip();
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN;
    const wxChar typed = event.GetUnicodeKey();
    const bool character = !enter && key != WXK_TAB && typed != WXK_NONE && typed >= 32 && typed != WXK_DELETE;
    if (!IsEditable() || (!enter && key != WXK_TAB && !character) || event.CmdDown() || event.AltDown())
        return;
    wxRichTextParagraphLayoutBox& box = *GetFocusObject();
    const long position = HasSelection() ? GetSelectionRange().GetStart() : GetInsertionPoint();
    const wxRichTextParagraph* row = richtext::row_at(box, position);
    if (!row)
        return;
    // What is typed at the start of a cell's paragraph (its first one too) is of that
    // paragraph, not of the paragraph or cell whose end is before it.
    if (wxRichTextAttr style; !HasSelection() && richtext::attributes_at_cell_paragraph_start(box, position, style))
        SetDefaultStyle(style);
    if (character) {
        // Nothing stands after a row's last cell: what is typed there goes into that cell.
        if (!HasSelection() && position == row->GetRange().GetEnd() && position > row->GetRange().GetStart())
            SetInsertionPoint(position - 1);
        return;
    }
    if (key == WXK_TAB) {
        event.Skip(false);
        const long next = richtext::neighbour_cell_start(box, position, event.ShiftDown());
        if (next >= 0) {
            SetInsertionPoint(next);
            ScrollIntoView(GetCaretPosition(), WXK_RIGHT);
        }
        return;
    }
    if (position == row->GetRange().GetEnd()) {
        event.Skip(false);
        if (HasSelection())
            return;
        NewParagraphAfterRow(*row);
        return;
    }
    // A paragraph inside a cell is a line break in the row.
    event.SetShiftDown(true);
}

void RTFTextCtrl::NewParagraphAfterRow(const wxRichTextParagraph& row)
{
    const long end = row.GetRange().GetEnd();
    GetFocusObject()->InsertNewlineWithUndo(&GetBuffer(), end, this, wxRICHTEXT_INSERT_INTERACTIVE);
    SetInsertionPoint(end + 1);
    ScrollIntoView(GetCaretPosition(), WXK_RIGHT);
}

std::shared_ptr<const richtext::RowLines> RTFTextCtrl::RowLinesAt(const wxPoint& bufferPoint)
{
    // Most text is not in tables: it needs no context to be measured with.
    const wxRichTextParagraph* paragraph = richtext::paragraph_at_y(GetBuffer(), bufferPoint.y);
    if (!paragraph || !richtext::is_table_row(*paragraph))
        return nullptr;
    return MeasuredOnScreen([&](wxDC& dc, wxRichTextDrawingContext& context) {
        return richtext::row_lines_at(GetBuffer(), bufferPoint.y, dc, context);
    });
}

std::optional<wxRect> RTFTextCtrl::RowCaretRect(wxRichTextParagraphLayoutBox* container)
{
    wxRect laidOut;
    if (!GetCaret() || (container && container != &GetBuffer()) || GetFocusObject() != &GetBuffer() ||
        !richtext::row_at(GetBuffer(), GetCaretPosition() + 1) ||
        !GetCaretPositionForIndex(GetCaretPosition(), laidOut, container))
        return std::nullopt;
    const std::optional<wxRect> shown = MeasuredOnScreen([&](wxDC& dc, wxRichTextDrawingContext& context) {
        return richtext::shown_caret(GetBuffer(), GetCaretPosition() + 1, dc, context);
    });
    if (!shown)
        return std::nullopt;
    // The caret stands at the top of the line it is shown on in its cell, as tall as that
    // line, not as the toolkit's line (which a picture in another cell makes taller).
    return wxRect(GetPhysicalPoint(shown->GetTopLeft()), wxSize(0, int(std::lround(shown->height * GetScale()))));
}

void RTFTextCtrl::OnMouseOnShownRow(wxMouseEvent& event)
{
    // The toolkit's handlers take the event after this one, at the laid-out place.
    event.Skip();
    if (event.GetEventType() == wxEVT_MOTION && !event.Dragging())
        return;
    if (event.GetEventType() == wxEVT_LEFT_DOWN)
        LetGoOfSelectionBeforePress(event.ShiftDown());
    // A click right of a row's text put the caret at the row's end (the toolkit placed it on
    // the button's press): it goes to the end of the row's last cell, where typing goes.
    if (event.GetEventType() == wxEVT_LEFT_UP && !HasSelection())
        KeepCaretOnItsLine(0);
    const wxPoint at = GetUnscaledPoint(GetLogicalPoint(event.GetPosition()));
    const wxPoint laidOut = LaidOutPoint(at);
    event.m_x += int(std::lround((laidOut.x - at.x) * GetScale()));
    event.m_y += int(std::lround((laidOut.y - at.y) * GetScale()));
}

void RTFTextCtrl::LetGoOfSelectionBeforePress(bool extending)
{
    // A press inside the selection would start the toolkit's drag and drop, which carries
    // the text in a form that cannot hold all this text holds: a press starts a new
    // selection wherever it lands. Shift+press extends the selection from its anchor.
    if (!HasSelection())
        return;
    const long anchor = GetSelectionAnchor();
    SelectNone();
    if (extending)
        SetCaretPosition(anchor);
}

wxPoint RTFTextCtrl::LaidOutPoint(const wxPoint& shown)
{
    if (const std::shared_ptr<const richtext::RowLines> row = RowLinesAt(shown))
        return row->laid_out_point(shown);
    return shown;
}

void RTFTextCtrl::LayOutNextChunk()
{
    FlagScope layingOut(m_layingOut);
    wxRichTextBuffer& buffer = GetBuffer();
    // (an edit may have moved what waits before where the last step started: looked for
    // from the start before all is taken as laid out)
    wxRichTextRange chunk = richtext::first_estimated_run(buffer, m_chunk, m_chunkFrom);
    if (chunk == wxRICHTEXT_NONE && m_chunkFrom > 0)
        chunk = richtext::first_estimated_run(buffer, m_chunk, 0);
    m_chunkFrom = chunk == wxRICHTEXT_NONE ? 0 : chunk.GetStart();
    if (chunk == wxRICHTEXT_NONE) {
        m_partial = false;
        SetupScrollbars();
        return;
    }
    // What is shown stays where it is when paragraphs above it are laid out.
    const Anchor anchor = ShownAnchor();
    wxStopWatch watch;
    LayOutMarked(chunk);
    const long elapsed = std::max(1L, watch.Time());
    // Grows at most twofold a step, so that one quick step does not make the next a long one.
    m_chunk = int(
        std::clamp<long>(std::min(long(m_chunk) * kIdleStepMs / elapsed, 2L * m_chunk), kMinChunk, kMaxChunk));
    if (KeepShown(anchor))
        Refresh(false);
}

void RTFTextCtrl::OnIdleLayout(wxIdleEvent& event)
{
    event.Skip();
    if (!m_partial || m_layingOut || IsFrozen() || !IsShownOnScreen())
        return;
    LayOutNextChunk();
    if (m_partial)
        event.RequestMore();
}

} // namespace Quizmint
