// qmtool expr: parse and evaluate one expression, over numbers or over intervals.
#include "command_registry.h"

#include "mathcore/number_text.h"
#include "mathcore/parse.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text must be non-empty and read in full, so "2x" or "" is rejected.
bool read_whole_number(std::string_view text, double& value)
{
    return !text.empty() && read_c_double(text, value) == text.size();
}

// "a=VALUE" (or "a=LO:HI" when interval is set) for one letter.
bool read_assignment(const std::string& arg, bool as_interval, char& letter, interval& range)
{
    // The shortest accepted form is one letter, "=" and one character, as in "x=2".
    if (arg.size() < 3 || arg[1] != '=')
        return false;
    char c = arg[0];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
        return false;
    letter = c;
    std::string_view value(arg);
    value.remove_prefix(2);
    std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) {
        double v = 0;
        if (!read_whole_number(value, v))
            return false;
        range = interval::point(v);
        return true;
    }
    // A range such as "x=1:3" is accepted only once --interval has been seen, and lo must not
    // exceed hi, so "x=3:1" fails.
    if (!as_interval)
        return false;
    double lo = 0, hi = 0;
    if (!read_whole_number(value.substr(0, colon), lo) || !read_whole_number(value.substr(colon + 1), hi))
        return false;
    if (lo > hi)
        return false;
    range = interval(lo, hi);
    return true;
}

int expr_usage()
{
    std::fprintf(stderr, "usage: qmtool expr 'EXPRESSION' [a=VALUE ...] [--interval a=LO:HI ...]\n");
    return 2;
}

int run_expr(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return expr_usage();
    const std::string& text = args[1];
    parse p;
    bool as_interval = false;
    // --interval takes effect only for assignments after it, because the flag is set as the
    // arguments are scanned.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--interval") {
            as_interval = true;
            continue;
        }
        char letter = 0;
        interval range;
        if (!read_assignment(args[i], as_interval, letter, range)) {
            std::fprintf(stderr, "qmtool expr: cannot read '%s'\n", args[i].c_str());
            return expr_usage();
        }
        // Every assignment sets both forms. A plain evaluation sees the range's lower bound, and a
        // point range gives the same value to both.
        p.set_variable(letter, range.lo());
        p.set_interval_variable(letter, range);
    }

    // A nonzero result is the position where parsing failed; it prints as "reject N" with exit
    // status 1.
    int rejected = p.set_expression(text, 0, true);
    if (rejected != 0) {
        std::printf("reject %d\n", rejected);
        return 1;
    }
    // The evaluation's result code is printed before the value, and the exit status stays 0
    // whatever that code is.
    if (as_interval) {
        interval r;
        int code = p.evaluate_interval(r);
        std::printf("%d [%s, %s]\n", code, format_c_double(r.lo()).c_str(), format_c_double(r.hi()).c_str());
    } else {
        double v = 0;
        int code = p.evaluate(v);
        std::printf("%d %s\n", code, format_c_double(v).c_str());
    }
    return 0;
}

} // namespace

QMTOOL_COMMAND("expr",
               "expr 'EXPRESSION' [a=VALUE ...] [--interval a=LO:HI ...] - print the result code and value of an "
               "expression (a parse failure prints 'reject POSITION')",
               run_expr);
