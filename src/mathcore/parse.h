#pragma once
// The expression parser and evaluator of label formulas: one line of forgiving infix
// notation (implicit multiplication, "sin x", |x|, [x], x!, log_2 x, 30d, e, pi) over the
// variables a to z, evaluated over doubles or over intervals. Nothing throws: parsing
// returns the 1-based position of a rejected character, evaluation a status code.
#include "mathcore/interval.h"
#include "mathcore/parse_functions.h"

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

struct parse_token {
    enum kind_type { none = 0, number = 1, op = 2, variable = 3, function = 4, parenthesis = 6 };

    int kind = none;
    double value = 0; // number
    char op_char = 0; // operator (+ - * / ^ ! , = _ l) or parenthesis ( )
    char letter = 0;  // variable
    parse_function func = nullptr;
    parse_interval_function interval_func = nullptr;
    std::string name; // function name as matched

    bool operator==(const parse_token& other) const;
};

// Writes the token as its value, character or function name.
std::ostream& operator<<(std::ostream& out, const parse_token& token);

class parse {
public:
    // Result codes of evaluate() and evaluate_interval().
    static constexpr int ok = 0;
    static constexpr int no_value = -2;
    static constexpr int too_large = -3;
    static constexpr int not_a_number = -4;
    static constexpr int not_parsed = -5;
    // Largest magnitude evaluate() accepts.
    static constexpr double max_magnitude = 10000000.0;

    parse();
    // Parses at once, lower-casing the text.
    parse(const std::string& text, int mode);
    parse(const parse&) = default;
    parse(parse&&) = default;
    parse& operator=(const parse&) = default;
    parse& operator=(parse&&) = default;
    virtual ~parse();

    // 0 success, -1 no token, otherwise the 1-based position where the text was rejected
    // (one past the end for problems found at the end). Mode 1 accepts only expressions
    // that are linear in their variables.
    int set_expression(const std::string& text, int mode, bool lower);
    int set_expression(const char* text, int mode);

    bool set_variable(char letter, double value);
    bool set_interval_variable(char letter, interval value);
    double variable_value(char letter) const;
    interval interval_variable_value(char letter) const;
    bool is_defined(char letter) const;
    void undefine(char letter);
    int variable_count() const { return defined_count_; }
    void clear_variables();

    bool is_parsed() const { return parsed_; }
    const std::string& expression() const { return expression_; }
    const std::vector<parse_token>& tokens() const { return tokens_; }
    void write_tokens(std::ostream& out) const;

    // 0 with the value in result; -2 no value, -3 magnitude above 10000000 (result holds
    // it), -4 NaN (result holds it), -5 nothing parsed.
    int evaluate(double& result) const;
    // The same over the interval values of the variables: -3 when both bounds are
    // infinite, -4 when both are NaN.
    int evaluate_interval(interval& result) const;

    static int precedence(char op);
    static parse_function find_function(const std::string& name);
    static parse_interval_function find_interval_function(const std::string& name);

private:
    std::vector<parse_token> tokens_;
    bool parsed_ = false;
    int defined_count_ = 0;
    std::array<double, 26> values_{};
    std::array<interval, 26> interval_values_{};
    std::array<unsigned char, 26> defined_{};
    std::string expression_;
};
