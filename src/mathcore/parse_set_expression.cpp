// Reading an expression text into the token list.
#include "mathcore/number_text.h"
#include "mathcore/parse.h"

#include <cstring>

namespace {

// Multiplier for the "d" suffix on numbers: "90d" is read as 90 * degree.
constexpr double degree = 0.017453292519943295;
constexpr double e_value = 2.718281828459045;
constexpr double pi_value = 3.141592653589793;
constexpr unsigned char en_dash = 150;    // single-byte en dash
constexpr unsigned char middle_dot = 183; // single-byte middle dot

bool is_space(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
bool is_letter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Only ASCII capitals change. Bytes of multibyte characters stay as they are, so the UTF-8 en dash
// and middle dot are still recognized after lowering.
char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The UTF-8 forms of the en dash and the middle dot count like their single-byte forms.
bool utf8_en_dash_at(const std::string& s, std::size_t i)
{
    // The i + 2 < size test keeps all three bytes in range before any is read.
    return i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xE2 &&
           static_cast<unsigned char>(s[i + 1]) == 0x80 && static_cast<unsigned char>(s[i + 2]) == 0x93;
}
bool utf8_middle_dot_at(const std::string& s, std::size_t i)
{
    return i + 1 < s.size() && static_cast<unsigned char>(s[i]) == 0xC2 && static_cast<unsigned char>(s[i + 1]) == 0xB7;
}

enum class group_kind { paren, abs, bracket, implicit };

// An open parenthesis, absolute value, floor or implicit function parenthesis, with what
// the linear (strict) mode tracks for it.
struct group {
    group_kind kind;
    bool closed; // no variable may appear inside
    bool holds;  // a variable appeared in the current term
    bool held;   // a variable appeared in any term
};

// Walks the text once, left to right, appending to tokens_. groups_ is a stack of open groupings
// whose top decides which closer is legal and where implicit parentheses end. In strict mode the
// stack also records whether the current term already holds a variable, so non-linear forms are
// rejected at the character that makes them so.
class expression_scanner {
public:
    expression_scanner(const std::string& text, bool strict, const parse& owner, std::vector<parse_token>& tokens)
        : s_(text), n_(text.size()), strict_(strict), owner_(owner), tokens_(tokens)
    {
    }

    // 0, -1 for no token, or the 1-based position of the rejected character.
    int run();

private:
    // Consumes one token's worth of characters from i; returns 0, or the 1-based position to
    // reject.
    int step(std::size_t& i);
    int number(std::size_t& i);
    int letters(std::size_t& i);
    int binary_operator(std::size_t& i, char sym, std::size_t width);
    int minus(std::size_t& i, std::size_t width);
    int factorial(std::size_t& i);
    int open_parenthesis(std::size_t& i);
    int close_parenthesis(std::size_t& i);
    int close_group_char(std::size_t& i, group_kind kind, int& open_count);
    void open_function_group(std::size_t& i, group_kind kind, const char* name);

    const parse_token* last() const { return tokens_.empty() ? nullptr : &tokens_.back(); }
    bool last_is_open_paren() const
    {
        return last() && last()->kind == parse_token::parenthesis && last()->op_char == '(';
    }
    bool last_is_operator_not_bang() const
    {
        return last() && last()->kind == parse_token::op && last()->op_char != '!';
    }
    // These are the tokens that end an operand. When another operand follows one of them,
    // implicit_multiply inserts '*'.
    bool last_is_value() const
    {
        const parse_token* t = last();
        if (!t)
            return false;
        return t->kind == parse_token::number || t->kind == parse_token::variable ||
               (t->kind == parse_token::parenthesis && t->op_char == ')') ||
               (t->kind == parse_token::op && t->op_char == '!');
    }
    // The last token, ignoring unary minus signs, is "^" or "/".
    bool after_power_or_division() const
    {
        // Unary minus ("_") is skipped, so in strict mode "2^-x" and "2/-x" count as following "^"
        // and "/".
        for (auto it = tokens_.rbegin(); it != tokens_.rend(); ++it) {
            if (it->kind == parse_token::op && it->op_char == '_')
                continue;
            return it->kind == parse_token::op && (it->op_char == '^' || it->op_char == '/');
        }
        return false;
    }

    void push_number(double v)
    {
        parse_token t;
        t.kind = parse_token::number;
        t.value = v;
        tokens_.push_back(std::move(t));
    }
    void push_op(char c)
    {
        parse_token t;
        t.kind = parse_token::op;
        t.op_char = c;
        tokens_.push_back(std::move(t));
    }
    void push_paren(char c)
    {
        parse_token t;
        t.kind = parse_token::parenthesis;
        t.op_char = c;
        tokens_.push_back(std::move(t));
    }
    void push_function(const parse_function_entry& e)
    {
        parse_token t;
        t.kind = parse_token::function;
        t.func = e.function;
        t.interval_func = e.interval_function;
        t.name = e.name;
        tokens_.push_back(std::move(t));
    }
    void implicit_multiply()
    {
        if (last_is_value())
            push_op('*');
    }

    // The innermost open group, or top_ for the whole expression when no group is open.
    group& level() { return groups_.empty() ? top_ : groups_.back(); }
    const group& enclosing() const { return groups_.size() >= 2 ? groups_[groups_.size() - 2] : top_; }
    void open_group(group_kind kind, bool closed)
    {
        // A closed group starts with no variable. Any other group inherits the current term's
        // state, so in strict mode "x*(y)" is rejected just like "x*y".
        bool start = closed ? false : level().holds;
        groups_.push_back({kind, closed, start, start});
    }
    void close_group()
    {
        // Any term with a variable makes the whole group variable: (x+1)(x-1) is not linear.
        group g = groups_.back();
        groups_.pop_back();
        if (g.held) {
            level().holds = true;
            level().held = true;
        }
    }
    // A "+" or a subtraction starts a new term.
    void new_term()
    {
        group& l = level();
        // Variables are already rejected inside a closed group, so it has nothing to reset.
        if (l.closed)
            return;
        // Inside a group, a new term resets to the enclosing group's state, not to false. In
        // "x*(1+y)" the group inherits x from outside, so y after the "+" is still rejected.
        l.holds = groups_.empty() ? false : enclosing().holds;
    }
    // Closes the implicit parentheses of functions opened at the current level; rejects at
    // pos when one of them is still empty.
    int close_implicit(int pos)
    {
        // "sin x + 1": the "+" closes sin's implicit parenthesis, giving sin(x)+1. "sin +" is
        // rejected because that parenthesis is still empty.
        while (!groups_.empty() && groups_.back().kind == group_kind::implicit) {
            if (last_is_open_paren())
                return pos;
            push_paren(')');
            close_group();
        }
        return 0;
    }

    const std::string& s_;
    std::size_t n_;
    bool strict_;
    const parse& owner_;
    std::vector<parse_token>& tokens_;
    std::vector<group> groups_;
    // Stands for the whole expression. It is never closed, so variables are allowed at top level.
    group top_{group_kind::paren, false, false, false};
    bool function_pending_ = false; // the next "(" holds a function's argument
    // Number of '|' groups still open. It helps decide whether the next '|' opens or closes.
    int open_abs_ = 0;
    // Number of '[' groups still open; a ']' is rejected when it is zero.
    int open_brackets_ = 0;
};

int expression_scanner::run()
{
    std::size_t i = 0;
    while (i < n_) {
        if (int r = step(i))
            return r;
    }
    // The position one past the last character is reported when the text ends too early.
    int end = static_cast<int>(n_) + 1;
    if (int r = close_implicit(end))
        return r;
    // A trailing operator other than '!', as in "2+", has no right operand.
    if (last_is_operator_not_bang())
        return end;
    // A '(', '|' or '[' was left unclosed; implicit parentheses were already closed just above.
    if (!groups_.empty())
        return end;
    // Text holding only spaces, or no text at all, yields no token and returns -1.
    return tokens_.empty() ? -1 : 0;
}

int expression_scanner::step(std::size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s_[i]);
    int pos = static_cast<int>(i) + 1;
    if (is_space(c)) {
        ++i;
        return 0;
    }
    if (c == en_dash)
        return minus(i, 1);
    // The three-byte UTF-8 en dash is consumed whole as one minus.
    if (utf8_en_dash_at(s_, i))
        return minus(i, 3);
    if (c == middle_dot)
        return binary_operator(i, '*', 1);
    if (utf8_middle_dot_at(s_, i))
        return binary_operator(i, '*', 2);
    // A leading '.' starts a number too, so ".5" reads as a number.
    if (is_digit(c) || c == '.')
        return number(i);
    if (is_letter(c))
        return letters(i);
    switch (c) {
    case '-': return minus(i, 1);
    case '!': return factorial(i);
    case '(': return open_parenthesis(i);
    case ')': return close_parenthesis(i);
    case '[': open_function_group(i, group_kind::bracket, "floor"); return 0;
    case ']': return close_group_char(i, group_kind::bracket, open_brackets_);
    case '|':
        // A '|' opens a new absolute value when none is open, at the start, or after '(' or an
        // operator. In "|2-|x||" the second '|' follows '-' and opens a nested group, and the last
        // two close the inner and outer groups.
        if (open_abs_ == 0 || last_is_operator_not_bang() || last_is_open_paren() || tokens_.empty()) {
            open_function_group(i, group_kind::abs, "abs");
            return 0;
        }
        return close_group_char(i, group_kind::abs, open_abs_);
    case '*':
    case '+':
    case ',':
    case '/':
    case '=':
    case '^': return binary_operator(i, static_cast<char>(c), 1);
    default:
        // "_" and characters without a class.
        return pos;
    }
}

int expression_scanner::number(std::size_t& i)
{
    std::size_t j = i;
    // Digits and dots are taken greedily, so "1.2.3" forms one run and read_c_double decides how
    // much of it is a number.
    while (j < n_ && (is_digit(static_cast<unsigned char>(s_[j])) || s_[j] == '.'))
        ++j;
    // 'e' is an exponent only when followed by a digit, or by a sign and then a digit. Otherwise
    // it is left for letters(), so "2e" is 2 times the constant e.
    if (j < n_ && s_[j] == 'e') {
        auto digit_at = [&](std::size_t k) { return k < n_ && is_digit(static_cast<unsigned char>(s_[k])); };
        auto sign_at = [&](std::size_t k) {
            return k < n_ && (s_[k] == '+' || s_[k] == '-' || static_cast<unsigned char>(s_[k]) == en_dash);
        };
        if (digit_at(j + 1)) {
            j += 1;
            while (digit_at(j))
                ++j;
        } else if (sign_at(j + 1) && digit_at(j + 2)) {
            j += 2;
            while (digit_at(j))
                ++j;
        }
    }
    double v = 0;
    std::size_t used = read_c_double(std::string_view(s_).substr(i, j - i), v);
    // If read_c_double stops early, the first character it left is rejected. For example, stopping
    // after 3 characters of "1.2.3" at the start rejects position 4.
    if (used < j - i)
        return static_cast<int>(i + used) + 1;
    // "x2" becomes x*2 and ")3" becomes )*3.
    implicit_multiply();
    push_number(v);
    i = j;
    // A 'd' right after the number converts it from degrees: "180d" is 180 * degree.
    if (i < n_ && s_[i] == 'd') {
        tokens_.back().value *= degree;
        ++i;
    }
    return 0;
}

int expression_scanner::letters(std::size_t& i)
{
    int pos = static_cast<int>(i) + 1;
    // Only prefixes up to the longest function name can match; looking further would
    // make a long run of letters cost the square of its length.
    const std::size_t longest = static_cast<std::size_t>(longest_parse_function_name());
    std::size_t run_end = i;
    while (run_end < n_ && run_end - i < longest && is_letter(static_cast<unsigned char>(s_[run_end])))
        ++run_end;
    const parse_function_entry* f = nullptr;
    std::size_t len = 0;
    // Prefixes are tried shortest first ("s", "si", "sin", ...) up to run_end, and the first one
    // that names a function wins.
    for (std::size_t k = 1; i + k <= run_end; ++k) {
        f = find_parse_function(s_.data() + i, static_cast<int>(k));
        if (f) {
            len = k;
            break;
        }
    }
    if (f) {
        // One more 'h' or 't' is then tried, giving the longer name: "sin" becomes "sinh", "sqr"
        // becomes "sqrt", "acos" becomes "acosh".
        if (i + len < n_ && (s_[i + len] == 'h' || s_[i + len] == 't')) {
            if (const parse_function_entry* longer = find_parse_function(s_.data() + i, static_cast<int>(len + 1))) {
                f = longer;
                ++len;
            }
        }
        // After '(' the new function nests inside the previous one: "sin cos x" becomes
        // sin(cos(x)). Otherwise earlier implicit parentheses close first: "sin x cos y" becomes
        // sin(x)*cos(y).
        if (!last_is_open_paren()) {
            if (int r = close_implicit(pos))
                return r;
        }
        implicit_multiply();
        i += len;
        // "log_2 8" pushes 2 and the 'l' operator, then an implicit parenthesis around 8. "log_"
        // with no digit after it is rejected at the underscore.
        if (std::strcmp(f->name, "log") == 0 && i < n_ && s_[i] == '_') {
            std::size_t j = i + 1;
            while (j < n_ && (is_digit(static_cast<unsigned char>(s_[j])) || s_[j] == '.'))
                ++j;
            if (j == i + 1)
                return static_cast<int>(i) + 1;
            double base = 0;
            read_c_double(std::string_view(s_).substr(i + 1, j - i - 1), base);
            push_number(base);
            push_op('l');
            i = j;
        } else {
            push_function(*f);
        }
        // Spaces are skipped, so "sin (x)" still uses the written parenthesis.
        while (i < n_ && is_space(static_cast<unsigned char>(s_[i])))
            ++i;
        // A written '(' sets function_pending_, so open_parenthesis marks that group closed.
        // Otherwise an implicit '(' is pushed, to be ended by close_implicit, or by
        // close_group_char at '|' or ']'.
        if (i < n_ && s_[i] == '(') {
            function_pending_ = true;
        } else {
            push_paren('(');
            open_group(group_kind::implicit, true);
        }
        return 0;
    }

    // The run starts no function name, so it is the constant e, "pi", or a one-letter variable.
    // Each variable is a single letter, so "xy" reads as x*y.
    char c0 = s_[i];
    if (c0 == 'e') {
        implicit_multiply();
        push_number(e_value);
        ++i;
        return 0;
    }
    if (c0 == 'p' && i + 1 < n_ && s_[i + 1] == 'i') {
        implicit_multiply();
        push_number(pi_value);
        i += 2;
        return 0;
    }
    char letter = ascii_lower(c0);
    if (!owner_.is_defined(letter))
        return pos;
    if (strict_) {
        group& l = level();
        // Strict mode rejects a variable in a closed group (function, abs or floor argument), a
        // second variable in one term ("x*y"), and a variable after "^" or "/" ("2^x", "2/x").
        if (l.closed || l.holds || after_power_or_division())
            return pos;
        l.holds = true;
        l.held = true;
    }
    implicit_multiply();
    parse_token t;
    t.kind = parse_token::variable;
    t.letter = letter;
    tokens_.push_back(std::move(t));
    ++i;
    return 0;
}

int expression_scanner::binary_operator(std::size_t& i, char sym, std::size_t width)
{
    int pos = static_cast<int>(i) + 1;
    // An operator cannot open the expression: "*2" is rejected at 1.
    if (tokens_.empty())
        return pos;
    // Implicit parentheses close first, so "sin x^2" is sin(x)^2.
    if (int r = close_implicit(pos))
        return r;
    if (last_is_operator_not_bang() || last_is_open_paren())
        return pos;
    if (strict_) {
        // Only "+" here, and binary "-" in minus(), start a new term; '*', '/', ',' and '='
        // continue it.
        if (sym == '+')
            new_term();
        // "x^2" and "(x+1)^2" are rejected, because the term, or the closed group just merged into
        // it, holds a variable.
        if (sym == '^' && level().holds)
            return pos;
    }
    push_op(sym);
    i += width;
    return 0;
}

int expression_scanner::minus(std::size_t& i, std::size_t width)
{
    int pos = static_cast<int>(i) + 1;
    // Minus is unary ("_") at the start, after '(' or after an operator other than '!': "-x",
    // "2*-3". A unary minus does not close implicit parentheses, so "sin -x" is sin(-x).
    if (tokens_.empty() || last_is_open_paren() || last_is_operator_not_bang()) {
        push_op('_');
    } else {
        if (int r = close_implicit(pos))
            return r;
        if (strict_)
            new_term();
        push_op('-');
    }
    i += width;
    return 0;
}

int expression_scanner::factorial(std::size_t& i)
{
    int pos = static_cast<int>(i) + 1;
    if (tokens_.empty())
        return pos;
    if (int r = close_implicit(pos))
        return r;
    const parse_token* t = last();
    bool operand = t->kind == parse_token::number || t->kind == parse_token::variable ||
                   (t->kind == parse_token::parenthesis && t->op_char == ')') ||
                   (t->kind == parse_token::op && t->op_char == '!');
    if (!operand)
        return pos;
    // Strict mode rejects "x!" and "(x+1)!" but accepts "x*3!", because there the last token is a
    // number.
    if (strict_ && level().holds && t->kind != parse_token::number)
        return pos;
    push_op('!');
    ++i;
    return 0;
}

int expression_scanner::open_parenthesis(std::size_t& i)
{
    // The group is closed when it holds a function argument, or in strict mode after "^" or "/":
    // "2^(x)" is rejected.
    bool closed = function_pending_ || (strict_ && after_power_or_division());
    function_pending_ = false;
    // "2(3)" becomes 2*(3), and ")(" gets a '*' between.
    implicit_multiply();
    push_paren('(');
    open_group(group_kind::paren, closed);
    ++i;
    return 0;
}

int expression_scanner::close_parenthesis(std::size_t& i)
{
    int pos = static_cast<int>(i) + 1;
    if (tokens_.empty())
        return pos;
    if (int r = close_implicit(pos))
        return r;
    // "()" and an operator without its right operand, "(2+)".
    if (last_is_open_paren() || last_is_operator_not_bang())
        return pos;
    // The innermost group must be a '(' group: "[2)" is rejected.
    if (groups_.empty() || groups_.back().kind != group_kind::paren)
        return pos;
    push_paren(')');
    close_group();
    ++i;
    return 0;
}

void expression_scanner::open_function_group(std::size_t& i, group_kind kind, const char* name)
{
    implicit_multiply();
    // Both "floor" and "abs" are in the table, so the lookup returns an entry.
    push_function(*find_parse_function(name, static_cast<int>(std::strlen(name))));
    push_paren('(');
    // Closed, so strict mode allows no variable inside absolute value or floor.
    open_group(kind, true);
    if (kind == group_kind::abs)
        ++open_abs_;
    else
        ++open_brackets_;
    ++i;
}

int expression_scanner::close_group_char(std::size_t& i, group_kind kind, int& open_count)
{
    int pos = static_cast<int>(i) + 1;
    if (open_count == 0)
        return pos;
    // One implicit function parenthesis may be open inside.
    if (!groups_.empty() && groups_.back().kind == group_kind::implicit) {
        if (last_is_open_paren())
            return pos;
        push_paren(')');
        close_group();
    }
    // The closer must match the innermost group: "(2]" is rejected.
    if (groups_.empty() || groups_.back().kind != kind)
        return pos;
    // "[]" and "[2+]" are rejected, because the group is empty or ends in an operator.
    if (last_is_open_paren() || last_is_operator_not_bang())
        return pos;
    push_paren(')');
    close_group();
    --open_count;
    ++i;
    return 0;
}

} // namespace

int parse::set_expression(const std::string& text, int mode, bool lower)
{
    // State is reset first, so a failed call leaves parsed_ false and no tokens.
    parsed_ = false;
    tokens_.clear();
    std::string work = text;
    // With lower, "SIN x" finds sin; without it, the capitals are read as one-letter variables.
    if (lower) {
        for (char& c : work)
            c = ascii_lower(c);
    }
    // expression_ keeps the text with each middle dot, single-byte or two-byte, turned into '*'.
    // The scanner reads work, which still holds the dots, and handles them itself.
    expression_.clear();
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (static_cast<unsigned char>(work[i]) == middle_dot) {
            expression_ += '*';
        } else if (utf8_middle_dot_at(work, i)) {
            expression_ += '*';
            // Skips the second byte of the two-byte middle dot.
            ++i;
        } else {
            expression_ += work[i];
        }
    }

    // mode 1 selects the strict (linear) checks; any other value selects the plain scan.
    expression_scanner scanner(work, mode == 1, *this, tokens_);
    int r = scanner.run();
    if (r != 0) {
        tokens_.clear();
        return r;
    }
    parsed_ = true;
    return 0;
}
