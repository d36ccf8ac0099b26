#pragma once
// Tolerant comparisons, rounding and small integer helpers shared by graphs, geometry
// figures and the expression evaluator. One absolute tolerance decides what "equal"
// means for doubles everywhere in the program.

constexpr double approx_tolerance = 1e-9;

// |a - b| strictly below the tolerance; false when either is NaN.
bool approx_equal(double a, double b);
bool approx_greater_equal(double a, double b);
bool approx_greater(double a, double b);
bool approx_less_equal(double a, double b);
bool approx_less(double a, double b);
bool approx_integer(double x);
bool approx_zero(double x);
bool approx_one(double x);

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -0.5 -> -0).
double round_nearest(double x);
// floor/ceil that treat values within the tolerance of the next integer as that integer.
double tolerant_floor(double x);
double tolerant_ceil(double x);
// Values of at least 1 keep n significant figures, smaller ones n decimal places;
// the last kept place is rounded half up for positive values and cut for negative ones.
double round_sigfigs(double x, int n);

// Euclid with the truncating remainder; the sign may follow the arguments (gcd(-3, 6) = -3).
// gcd(a, 0) is a.
int gcd(int a, int b);
// (|a| / gcd(a, b)) * |b|; 0 when both are 0.
int lcm(int a, int b);

// The smallest denominator d <= 10000 with d*x within the tolerance of an integer gives
// numerator/denominator in lowest terms. False (outputs untouched) when there is none or
// the numerator does not fit an int.
bool decimal_to_fraction(double x, int& numerator, int& denominator);
