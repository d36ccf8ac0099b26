// The decimal arithmetic checked against Python's implementation of the General
// Decimal Arithmetic (its pure-Python decimal module, whose power is correctly
// rounded), with the context of the decimals offered to Lua: 34 digits, half up,
// exponents -6143 to 6144, clamping. A few thousand generated operands go through
// + - * / % ^ exp log log10 sqrt rescale and text conversion; every result must be the
// same text.
#include "quizmint/quizmintcore/decimal.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using qm::Decimal;

// The reference runs in a child Python process with the same context as the code under test.
// traps=[] makes invalid operations and overflow return NaN or Infinity instead of raising. It
// reads tab-separated op, a, b lines and writes one str() result per line, so results match cases
// only by position. rstrip('\n') removes just the newline, keeping trailing blanks in texts such
// as "1 ". 'rescale' quantizes to 1E-b, so b of 2 means exponent -2.
constexpr const char* referenceScript = R"PY(
import sys
import _pydecimal as decimal
D = decimal.Decimal
c = decimal.Context(prec=34, rounding=decimal.ROUND_HALF_UP, Emax=6144, Emin=-6143,
                    clamp=1, traps=[])
ops = {
    '+': lambda a, b: c.add(D(a), D(b)),
    '-': lambda a, b: c.subtract(D(a), D(b)),
    '*': lambda a, b: c.multiply(D(a), D(b)),
    '/': lambda a, b: c.divide(D(a), D(b)),
    '%': lambda a, b: c.remainder(D(a), D(b)),
    '^': lambda a, b: c.power(D(a), D(b)),
    'exp': lambda a, b: c.exp(D(a)),
    'log': lambda a, b: c.ln(D(a)),
    'log10': lambda a, b: c.log10(D(a)),
    'sqrt': lambda a, b: c.sqrt(D(a)),
    'rescale': lambda a, b: c.quantize(D(a), D('1E' + str(-int(b)))),
    'text': lambda a, b: c.create_decimal(a),
}
with open(sys.argv[1]) as cases, open(sys.argv[2], 'w') as out:
    for line in cases:
        op, a, b = line.rstrip('\n').split('\t')
        out.write(str(ops[op](a, b)) + '\n')
)PY";

// One line of the case file. b is empty for one-operand ops but is still written, so every line
// splits into three fields.
struct Case {
    std::string op, a, b;
};

// Mirrors the reference's table. Both operands are parsed even when b is unused, and any op not
// listed falls through to text conversion. For rescale, b must be integer text, since std::stoi
// parses it.
std::string ours(const Case& c)
{
    const Decimal a = Decimal::fromString(c.a);
    const Decimal b = Decimal::fromString(c.b);
    if (c.op == "+")
        return (a + b).toString();
    if (c.op == "-")
        return (a - b).toString();
    if (c.op == "*")
        return (a * b).toString();
    if (c.op == "/")
        return (a / b).toString();
    if (c.op == "%")
        return a.remainder(b).toString();
    if (c.op == "^")
        return a.power(b).toString();
    if (c.op == "exp")
        return a.exp().toString();
    if (c.op == "log")
        return a.ln().toString();
    if (c.op == "log10")
        return a.log10().toString();
    if (c.op == "sqrt")
        return a.sqrt().toString();
    if (c.op == "rescale")
        return a.rescale(std::stoi(c.b)).toString();
    return a.toString(); // text
}

