#pragma once
// Double lines of a table that meet three or four ways, joined as LibreOffice joins them.
#include "platform/richtext/table_layout.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace richtext {

// The drawn pieces of cells' sides (each with its side's index) where double lines meet
// three or four ways, each line's two lines ended as LibreOffice ends them:
// - where they cross, every arm's two lines run to the far edge of the crossing line's
//   nearer one, so that both gaps run through and the four corners close as a box's do;
// - where one ends at another that runs on (a T), the one that runs on breaks its line on
//   that side for the other's gap and keeps its far line whole; the one that ends runs to
//   the far edge of its nearer line, or, where it ends at the table's outer edge, stops
//   short of the edge's lines, three and a half of their widths from their middle.
// A piece that another ends at from the side is cut there in two.
void join_double_junctions(std::vector<std::pair<size_t, BorderSide>>& pieces);

// The drawn pieces of cells' sides that are not double and end inside the table on a
// double line (one that runs on past their end, as at a T or a cross, or that comes to it
// from one side, as at a corner) reach across that line's room to its far edge, as
// LibreOffice draws them: a vertical one ending on a row boundary's double lines down to
// their foot (one starting there starts at their top already), a horizontal one to the far
// side of the double side it ends at.
void reach_across_double_lines(std::vector<std::pair<size_t, BorderSide>>& pieces);

// The drawn pieces of cells' double sides whose outer line runs past their end across the
// cell's corner (joined there to its other double side as a frame's) stop that line at the
// far edge of a line that is not double going on from that corner, as LibreOffice draws
// them: a vertical one at the foot of the row boundary's line there, a horizontal one at
// the far side of the side there.
void stop_double_corners_at_lines(std::vector<std::pair<size_t, BorderSide>>& pieces);

} // namespace richtext
