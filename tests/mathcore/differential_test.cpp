// The evaluator and log-gamma against Python's math module, and interval evaluation
// against the point values it must enclose, over generated expressions.
#include "mathcore/log_gamma.h"
#include "mathcore/number_text.h"
#include "mathcore/parse.h"

#include "test_environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An expression written twice: in the parser's notation and as Python.
struct expression_pair {
    std::string ours;
    std::string python;
};

struct function_name {
    const char* ours;
    const char* python;
    // The codes are read by argument(): 1 wraps a subexpression as |a|+1, 2 as a/(|a|+1), and 3 as
    // 1/(|a|+1), so each result lands in the range named here.
    int domain; // 0 any argument, 1 at least 1, 2 inside (-1, 1), 3 inside (0, 1]
};

// Order matters: short_call() draws only from the first 20 entries, and those are exactly the
// domain-0 ones, so a restricted function placed before index 20 would reach short_call unguarded.
// Python names without "math." such as acot, sec and fact are bare names passed as they stand.
const function_name functions[] = {
    {"sin", "math.sin", 0},     {"cos", "math.cos", 0},   {"tan", "math.tan", 0},     {"atan", "math.atan", 0},
    {"exp", "math.exp", 0},     {"sinh", "math.sinh", 0}, {"cosh", "math.cosh", 0},   {"tanh", "math.tanh", 0},
    {"asinh", "math.asinh", 0}, {"acot", "acot", 0},      {"sec", "sec", 0},          {"csc", "csc", 0},
    {"cot", "cot", 0},          {"sech", "sech", 0},      {"csch", "csch", 0},        {"coth", "coth", 0},
    {"acsch", "acsch", 0},      {"abs", "math.fabs", 0},  {"floor", "math.floor", 0}, {"ceil", "math.ceil", 0},
    {"ln", "math.log", 1},      {"log", "math.log10", 1}, {"sqrt", "math.sqrt", 1},   {"sqr", "math.sqrt", 1},
    {"acosh", "math.acosh", 1}, {"acoth", "acoth", 1},    {"acsc", "acsc", 1},        {"asec", "asec", 1},
    {"asin", "math.asin", 2},   {"acos", "math.acos", 2}, {"atanh", "math.atanh", 2}, {"asech", "asech", 3},
};

// Builds each expression pair recursively from one seeded generator, so a fixed seed yields the
// same sequence of expressions on every run; depth shrinks by one at each nesting step.
class expression_generator {
public:
    expression_generator(std::uint64_t seed, bool with_base_logarithms)
        : rng_(seed), base_logarithms_(with_base_logarithms)
    {
    }

    // Returns 0 to n-1 by modulo; n must be positive, since pick(0) would divide by zero.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    // The top 53 bits times 2^-53 give a fraction in [0, 1), so the result lies in [a, b); with a
    // == b it returns a, which the interval test relies on for zero-width boxes.
    double uniform(double a, double b) { return a + (b - a) * static_cast<double>(rng_() >> 11) * 0x1.0p-53; }

