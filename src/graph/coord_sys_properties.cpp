// The graph's properties window: building the controls, moving values between them and
// the graph, the range checks and the shared tick field of each axis.
#include "graph/coord_sys_properties.h"

#include "graph/coord_sys_window.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// clang-format off
wxBEGIN_EVENT_TABLE(coordSysProperties, wxFrame)
    EVT_CLOSE(coordSysProperties::OnClose)
    EVT_BUTTON(coordSysProperties::idOK, coordSysProperties::OnOK)
    EVT_BUTTON(coordSysProperties::idCancel, coordSysProperties::OnCancel)
    EVT_BUTTON(coordSysProperties::idApply, coordSysProperties::OnApply)
    EVT_CHECKBOX(coordSysProperties::idXAutoScale, coordSysProperties::OnXAutoScale)
    EVT_CHECKBOX(coordSysProperties::idYAutoScale, coordSysProperties::OnYAutoScale)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Pixels between neighbouring controls and around each block.
constexpr int gap = 7;
constexpr int fieldWidth = 75;

const char* const xLabelPlaces[] = {"above left", "above right", "below left", "below right"};
const char* const yLabelPlaces[] = {"top left", "top right", "bottom left", "bottom right"};
// Index i of either place list maps to labelPlaceCodes[i]; each code joins a vertical bit, 2 above
// or 1 below, with a horizontal one, 4 left or 8 right, so "above left" is 6.
const int labelPlaceCodes[] = {6, 10, 5, 9};

int label_place_item(int bits)
{
    // Only the first three codes are searched; 9 and any unknown code select the last item, so 10
    // gives 1 and 7 gives 3.
    for (int i = 0; i < 3; ++i)
        if (labelPlaceCodes[i] == bits)
            return i;
    return 3;
}

wxArrayString strings(std::initializer_list<const char*> items)
{
    wxArrayString out;
    for (const char* s : items)
        out.Add(s);
    return out;
}

wxTextCtrl* properties_field(wxWindow* panel)
{
    return new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(fieldWidth, -1));
}

wxStaticText* properties_text(wxWindow* panel, const wxString& s, long style = 0)
{
    return new wxStaticText(panel, wxID_ANY, s, wxDefaultPosition, wxDefaultSize, style);
}

// The controls side by side, centred vertically, a gap apart.
wxBoxSizer* properties_row(std::initializer_list<wxWindow*> controls)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    bool first = true;
    for (wxWindow* w : controls) {
        // The first control gets no left border; each later one gets a gap before it.
        sizer->Add(w, 0, wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT), first ? 0 : gap);
        first = false;
    }
    return sizer;
}

// What tells the two axis blocks apart, and where their controls go.
struct axisBlock {
    const char* title;
    wxWindowID autoScaleId;
    std::initializer_list<const char*> tickPlaces;
    const char* const* labelPlaces;
    const char* labelCaption;
    int lastRowFlags; // the border below the block's last row
    // Each reference binds a control pointer of the dialog, so build_axis_block stores its new
    // controls straight into those members.
    wxTextCtrl*& minField;
    wxTextCtrl*& maxField;
    wxCheckBox*& autoScaleBox;
    wxStaticText*& tickLabel;
    wxTextCtrl*& tickField;
    wxChoice*& tickLabelChoice;
    wxTextCtrl*& axisLabelField;
    wxChoice*& axisLabelChoice;
    wxCheckBox*& trigBox;
};

