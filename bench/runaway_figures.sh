#!/usr/bin/env bash
# A geometry figure whose template loop prints N points (10,000, 20,000, 40,000, 80,000),
# in a database made from the sample one, printed as a teacher prints it: the wall time of
# `qmtool print-pdf` for a test holding it, its status and what it names on stderr. Up to
# 20,000 objects the figure prints (status 0); past that the question fails with the
# reader's reason (status 3).
#                                               goal: 80,000 points within about 2 s
# Release build, 10k / 20k / 40k / 80k points: 1.4 / 4.1 / 14.0 / 82.7 s, all with status 0
# and the last two without their figure, while the figure's tree was copied by the toolkit and
# its limit went unreported; 1.3 / 2.5 / 0.5 / 0.9 s since, the last two with status 3.
# Usage: bench/runaway_figures.sh [BUILD_DIR]   (default build-rel: a Release build without
# sanitizers)
set -u

build=$(cd "${1:-build-rel}" && pwd) || exit 2
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v "$bin/qmtool" >/dev/null || { echo "needs $bin/qmtool" >&2; exit 2; }

"$bin/qmtool" unpack "$build/data/sample.qmx" "$work/stage" >/dev/null || exit 1
db_id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$work/stage/database.xml")
sizes="10000 20000 40000 80000"
for n in $sizes; do
    folder=$work/stage/q/fig-$n
    mkdir -p "$folder"
    printf 'function before() marks = 1 end\n' >"$folder/defs.lua"
    printf '\\qnum %s points.\\par\n\\figure{fig}\n' "$n" >"$folder/q.tex"
    printf '%s\n' "<geomfigure><?lua for i = 1, $n do print('<point id=\"' .. i .. '\" x=\"' .. i % 200 .. '\" y=\"' .. math.floor(i / 200) .. '\"/>') end ?></geomfigure>" \
        >"$folder/fig.xml"
    printf '%s\n' "<question><defs file='q/fig-$n/defs.lua'/><qdata><tex file='q/fig-$n/q.tex'/>
<geom file='q/fig-$n/fig.xml' pos=\"'fig'\" width='60' height='40'/></qdata><sdata><tex file='q/fig-$n/q.tex'/></sdata>
</question>" >"$folder/q.xml"
    sed -i "s:</questions>:<question ch=\"4\" type=\"dynamic\" uid=\"fig-$n\" code=\"F$n\" qfile=\"q/fig-$n/q.xml\"/></questions>:" \
        "$work/stage/database.xml"
done
mkdir -p "$work/databases"
"$bin/qmtool" pack "$work/stage" "$work/databases/figures.qmx" >/dev/null || exit 1
cp "$build/data/fonts.dat" "$work/databases/" 2>/dev/null

seconds() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b - a}'; }
for n in $sizes; do
    printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="%s">Figures</database>' \
        "$db_id" >"$work/$n.tst"
    printf '<questions><question uid="fig-%s" space="20"/></questions></test>\n' "$n" >>"$work/$n.tst"
    start=$EPOCHREALTIME
    "$bin/qmtool" print-pdf "$work/$n.tst" "$work/$n.pdf" --test-paper --databases "$work/databases" --seed 1 \
        >"$work/$n.out" 2>&1
    status=$?
    end=$EPOCHREALTIME
    named=$(grep -m1 -o 'failed: .*' "$work/$n.out" || echo '-')
    printf 'print-pdf %6d points %6s s  exit %d  %s\n' "$n" "$(seconds "$start" "$end")" "$status" "$named"
done