    expression_pair expression(int depth)
    {
        // Besides the forced leaf at depth 0, one draw in five stops early, so trees come out
        // uneven rather than always full.
        if (depth == 0 || pick(5) == 0)
            return leaf();
        // Out of ten draws: binary 2, power 1, call 2, short call 1, bars 1, factorial 1, implicit
        // product 1, and negation or base logarithm 1.
        switch (pick(10)) {
        case 0:
        case 1: return binary(depth);
        case 2: return power(depth);
        case 3:
        case 4: return call(depth);
        case 5: return short_call();
        case 6: return bars(depth);
        case 7: return factorial();
        case 8: return implicit_product(depth);
        default:
            // pick(2) is drawn only when base logarithms are on, so turning them off also shifts
            // the random sequence that follows.
            if (base_logarithms_ && pick(2) == 0)
                return base_logarithm(depth);
            expression_pair a = expression(depth - 1);
            return {"-(" + a.ours + ")", "(-(" + a.python + "))"};
        }
    }

private:
    // Weights out of seven: an integer 0–9, a decimal, a variable three times, a constant, or a
    // degree literal. Decimal forms such as ".5", "2." and "1.5e1" are written identically on both
    // sides.
    expression_pair leaf()
    {
        static const char* const decimals[] = {"0.5", "2.5", "0.125", "1.75", "3.2",
                                               ".5",  "2.",  "1.5e1", "2e-1", "0.3"};
        static const char* const letters[] = {"a", "b", "c", "x"};
        static const char* const degrees[] = {"15", "30", "45", "90", "120"};
        switch (pick(7)) {
        case 0: {
            std::string n = std::to_string(pick(10));
            return {n, n};
        }
        case 1: {
            std::string d = decimals[pick(10)];
            return {d, d};
        }
        case 2:
        case 3:
        case 4: {
            std::string v = letters[pick(4)];
            return {v, v};
        }
        case 5: return pick(2) ? expression_pair{"pi", "math.pi"} : expression_pair{"e", "math.e"};
        default: {
            std::string d = degrees[pick(5)];
            // A degree literal like "30d" becomes math.radians(30) on the Python side.
            return {d + "d", "math.radians(" + d + ")"};
        }
        }
    }

    expression_pair binary(int depth)
    {
        static const char ops[] = {'+', '-', '*', '/'};
        char op = ops[pick(4)];
        expression_pair l = expression(depth - 1);
        expression_pair r = expression(depth - 1);
        // Both sides are fully parenthesised so neither language's precedence rules decide the
        // grouping. A '/' with a zero divisor makes the oracle answer "err", and that case is
        // skipped.
        return {"(" + l.ours + op + r.ours + ")", "(" + l.python + op + r.python + ")"};
    }

    expression_pair power(int depth)
    {
        // Negative and fractional exponents are parenthesised in the parser's text, since they
        // follow "^" directly; k below indexes these twelve rows.
        static const char* const exponents[][2] = {
            {"2", "2"},         {"3", "3"},         {"0.5", "0.5"},       {"(1/3)", "(1/3)"},
            {"(2/3)", "(2/3)"}, {"(3/5)", "(3/5)"}, {"-1", "-1"},         {"1.5", "1.5"},
            {"4", "4"},         {"(-2)", "(-2)"},   {"(-1/3)", "(-1/3)"}, {"(-3/5)", "(-3/5)"},
        };
        expression_pair base = expression(depth - 1);
        // One time in three the exponent is any subexpression, and the base becomes |base|+0.5, at
        // least 0.5; for example, a base of -3 becomes 3.5.
        if (pick(3) == 0) {
            // Any exponent over a positive base.
            expression_pair e = expression(depth - 1);
            return {"((|" + base.ours + "|+0.5)^(" + e.ours + "))",
                    "pw(math.fabs(" + base.python + ")+0.5, " + e.python + ")"};
        }
        int k = pick(12);
        return {"((" + base.ours + ")^" + exponents[k][0] + ")", "pw(" + base.python + ", " + exponents[k][1] + ")"};
    }

    // The argument moved into the function's domain, or left as it is.
    expression_pair argument(const function_name& f, int depth)
    {
        expression_pair a = expression(depth - 1);
        // One time in three a restricted function keeps its raw argument, so out-of-domain inputs
        // are compared too. For example, with a = 3, domain 2 gives 3/4 = 0.75, and domain 3 at a
        // = 0 gives 1.
        if (f.domain == 0 || pick(3) == 0)
            return a;
        switch (f.domain) {
        case 1: return {"(|" + a.ours + "|+1)", "(math.fabs(" + a.python + ")+1)"};
        case 2:
            return {"((" + a.ours + ")/(|" + a.ours + "|+1))", "((" + a.python + ")/(math.fabs(" + a.python + ")+1))"};
        default: return {"(1/(|" + a.ours + "|+1))", "(1/(math.fabs(" + a.python + ")+1))"};
        }
    }

