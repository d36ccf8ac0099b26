/*
 * Reads a path element's "d" text into PathData. BuildPath gathers the characters between command
 * letters, splits them into arguments, and runs the previous command when the next letter arrives,
 * so each command sees all its argument groups at once; the last command runs after the loop. x_
 * and y_ hold the current point across commands and are reset at the start of each build. Parsing
 * stops at the first command that ExecuteCommand refuses.
 */
#include "svg/svg_path.h"

#include "svg/value_parsers.h"

namespace SVG {

namespace {

constexpr const char* kPathAttributes[] = {"d"};

bool is_command_letter(char c)
{
    // 'e' is not a command, so the exponent in 1e5 stays inside its number.
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && c != 'e';
}

// "10-5" holds two numbers, "1e-5" one.
std::vector<std::string> split_arguments(const std::string& text)
{
    std::string spaced;
    spaced.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '-' starts a new number unless it follows 'e': "10-5" becomes "10 -5", while "1e-5"
        // stays whole.
        if (text[i] == '-' && !(i > 0 && text[i - 1] == 'e'))
            spaced.push_back(' ');
        spaced.push_back(text[i]);
    }
    std::vector<std::string> parts;
    split_string(spaced, " ,", true, parts);
    return parts;
}

} // namespace

Path::Path(Document* document, Node* parent) : Shape(document, parent, true)
{
    DeclareAttributes(kPathAttributes);
}

void Path::BuildPath(PathData& path)
{
    x_ = 0.0;
    y_ = 0.0;
    const std::string d = Attribute("d");
    char pending = 0;
    std::string arguments;
    for (const char c : d) {
        if (!is_command_letter(c)) {
            arguments.push_back(c);
            continue;
        }
        const std::vector<std::string> parts = split_arguments(arguments);
        arguments.clear();
        // Text before the first command letter is gathered but dropped, since nothing is pending
        // yet.
        if (pending != 0 && !ExecuteCommand(path, pending, parts))
            return;
        pending = c;
    }
    // The last command's result is not checked, because nothing follows it.
    if (pending != 0)
        ExecuteCommand(path, pending, split_arguments(arguments));
}

bool Path::ExecuteCommand(PathData& path, char command, const std::vector<std::string>& args)
{
    const bool relative = command >= 'a' && command <= 'z';
    const std::size_t count = args.size();
    auto hx = [&](std::size_t i) { return HorizontalLength(args[i]); };
    auto vy = [&](std::size_t i) { return VerticalLength(args[i]); };
    auto plain = [&](std::size_t i) {
        double value = 0.0;
        parse_double(args[i], value);
        return value;
    };
    // Relative commands add to the current point and absolute ones replace it. With current x 10
    // and an argument worth 3, 'l' gives 13 and 'L' gives 3.
    const double ox = relative ? 1.0 : 0.0; // factor applied to the current point

    switch (command) {
    case 'M':
    case 'm':
        // Exactly one pair is accepted; a move followed by more pairs is refused.
        if (count != 2)
            return false;
        x_ = ox * x_ + hx(0);
        y_ = ox * y_ + vy(1);
        path.MoveTo(x_, y_);
        return true;
    case 'L':
    case 'l':
        if (count % 2 != 0)
            return false;
        for (std::size_t i = 0; i < count; i += 2) {
            x_ = ox * x_ + hx(i);
            y_ = ox * y_ + vy(i + 1);
            path.LineTo(x_, y_);
        }
        return true;
    case 'H':
    case 'h':
        // H and V accept any count, zero included, and draw one segment per value.
        for (std::size_t i = 0; i < count; ++i) {
            x_ = ox * x_ + hx(i);
            path.LineTo(x_, y_);
        }
        return true;
    case 'V':
    case 'v':
        for (std::size_t i = 0; i < count; ++i) {
            y_ = ox * y_ + vy(i);
            path.LineTo(x_, y_);
        }
        return true;
    case 'C':
    case 'c':
        if (count % 6 != 0)
            return false;
        for (std::size_t i = 0; i < count; i += 6) {
            // All three points of a relative group are measured from the point before that group,
            // and the group's end point becomes the start of the next group.
            const double bx = ox * x_;
            const double by = ox * y_;
            const double x1 = bx + hx(i), y1 = by + vy(i + 1);
            const double x2 = bx + hx(i + 2), y2 = by + vy(i + 3);
            x_ = bx + hx(i + 4);
            y_ = by + vy(i + 5);
            path.CurveTo(x1, y1, x2, y2, x_, y_);
        }
        return true;
    case 'S':
    case 's':
        if (count % 4 != 0)
            return false;
        for (std::size_t i = 0; i < count; i += 4) {
            // The first control point is the current point itself, taken before the end point
            // moves.
            const double x1 = x_;
            const double y1 = y_;
            const double bx = ox * x_;
            const double by = ox * y_;
            const double x2 = bx + hx(i), y2 = by + vy(i + 1);
            x_ = bx + hx(i + 2);
            y_ = by + vy(i + 3);
            path.CurveTo(x1, y1, x2, y2, x_, y_);
        }
        return true;
    case 'A':
    case 'a':
        if (count % 7 != 0)
            return false;
        for (std::size_t i = 0; i < count; i += 7) {
            const double rx = hx(i);
            const double ry = vy(i + 1);
            // Rotation and both flags are plain numbers, not lengths; any nonzero flag counts as
            // true.
            const double rotation = plain(i + 2);
            const bool large = plain(i + 3) != 0.0;
            const bool sweep = plain(i + 4) != 0.0;
            x_ = ox * x_ + hx(i + 5);
            y_ = ox * y_ + vy(i + 6);
            path.ArcTo(rx, ry, rotation, x_, y_, large, sweep);
        }
        return true;
    case 'Z':
    // Any arguments are ignored, and x_ and y_ stay where the last command left them.
    case 'z': path.Close(); return true;
    default: return false;
    }
}

} // namespace SVG
