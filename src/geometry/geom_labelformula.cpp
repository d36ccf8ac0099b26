/*
 * Rewrites a label formula into an expression the parser can read, then evaluates it against the
 * figure. compile replaces each property reference, such as length(3), with a variable letter and
 * records which object and property that letter stands for. evaluate runs only after a successful
 * compile: it reads each referenced property from the figure, stores it in its letter and runs the
 * parser.
 */
#include "geometry/geom_labelformula.h"

#include "geometry/geom_figure.h"
#include "util/text_helpers.h"

#include <cctype>
#include <climits>

// The position of each name in this array is the property index kept in geom_labelformula_ref and
// passed to geom_obj::property_value.
const char* const geom_property_names[13] = {
    "position_x", "position_y",  "position_x2", "position_y2", "length", "slope", "diameter",
    "radius",     "angle_start", "angle_end",   "angle",       "rise",   "run",
};

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The leftmost match of: name, white space, "(", white space, digits, white space, ")".
// Returns false when there is none; otherwise the match's extent and the number.
bool find_reference(const std::string& text, const std::string& name, std::size_t& begin, std::size_t& end, int& id)
{
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        std::size_t i = at + name.size();
        while (i < text.size() && is_space(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '(')
            continue;
        ++i;
        while (i < text.size() && is_space(text[i]))
            ++i;
        const std::size_t digits = i;
        long long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Clamping at every digit keeps the value from overflowing, so an over-long id such as
            // 99999999999 becomes INT_MAX.
            value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
            ++i;
        }
        if (i == digits)
            continue;
        while (i < text.size() && is_space(text[i]))
            ++i;
        if (i >= text.size() || text[i] != ')')
            continue;
        begin = at;
        end = i + 1;
        id = static_cast<int>(value);
        return true;
    }
    return false;
}

} // namespace

geom_labelformula::geom_labelformula(geom_figure* figure, const wxString& text) : figure_(figure)
{
    compile(text);
}

bool geom_labelformula::compile(const wxString& text)
{
    refs_.clear();
    next_letter_ = 'a';
    compiled_ = false;
    std::string work = text_to_std_string(text);
    // Names are scanned in array order, not text order. For example, "radius(5)+length(3)" gives
    // length the letter a and radius the letter b, and is rewritten as "b+a".
    for (int property = 0; property < 13; ++property) {
        std::size_t begin, end;
        int id;
        while (find_reference(work, geom_property_names[property], begin, end, id)) {
            // With e skipped, a to y gives 24 letters. A 25th reference makes compile return false
            // with compiled_ still false.
            if (next_letter_ > 'y')
                return false;
            refs_.push_back(geom_labelformula_ref{id, next_letter_, property, figure_});
            // The reference is replaced by its letter, so the next search cannot find it again and
            // the while loop ends.
            work.replace(begin, end - begin, 1, next_letter_);
            ++next_letter_;
            if (next_letter_ == 'e')
                ++next_letter_;
        }
    }
    // Each letter is declared before set_expression parses the rewritten text.
    parser_.clear_variables();
    for (const auto& r : refs_)
        parser_.set_variable(r.letter, 0);
    rewritten_ = work;
    parser_.set_expression(work, 0, true);
    compiled_ = parser_.is_parsed();
    return compiled_;
}

double geom_labelformula::evaluate()
{
    if (!compiled_)
        return 0;
    // Letters are refreshed on every call, so the result follows the figure's current
    // measurements.
    for (const auto& r : refs_)
        parser_.set_variable(r.letter, property_value(r));
    double result = 0;
    // If evaluate writes nothing, the method returns the starting value of 0.
    parser_.evaluate(result);
    return result;
}

double geom_labelformula::property_value(const geom_labelformula_ref& ref) const
{
    // A missing figure, or an id that no object has, gives 0.
    if (!ref.figure)
        return 0;
    const geom_obj* o = ref.figure->find_object(ref.id);
    return o ? o->property_value(ref.property) : 0;
}
