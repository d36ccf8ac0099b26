#pragma once
// One "series" element of a graph file as a plotted series. Attributes: d (x y pairs split
// at commas and white space; an odd last number is dropped), colour (a colour name or
// #rrggbb, default black; the pen of line kinds, else the fill under a black pen), type
// (line, scatter, column, spline, bar, and where allowed dots, broken, ellipses; any other
// text keeps line), colwidth, colpos (left, mid, right), start and end (arrow, filled,
// circle, smallarrow).
#include "graph/plot_item.h"

class wxXmlNode;

// The kinds of series an element may name: a question's graph item draws the five of its
// files; the developer tools' graph files try out every kind.
enum class seriesKinds { questionGraph, all };

plotItem readSeriesElement(const wxXmlNode& series, seriesKinds kinds);