// One axis block: range, autoscale with the shared tick field and the tick labels' side,
// then the axis label, its place and the trig scale.
wxStaticBoxSizer* build_axis_block(wxWindow* panel, const axisBlock& b)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, b.title);
    b.minField = properties_field(panel);
    b.maxField = properties_field(panel);
    box->Add(properties_row(
                 {properties_text(panel, "minimum:"), b.minField, properties_text(panel, "maximum:"), b.maxField}),
             0, wxBOTTOM, gap);
    b.autoScaleBox = new wxCheckBox(panel, b.autoScaleId, "autoscale");
    // The tick field is shared: its caption reads "max ticks:" under autoscale and "tick unit:"
    // otherwise, while the other value waits in a stored member.
    b.tickLabel = properties_text(panel, "max ticks:");
    b.tickField = properties_field(panel);
    b.tickLabelChoice = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, strings(b.tickPlaces));
    box->Add(properties_row({b.autoScaleBox, b.tickLabel, b.tickField, properties_text(panel, "tick label pos:"),
                             b.tickLabelChoice}),
             0, wxBOTTOM, gap);
    b.axisLabelField = properties_field(panel);
    b.axisLabelChoice = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     strings({b.labelPlaces[0], b.labelPlaces[1], b.labelPlaces[2], b.labelPlaces[3]}));
    b.trigBox = new wxCheckBox(panel, wxID_ANY, "trig scale");
    // The last row gets the gap only when lastRowFlags is nonzero: 0 for the x block, wxBOTTOM for
    // the y block.
    box->Add(properties_row({properties_text(panel, b.labelCaption), b.axisLabelField,
                             properties_text(panel, "label pos:"), b.axisLabelChoice, b.trigBox}),
             0, b.lastRowFlags, b.lastRowFlags ? gap : 0);
    // Both choices start on their first item until a setter changes them.
    b.tickLabelChoice->SetSelection(0);
    b.axisLabelChoice->SetSelection(0);
    return box;
}

} // namespace

// ---- numbers in fields ----

double coordSysProperties::leadingNumber(const wxString& text)
{
    const std::string s = text.utf8_string();
    size_t i = 0;
    // Leading spaces, tabs and one '+' are skipped because from_chars accepts none of them; the
    // longest leading number is then read and the rest ignored, so "3.5 cm" gives 3.5.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && s[i] == '+')
        ++i;
    double v = 0;
    const auto result = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: too large reads as infinite, so the range checks refuse it;
        // too small reads as 0.
        const std::string_view number(s.data() + i, size_t(result.ptr - (s.data() + i)));
        const size_t e = number.find_first_of("eE");
        // Tiny means an exponent starting with '-', as in "1e-400", which gives a signed zero;
        // "1e400" gives infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        const bool negative = !number.empty() && number[0] == '-';
        if (tiny)
            return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    // Text with no leading number, empty text included, reads as 0.
    if (result.ec != std::errc())
        return 0;
    return v;
}

int coordSysProperties::leadingInteger(const wxString& text)
{
    const std::string s = text.utf8_string();
    size_t i = 0;
    // Same skipping as leadingNumber; digits are read in base 10 up to the first other character,
    // so "12.7" gives 12.
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && s[i] == '+')
        ++i;
    long long v = 0;
    const auto result = std::from_chars(s.data() + i, s.data() + s.size(), v, 10);
    // Beyond long long the sign picks INT_MIN or INT_MAX; values within it are clamped to int, so
    // "5000000000" gives INT_MAX.
    if (result.ec == std::errc::result_out_of_range)
        return (i < s.size() && s[i] == '-') ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

wxString coordSysProperties::numberText(double v)
{
    char buffer[64];
    // Twelve significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    std::snprintf(buffer, sizeof buffer, "%.12g", v); // the program runs with LC_NUMERIC "C"
    std::string s = buffer;
    // Any comma still produced becomes a point, so leadingNumber can read the text back.
    for (char& c : s)
        if (c == ',')
            c = '.';
    return wxString::FromUTF8(s);
}

wxString coordSysProperties::checkRanges(double xmin, double xmax, double ymin, double ymax)
{
    // The negated tests also reject NaN and equal bounds; only the first problem found is
    // reported, and an empty string means every range passes.
    if (!(xmax > xmin))
        return "xmax must be greater than xmin.";
    if (!(ymax > ymin))
        return "ymax must be greater than ymin.";
    if (ymin < -1e150)
        return "ymin must be larger than -1.0e150";
    if (xmin < -1e150)
        return "xmin must be larger than -1.0e150";
    if (ymax > 1e150)
        return "ymax must be smaller than 1.0e150";
    if (xmax > 1e150)
        return "xmax must be smaller than 1.0e150";
    return wxString();
}

