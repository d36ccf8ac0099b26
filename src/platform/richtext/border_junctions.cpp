#include "platform/richtext/border_junctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace richtext {

namespace {

using SidePiece = std::pair<size_t, BorderSide>;
using SideRun = BorderSide::Run;

constexpr double kNear = 1e-4; // mm: places and ends nearer than this are one
constexpr double kGrain = 1e4; // the same, as the steps places are told apart by

long long grain(double mm)
{
    return std::llround(mm * kGrain);
}

bool is_double(const BorderSide& side)
{
    return side.line.style == BorderStyle::Double;
}

// Where each of a double piece's two lines runs (the upper or left one first).
std::array<SideRun, 2>& runs_of(BorderSide& side)
{
    if (!side.double_runs)
        side.double_runs = std::array<SideRun, 2>{{{side.from, side.to}, {side.from, side.to}}};
    return *side.double_runs;
}

// Where a horizontal double line and a vertical one meet: the vertical one's middle, the
// horizontal one's top, and the pieces of each there (indices into the pieces).
struct Junction {
    double x = 0, y = 0;
    std::vector<size_t> horizontal, vertical;
};
using Junctions = std::map<std::pair<long long, long long>, Junction>;

// Every place where a horizontal double piece and a vertical one touch: the vertical
// one's middle within the horizontal one's ends, and it reaching the horizontal one's room.
Junctions find_junctions(const std::vector<SidePiece>& pieces)
{
    const auto side = [&](size_t i) -> const BorderSide& { return pieces[i].second; };
    std::vector<size_t> verticals;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!side(i).horizontal && is_double(side(i)))
            verticals.push_back(i);
    Junctions out;
    if (verticals.empty())
        return out;
    std::sort(verticals.begin(), verticals.end(), [&](size_t a, size_t b) {
        return std::tuple(grain(side(a).at), side(a).from) < std::tuple(grain(side(b).at), side(b).from);
    });
    // The vertical pieces by their place (each a stretch of `verticals`), and how far down
    // the pieces of a place reach up to each of them.
    struct Place {
        double x;
        size_t begin, end;
    };
    std::vector<Place> places;
    std::vector<double> reach(verticals.size());
    for (size_t k = 0; k < verticals.size(); ++k) {
        const BorderSide& v = side(verticals[k]);
        if (places.empty() || grain(places.back().x) != grain(v.at))
            places.push_back({v.at, k, k});
        Place& place = places.back();
        reach[k] = k > place.begin ? std::max(reach[k - 1], v.to) : v.to;
        place.end = k + 1;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const BorderSide& h = side(i);
        if (!h.horizontal || !is_double(h))
            continue;
        const double top = h.at, foot = h.at + 3 * line_width_mm(h.line);
        auto place = std::lower_bound(places.begin(), places.end(), h.from - kNear,
                                      [](const Place& p, double x) { return p.x < x; });
        for (; place != places.end() && place->x <= h.to + kNear; ++place) {
            // Of the place's pieces that start above the line's foot, those that reach its top.
            const auto first = verticals.begin() + std::ptrdiff_t(place->begin);
            size_t k = size_t(std::upper_bound(first, verticals.begin() + std::ptrdiff_t(place->end), foot + kNear,
                                               [&](double y, size_t v) { return y < side(v).from; }) -
                              verticals.begin());
            while (k > place->begin && reach[k - 1] >= top - kNear) {
                --k;
                if (side(verticals[k]).to < top - kNear)
                    continue;
                Junction& j = out[{grain(place->x), grain(top)}];
                j.x = place->x;
                j.y = top;
                if (j.horizontal.empty() || j.horizontal.back() != i)
                    j.horizontal.push_back(i);
                j.vertical.push_back(verticals[k]);
            }
        }
    }
    for (auto& entry : out) {
        std::vector<size_t>& v = entry.second.vertical;
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    }
    return out;
}