// Operands: mostly everyday numbers, some with all 34 digits, some at the ends of
// the exponent range, and the special values.
class Operands {
public:
    // A fixed seed gives the same cases on every run, so a reported mismatch can be reproduced.
    explicit Operands(unsigned seed) : rng(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::string digits(int n)
    {
        std::string s;
        // The first digit is 1 to 9, so the result never starts with a zero; digits(3) might give
        // "407".
        s.push_back(static_cast<char>('1' + uniform(0, 8)));
        for (int i = 1; i < n; ++i)
            s.push_back(static_cast<char>('0' + uniform(0, 9)));
        return s;
    }

    std::string number(int maxDigits, int minExp, int maxExp, bool allowNegative = true)
    {
        // One time in four it uses all maxDigits digits, otherwise 1 to min(maxDigits, 6); the
        // sign is negative one time in three when allowed. number(3, -2, 2) could give "-47E1".
        const int n = uniform(0, 3) == 0 ? maxDigits : uniform(1, std::min(maxDigits, 6));
        std::string s = (allowNegative && uniform(0, 2) == 0 ? "-" : "") + digits(n);
        return s + "E" + std::to_string(uniform(minExp, maxExp));
    }

    std::string special()
    {
        // The 16 entries match the range 0 to 15 below, so adding one means raising that bound.
        static const char* values[] = {"0",     "-0", "0E+5", "0.000", "Infinity", "-Infinity", "NaN", "-NaN7",
                                       "sNaN3", "1",  "-1",   "1.000", "10",       "0.1",       "2",   "0.5"};
        return values[uniform(0, 15)];
    }

    std::string any()
    {
        // One in twenty is special, and one in twenty takes an exponent from -6176 to 6111. Those
        // are -6143 - 33 and 6144 - 33, the ends for a 34-digit coefficient. The rest use everyday
        // exponents from -12 to 8.
        const int kind = uniform(0, 19);
        if (kind == 0)
            return special();
        if (kind == 1)
            return number(34, -6176, 6111);
        return number(34, -12, 8);
    }

    std::string positive(int minExp, int maxExp) { return number(34, minExp, maxExp, false); }

    // A number whose leading digit stands at 10^adjusted, adjusted from minAdjusted to
    // maxAdjusted, with all 34 digits half of the time.
    std::string magnitude(int minAdjusted, int maxAdjusted, bool allowNegative = true)
    {
        // Subtracting n - 1 puts the leading digit at 10^adjusted: n of 3 with adjusted 2 gives
        // "123E0".
        const int n = uniform(0, 1) ? 34 : uniform(1, 12);
        const std::string sign = allowNegative && uniform(0, 1) ? "-" : "";
        return sign + digits(n) + "E" + std::to_string(uniform(minAdjusted, maxAdjusted) - (n - 1));
    }

    // Texts a database might hand over: plain, long (rounded on reading), in every
    // notation, and malformed.
    std::string text()
    {
        // Twenty-five malformed or boundary texts, indexed 0 to 24 below. None holds a tab or
        // newline, which would break the case file.
        static const char* odd[] = {" 1",
                                    "1 ",
                                    "1e",
                                    "abc",
                                    ".",
                                    "1.2.3",
                                    "+-1",
                                    "Inf",
                                    "-inf",
                                    "infinity",
                                    "nan12",
                                    "-NaN0012",
                                    "sNaN",
                                    "1E+999999999",
                                    "-1e-999999999",
                                    "",
                                    "+.5",
                                    "5.",
                                    "0E-7000",
                                    "1E+6144",
                                    "9.999E+6144",
                                    "12345678901234567890123456789012345",
                                    "99999999999999999999999999999999995",
                                    "1.2345678901234567890123456789012345E-6160",
                                    "NaN1234567890123456789012345678901234"};
        // Otherwise the sign is negative one time in four and there are 1 to 45 digits, so some
        // exceed 34 and must round. For the point position, -1 means no point, 0 a leading point
        // and n a trailing one.
        if (uniform(0, 4) == 0)
            return odd[uniform(0, 24)];
        std::string s = uniform(0, 3) == 0 ? "-" : "";
        const int n = uniform(1, 45);
        std::string d = digits(n);
        const int point = uniform(-1, n);
        if (point >= 0)
            d.insert(static_cast<std::size_t>(point), ".");
        s += d;
        // One time in three it adds an exponent in either letter case, reaching past both ends of
        // the exponent range.
        if (uniform(0, 2) == 0)
            s += (uniform(0, 1) ? "e" : "E") + std::to_string(uniform(-6200, 6200));
        return s;
    }

private:
    std::mt19937_64 rng;
};

// Cases are built in a fixed order that the reference's output lines must follow one for one.
std::vector<Case> generateCases()
{
    Operands g(20261212);
    std::vector<Case> cases;
    // Four hundred random pairs for each binary operator.
    for (const char* op : {"+", "-", "*", "/", "%"})
        for (int i = 0; i < 400; ++i)
            cases.push_back({op, g.any(), g.any()});
    for (int i = 0; i < 300; ++i)
        cases.push_back({"/", g.number(3, -2, 2), g.number(2, -2, 2)}); // exact quotients and their exponents
    // Exponents mix small integers, halves such as "7.5", short decimals, special values and
    // magnitudes. Bases are mostly short numbers or magnitudes from 10^-3 to 10^3.
    for (int i = 0; i < 800; ++i) {
        std::string y;
        switch (g.uniform(0, 5)) {
        case 0: y = std::to_string(g.uniform(-12, 12)); break;
        case 1: y = std::to_string(g.uniform(-20, 20)) + ".5"; break;
        case 2: y = g.number(4, -4, 0); break;
        case 3: y = g.special(); break;
        default: y = g.magnitude(-3, 2); break;
        }
        const std::string x = g.uniform(0, 3) == 0 ? g.any()
                              : g.uniform(0, 1)    ? g.number(4, -3, 1)
                                                   : g.magnitude(-3, 3);
        cases.push_back({"^", x, y});
    }
    for (int i = 0; i < 200; ++i) // near 1 to long powers: long exact values, or rounding errors that add up
        cases.push_back({"^", "1.0000" + g.digits(g.uniform(1, 12)), std::to_string(g.uniform(100, 30000))});
    // Fixed edge cases: square roots of 25 and 100 through power, trailing zeros of an exact base,
    // a signed infinity or NaN as an operand, and a large negative exponent.
    cases.push_back({"^", "1.0000001", "9000"});
    cases.push_back({"^", "25", "0.5"});
    cases.push_back({"^", "100", "0.5"});
    cases.push_back({"^", "1.000", "3"});
    cases.push_back({"^", "1.0", "2"});
    cases.push_back({"^", "-2", "Infinity"});
    cases.push_back({"^", "-Infinity", "0.5"});
    cases.push_back({"^", "-NaN", "2"});
    cases.push_back({"^", "5", "-40"});
    // Mostly magnitudes from 10^-40 to 10^3. Then the tiny 1E-40, 14149 (about 10^6144.9, above
    // the largest finite value) and -14200 at the other end.
    for (int i = 0; i < 400; ++i)
        cases.push_back({"exp", g.uniform(0, 9) == 0 ? g.any() : g.magnitude(-40, 3), ""});
    cases.push_back({"exp", "1E-40", ""});
    cases.push_back({"exp", "14149", ""});
    cases.push_back({"exp", "-14200", ""});
    // Positive magnitudes from 10^-400 to 10^400, plus exact powers of ten and the range ends,
    // where log10 gives exact integers.
    for (const char* op : {"log", "log10"}) {
        for (int i = 0; i < 400; ++i)
            cases.push_back({op, g.uniform(0, 9) == 0 ? g.any() : g.magnitude(-400, 400, false), ""});
        for (const char* x : {"1", "1.00", "10", "1000", "0.001", "1E+6144", "1E-6176"})
            cases.push_back({op, x, ""});
    }
    // Half are random operands; half are integers from 0 to 10000 written with two decimals. The
    // perfect squares among them give exact roots with exponent -1.
    for (int i = 0; i < 300; ++i)
        cases.push_back({"sqrt", g.uniform(0, 1) ? g.any() : std::to_string(g.uniform(0, 10000)) + ".00", ""});
    for (int i = 0; i < 300; ++i)
        cases.push_back({"sqrt", g.magnitude(-50, 50, false), ""});
    for (int i = 0; i < 300; ++i) {
        // One in ten takes places from -6200 to 6200, beyond both exponent limits, to reach the
        // NaN results.
        const int places = g.uniform(0, 9) == 0 ? g.uniform(-6200, 6200) : g.uniform(-40, 40);
        cases.push_back({"rescale", g.any(), std::to_string(places)});
    }
    for (int i = 0; i < 600; ++i)
        cases.push_back({"text", g.text(), ""});
    return cases;
}

// Only these two paths are tried; an empty result makes the test skip.
std::string python()
{
    for (const char* candidate : {"/usr/bin/python3", "/usr/local/bin/python3"})
        if (fs::exists(candidate))
            return candidate;
    return "";
}

} // namespace

