#!/usr/bin/env bash
# Geometry figures that run past a bound, in a database made from the sample one, printed as
# a teacher prints them: the wall time and peak memory of `qmtool print-pdf` for a test
# holding one, its status and what it names on stderr.
#   N points      a template loop printing N points (10,000 to 80,000): up to 20,000 objects
#                 the figure prints (status 0); past that the question fails with the
#                 reader's reason (status 3)
#   1000000 pts   a loop printing 1,000,000 points, past the 16 MB print limit
#   40 MB attr    one point whose attribute is 40 MB long, printed at once
#   label N       a point's label of N characters (1 KB to 10 MB)
#                                               goal: 80,000 points within about 2 s; every
#                                               case fails by name (status 3) or prints,
#                                               each within about 2 s and 300 MB
# Release build, 10k / 20k / 40k / 80k points: 1.4 / 4.1 / 14.0 / 82.7 s, all with status 0
# and the last two without their figure, while the figure's tree was copied by the toolkit and
# its limit went unreported; 1.3 / 2.5 / 0.5 / 0.9 s since, the last two with status 3.
# The rest, Release build on a shared machine (load 20-40 on 8 cores), before: 1,000,000
# points 9.3 s and the 40 MB attribute 2.1 s, both status 0 without their figure and
# without a word; labels of 1 KB / 10 KB / 100 KB 4.4 / 9.1 / 49.7 s, 47 / 83 / 485 MB,
# status 0 (1 MB took 70 s and 2.6 GB on a quieter machine, 10 MB was killed at 120 s).
# Since: 1,000,000 points 3.8 s and the attribute 3.1 s, status 3 naming the print limit;
# a label of 1 KB prints (2.1 s, 47 MB); 10 KB / 100 KB / 1 MB fail by name (2.0 / 1.7 /
# 1.2 s, at most 65 MB), 10 MB too (4.4 s, 178 MB: refused by the XML reader).
# Usage: bench/runaway_figures.sh [BUILD_DIR]   (default build-rel: a Release build without
# sanitizers); CASES="NAME..." runs only those (points-N, million, attribute, label-N)
set -u

. "$(dirname "$0")/print_one_question.sh"
print_bench_setup "${1:-build-rel}"
# add_figure NAME FIGURE: a question of chapter 4 under uid fig-NAME showing the figure.
add_figure() {
    local name=$1 folder=$work/stage/q/fig-$1
    mkdir -p "$folder"
    printf 'function before() marks = 1 end\n' >"$folder/defs.lua"
    printf '\\qnum Figure %s.\\par\n\\figure{fig}\n' "$name" >"$folder/q.tex"
    printf '%s\n' "$2" >"$folder/fig.xml"
    printf '%s\n' "<question><defs file='q/fig-$name/defs.lua'/><qdata><tex file='q/fig-$name/q.tex'/>
<geom file='q/fig-$name/fig.xml' pos=\"'fig'\" width='60' height='40'/></qdata><sdata><tex file='q/fig-$name/q.tex'/></sdata>
</question>" >"$folder/q.xml"
    print_bench_question "fig-$name" "F$name" "q/fig-$name/q.xml"
}

points_loop() {
    echo "<geomfigure><?lua for i = 1, $1 do print('<point id=\"' .. i .. '\" x=\"' .. i % 200 .. '\" y=\"' .. math.floor(i / 200) .. '\"/>') end ?></geomfigure>"
}
labels="1000 10000 100000 1000000 10000000"
all_cases="points-10000 points-20000 points-40000 points-80000 million attribute"
for n in 10000 20000 40000 80000; do add_figure "points-$n" "$(points_loop $n)"; done
add_figure million "$(points_loop 1000000)"
add_figure attribute "<geomfigure><point id=\"1\" x=\"<?lua print(string.rep('1', 40e6)) ?>\" y=\"0\"/></geomfigure>"
for n in $labels; do
    add_figure "label-$n" "<geomfigure><point id=\"1\" x=\"0\" y=\"0\"/><text id=\"2\" type=\"attached\" label=\"<?lua print(string.rep('W', $n)) ?>\"><parent ref=\"1\"/></text></geomfigure>"
    all_cases="$all_cases label-$n"
done
print_bench_pack

for name in ${CASES:-$all_cases}; do
    # a case that runs away is stopped at 120 s
    print_bench_run "$name" "fig-$name" 120
    printf 'print-pdf %-16s %6s s %6s MB  exit %3d  %s\n' "$name" "$elapsed" "${peak:-?}" "$status" "$named"
done
