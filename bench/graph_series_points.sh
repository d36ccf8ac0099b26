#!/usr/bin/env bash
# A graph whose one series a template's loop prints point by point, in a database made from
# the sample one, printed as a teacher prints it: the wall time and peak memory of
# `qmtool print-pdf` for a test holding that one question, its status, what it names on
# stderr, and whether the paper shows the graph (pixels of the series' colour on its first
# page, drawn by pdftoppm).
#   N points      x = i mod 10, y = i mod 7 for i = 1 .. N, printed a thousand points a
#                 line: four bytes a point, so 4,000,000 points stay under the 16 MB print
#                 limit
#                                               goal: a million points in a few seconds and
#                                               well under 371 MB; every size prints or
#                                               fails by name (status 3), none goes missing
# Release build, 1 / 2 / 3 / 4 million points, before: 10.0 / 12.2 / 15.2 / 32.5 s, 374 / 631 /
# 946 / 1239 MB, all status 0, the graph printed at 1 million and missing without a word from
# 2 million on (its drawing's points, some 21 bytes a point, went past the 32 MB the XML
# reader takes of one attribute when the picture was read back from its text). Since: 3.0 /
# 3.1 / 5.2 / 6.5 s, 213 / 305 / 457 / 587 MB; 1 million prints, the others fail by name
# (status 3, "The figure is too large to keep: ...").
# Usage: bench/graph_series_points.sh [BUILD_DIR]   (default build: a Release build without
# sanitizers); POINTS="N..." sets the sizes (default 1000000 2000000 3000000 4000000)
set -u

. "$(dirname "$0")/print_one_question.sh"
print_bench_setup "${1:-build}"

# add_graph N: a question under uid graph-N showing a graph of N points.
add_graph() {
    local name=graph-$1 folder=$work/stage/q/graph-$1
    mkdir -p "$folder"
    printf 'function before() marks = 1 end\n' >"$folder/defs.lua"
    printf '\\qnum A graph of %s points.\\par\n\\figure{fig}\n' "$1" >"$folder/q.tex"
    cat >"$folder/fig.xml" <<GRAPH
<graph><gridProperties><xmin>0</xmin><xmax>10</xmax><ymin>0</ymin><ymax>7</ymax>
<xAutoScale>0</xAutoScale><yAutoScale>0</yAutoScale></gridProperties>
<series colour="#0000C0" d="<?lua for j = 0, $1 / 1000 - 1 do local line = {}
  for i = j * 1000 + 1, j * 1000 + 1000 do line[#line + 1] = i % 10 .. ' ' .. i % 7 end
  print(table.concat(line, ' ') .. ' ') end ?>"/></graph>
GRAPH
    printf '%s\n' "<question><defs file='q/$name/defs.lua'/><qdata><tex file='q/$name/q.tex'/>
<graph file='q/$name/fig.xml' pos=\"'fig'\" width='60' height='40'/></qdata><sdata><tex file='q/$name/q.tex'/></sdata>
</question>" >"$folder/q.xml"
    print_bench_question "$name" "G$1" "q/$name/q.xml"
}
sizes=${POINTS:-1000000 2000000 3000000 4000000}
for n in $sizes; do add_graph "$n"; done
print_bench_pack

for n in $sizes; do
    print_bench_run "graph-$n" "graph-$n" 300
    graph=-
    if [ "$status" -eq 0 ]; then
        graph=missing
        if pdftoppm -r 40 -f 1 -l 1 -png "$work/graph-$n.pdf" "$work/graph-$n-page" &&
            [ "$(convert "$work/graph-$n-page-1.png" -fuzz 20% -fill white +opaque '#0000C0' -fill black \
                -opaque '#0000C0' -format '%[fx:round(w*h*(1-mean))]' info:)" -gt 0 ]; then
            graph=printed
        fi
    fi
    printf 'print-pdf %9s points %6s s %6s MB  exit %3d  graph %-7s  %s\n' "$n" "$elapsed" "${peak:-?}" "$status" \
        "$graph" "$named"
done