    expression_pair call(int depth)
    {
        // Draws from the whole table, restricted domains included; argument() does the wrapping.
        const function_name& f = functions[pick(static_cast<int>(std::size(functions)))];
        expression_pair a = argument(f, depth);
        return {std::string(f.ours) + "(" + a.ours + ")", std::string(f.python) + "(" + a.python + ")"};
    }

    // "sin x", "sinx", "cos 30d": a function name without parentheses around a leaf.
    expression_pair short_call()
    {
        const function_name& f = functions[pick(20)]; // the functions defined everywhere
        expression_pair a = leaf();
        // The space is dropped, half the time, only for variable leaves such as "sinx"; e, pi,
        // digits and degree literals always keep it.
        std::string gap = (pick(2) == 0 && std::isalpha(static_cast<unsigned char>(a.ours[0])) && a.ours != "e" &&
                           a.ours != "pi")
                              ? ""
                              : " ";
        return {"(" + std::string(f.ours) + gap + a.ours + ")", std::string(f.python) + "(" + a.python + ")"};
    }

    expression_pair bars(int depth)
    {
        expression_pair a = expression(depth - 1);
        // |a| maps to math.fabs and [a] to math.floor.
        if (pick(2) == 0)
            return {"|" + a.ours + "|", "math.fabs(" + a.python + ")"};
        return {"[" + a.ours + "]", "math.floor(" + a.python + ")"};
    }

    // Small arguments only: a factorial of 15 inside cos() would compare rounding, not code.
    expression_pair factorial()
    {
        static const char* const arguments[] = {"x", "a", "b", "c", "0.5", "2.5", "3", "4", "1.75", "-0.5"};
        std::string a = arguments[pick(10)];
        // "-0.5" and the variable names fail isdigit, so they are always written in parentheses,
        // as in "(-0.5)!"; only "3!", "4!", "0.5!", "2.5!" and "1.75!" can appear bare.
        if (pick(2) == 0 && std::isdigit(static_cast<unsigned char>(a[0])))
            return {a + "!", "fact(" + a + ")"};
        return {"(" + a + ")!", "fact(" + a + ")"};
    }

    expression_pair implicit_product(int depth)
    {
        static const char* const letters[] = {"a", "b", "c", "x"};
        // Either a digit 1–9 followed by a variable, "(3x)" → "(3*x)", or two parenthesised groups
        // side by side, which Python needs as an explicit '*'.
        if (pick(2) == 0) {
            std::string n = std::to_string(1 + pick(9));
            std::string v = letters[pick(4)];
            return {"(" + n + v + ")", "(" + n + "*" + v + ")"};
        }
        expression_pair l = expression(depth - 1);
        expression_pair r = expression(depth - 1);
        return {"((" + l.ours + ")(" + r.ours + "))", "((" + l.python + ")*(" + r.python + "))"};
    }

    expression_pair base_logarithm(int depth)
    {
        static const char* const bases[] = {"2", "3", "10", "0.5"};
        std::string b = bases[pick(4)];
        expression_pair a = expression(depth - 1);
        // The argument |a|+1 is at least 1, so every base gets a defined logarithm; base 0.5 gives
        // non-positive results. Python computes it as a quotient of natural logs.
        return {"(log_" + b + "(|" + a.ours + "|+1))", "(math.log(math.fabs(" + a.python + ")+1)/math.log(" + b + "))"};
    }

    std::mt19937_64 rng_;
    bool base_logarithms_;
};

// Index k here matches values[i][k] and box[k] in the tests below.
const char variable_names[] = {'a', 'b', 'c', 'x'};

