#pragma once
// The floating "Properties" window of an interactive graph: ranges, tick spacing, axis
// labels and their places, trig scaling, grid, axes and the layout flags. Not modal; OK
// and Apply write the values into the graph, Cancel and the close box leave it as it is.
#include <wx/frame.h>
#include <wx/string.h>

class coordSysWindow;
class coordSys;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class coordSysProperties : public wxFrame {
public:
    enum { idXAutoScale = 0, idYAutoScale = 1, idOK = 5100, idCancel = 5101, idApply = 5102 };

    // The title is always "Properties"; the style argument is not used.
    coordSysProperties(coordSysWindow* graph, wxWindowID id, const wxString& title,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // The graph's current settings into the controls, autoscale before the tick values.
    void loadFrom(const coordSys& graph);

    void setXMin(double v);
    void setXMax(double v);
    void setYMin(double v);
    void setYMax(double v);
    void setXAutoScale(bool on);
    void setYAutoScale(bool on);
    void setXTrigScale(bool on);
    void setYTrigScale(bool on);
    void setEqualScaling(bool on);
    void setOriginAlwaysViewable(bool on);
    void setAxesAlwaysViewable(bool on);
    void setXAxisLabel(const wxString& text);
    void setYAxisLabel(const wxString& text);
    void setGridStyle(int style);
    void setAxesStyle(int style);
    void setXTickLabelPosition(int bits);
    void setYTickLabelPosition(int bits);
    void setXAxisLabelPosition(int bits);
    void setYAxisLabelPosition(int bits);
    void setXTickUnit(double u);
    void setYTickUnit(double u);
    void setXMaxTicks(int n);
    void setYMaxTicks(int n);

    double getXMin() const;
    double getXMax() const;
    double getYMin() const;
    double getYMax() const;
    double getXTickUnit();
    double getYTickUnit();
    int getXMaxTicks();
    int getYMaxTicks();
    bool getXAutoScale() const;
    bool getYAutoScale() const;
    int getXTickLabelPosition() const;
    int getYTickLabelPosition() const;
    int getXAxisLabelPosition() const;
    int getYAxisLabelPosition() const;

    // Checks the ranges and writes everything into the graph; false, with the message
    // shown and nothing changed, when a range is wrong.
    bool apply();

    // The first failing range check, in the order the user is told of them; empty when
    // the ranges are usable.
    static wxString checkRanges(double xmin, double xmax, double ymin, double ymax);
    // The leading number of a text read in the C locale; 0 when there is none. "inf",
    // "nan" and numbers too large for a double read as infinite or NaN, which checkRanges
    // and the graph's setters refuse. The integer form reads base 10.
    static double leadingNumber(const wxString& text);
    static int leadingInteger(const wxString& text);
    // The text of a value in a field: "%.12g" and "%d" in the C locale.
    static wxString numberText(double v);

    // The controls, for the window's tests and the harness.
    wxTextCtrl* xMinField = nullptr;
    wxTextCtrl* xMaxField = nullptr;
    wxTextCtrl* yMinField = nullptr;
    wxTextCtrl* yMaxField = nullptr;
    wxTextCtrl* xTickField = nullptr;
    wxTextCtrl* yTickField = nullptr;
    wxStaticText* xTickLabel = nullptr;
    wxStaticText* yTickLabel = nullptr;
    wxCheckBox* xAutoScaleBox = nullptr;
    wxCheckBox* yAutoScaleBox = nullptr;

private:
    void toggleTickField(wxStaticText* label, wxTextCtrl* field, bool autoscaleOn, int& maxTicks, double& tickUnit);
    void OnClose(wxCloseEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnXAutoScale(wxCommandEvent& event);
    void OnYAutoScale(wxCommandEvent& event);

    coordSysWindow* graph_;
    int storedXMaxTicks = 0;
    int storedYMaxTicks = 0;
    double storedXTickUnit = 0;
    double storedYTickUnit = 0;
    wxTextCtrl* xAxisLabelField = nullptr;
    wxTextCtrl* yAxisLabelField = nullptr;
    wxChoice* xTickLabelChoice = nullptr;
    wxChoice* yTickLabelChoice = nullptr;
    wxChoice* xAxisLabelChoice = nullptr;
    wxChoice* yAxisLabelChoice = nullptr;
    wxCheckBox* xTrigBox = nullptr;
    wxCheckBox* yTrigBox = nullptr;
    wxChoice* gridChoice = nullptr;
    wxChoice* axesChoice = nullptr;
    wxCheckBox* equalScalingBox = nullptr;
    wxCheckBox* originBox = nullptr;
    wxCheckBox* axesBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
