// Operator-precedence evaluation of the token list, over doubles and over intervals.
#include "mathcore/parse.h"

#include <cmath>
#include <vector>

namespace {

// The operators whose meaning is the same over doubles and over intervals.
template <class Value>
bool common_binary(char op, const Value& y, const Value& x, Value& out)
{
    // y is the left operand and x the right, in the order apply pops them.
    switch (op) {
    case '*': out = y * x; return true;
    case '+': out = y + x; return true;
    case '-': out = y - x; return true;
    default: return false;
    }
}

// Supplies the double version of what run needs: building numbers, combining, negating and picking
// a token's function.
struct double_arithmetic {
    using value = double;
    using function = parse_function;

    static function identity() { return parse_identity; }
    static function function_of(const parse_token& t) { return t.func; }
    static value number(double v) { return v; }
    static value factorial(value x) { return parse_factorial(x); }
    static value negate(value x) { return -x; }
    static value zero() { return 0.0; }
    // Pushes the result of a two-operand operator; false when it has none.
    static bool binary(char op, value y, value x, value& out)
    {
        if (common_binary(op, y, x, out))
            return true;
        switch (op) {
        // An infinite divisor gives NaN, not 0.
        case '/': out = std::isinf(x) ? std::nan("") : y / x; return true;
        case '^': out = parse_power(y, x); return true;
        // Logarithm of x to base y: y = 2, x = 8 gives 3.
        case 'l': out = std::log(x) / std::log(y); return true;
        default: return false;
        }
    }
};

// The interval counterpart; a missing operand becomes the default-constructed interval.
struct interval_arithmetic {
    using value = interval;
    using function = parse_interval_function;

    static function identity() { return interval_identity; }
    static function function_of(const parse_token& t) { return t.interval_func; }
    static value number(double v) { return interval::point(v); }
    static value factorial(value x) { return interval_factorial(x); }
    static value negate(value x) { return -x; }
    static value zero() { return interval(); }
    static bool binary(char op, value y, value x, value& out)
    {
        if (common_binary(op, y, x, out))
            return true;
        switch (op) {
        case '/': out = y / x; return true;
        case '^': out = interval_power(y, x); return true;
        default:
            // The logarithm to a base has no interval version.
            return false;
        }
    }
};

// Evaluates in a single left-to-right pass with a value stack and an operator stack. Every '(' on
// the operator stack, written out or opened by a function token, has a matching function-stack
// entry (identity for plain parentheses), applied when ')' closes it. Returns false when no value
// remains.
template <class Arithmetic, class VariableValue>
bool run(const std::vector<parse_token>& tokens, VariableValue variable_value, typename Arithmetic::value& result)
{
    using value = typename Arithmetic::value;
    using function = typename Arithmetic::function;
    // Scratch stacks kept per thread: a plotted curve evaluates once per pixel column.
    thread_local std::vector<value> values;
    thread_local std::vector<char> ops;
    thread_local std::vector<function> functions;
    // The stacks outlive each call, so they are emptied first; each Arithmetic has its own set.
    values.clear();
    ops.clear();
    functions.clear();

    auto pop_value = [&]() {
        // A missing operand reads as zero, so a list ending "3 +" gives 0 + 3 = 3.
        if (values.empty())
            return Arithmetic::zero();
        value v = values.back();
        values.pop_back();
        return v;
    };
    auto apply = [&](char op) {
        if (op == '_') {
            value x = pop_value();
            values.push_back(Arithmetic::negate(x));
            return;
        }
        value x = pop_value();
        value y = pop_value();
        value out{};
        // Operators the Arithmetic does not know consume their operands and push nothing.
        if (Arithmetic::binary(op, y, x, out))
            values.push_back(out);
    };
    // An operator or ")" arriving: reduce what binds at least as tightly.
    auto incoming = [&](char c) {
        int prec = parse::precedence(c);
        while (!ops.empty()) {
            char top = ops.back();
            // Equal precedence reduces, which makes binary operators left-associative: 2^3^2 is
            // (2^3)^2 = 64.
            if (parse::precedence(top) < prec)
                break;
            // A unary minus has no left operand: nothing before it can be reduced yet
            // (2^-3 is 2^(-3), --1 is 1).
            if (c == '_')
                break;
            // A closing parenthesis has met its opening one, so the paired function is applied to
            // the top value and the loop stops.
            if (top == '(' && c == ')') {
                function f = functions.empty() ? nullptr : functions.back();
                if (!values.empty()) {
                    value x = values.back();
                    values.pop_back();
                    // A function without an interval version leaves its argument unchanged.
                    values.push_back(f ? f(x) : x);
                }
                if (!functions.empty())
                    functions.pop_back();
                ops.pop_back();
                break;
            }
            ops.pop_back();
            if (top == '(' && !functions.empty())
                functions.pop_back();
            apply(top);
        }
        // ')' is consumed by its match; every other arrival, '=' included, waits on the stack.
        if (c != ')')
            ops.push_back(c);
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const parse_token& t = tokens[i];
        switch (t.kind) {
        case parse_token::number: values.push_back(Arithmetic::number(t.value)); break;
        // Values come from the caller's lookup, which gives 0 or the default interval for
        // non-letters.
        case parse_token::variable: values.push_back(variable_value(t.letter)); break;
        case parse_token::function:
            functions.push_back(Arithmetic::function_of(t));
            ops.push_back('(');
            // An explicit "(" right after a function name is skipped, so the function's own '(' is
            // the one a later ')' closes.
            if (i + 1 < tokens.size() && tokens[i + 1].kind == parse_token::parenthesis && tokens[i + 1].op_char == '(')
                ++i;
            break;
        case parse_token::op:
            if (t.op_char == '!') {
                // Factorial applies at once to the last value, binding tighter than any operator:
                // 2^3! raises 2 to 3!.
                if (!values.empty())
                    values.back() = Arithmetic::factorial(values.back());
            } else {
                incoming(t.op_char);
            }
            break;
        case parse_token::parenthesis:
            if (t.op_char == '(') {
                ops.push_back('(');
                functions.push_back(Arithmetic::identity());
            } else {
                incoming(')');
            }
            break;
        default: break;
        }
    }
    // '=' has precedence 0, so it reduces every operator still waiting.
    incoming('=');
    bool has_value = !values.empty();
    if (has_value)
        result = values.back();
    // Give back what an unusually long expression made the stacks grow to.
    if (values.capacity() > 4096 || ops.capacity() > 4096 || functions.capacity() > 4096) {
        std::vector<value>().swap(values);
        std::vector<char>().swap(ops);
        std::vector<function>().swap(functions);
    }
    return has_value;
}

} // namespace

int parse::evaluate(double& result) const
{
    if (tokens_.empty())
        return not_parsed;
    double v = 0;
    if (!run<double_arithmetic>(
            tokens_, [this](char letter) { return variable_value(letter); }, v))
        return no_value;
    // result is written before the checks, so -3 and -4 still deliver the value.
    result = v;
    if (std::isnan(v))
        return not_a_number;
    if (std::fabs(v) > max_magnitude)
        return too_large;
    return ok;
}

int parse::evaluate_interval(interval& result) const
{
    if (tokens_.empty())
        return not_parsed;
    interval v;
    if (!run<interval_arithmetic>(
            tokens_, [this](char letter) { return interval_variable_value(letter); }, v))
        return no_value;
    result = v;
    if (v.infinite_bounds() == 1)
        return too_large;
    if (v.nan_class() == 1)
        return not_a_number;
    return ok;
}
