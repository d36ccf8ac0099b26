#pragma once
// Logarithm of the gamma function (Cephes' lgam algorithm) and the polynomial helpers it
// uses.

// ln |Gamma(x)|. Poles give +infinity with errno EDOM, overflow sign*infinity with ERANGE.
double log_gamma(double x);
// The same, with the sign of Gamma(x) (+1 or -1) in sign.
double log_gamma_signed(double x, int& sign);

// c[0]*x^n + c[1]*x^(n-1) + ... + c[n] (n+1 coefficients, highest power first).
double poly_eval(double x, const double* coefficients, int n);
float poly_eval(float x, const float* coefficients, int n);
// x^n + c[0]*x^(n-1) + ... + c[n-1] (n coefficients, leading 1 implied).
double poly_eval_monic(double x, const double* coefficients, int n);
float poly_eval_monic(float x, const float* coefficients, int n);
