#pragma once
// The drop-down of an "exprdropdown" input: its items drawn as their typeset TeX, with
// the heights and widths measured when they were typeset. The results belong to the
// input element, which outlives every combo box made from it.
#include <vector>
#include <wx/odcombo.h>

class TexResult;

namespace qm {

class exprComboBox : public wxOwnerDrawnComboBox {
public:
    exprComboBox(wxWindow* parent, int id, const wxString& value, const wxPoint& pos, const wxSize& size,
                 const wxArrayString& choices, std::vector<const TexResult*> itemResults,
                 std::vector<double> itemHeights, std::vector<double> itemWidths, long style,
                 const wxValidator& validator, const wxString& name);
    ~exprComboBox() override;

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

    std::vector<const TexResult*> itemResults;
    std::vector<double> itemHeights;
    std::vector<double> itemWidths;

private:
    const TexResult* resultOf(int item) const;
};

} // namespace qm
