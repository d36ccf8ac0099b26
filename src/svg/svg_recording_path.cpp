#include "svg/svg_recording_path.h"

#include "svg/svg_recording_data.h"
#include "svg/svg_recording_matrix.h"

#include <cmath>
#include <numbers>

namespace SVG {

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;

// An angle brought into [0, 2π]; 2π itself stays, so a full turn is told from none.
double normalised(double angle)
{
    if (!std::isfinite(angle))
        return angle;
    while (angle > kTurn)
        angle -= kTurn;
    while (angle < 0)
        angle += kTurn;
    return angle;
}

struct ArcShape {
    double rx = 0, ry = 0, rotation = 0; // rotation in degrees
    bool sweep = false;
};

// The ellipse of an arc after a matrix: the half axes of its image and their direction.
// A matrix that only scales along the axes keeps the arc's radii in their order; a
// mirroring matrix turns the arc's sense.
ArcShape transformed_arc(const Matrix2D& m, const ArcShape& arc)
{
    ArcShape out = arc;
    out.sweep = (m.a * m.d - m.b * m.c < 0) != arc.sweep;
    if (m.b == 0 && m.c == 0 && (arc.rotation == 0 || m.a == m.d)) {
        out.rx = std::fabs(m.a * arc.rx);
        out.ry = std::fabs(m.d * arc.ry);
        return out;
    }
    // The columns of m × rotation × diag(rx, ry) span the new ellipse; its half axes are
    // the singular values, found from the eigenvalues of A Aᵀ.
    const double phi = arc.rotation * std::numbers::pi / 180.0;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double a11 = (m.a * cs + m.c * sn) * arc.rx, a12 = (-m.a * sn + m.c * cs) * arc.ry;
    const double a21 = (m.b * cs + m.d * sn) * arc.rx, a22 = (-m.b * sn + m.d * cs) * arc.ry;
    const double p = a11 * a11 + a12 * a12, q = a11 * a21 + a12 * a22, s = a21 * a21 + a22 * a22;
    const double mean = (p + s) / 2, spread = std::hypot((p - s) / 2, q);
    out.rx = std::sqrt(mean + spread);
    out.ry = std::sqrt(std::max(0.0, mean - spread));
    out.rotation = 0.5 * std::atan2(2 * q, p - s) * 180.0 / std::numbers::pi;
    return out;
}

std::string pair_text(double x, double y)
{
    return format_number(x) + " " + format_number(y) + " ";
}

} // namespace

const SVGPathData* SVGPathData::Of(const wxGraphicsPath& path)
{
    return path.IsNull() ? nullptr : dynamic_cast<const SVGPathData*>(path.GetPathData());
}

wxGraphicsObjectRefData* SVGPathData::Clone() const
{
    auto* copy = new SVGPathData(GetRenderer());
    copy->commands_ = commands_;
    copy->current_x_ = current_x_;
    copy->current_y_ = current_y_;
    copy->start_x_ = start_x_;
    copy->start_y_ = start_y_;
    return copy;
}

void SVGPathData::Add(char letter, std::initializer_list<double> values)
{
    Command command;
    command.letter = letter;
    std::copy(values.begin(), values.end(), command.v.begin());
    commands_.push_back(command);
}

void SVGPathData::MoveToPoint(wxDouble x, wxDouble y)
{
    Add('M', {x, y});
    current_x_ = start_x_ = x;
    current_y_ = start_y_ = y;
}

void SVGPathData::AddLineToPoint(wxDouble x, wxDouble y)
{
    if (commands_.empty()) {
        MoveToPoint(x, y);
        return;
    }
    Add('L', {x, y});
    current_x_ = x;
    current_y_ = y;
}

void SVGPathData::AddCurveToPoint(wxDouble cx1, wxDouble cy1, wxDouble cx2, wxDouble cy2, wxDouble x, wxDouble y)
{
    Add('C', {cx1, cy1, cx2, cy2, x, y});
    current_x_ = x;
    current_y_ = y;
}

void SVGPathData::AddPath(const wxGraphicsPathData* path)
{
    if (const auto* other = dynamic_cast<const SVGPathData*>(path))
        commands_.insert(commands_.end(), other->commands_.begin(), other->commands_.end());
}

void SVGPathData::CloseSubpath()
{
    Add('Z', {});
    current_x_ = start_x_;
    current_y_ = start_y_;
}

