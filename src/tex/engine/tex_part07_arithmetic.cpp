// Scaled arithmetic.
#include "tex/engine/tex_base.h"

namespace texwx {

// Halves x, rounding odd values upward: half(3) is (3+1)/2 = 2 and half(-3) is (-3+1)/2 = -1,
// while even values divide exactly.
integer half(integer x) {
    integer Result;

    if (odd(x))
        Result = wrap_add(x, 1) / 2;
    else
        Result = x / 2;
    return Result;
}

scaled round_decimals(small_number k) {
    scaled Result;
    integer a;

    a = 0;
    while (k > 0) {
        decr(k);
        // Folds the digits from dig[k-1] down to dig[0], each step adding the digit times two and
        // dividing by 10, so later digits weigh less and less.
        a = (a + dig[k] * two) / 10;
    }
    // Adding 1 before halving rounds the doubled sum to the nearest value.
    Result = (a + 1) / 2;
    return Result;
}

void print_scaled(scaled s) {
    scaled delta;

    if (s < 0) {
        print_char('-');
        negate(s);
    }
    print_int(s / unity);
    print_char('.');
    s = 10 * (s % unity) + 5;
    delta = 10;
    do {
        if (delta > unity) s = s + 0100000 - 50000;
        print_char('0' + (s / unity));
        s = 10 * (s % unity);
        delta = delta * 10;
    } while (!(s <= delta));
}

// Returns n*x+y, or sets arith_error and returns 0 when the result would pass max_answer in either
// direction. The tests divide instead of multiply, so they cannot overflow: n=3, x=5, y=1,
// max_answer=100 passes 5 <= 33 and -5 <= 33 and yields 16.
scaled mult_and_add(integer n, scaled x, scaled y, scaled max_answer) {
    scaled Result;

    // Flipping both signs leaves n*x unchanged and makes n non-negative for the divisions below.
    if (n < 0) {
        negate(x);
        negate(n);
    }
    if (n == 0)
        Result = y;
    else if (((x <= (max_answer - y) / n) && (-x <= (max_answer + y) / n)))
        Result = n * x + y;
    else {
        arith_error = true;
        Result = 0;
    }
    return Result;
}

// The quotient is cut toward zero, and the global remainder is set to match. For x=7, n=-2, the
// signs flip to x=-7, n=2, which gives -3 with remainder -1; the remainder is then negated to 1,
// so 7 = (-3)(-2)+1. Division by zero sets arith_error, returns 0 and leaves x as the remainder.
scaled x_over_n(scaled x, integer n) {
    scaled Result;
    bool negative;

    negative = false;
    if (n == 0) {
        arith_error = true;
        Result = 0;
        remainder = x;
    } else {
        if (n < 0) {
            negate(x);
            negate(n);
            negative = true;
        }
        if (x >= 0) {
            Result = x / n;
            remainder = x % n;
        } else {
            Result = wrap_sub(0, wrap_sub(0, x) / n);
            remainder = wrap_sub(0, wrap_sub(0, x) % n);
        }
    }
    if (negative) negate(remainder);
    return Result;
}

scaled xn_over_d(scaled x, integer n, integer d) {
    scaled Result;
    bool positive;
    integer t;
    integer u;
    integer v;

    if (x >= 0)
        positive = true;
    else {
        negate(x);
        positive = false;
    }
    // Splits x at 0100000 so that no product of n with the whole of x is formed. Tracing x=100000,
    // n=3, d=2: t=5088, u=9, v=37856, and then u=32768*4+18928=150000 with remainder 0.
    t = (x % 0100000) * n;
    u = (x / 0100000) * n + (t / 0100000);
    v = (u % d) * 0100000 + (t % 0100000);
    // When the high quotient reaches 0100000 it cannot be recombined, so arith_error is set and u
    // keeps its unreduced value.
    if (u / d >= 0100000)
        arith_error = true;
    else
        u = 0100000 * (u / d) + (v / d);
    if (positive) {
        Result = u;
        remainder = v % d;
    } else {
        Result = -u;
        remainder = -(v % d);
    }
    return Result;
}

halfword badness(scaled t, scaled s) {
    halfword Result;
    integer r;

    // A zero t always gives 0, and a non-positive s gives inf_bad.
    if (t == 0)
        Result = 0;
    else if (s <= 0)
        Result = inf_bad;
    else {
        // This bound keeps t*297 at or below 2147483448. For larger t the divisor is s/297, which
        // is at least 5601; otherwise r falls back to t.
        if (t <= 7230584)
            r = (t * 297) / s;
        else if (s >= 1663497)
            r = t / (s / 297);
        else
            r = t;
        // Capping r at 1290 keeps r*r*r at or below 2146689000. The cube is then divided by
        // 01000000 with rounding; with t equal to s, r=297 and the result is
        // (26198073+131072)/262144 = 100.
        if (r > 1290)
            Result = inf_bad;
        else
            Result = (r * r * r + 0400000) / 01000000;
    }
    return Result;
}

}  // namespace texwx