// ---- building ----

coordSysProperties::coordSysProperties(coordSysWindow* graph, wxWindowID id, const wxString&, const wxPoint& pos,
                                       const wxSize& size, long)
    : wxFrame(graph, id, "Properties", pos, size,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT),
      graph_(graph)
{
    // Every control lives on this panel, which carries tab traversal between them.
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(build_axis_block(panel, {"x axis",
                                      idXAutoScale,
                                      {"above axis", "below axis"},
                                      xLabelPlaces,
                                      "axis label:",
                                      0,
                                      xMinField,
                                      xMaxField,
                                      xAutoScaleBox,
                                      xTickLabel,
                                      xTickField,
                                      xTickLabelChoice,
                                      xAxisLabelField,
                                      xAxisLabelChoice,
                                      xTrigBox}),
             0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(build_axis_block(panel, {"y axis",
                                      idYAutoScale,
                                      {"left of axis", "right of axis"},
                                      yLabelPlaces,
                                      "axis label",
                                      wxBOTTOM,
                                      yMinField,
                                      yMaxField,
                                      yAutoScaleBox,
                                      yTickLabel,
                                      yTickField,
                                      yTickLabelChoice,
                                      yAxisLabelField,
                                      yAxisLabelChoice,
                                      yTrigBox}),
             0, wxEXPAND | wxLEFT | wxRIGHT, gap);

    // grid, axes and layout flags
    gridChoice = new wxChoice(
        panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
        strings({"no grid", "horizontal grid", "vertical grid", "rectangular grid", "polar grid"}));
    axesChoice = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              strings({"no axes", "horizontal axis", "vertical axis", "both axes"}));
    equalScalingBox = new wxCheckBox(panel, wxID_ANY, "equal scaling");
    top->Add(properties_row({properties_text(panel, "grid:", wxALIGN_RIGHT), gridChoice,
                             properties_text(panel, "axes:"), axesChoice, equalScalingBox}),
             0, wxALL, gap);
    originBox = new wxCheckBox(panel, wxID_ANY, "Origin is always viewable");
    axesBox = new wxCheckBox(panel, wxID_ANY, "Axes are always viewable");
    top->Add(properties_row({originBox, axesBox}), 0, wxALL, gap);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(panel, idOK, wxGetStockLabel(wxID_OK));
    buttons->Add(ok);
    buttons->Add(new wxButton(panel, idCancel, wxGetStockLabel(wxID_CANCEL)), 0, wxLEFT | wxRIGHT, gap);
    buttons->Add(new wxButton(panel, idApply, wxGetStockLabel(wxID_APPLY)));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, gap);

    // Rectangular grid and both axes stay selected until setGridStyle and setAxesStyle change
    // them.
    gridChoice->SetSelection(3);
    axesChoice->SetSelection(3);
    ok->SetDefault();

    panel->SetSizer(top);
    top->SetSizeHints(panel);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    // Minimum and maximum size are pinned to the fitted size, so the frame cannot be resized.
    SetSizerAndFit(frameSizer);
    SetMinSize(GetSize());
    SetMaxSize(GetSize());
}

// ---- loading ----