// Horizontal pieces that run through a junction cut there in two, each part keeping the
// piece's ends; whether any was.
bool cut_at_junctions(std::vector<SidePiece>& pieces, const Junctions& junctions)
{
    std::map<size_t, std::vector<double>> cuts;
    for (const auto& entry : junctions) {
        const Junction& j = entry.second;
        for (size_t h : j.horizontal) {
            const BorderSide& s = pieces[h].second;
            if (s.from < j.x - kNear && s.to > j.x + kNear)
                cuts[h].push_back(j.x);
        }
    }
    if (cuts.empty())
        return false;
    std::vector<SidePiece> out;
    out.reserve(pieces.size() + cuts.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto found = cuts.find(i);
        if (found == cuts.end()) {
            out.push_back(std::move(pieces[i]));
            continue;
        }
        std::vector<double> at = found->second;
        std::sort(at.begin(), at.end());
        BorderSide whole = pieces[i].second;
        const std::array<SideRun, 2> runs = runs_of(whole);
        at.push_back(whole.to);
        double from = whole.from;
        for (size_t c = 0; c < at.size(); ++c) {
            BorderSide part = whole;
            part.from = from;
            part.to = at[c];
            for (size_t k = 0; k < 2; ++k)
                (*part.double_runs)[k] = {c == 0 ? runs[k].from : from, c + 1 == at.size() ? runs[k].to : at[c]};
            out.emplace_back(pieces[i].first, part);
            from = at[c];
        }
    }
    pieces = std::move(out);
    return true;
}

// The ends of the pieces at a junction of three or four arms.
void join(std::vector<SidePiece>& pieces, const Junction& j)
{
    double wh = 0, wv = 0; // the widths of the horizontal line's lines and the vertical one's
    bool h_edge = false, v_edge = false;
    for (size_t h : j.horizontal) {
        wh = std::max(wh, line_width_mm(pieces[h].second.line));
        h_edge = h_edge || pieces[h].second.on_edge;
    }
    for (size_t v : j.vertical) {
        wv = std::max(wv, line_width_mm(pieces[v].second.line));
        v_edge = v_edge || pieces[v].second.on_edge;
    }
    const double x = j.x, y = j.y;
    // Each piece's arm: left of the junction or right of it, above or below it.
    enum Arm { kNone, kLeft, kRight, kUp, kDown };
    const auto arm = [&](size_t i) {
        const BorderSide& s = pieces[i].second;
        if (s.horizontal)
            return s.from < x - kNear ? kLeft : s.to > x + kNear ? kRight : kNone;
        return s.from < y - kNear ? kUp : s.to > y + 3 * wh + kNear ? kDown : kNone;
    };
    bool has[5] = {};
    for (size_t h : j.horizontal)
        has[arm(h)] = true;
    for (size_t v : j.vertical)
        has[arm(v)] = true;
    if (int(has[kLeft]) + int(has[kRight]) + int(has[kUp]) + int(has[kDown]) < 3)
        return;
    // The line `line` (0: the upper or left one, 1: the other, 2: both) of each piece of
    // the arm ended at `at`.
    const auto end = [&](Arm which, int line, double at) {
        for (const std::vector<size_t>* members : {&j.horizontal, &j.vertical})
            for (size_t i : *members) {
                if (arm(i) != which)
                    continue;
                for (int k = 0; k < 2; ++k)
                    if (line == 2 || line == k) {
                        SideRun& run = runs_of(pieces[i].second)[size_t(k)];
                        (which == kLeft || which == kUp ? run.to : run.from) = at;
                    }
            }
    };
    if (has[kLeft] && has[kRight] && has[kUp] && has[kDown]) {
        end(kLeft, 2, x - 0.5 * wv);
        end(kRight, 2, x + 0.5 * wv);
        end(kUp, 2, y + wh);
        end(kDown, 2, y + 2 * wh);
    } else if (has[kUp] && has[kDown]) {
        // The vertical line runs on; its line on the side of the one that ends breaks for
        // that one's gap.
        const bool right = has[kRight];
        const int near = right ? 1 : 0, far = 1 - near;
        end(kUp, far, y + 3 * wh);
        end(kUp, near, y + wh);
        end(kDown, far, y);
        end(kDown, near, y + 2 * wh);
        if (right)
            end(kRight, 2, v_edge ? x + 3.5 * wv : x + 0.5 * wv);
        else
            end(kLeft, 2, v_edge ? x - 3.5 * wv : x - 0.5 * wv);
    } else {
        const bool down = has[kDown];
        const int near = down ? 1 : 0, far = 1 - near;
        end(kLeft, far, x + 1.5 * wv);
        end(kLeft, near, x - 0.5 * wv);
        end(kRight, far, x - 1.5 * wv);
        end(kRight, near, x + 0.5 * wv);
        if (down)
            end(kDown, 2, h_edge ? y + 5 * wh : y + 2 * wh);
        else
            end(kUp, 2, h_edge ? y - 2 * wh : y + wh);
    }
}