// Writes the cases to a temporary file, runs the Python oracle on it, and returns its output split
// into lines, one per case in order. A failed run is recorded with EXPECT so the lines still come
// back, and callers then check the count.
std::vector<std::string> run_oracle(const std::string& cases)
{
    auto dir = qmtest::make_temp_dir("oracle");
    auto file = dir / "cases.txt";
    qmtest::write_file(file, cases);
    auto result = qmtest::run_program({QM_PYTHON, QM_MATH_ORACLE, file.string()});
    EXPECT_EQ(result.status, 0) << "the Python oracle failed";
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Differential, EvaluatorAgreesWithPython)
{
    expression_generator gen(20261212, true);
    const int count = 600;
    std::vector<std::string> ours;
    std::vector<std::vector<double>> values;
    std::string cases;
    for (int i = 0; i < count; ++i) {
        expression_pair e = gen.expression(4);
        std::vector<double> v;
        std::string assignments;
        for (char name : variable_names) {
            // One time in four a value is an integer from -5 to 5, which hits zero divisors and
            // integer inputs to floor and factorial; otherwise it is uniform in [-5, 5).
            double value = gen.pick(4) == 0 ? gen.pick(11) - 5 : gen.uniform(-5, 5);
            v.push_back(value);
            // Yields "a=…;b=…;c=…;x=…", with a semicolon before every name except the first.
            assignments += std::string(assignments.empty() ? "" : ";") + name + "=" + format_c_double(value);
        }
        ours.push_back(e.ours);
        values.push_back(v);
        cases += "E\t" + e.python + "\t" + assignments + "\n";
    }
    std::vector<std::string> answers = run_oracle(cases);
    // Answers are matched to cases by position, so the count must agree before indexing.
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(count));

    int compared = 0;
    int mismatches = 0;
    for (int i = 0; i < count; ++i) {
        parse p;
        for (int k = 0; k < 4; ++k)
            p.set_variable(variable_names[k], values[i][k]);
        int parsed = p.set_expression(ours[i], 0, true);
        ASSERT_EQ(parsed, 0) << ours[i];
        double v = 0;
        int code = p.evaluate(v);
        const std::string& answer = answers[i];
        if (answer.rfind("err", 0) == 0)
            continue; // Python raises where IEEE arithmetic goes on with infinities or NaN
        // The value is read after a three-character prefix.
        double expected = std::stod(answer.substr(3));
        ++compared;
        bool agree;
        // NaN must be reported as not_a_number, and magnitudes clearly past max_magnitude as
        // too_large. Otherwise the value must match within 1e-9 relative with a floor of 1:
        // expected 250 allows 2.5e-7, while 0.01 allows 1e-9 absolute.
        if (std::isnan(expected))
            agree = code == parse::not_a_number;
        else if (std::fabs(expected) > parse::max_magnitude * (1 + 1e-9))
            agree = code == parse::too_large;
        else if (std::fabs(expected) < parse::max_magnitude * (1 - 1e-9))
            agree = code == parse::ok && std::fabs(v - expected) <= 1e-9 * std::fmax(1.0, std::fabs(expected));
        else
            agree = true; // too close to the limit to call
        // Only the first ten mismatches are printed, but every mismatch is counted.
        if (!agree && ++mismatches <= 10)
            ADD_FAILURE() << ours[i] << "\n  gives code " << code << " value " << format_c_double(v) << ", Python "
                          << answer;
    }
    EXPECT_EQ(mismatches, 0);
    // Most generated expressions have a value; the comparison is not vacuous.
    EXPECT_GT(compared, count * 2 / 3);
}