void coordSysProperties::loadFrom(const coordSys& g)
{
    // Autoscale is set before max ticks and tick unit, because those setters fill the shared field
    // only for the mode the box already shows.
    setXMin(g.getViewXMin());
    setXMax(g.getViewXMax());
    setXAxisLabel(g.getXAxisLabel());
    setXAutoScale(g.getXAutoScale());
    setXMaxTicks(g.getXMaxTicks());
    setXTickUnit(g.getXTickUnit());
    setXTrigScale(g.xTrigScale);
    setYMin(g.getViewYMin());
    setYMax(g.getViewYMax());
    setYAxisLabel(g.getYAxisLabel());
    setYAutoScale(g.getYAutoScale());
    setYMaxTicks(g.getYMaxTicks());
    setYTickUnit(g.getYTickUnit());
    setYTrigScale(g.yTrigScale);
    setGridStyle(g.gridStyle);
    setAxesStyle(g.getAxesStyle());
    setEqualScaling(g.equalScaling);
    setOriginAlwaysViewable(g.originAlwaysViewable);
    setAxesAlwaysViewable(g.axesAlwaysViewable);
    setXAxisLabelPosition(g.getXAxisLabelPosition());
    setYAxisLabelPosition(g.getYAxisLabelPosition());
    setXTickLabelPosition(g.getXTickLabelPosition());
    setYTickLabelPosition(g.getYTickLabelPosition());
}

void coordSysProperties::setXMin(double v)
{
    xMinField->ChangeValue(numberText(v));
}
void coordSysProperties::setXMax(double v)
{
    xMaxField->ChangeValue(numberText(v));
}
void coordSysProperties::setYMin(double v)
{
    yMinField->ChangeValue(numberText(v));
}
void coordSysProperties::setYMax(double v)
{
    yMaxField->ChangeValue(numberText(v));
}
// The shared tick field's label follows the box; the values are loaded after it.
void coordSysProperties::setXAutoScale(bool on)
{
    xAutoScaleBox->SetValue(on);
    xTickLabel->SetLabel(on ? "max ticks:" : "tick unit:");
}

void coordSysProperties::setYAutoScale(bool on)
{
    yAutoScaleBox->SetValue(on);
    yTickLabel->SetLabel(on ? "max ticks:" : "tick unit:");
}
void coordSysProperties::setXTrigScale(bool on)
{
    xTrigBox->SetValue(on);
}
void coordSysProperties::setYTrigScale(bool on)
{
    yTrigBox->SetValue(on);
}
void coordSysProperties::setEqualScaling(bool on)
{
    equalScalingBox->SetValue(on);
}
void coordSysProperties::setOriginAlwaysViewable(bool on)
{
    originBox->SetValue(on);
}
void coordSysProperties::setAxesAlwaysViewable(bool on)
{
    axesBox->SetValue(on);
}
void coordSysProperties::setXAxisLabel(const wxString& text)
{
    xAxisLabelField->ChangeValue(text);
}
void coordSysProperties::setYAxisLabel(const wxString& text)
{
    yAxisLabelField->ChangeValue(text);
}

void coordSysProperties::setGridStyle(int style)
{
    // Out-of-range styles leave the current selection unchanged.
    if (style >= 0 && style <= 4)
        gridChoice->SetSelection(style);
}

void coordSysProperties::setAxesStyle(int style)
{
    if (style >= 0 && style <= 3)
        axesChoice->SetSelection(style);
}

void coordSysProperties::setXTickLabelPosition(int bits)
{
    // Only code 2 selects "above axis"; any other code selects "below axis".
    xTickLabelChoice->SetSelection(bits == 2 ? 0 : 1);
}
void coordSysProperties::setYTickLabelPosition(int bits)
{
    // Only 4 selects "left of axis"; anything else selects the right.
    yTickLabelChoice->SetSelection(bits == 4 ? 0 : 1);
}
void coordSysProperties::setXAxisLabelPosition(int bits)
{
    xAxisLabelChoice->SetSelection(label_place_item(bits));
}
void coordSysProperties::setYAxisLabelPosition(int bits)
{
    yAxisLabelChoice->SetSelection(label_place_item(bits));
}

void coordSysProperties::setXTickUnit(double u)
{
    // The unit is always stored, so it survives a later switch out of autoscale, but it is shown
    // only while autoscale is off.
    storedXTickUnit = u;
    if (!xAutoScaleBox->GetValue())
        xTickField->ChangeValue(numberText(u));
}

void coordSysProperties::setYTickUnit(double u)
{
    storedYTickUnit = u;
    if (!yAutoScaleBox->GetValue())
        yTickField->ChangeValue(numberText(u));
}