// Pieces by their direction and place (whether horizontal, and where along the other axis).
using PiecesByLine = std::map<std::pair<bool, long long>, std::vector<const BorderSide*>>;

// The pieces that `keep` says, by their direction and place.
template <class Keep>
PiecesByLine pieces_by_line(const std::vector<SidePiece>& pieces, const Keep& keep)
{
    PiecesByLine out;
    for (const SidePiece& piece : pieces)
        if (keep(piece.second))
            out[{piece.second.horizontal, grain(piece.second.at)}].push_back(&piece.second);
    return out;
}

} // namespace

void reach_across_double_lines(std::vector<SidePiece>& pieces)
{
    // The double pieces inside the table.
    const PiecesByLine doubles = pieces_by_line(
        pieces, [](const BorderSide& side) { return is_double(side) && !side.on_edge; });
    if (doubles.empty())
        return;
    // The room of the double line lying across (`horizontal`) at `at` that reaches the
    // stretch from `along` to `along_end` where an end lies on it, from either side; 0 for
    // none.
    const auto room_through = [&](bool horizontal, double at, double along, double along_end) {
        const auto found = doubles.find({horizontal, grain(at)});
        if (found == doubles.end())
            return 0.0;
        double room = 0;
        for (const BorderSide* line : found->second) {
            const bool from_before = line->from < along - kNear && line->to > along - kNear;
            const bool from_after = line->to > along_end + kNear && line->from < along_end + kNear;
            if (from_before || from_after)
                room = std::max(room, 3 * line_width_mm(line->line));
        }
        return room;
    };
    // Only the other pieces' ends move, so the pointers to the doubles hold.
    for (SidePiece& piece : pieces) {
        BorderSide& side = piece.second;
        if (is_double(side))
            continue;
        if (!side.horizontal) {
            // A row boundary's lines hang from its top, where the side ends.
            side.to += room_through(true, side.to, side.at, side.at);
            continue;
        }
        const double foot = side.at + line_width_mm(side.line);
        side.from -= room_through(false, side.from, side.at, foot) / 2;
        side.to += room_through(false, side.to, side.at, foot) / 2;
    }
}

void stop_double_corners_at_lines(std::vector<SidePiece>& pieces)
{
    const PiecesByLine others = pieces_by_line(pieces, [](const BorderSide& side) { return !is_double(side); });
    if (others.empty())
        return;
    // The width of the widest line that is not double lying across (`horizontal`) at `at`
    // with an end at `along`; 0 for none.
    const auto width_ending_at = [&](bool horizontal, double at, double along) {
        const auto found = others.find({horizontal, grain(at)});
        double width = 0;
        if (found != others.end())
            for (const BorderSide* line : found->second)
                if (std::abs(line->from - along) < kNear || std::abs(line->to - along) < kNear)
                    width = std::max(width, line_width_mm(line->line));
        return width;
    };
    // Only the doubles' runs move, so the pointers to the others hold.
    for (SidePiece& piece : pieces) {
        BorderSide& side = piece.second;
        if (!is_double(side) || !side.double_runs)
            continue;
        for (SideRun& run : *side.double_runs) {
            if (!side.horizontal) {
                // A row boundary's line hangs from its top, where the side ends.
                if (run.to > side.to + kNear)
                    if (const double w = width_ending_at(true, side.to, side.at); w > 0)
                        run.to = std::min(run.to, side.to + w);
                continue;
            }
            if (run.to > side.to + kNear)
                if (const double w = width_ending_at(false, side.to, side.at); w > 0)
                    run.to = std::min(run.to, side.to + w / 2);
            if (run.from < side.from - kNear)
                if (const double w = width_ending_at(false, side.from, side.at); w > 0)
                    run.from = std::max(run.from, side.from - w / 2);
        }
    }
}

void join_double_junctions(std::vector<SidePiece>& pieces)
{
    Junctions junctions = find_junctions(pieces);
    if (junctions.empty())
        return;
    if (cut_at_junctions(pieces, junctions))
        junctions = find_junctions(pieces);
    for (const auto& entry : junctions)
        join(pieces, entry.second);
}

} // namespace richtext
