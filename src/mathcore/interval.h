#pragma once
// A closed interval of doubles with interval versions of the expression operators.
// Nothing fails: undefined results show in the bounds (NaN bounds, or the whole line).

class interval {
public:
    interval() = default;
    // [lo, hi]; a reversed pair gives [0, 0]. A NaN bound is stored as given.
    interval(double lo, double hi);

    static interval point(double x) { return interval(x, x); }
    static interval pi();
    static interval half_pi();
    static interval whole_line();
    // Both bounds NaN.
    static interval undefined();

    double lo() const { return lo_; }
    double hi() const { return hi_; }
    double width() const { return hi_ - lo_; }

    // False (and no change) when the bounds would be reversed.
    bool set(double lo, double hi);
    bool set_lo(double x);
    bool set_hi(double x);
    void clear()
    {
        lo_ = 0;
        hi_ = 0;
    }

    // 1 both bounds infinite, 4 only lo, 3 only hi, 0 none.
    int infinite_bounds() const;
    // 1 both bounds NaN, 2 exactly one, 0 none.
    int nan_class() const;
    bool is_normal() const;
    // 1 inside, 0 outside, 2 undetermined (exactly one NaN bound).
    int contains(double x) const;

    bool below(double x) const { return x < lo_; }
    bool above(double x) const { return x > hi_; }
    bool at_or_below(double x) const { return x <= lo_; }
    bool at_or_above(double x) const { return x >= hi_; }
    bool equals(double x) const { return x == lo_ && x == hi_; }

    bool is_above(const interval& o) const { return o.hi_ < lo_; }
    bool is_below(const interval& o) const { return o.lo_ > hi_; }
    bool is_at_or_above(const interval& o) const { return o.hi_ <= lo_; }
    bool is_at_or_below(const interval& o) const { return o.lo_ >= hi_; }

private:
    double lo_ = 0;
    double hi_ = 0;
};

interval operator-(interval a);
interval operator+(interval a, interval b);
interval operator-(interval a, interval b);
interval operator*(interval a, interval b);
interval operator/(interval a, interval b);
interval operator+(interval a, double b);
interval operator-(interval a, double b);
interval operator*(interval a, double b);
interval operator/(interval a, double b);

// a^b with the expression parser's power rules for every combination of bounds.
interval interval_power(interval a, interval b);
// x! = Gamma(x + 1) over the interval, poles and local extrema included.
interval interval_factorial(interval a);
interval interval_identity(interval a);
