#!/usr/bin/env bash
# A test whose one question shows an SVG picture of N rectangles, as made (the database's
# question, generated while the test opens) and as saved by `qmtool resave` (the variation
# read back from the file), opened by `qmtool print-pdf` and by the main window
# (`qmgui main --open TEST --pause 0`, which opens the test and closes); then a saved test of
# three questions each a graph of 1,450,000 points, printed. CPU seconds (user + system) and
# peak memory of each run, for every build given, case by case, so that a build before a
# change and one after it meet the same machine at the same time.
#   N rects       20,000, 40,000 and 150,000 rectangles (the saved file 1.5 / 2.9 / 10.9 MB)
#   three graphs  the saved file about 62 MB; resave names the pictures it refuses
#                                               goal: a saved test opens within 2x the CPU
#                                               time of the test as made, in print-pdf and
#                                               in the window; the three graphs print under
#                                               1 GB
# Release builds, one run on a shared machine (8 cores, load 25-30), CPU seconds and peak
# MB, made -> saved (a run stopped at LIMIT=600 s of wall time shows "stopped"):
#                          before                                after
#   print-pdf   20,000     1.5 s  107 MB -> 23.5 s 182 MB        1.8 s 107 MB -> 2.2 s 143 MB
#   window      20,000     2.5 s  131 MB -> 27.2 s 208 MB        2.3 s 131 MB -> 2.7 s 169 MB
#   print-pdf   40,000     3.2 s  176 MB -> 128.3 s 327 MB       1.7 s 176 MB -> 2.7 s 248 MB
#   window      40,000     3.6 s  199 MB -> 47.2 s 352 MB        2.1 s 199 MB -> 4.7 s 275 MB
#   print-pdf  150,000     8.0 s  549 MB -> stopped (702 MB)     7.9 s 549 MB -> 10.3 s 835 MB
#   window     150,000    11.1 s  575 MB -> stopped (719 MB)     9.2 s 575 MB -> 11.9 s 856 MB
#   three graphs, saved    32.8 s 1279 MB                        28.4 s 738 MB
# (the 40,000 window again, three times each: made 2.4 / 2.9 / 3.1 s, saved 4.8 / 3.6 / 4.4 s)
# Before, every node of a saved picture was copied twice by the toolkit's copy, which walks
# the list of children for each child it appends; since, the saved elements are taken out
# of the file's tree and the pictures share them.
#
# Memory a picture costs an element, RECTS="0 200000 499000" (the 499,000 written short: the
# saved file 20.7 MB, within the loader's bounds; 200,000 with a style each: 14.5 MB).
#                                               goal: a test the loader accepts prints under
#                                               1 GB; a rectangle costs at most 1 KB of peak
#                                               memory above the test without the picture
# RelWithDebInfo builds (-O2) without sanitizers, one run on a shared machine (8 cores, load
# 5-7), CPU seconds and peak MB, made -> saved; the test without the picture takes 41 MB
# in print-pdf and 66 MB in the window, before and after:
#                          before                               after
#   print-pdf  200,000     3.8 s  717 MB -> 7.7 s 1099 MB       2.9 s 380 MB -> 5.6 s 496 MB
#   window     200,000     3.4 s  744 MB -> 7.1 s 1122 MB       2.8 s 286 MB -> 5.3 s 518 MB
#   print-pdf  499,000     8.1 s 1557 MB -> 15.8 s 2311 MB      6.0 s 887 MB -> 10.2 s 919 MB
#   window     499,000     6.7 s 1424 MB -> 14.1 s 2323 MB      4.8 s 429 MB -> 10.0 s 890 MB
#   three graphs, saved    9.2 s  739 MB                        10.2 s 549 MB
# Per rectangle of the saved 200,000 in print-pdf: 5.3 KB before, 2.3 KB after (made: 3.4 KB,
# 1.7 KB). What is left: cairo keeps each fill of a PDF page as a command until the page
# ends (about 0.9 KB a fill, path and pattern copied), an SVG element with its style and
# path some 0.7 KB, and while a saved test opens the file's tree (about 1 KB an element)
# beside the picture the question's code generates before the saved one replaces it.
# Before, a picture was held as its XML tree and its document at once, twice over for a
# saved test, each element with a font, a computed style and room for every attribute it
# could have; since, a tree is let go as its document is built, a saved picture is kept
# packed for writing back, like shapes built together share one style and only texts
# hold fonts.
# Usage: bench/saved_test_open.sh BUILD_DIR...   (Release builds without sanitizers; the
# first one packs the database), under a display for the window:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/saved_test_open.sh build-base build
# RECTS="N..." sets the sizes; GRAPHS=0 leaves the three graphs out; WINDOW=0 the window;
# LIMIT=S stops each run after S seconds (default 900).
set -u

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR..." >&2; exit 2; }
builds=()
declare -A label
for dir in "$@"; do
    dir=$(cd "$dir" && pwd) || exit 2
    for tool in qmtool qmgui; do
        [ -x "$dir/bin/$tool" ] || { echo "needs $dir/bin/$tool" >&2; exit 2; }
    done
    builds+=("$dir")
    # The build's folder and the one above it name it in the table.
    label[$dir]=$(basename "$(dirname "$dir")")/$(basename "$dir")