void SVGPathData::GetCurrentPoint(wxDouble* x, wxDouble* y) const
{
    if (x)
        *x = current_x_;
    if (y)
        *y = current_y_;
}

void SVGPathData::AddArc(wxDouble x, wxDouble y, wxDouble r, wxDouble startAngle, wxDouble endAngle, bool clockwise)
{
    const double s = normalised(startAngle), e = normalised(endAngle);
    // A turn or more in the arc's own direction is a full circle wherever it starts (the
    // toolkit draws growing angles when asked to go clockwise or a turn or more onwards).
    const bool growing = clockwise || endAngle - startAngle >= kTurn;
    const bool fullTurn = std::fabs(e - s) >= kTurn ||
                          (growing ? endAngle - startAngle : startAngle - endAngle) >= kTurn;
    // Anything but a full turn, and angles that are not numbers (which leave the path
    // unwritable rather than quietly short).
    if (!fullTurn) {
        // The span in the arc's own sense: clockwise (y down) is the direction of growing
        // angles, SVG's positive sweep.
        const double span = clockwise ? normalised(e - s) : normalised(kTurn - (e - s));
        AddLineToPoint(x + r * std::cos(s), y + r * std::sin(s));
        current_x_ = x + r * std::cos(e);
        current_y_ = y + r * std::sin(e);
        const bool large = std::fabs(span) > std::numbers::pi;
        Add('A', {r, r, 0, large ? 1.0 : 0.0, clockwise ? 1.0 : 0.0, current_x_, current_y_});
        return;
    }
    // A full turn: four quarters from the top, then on at the end angle.
    MoveToPoint(x, y - r);
    for (const auto& [ex, ey] : {std::pair{x + r, y}, std::pair{x, y + r}, std::pair{x - r, y}, std::pair{x, y - r}})
        Add('A', {r, r, 0, 0, 1, ex, ey});
    CloseSubpath();
    MoveToPoint(x + r * std::cos(e), y + r * std::sin(e));
}

void SVGPathData::AddRectangle(wxDouble x, wxDouble y, wxDouble w, wxDouble h)
{
    MoveToPoint(x, y);
    AddLineToPoint(x + w, y);
    AddLineToPoint(x + w, y + h);
    AddLineToPoint(x, y + h);
    CloseSubpath();
}

void SVGPathData::Transform(const wxGraphicsMatrixData* matrix)
{
    const SVGMatrixData* data = SVGMatrixData::Of(matrix);
    if (!data)
        return;
    const Matrix2D& m = data->GetMatrix();
    for (Command& command : commands_) {
        switch (command.letter) {
        case 'M':
        case 'L': m.TransformPoint(command.v[0], command.v[1]); break;
        case 'C':
            for (int i = 0; i < 6; i += 2)
                m.TransformPoint(command.v[i], command.v[i + 1]);
            break;
        case 'A': {
            const ArcShape arc = transformed_arc(m, {command.v[0], command.v[1], command.v[2], command.v[4] != 0});
            command.v[0] = arc.rx;
            command.v[1] = arc.ry;
            command.v[2] = arc.rotation;
            command.v[4] = arc.sweep ? 1 : 0;
            m.TransformPoint(command.v[5], command.v[6]);
            break;
        }
        default: command.blank_after_close = true; break;
        }
    }
}

bool SVGPathData::GetText(std::string& text) const
{
    text.clear();
    for (const Command& command : commands_) {
        const int count = command.letter == 'C' ? 6 : command.letter == 'A' ? 7 : command.letter == 'Z' ? 0 : 2;
        for (int i = 0; i < count; ++i)
            if (!std::isfinite(command.v[i]))
                return false;
        text += command.letter;
        switch (command.letter) {
        case 'C':
            text += pair_text(command.v[0], command.v[1]) + pair_text(command.v[2], command.v[3]);
            [[fallthrough]];
        case 'M':
        case 'L': text += pair_text(command.v[count - 2], command.v[count - 1]); break;
        case 'A':
            text += pair_text(command.v[0], command.v[1]);
            text += command.v[2] == 0 ? std::string("0") : format_number(command.v[2]);
            text += command.v[3] != 0 ? " 1" : " 0";
            text += command.v[4] != 0 ? " 1 " : " 0 ";
            text += pair_text(command.v[5], command.v[6]);
            break;
        default:
            if (command.blank_after_close)
                text += " ";
            break;
        }
    }
    return true;
}

} // namespace SVG
