// Drawing and measuring the typeset items of an "exprdropdown".
#include "quizmint/panels/expr_combo_box.h"

#include "quizmint/panels/tex_drawing.h"

#include <wx/dc.h>

namespace qm {

exprComboBox::exprComboBox(wxWindow* parent, int id, const wxString& value, const wxPoint& pos, const wxSize& size,
                           const wxArrayString& choices, std::vector<const TexResult*> results,
                           std::vector<double> heights, std::vector<double> widths, long style,
                           const wxValidator& validator, const wxString& name)
    : itemResults(std::move(results)), itemHeights(std::move(heights)), itemWidths(std::move(widths))
{
    // The lists are in place before the first item is measured.
    Create(parent, id, value, pos, size, choices, style, validator, name);
}

// An open list measures its items while the base classes go: close it while this class
// still answers.
exprComboBox::~exprComboBox()
{
    if (IsPopupShown())
        Dismiss();
}

const TexResult* exprComboBox::resultOf(int item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= itemResults.size())
        return nullptr;
    return itemResults[static_cast<std::size_t>(item)];
}

void exprComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    const TexResult* result = resultOf(item);
    if (result == nullptr) {
        wxOwnerDrawnComboBox::OnDrawItem(dc, rect, item, flags);
        return;
    }
    wxDCClipper clip(dc, rect);
    drawTexResult(dc, *result, 1.0, rect.x + 3, rect.y + 3);
}

// An item whose typesetting failed keeps the default size it was given; one without an
// entry (its element has typeset nothing yet) measures the same.
wxCoord exprComboBox::OnMeasureItem(size_t item) const
{
    return static_cast<wxCoord>(item < itemHeights.size() ? itemHeights[item] : 20);
}

wxCoord exprComboBox::OnMeasureItemWidth(size_t item) const
{
    return static_cast<wxCoord>(item < itemWidths.size() ? itemWidths[item] : 150);
}

} // namespace qm