done
window=${WINDOW:-1}
[ "$window" = 0 ] || [ -n "${DISPLAY:-}" ] || { echo "needs a display (xvfb-run -a), or WINDOW=0" >&2; exit 2; }
limit=${LIMIT:-900}
rects=${RECTS:-20000 40000 150000}
bin=${builds[0]}/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/qmtool" unpack "${builds[0]}/data/sample.qmx" "$work/stage" >/dev/null || exit 1
# An id of its own, so that the window finds this database and not the sample.
db_id=saved-test-open-bench
sed -i "s:<id>[^<]*</id>:<id>$db_id</id>:" "$work/stage/database.xml"

# add_question UID TEX-LINE FIGURE-ELEMENT FIGURE-FILE-TEXT
add_question() {
    local folder=$work/stage/q/$1
    mkdir -p "$folder"
    printf 'function before() marks = 1 end\n' >"$folder/defs.lua"
    printf '\\qnum %s\\par\n\\figure{fig}\n' "$2" >"$folder/q.tex"
    printf '%s\n' "$4" >"$folder/fig.xml"
    printf '%s\n' "<question><defs file='q/$1/defs.lua'/><qdata><tex file='q/$1/q.tex'/>
$3</qdata><sdata><tex file='q/$1/q.tex'/></sdata></question>" >"$folder/q.xml"
    sed -i "s:</questions>:<question ch=\"4\" type=\"dynamic\" uid=\"$1\" code=\"$1\" qfile=\"q/$1/q.xml\"/></questions>:" \
        "$work/stage/database.xml"
}
# test_file NAME UID...: a test of those questions, none with a saved variation.
test_file() {
    local name=$1 uid
    shift
    {
        printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="%s">Bench</database><questions>' \
            "$db_id"
        for uid in "$@"; do printf '<question uid="%s" space="20"/>' "$uid"; done
        printf '</questions></test>\n'
    } >"$work/$name.tst"
}