TEST(Differential, LogGammaAgreesWithPython)
{
    std::mt19937_64 rng(7);
    auto uniform = [&](double a, double b) { return a + (b - a) * static_cast<double>(rng() >> 11) * 0x1.0p-53; };
    std::vector<double> xs;
    for (int i = 0; i < 150; ++i)
        xs.push_back(uniform(-180, 180));
    for (int i = 0; i < 60; ++i)
        xs.push_back(uniform(1e-4, 15));
    for (int i = 0; i < 40; ++i)
        xs.push_back(std::exp(uniform(std::log(15.0), std::log(1e12))));
    // Odd k sits just above -k and even k just below, at an offset of 0.5e-7 to 1.5e-7.
    for (int k = 1; k <= 50; ++k) // close to the poles, on both sides
        xs.push_back(-k + (k % 2 ? 1e-7 : -1e-7) * uniform(0.5, 1.5));
    for (double x : {-34.5, -33.9, 12.999, 13.0, 999.5, 1000.5, 1e8, 2e8})
        xs.push_back(x);
    std::string cases;
    for (double x : xs)
        cases += "G\t" + format_c_double(x) + "\n";
    std::vector<std::string> answers = run_oracle(cases);
    ASSERT_EQ(answers.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        std::istringstream in(answers[i]);
        std::string value_text;
        int expected_sign = 0;
        in >> value_text >> expected_sign;
        double expected = std::stod(value_text);
        int sign = 0;
        double v = log_gamma_signed(xs[i], sign);
        // Relative tolerance 1e-12 with a floor of 1, so results near zero are checked to 1e-12
        // absolute.
        EXPECT_NEAR(v, expected, 1e-12 * std::fmax(1.0, std::fabs(expected))) << "x = " << format_c_double(xs[i]);
        EXPECT_EQ(sign, expected_sign) << "x = " << format_c_double(xs[i]);
    }
}

TEST(Differential, IntervalsEncloseEveryPointValue)
{
    expression_generator gen(4242, false);
    const int count = 400;
    const int samples = 24;
    int checked = 0;
    for (int i = 0; i < count; ++i) {
        expression_pair e = gen.expression(3);
        parse p;
        interval box[4];
        for (int k = 0; k < 4; ++k) {
            double lo = gen.uniform(-4, 4);
            // One width in five is zero, giving point intervals; otherwise lo in [-4, 4) and width
            // in [0, 3).
            double width = gen.pick(5) == 0 ? 0 : gen.uniform(0, 3);
            box[k] = interval(lo, lo + width);
            p.set_interval_variable(variable_names[k], box[k]);
        }
        ASSERT_EQ(p.set_expression(e.ours, 0, true), 0) << e.ours;
        interval r;
        // r is taken before sampling, because the sampling loop below overwrites the variables
        // with set_variable; its return code is not checked.
        p.evaluate_interval(r);
        for (int s = 0; s < samples; ++s) {
            for (int k = 0; k < 4; ++k) {
                int where = gen.pick(4);
                // A quarter of the samples sit on the lower end, a quarter on the upper, and half
                // inside, so the endpoints are always exercised.
                double x = where == 0 ? box[k].lo() : where == 1 ? box[k].hi() : gen.uniform(box[k].lo(), box[k].hi());
                p.set_variable(variable_names[k], x);
            }
            double v = 0;
            int code = p.evaluate(v);
            if (!std::isfinite(v) || (code != 0 && code != parse::too_large))
                continue;
            ++checked;
            // The scale is the largest of 1, |v| and the finite bounds of r; for example, v = 2
            // with r = [-1000, 5] gives a tolerance of 1e-6. Infinite bounds are left out so that
            // tol stays finite.
            double scale = std::fmax(1.0, std::fabs(v));
            if (std::isfinite(r.lo()))
                scale = std::fmax(scale, std::fabs(r.lo()));
            if (std::isfinite(r.hi()))
                scale = std::fmax(scale, std::fabs(r.hi()));
            double tol = 1e-9 * scale;
            // The widened comparison accepts values that fall outside only by rounding, within
            // tol.
            bool inside = r.contains(v) != 0 || (v >= r.lo() - tol && v <= r.hi() + tol);
            if (!inside) {
                std::ostringstream where;
                for (int k = 0; k < 4; ++k)
                    where << " " << variable_names[k] << "=" << format_c_double(p.variable_value(variable_names[k]))
                          << " in [" << format_c_double(box[k].lo()) << ", " << format_c_double(box[k].hi()) << "]";
                ADD_FAILURE() << e.ours << " = " << format_c_double(v) << " at" << where.str() << "\n  outside ["
                              << format_c_double(r.lo()) << ", " << format_c_double(r.hi()) << "]";
                // Reports at most one failing sample per expression.
                break;
            }
        }
    }
    // At least 3200 of the 9600 samples must be checked.
    EXPECT_GT(checked, count * samples / 3);
}

} // namespace
