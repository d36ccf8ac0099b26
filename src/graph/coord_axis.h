#pragma once
#include <vector>
#include <wx/string.h>

// One axis of a coordinate system: its range in axis units, its tick units (computed
// from the range while the automatic flags are on) and what of it is drawn.
class coordAxis {
public:
    // Upper bound on the tick counts a setter accepts; larger counts would only make
    // the drawing loop over an unreadable forest of ticks.
    static constexpr int maxTickCountLimit = 1000;
    // Upper bound on the positions one call of getTickPositions produces. No drawing
    // area is this many pixels wide, so every tick that can be told apart on a page or
    // screen is listed; a unit set so small that the range holds more gives none.
    static constexpr int maxTickPositions = 100000;

    bool autoScale = true;
    bool minorAutoScale = true;
    wxString label;
    bool showTicks = true;
    bool showMinorTicks = true;
    bool showTickLabels = true;
    bool shown = true;

    coordAxis();

    // The defaults, then the range (-1, 1).
    void setDefaults();

    // Refused (false, nothing changed) unless max > min and both and their difference are
    // finite; otherwise stores the range and recomputes the automatic units.
    bool setRange(double min, double max);
    bool setMin(double v) { return setRange(v, max_); }
    bool setMax(double v) { return setRange(min_, v); }

    // Refused unless u > 0 (and finite). The automatic flags stay as they are.
    bool setTickUnit(double u);
    bool setMinorTickUnit(double u);
    // Refused unless 1 < n <= maxTickCountLimit.
    bool setMaxTicks(int n);
    bool setMaxMinorTicks(int n);

    std::pair<double, double> getRange() const { return {min_, max_}; }
    double getMin() const { return min_; }
    double getMax() const { return max_; }
    double getLength() const { return max_ - min_; }
    double getTickUnit() const { return tickUnit_; }
    double getMinorTickUnit() const { return minorTickUnit_; }
    int getMaxTicks() const { return maxTicks_; }
    int getMaxMinorTicks() const { return maxMinorTicks_; }

    // which 1: the major unit, 2: the minor unit (steps 1-2-5 from a power of ten).
    void computeTickUnit(int which);

    // True when the major (which 1) or minor (which 2) unit divides the range into more
    // than maxTickPositions units: getTickPositions then lists none.
    bool hasTooManyTicks(int which) const;

    // Tick positions of the major (which 1) or minor (which 2) unit: 0 first when the
    // range holds it, then ascending positives, then descending negatives; none when the
    // range holds more than maxTickPositions units.
    void getTickPositions(std::vector<double>& list, int which) const;

private:
    double min_ = -1;
    double max_ = 1;
    int maxTicks_ = 10;
    int maxMinorTicks_ = 50;
    double tickUnit_ = 0.2;
    double minorTickUnit_ = 0.1;
};