TEST(DecimalAgainstPython, EveryResultIsTheReferenceText)
{
    const std::string interpreter = python();
    if (interpreter.empty())
        GTEST_SKIP() << "python3 is not installed";
    // The process id keeps runs in separate processes in separate directories.
    const fs::path dir = fs::path(testing::TempDir()) / ("qm_decimal_python_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "reference.py";
    const fs::path input = dir / "cases.tsv";
    const fs::path output = dir / "results.txt";
    // The temporary stream is flushed and closed at the end of this statement, before the child
    // runs.
    std::ofstream(script) << referenceScript;
    const std::vector<Case> cases = generateCases();
    {
        // Closing the case file at the end of this block puts every line on disk before the
        // reference reads it.
        std::ofstream out(input);
        for (const Case& c : cases)
            out << c.op << '\t' << c.a << '\t' << c.b << '\n';
    }
    const qmtest::RunResult reference = qmtest::run_program(
        {interpreter, script.string(), input.string(), output.string()});
    // A failing script stops the test and prints the child's output.
    ASSERT_EQ(reference.status, 0) << reference.output;
    std::ifstream results(output);
    std::size_t mismatches = 0;
    for (const Case& c : cases) {
        std::string expected;
        // Running out of reference lines stops the test; extra lines are never read.
        ASSERT_TRUE(std::getline(results, expected)) << "the reference gave fewer results than cases";
        const std::string got = ours(c);
        // Only the first 40 mismatches are reported in detail; the count checked below still
        // covers every case.
        if (got != expected && ++mismatches <= 40)
            ADD_FAILURE() << c.op << " '" << c.a << "' '" << c.b << "': " << got << " (reference " << expected << ")";
    }
    EXPECT_EQ(mismatches, 0u);
    fs::remove_all(dir);
}