for n in $rects; do
    if [ "$n" -le 200000 ]; then
        code="for i = 0, $n - 1 do print('<rect x=\"' .. i % 600 .. '\" y=\"' .. i % 400 .. '\" width=\"3\" height=\"2\" style=\"fill:#3050c0\"/>') end"
    else
        # Beyond 200,000 the rectangles are written short, 1,000 to a line, to stay within
        # the question code's print limit (16 MB): '<rect x="D" width="3" height="2"/>'
        # with D = i % 10, left out where it is 0.
        code="for j = 0, math.floor(($n - 1) / 1000) do local line = {}
  for i = j * 1000, math.min(j * 1000 + 999, $n - 1) do line[#line + 1] = i % 10 == 0 and '<rect width=\"3\" height=\"2\"/>'
    or '<rect x=\"' .. i % 10 .. '\" width=\"3\" height=\"2\"/>' end
  print(table.concat(line)) end"
    fi
    add_question "rects-$n" "A picture of $n rectangles." "<svg file='q/rects-$n/fig.xml' pos=\"'fig'\"/>" \
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60mm\" height=\"40mm\" viewBox=\"0 0 600 400\">
<?lua $code ?>
</svg>"
    test_file "rects-$n" "rects-$n"
done
graphs=${GRAPHS:-1}
if [ "$graphs" != 0 ]; then
    for g in 1 2 3; do
        add_question "graph-$g" "Graph $g." "<graph file='q/graph-$g/fig.xml' pos=\"'fig'\" width='60' height='40'/>" \
            "<graph><gridProperties><xmin>0</xmin><xmax>10</xmax><ymin>0</ymin><ymax>7</ymax>
<xAutoScale>0</xAutoScale><yAutoScale>0</yAutoScale></gridProperties>
<series colour=\"#0000C0\" d=\"<?lua for j = 0, 1449 do local line = {}
  for i = j * 1000 + 1, j * 1000 + 1000 do line[#line + 1] = (i + $g) % 10 .. ' ' .. i % 7 end
  print(table.concat(line, ' ') .. ' ') end ?>\"/></graph>"
    done
    test_file graphs graph-1 graph-2 graph-3
fi
mkdir -p "$work/databases"
"$bin/qmtool" pack "$work/stage" "$work/databases/bench.qmx" >/dev/null || exit 1
cp "${builds[0]}/data/fonts.dat" "$work/databases/" 2>/dev/null

# The window finds the test's database in the folder its preferences name.
export XDG_DATA_HOME=$work/xdg
mkdir -p "$XDG_DATA_HOME/quizmint"
printf '<?xml version="1.0" encoding="utf-8"?>\n<config>\n<wizard>0</wizard>\n<databasedir>%s</databasedir>\n</config>\n' \
    "$work/databases" >"$XDG_DATA_HOME/quizmint/prefs.dat"

# measure COMMAND...: sets cpu (user + system seconds), peak (MB) and status.
measure() {
    /usr/bin/time -f '%U %S %M' -o "$work/time" timeout "$limit" "$@" >"$work/out" 2>&1
    status=$?
    # The last line: time puts "Command exited with non-zero status N" before it.
    read -r user system kb < <(tail -n 1 "$work/time" 2>/dev/null) || { user=0 system=0 kb=0; }
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN {printf "%.1f", u + s}')
    peak=$((kb / 1024))
    [ "$status" -eq 124 ] && cpu="stopped:$cpu"
}
# run BUILD LABEL TEST: print-pdf and the window of one test with one build.
run() {
    local b=$1 case=$2 test=$3 name=${label[$1]}
    measure "$b/bin/qmtool" print-pdf "$test" "$work/out.pdf" --test-paper --databases "$work/databases" --seed 1
    printf '%-24s %-14s print-pdf %8s s CPU %6s MB  exit %3d\n' "$name" "$case" "$cpu" "$peak" "$status"
    [ "$window" = 0 ] && return
    measure "$b/bin/qmgui" main --open "$test" --pause 0 --answer yes --answer yes --answer yes
    printf '%-24s %-14s window    %8s s CPU %6s MB  exit %3d\n' "$name" "$case" "$cpu" "$peak" "$status"
}
# resave BUILD NAME: the build's own saved copy of a test, $work/NAME.saved.tst.
resave() {
    timeout "$limit" "$1/bin/qmtool" resave "$work/$2.tst" "$work/$2.saved.tst" --databases "$work/databases" \
        --seed 1 >"$work/resave.out" 2>&1 || { echo "resave of $2 by ${label[$1]} failed:" >&2; cat "$work/resave.out" >&2; }
}

# The three graphs first: the largest rectangles take the longest.
if [ "$graphs" != 0 ]; then
    for b in "${builds[@]}"; do
        resave "$b" graphs
        printf '%-24s three graphs saved file %s bytes; resave said: %s\n' "${label[$b]}" \
            "$(stat -c %s "$work/graphs.saved.tst" 2>/dev/null)" "$(head -c 300 "$work/resave.out" | tr '\n' ' ')"
        measure "$b/bin/qmtool" print-pdf "$work/graphs.saved.tst" "$work/out.pdf" --test-paper \
            --databases "$work/databases" --seed 1
        printf '%-24s %-14s print-pdf %8s s CPU %6s MB  exit %3d\n' "${label[$b]}" "graphs saved" "$cpu" "$peak" \
            "$status"
    done
fi
for n in $rects; do
    for b in "${builds[@]}"; do
        resave "$b" "rects-$n"
        printf '%-24s rects-%-8s saved file %s bytes\n' "${label[$b]}" "$n" \
            "$(stat -c %s "$work/rects-$n.saved.tst" 2>/dev/null)"
        run "$b" "$n made" "$work/rects-$n.tst"
        run "$b" "$n saved" "$work/rects-$n.saved.tst"
    done
done