void coordSysProperties::setXMaxTicks(int n)
{
    storedXMaxTicks = n;
    // Under autoscale the field and caption show the count; otherwise it waits in storedXMaxTicks.
    if (xAutoScaleBox->GetValue()) {
        xTickLabel->SetLabel("max ticks:");
        xTickField->ChangeValue(wxString::Format("%d", n));
    }
}

void coordSysProperties::setYMaxTicks(int n)
{
    storedYMaxTicks = n;
    if (yAutoScaleBox->GetValue()) {
        yTickLabel->SetLabel("max ticks:");
        yTickField->ChangeValue(wxString::Format("%d", n));
    }
}

// ---- reading ----

double coordSysProperties::getXMin() const
{
    return leadingNumber(xMinField->GetValue());
}
double coordSysProperties::getXMax() const
{
    return leadingNumber(xMaxField->GetValue());
}
double coordSysProperties::getYMin() const
{
    return leadingNumber(yMinField->GetValue());
}
double coordSysProperties::getYMax() const
{
    return leadingNumber(yMaxField->GetValue());
}
bool coordSysProperties::getXAutoScale() const
{
    return xAutoScaleBox->GetValue();
}
bool coordSysProperties::getYAutoScale() const
{
    return yAutoScaleBox->GetValue();
}

double coordSysProperties::getXTickUnit()
{
    // The field holds the unit only while autoscale is off, and then what it holds replaces the
    // stored value, which is why this getter is not const; otherwise the value stored by loading
    // or toggling is returned.
    if (!xAutoScaleBox->GetValue())
        storedXTickUnit = leadingNumber(xTickField->GetValue());
    return storedXTickUnit;
}

double coordSysProperties::getYTickUnit()
{
    if (!yAutoScaleBox->GetValue())
        storedYTickUnit = leadingNumber(yTickField->GetValue());
    return storedYTickUnit;
}

int coordSysProperties::getXMaxTicks()
{
    // Read back from the field only under autoscale, where the field shows the count.
    if (xAutoScaleBox->GetValue())
        storedXMaxTicks = leadingInteger(xTickField->GetValue());
    return storedXMaxTicks;
}

int coordSysProperties::getYMaxTicks()
{
    if (yAutoScaleBox->GetValue())
        storedYMaxTicks = leadingInteger(yTickField->GetValue());
    return storedYMaxTicks;
}

int coordSysProperties::getXTickLabelPosition() const
{
    // Item 0 maps back to 2 and item 1 to 1, the codes setXTickLabelPosition reads.
    return xTickLabelChoice->GetSelection() == 0 ? 2 : 1;
}
int coordSysProperties::getYTickLabelPosition() const
{
    // 4 for the left, else 8, matching setYTickLabelPosition.
    return yTickLabelChoice->GetSelection() == 0 ? 4 : 8;
}

int coordSysProperties::getXAxisLabelPosition() const
{
    const int i = xAxisLabelChoice->GetSelection();
    // GetSelection can return wxNOT_FOUND; any index outside 0 to 3 falls back to code 9, the last
    // place.
    return labelPlaceCodes[i >= 0 && i < 4 ? i : 3];
}

int coordSysProperties::getYAxisLabelPosition() const
{
    const int i = yAxisLabelChoice->GetSelection();
    return labelPlaceCodes[i >= 0 && i < 4 ? i : 3];
}

// ---- applying ----

