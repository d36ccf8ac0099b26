#pragma once

// A rectangle of a coordinate system's plane: xmin, xmax, ymin, ymax in that order.
struct viewRect {
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;

    viewRect() = default;
    viewRect(double x0, double x1, double y0, double y1) : xmin(x0), xmax(x1), ymin(y0), ymax(y1) {}

    // Exact equality of all four values.
    bool operator==(const viewRect& o) const
    {
        return xmin == o.xmin && xmax == o.xmax && ymin == o.ymin && ymax == o.ymax;
    }
    bool operator!=(const viewRect& o) const { return !(*this == o); }
};
