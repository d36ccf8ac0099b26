/*
 * Holds the parser's variable storage, token comparison and printing, operator precedence and
 * function lookup. Each of the 26 letters maps case-insensitively to one slot, whose double value
 * and interval value share one defined flag. defined_count_ follows the set flags through the
 * setters and undefine.
 */
#include "mathcore/parse.h"

#include "mathcore/number_text.h"

#include <ostream>

namespace {
// Index 0..25 of a letter of either case, -1 for anything else.
int letter_index(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

// Counts variable i as defined, once.
void mark_defined(std::array<unsigned char, 26>& defined, int& count, int i)
{
    // Counting only on a new flag keeps defined_count_ equal to the number of set flags when a
    // letter is set twice.
    if (!defined[i]) {
        defined[i] = 1;
        ++count;
    }
}

} // namespace

bool parse_token::operator==(const parse_token& other) const
{
    // Fields not belonging to the kind are ignored, and other kinds, none included, are equal once
    // the kinds match. Functions compare only the double function pointer, and numbers compare by
    // value, so a NaN number never equals itself.
    if (kind != other.kind)
        return false;
    switch (kind) {
    case number: return value == other.value;
    case op:
    case parenthesis: return op_char == other.op_char;
    case variable: return letter == other.letter;
    case function: return func == other.func;
    default: return true;
    }
}

std::ostream& operator<<(std::ostream& out, const parse_token& token)
{
    switch (token.kind) {
    // Goes through format_c_double so the output is C notation whatever the locale.
    case parse_token::number: return out << format_c_double(token.value);
    case parse_token::op:
    case parse_token::parenthesis: return out << token.op_char;
    case parse_token::variable: return out << token.letter;
    case parse_token::function: return out << token.name;
    default: return out;
    }
}

parse::parse() = default;

parse::parse(const std::string& text, int mode)
{
    set_expression(text, mode, true);
}

parse::~parse() = default;

int parse::set_expression(const char* text, int mode)
{
    // A null pointer parses as empty text, with lower-casing on.
    return set_expression(std::string(text ? text : ""), mode, true);
}

bool parse::set_variable(char letter, double value)
{
    int i = letter_index(letter);
    if (i < 0)
        return false;
    values_[i] = value;
    // Either setter marks the letter defined for both its double and its interval value.
    mark_defined(defined_, defined_count_, i);
    return true;
}

bool parse::set_interval_variable(char letter, interval value)
{
    int i = letter_index(letter);
    if (i < 0)
        return false;
    interval_values_[i] = value;
    mark_defined(defined_, defined_count_, i);
    return true;
}

double parse::variable_value(char letter) const
{
    int i = letter_index(letter);
    // Non-letters read as 0.0 rather than failing.
    return i < 0 ? 0.0 : values_[i];
}

interval parse::interval_variable_value(char letter) const
{
    int i = letter_index(letter);
    return i < 0 ? interval() : interval_values_[i];
}

bool parse::is_defined(char letter) const
{
    int i = letter_index(letter);
    return i >= 0 && defined_[i];
}

void parse::undefine(char letter)
{
    int i = letter_index(letter);
    if (i >= 0 && defined_[i]) {
        defined_[i] = 0;
        --defined_count_;
    }
}

void parse::clear_variables()
{
    values_.fill(0.0);
    interval_values_.fill(interval());
    defined_.fill(0);
    defined_count_ = 0;
}

void parse::write_tokens(std::ostream& out) const
{
    for (const auto& t : tokens_)
        out << t;
}

int parse::precedence(char op)
{
    // Binding strength: + and - are 1, * and / are 2, unary minus '_' is 3, and ^ and the base
    // logarithm 'l' are 4. Everything else, including '(', ')' and the end marker '=', is 0, so
    // only ')' or '=' can reduce past an open parenthesis.
    switch (op) {
    case '+':
    case '-': return 1;
    case '*':
    case '/': return 2;
    case '_': return 3;
    case '^':
    case 'l': return 4;
    default: return 0;
    }
}

parse_function parse::find_function(const std::string& name)
{
    // Null when the name matches no entry.
    const parse_function_entry* e = find_parse_function(name.data(), static_cast<int>(name.size()));
    return e ? e->function : nullptr;
}

parse_interval_function parse::find_interval_function(const std::string& name)
{
    const parse_function_entry* e = find_parse_function(name.data(), static_cast<int>(name.size()));
    return e ? e->interval_function : nullptr;
}