bool coordSysProperties::apply()
{
    // All four ranges are checked before anything changes; on failure an error box shows and the
    // graph is left untouched.
    const double x0 = getXMin(), x1 = getXMax(), y0 = getYMin(), y1 = getYMax();
    const wxString problem = checkRanges(x0, x1, y0, y1);
    if (!problem.empty()) {
        wxMessageBox(problem, "Error", wxOK | wxICON_ERROR, this);
        return false;
    }
    coordSysWindow& g = *graph_;
    // The view history is cleared before the new ranges go in.
    g.clearViewHistory();

    g.setXMin(x0);
    g.setXMax(x1);
    g.xTrigScale = xTrigBox->GetValue();
    // The autoscale mode is set before its value, and only the value for that mode is sent: max
    // ticks under autoscale, the tick unit otherwise.
    g.setXAutoScale(getXAutoScale());
    if (getXAutoScale())
        g.setXMaxTicks(getXMaxTicks());
    else
        g.setXTickUnit(getXTickUnit());
    // Axis labels are taken exactly as typed.
    g.setXAxisLabel(xAxisLabelField->GetValue());

    g.setYMin(y0);
    g.setYMax(y1);
    g.yTrigScale = yTrigBox->GetValue();
    g.setYAutoScale(getYAutoScale());
    if (getYAutoScale())
        g.setYMaxTicks(getYMaxTicks());
    else
        g.setYTickUnit(getYTickUnit());
    g.setYAxisLabel(yAxisLabelField->GetValue());

    // Grid and axes styles go in as item indices, the same numbering setGridStyle and setAxesStyle
    // select by.
    g.gridStyle = gridChoice->GetSelection();
    g.setAxesStyle(axesChoice->GetSelection());
    g.equalScaling = equalScalingBox->GetValue();
    g.originAlwaysViewable = originBox->GetValue();
    // These two flags steer layout's fitting: originAlwaysViewable stretches the ranges over the
    // intersection, and axesAlwaysViewable refits after equal scaling.
    g.axesAlwaysViewable = axesBox->GetValue();
    g.setXTickLabelPosition(getXTickLabelPosition());
    g.setYTickLabelPosition(getYTickLabelPosition());
    g.setXAxisLabelPosition(getXAxisLabelPosition());
    g.setYAxisLabelPosition(getYAxisLabelPosition());

    g.redraw();
    g.sendLayoutEventNow();
    g.sendPropertiesEvent();
    g.Refresh(true);

    // The units the graph holds after applying are read back into the dialog, so a later switch of
    // the autoscale box shows them.
    setXTickUnit(g.getXTickUnit());
    setYTickUnit(g.getYTickUnit());
    return true;
}

void coordSysProperties::toggleTickField(wxStaticText* label, wxTextCtrl* field, bool autoscaleOn, int& maxTicks,
                                         double& tickUnit)
{
    // Runs after the box has changed, so autoscaleOn is the new state and the field still holds
    // the old mode's value, which is saved before the field is refilled: turning autoscale on with
    // "0.5" in the field stores 0.5 as the unit and shows the stored count.
    if (autoscaleOn) {
        tickUnit = leadingNumber(field->GetValue());
        field->ChangeValue(wxString::Format("%d", maxTicks));
        label->SetLabel("max ticks:");
    } else {
        maxTicks = leadingInteger(field->GetValue());
        field->ChangeValue(numberText(tickUnit));
        label->SetLabel("tick unit:");
    }
    // The caption changes length, so the parent lays out again.
    label->GetParent()->Layout();
}

void coordSysProperties::OnXAutoScale(wxCommandEvent&)
{
    toggleTickField(xTickLabel, xTickField, xAutoScaleBox->GetValue(), storedXMaxTicks, storedXTickUnit);
}

void coordSysProperties::OnYAutoScale(wxCommandEvent&)
{
    toggleTickField(yTickLabel, yTickField, yAutoScaleBox->GetValue(), storedYMaxTicks, storedYTickUnit);
}

void coordSysProperties::OnOK(wxCommandEvent&)
{
    // OK closes the window only when apply succeeds; on a range error it stays open with the
    // message shown.
    if (apply())
        Destroy();
}

void coordSysProperties::OnCancel(wxCommandEvent&)
{
    // Cancel drops unapplied edits; changes made earlier with Apply stay in the graph.
    Destroy();
}

void coordSysProperties::OnApply(wxCommandEvent&)
{
    // Apply keeps the window open whether or not the ranges pass.
    apply();
}

void coordSysProperties::OnClose(wxCloseEvent&)
{
    // Closing destroys the window without applying, as Cancel does.
    Destroy();
}
