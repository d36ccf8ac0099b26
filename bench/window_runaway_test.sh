#!/usr/bin/env bash
# A test of twenty questions whose code runs away, opened in the main window and generated
# again with Generate All, as a teacher meets it when a library function that every question
# uses has a bug. Two tests, in a database made from the sample one:
#   plain   before() is `while true do end`, which the instruction limit stops
#   slow    before() is a slow loop of few instructions around costly library calls
#   find    before() loops on a plain find in a long string, which only the clock stops
# For each: the wall time of `qmgui main --open TEST` (the window opens the test, reports
# its failed questions and closes), then of the same with Generate All, and the dialogs
# each run met ("Generation Error" ones, and the questions the last one names).
#                                               goal: each within about 30 s, one dialog
# find, Release build on a shared machine: 203 s to open and 201 s more for Generate All
# while each question had the full clock; 22.2 s and 42.5 s in all (open, then Generate
# All) once a runaway gives the rest of its step a short clock, each with one dialog naming
# the twenty questions.
# Usage: bench/window_runaway_test.sh [BUILD_DIR]   (default build-rel: a Release build
# without sanitizers; KINDS="..." runs only those), under a display:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/window_runaway_test.sh build-rel
set -u

build=$(cd "${1:-build-rel}" && pwd) || exit 2
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in "$bin/qmtool" "$bin/qmgui"; do
    [ -x "$tool" ] || { echo "needs $tool" >&2; exit 2; }
done
[ -n "${DISPLAY:-}" ] || { echo "needs a display (run under xvfb-run -a)" >&2; exit 2; }

"$bin/qmtool" unpack "$build/data/sample.qmx" "$work/stage" >/dev/null || exit 1
# An id of its own, so that the test finds this database and not the sample.
db_id=runaway-window-bench
sed -i "s:<id>[^<]*</id>:<id>$db_id</id>:" "$work/stage/database.xml"

declare -A loops=(
    [plain]='while true do end'
    [slow]='local s = string.rep("x", 200000) while true do s:upper() end'
    [find]='local s = string.rep("x", 200000) while true do s:find("y", 1, true) end'
)
kinds=${KINDS:-plain slow find}
for kind in $kinds; do
    uids=
    for ((i = 1; i <= 20; i++)); do
        name=$kind$i folder=$work/stage/q/$kind$i
        mkdir -p "$folder"
        printf 'function before() marks = 1 %s end\n' "${loops[$kind]}" >"$folder/defs.lua"
        printf 'Question %s.\n' "$name" >"$folder/t.tex"
        printf "<question><defs file='q/%s/defs.lua'/><qdata><tex file='q/%s/t.tex'/></qdata><sdata><tex file='q/%s/t.tex'/></sdata></question>\n" \
            "$name" "$name" "$name" >"$folder/q.xml"
        sed -i "s:</questions>:<question ch=\"4\" type=\"dynamic\" uid=\"$name\" code=\"$name\" qfile=\"q/$name/q.xml\"/></questions>:" \
            "$work/stage/database.xml"
        uids="$uids<question uid=\"$name\" space=\"20\"/>"
    done
    printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="%s">Runaway</database><questions>%s</questions></test>\n' \
        "$db_id" "$uids" >"$work/$kind.tst"
done
mkdir -p "$work/databases"
"$bin/qmtool" pack "$work/stage" "$work/databases/runaway.qmx" >/dev/null || exit 1

# The program finds the test's database in the folder its preferences name.
export XDG_DATA_HOME=$work/xdg
mkdir -p "$XDG_DATA_HOME/quizmint"
printf '<?xml version="1.0" encoding="utf-8"?>\n<config>\n<wizard>0</wizard>\n<databasedir>%s</databasedir>\n</config>\n' \
    "$work/databases" >"$XDG_DATA_HOME/quizmint/prefs.dat"

seconds() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b - a}'; }

for kind in $kinds; do
    for step in open generate-all; do
        args=(main --open "$work/$kind.tst" --pause 0)
        # Enough answers for a box per question, on opening and after Generate All's own
        # question (answered yes).
        [ "$step" = generate-all ] && args+=(--step cmd:ID_GENERATE_ALL)
        for ((i = 0; i <= 41; i++)); do args+=(--answer yes); done
        start=$EPOCHREALTIME
        "$bin/qmgui" "${args[@]}" >"$work/out" 2>&1
        status=$?
        end=$EPOCHREALTIME
        boxes=$(grep -c '^dialog: Generation Error:' "$work/out")
        named=$(grep -c '^Question [0-9]* (' "$work/out")
        printf '%-6s %-13s %6s s  exit %d  %2d "Generation Error" dialogs, %2d questions named in them\n' \
            "$kind" "$step" "$(seconds "$start" "$end")" "$status" "$boxes" "$named"
    done
done
