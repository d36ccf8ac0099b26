#pragma once
// Registers the figure picture items ("svg", "graph", "geom") with the question engine. Programs
// call it once at start-up, before questions are read.
namespace qm {

void registerFigureItems();

} // namespace qm
