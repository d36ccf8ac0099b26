#!/usr/bin/env bash
# Questions whose code runs away, each in a database made from the sample one, timed as a
# teacher meets them:
#   parts      10 parts whose text (question and solution) calls a slow loop of C calls
#   tex-items  50 <tex> items whose expression loops
#   dropdowns  20 drop-downs whose list items' __eq loops
# For each question:
#   print-pdf  `qmtool print-pdf` of a test holding it: wall time and the failure named
#   window     `qmgui panel` on it (needs a display): wall time until the panel has shown
#              the question and closed again
#                                               goal: each within about 15 s
# Usage: bench/lua_runaway_questions.sh [BUILD_DIR]   (default build-rel: a Release build
# without sanitizers). For the window figures:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/lua_runaway_questions.sh build-rel
set -u

build=$(cd "${1:-build-rel}" && pwd) || exit 2
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in "$bin/qmtool" pdftotext; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

"$bin/qmtool" unpack "$build/data/sample.qmx" "$work/stage" >/dev/null || exit 1
db_id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$work/stage/database.xml")

# add_question NAME XML DEFS [FILE TEXT]...: a dynamic question of chapter 4 under uid
# run-NAME, its files in q/run-NAME/ (the XML names them as q/run-NAME/...).
add_question() {
    local name=$1 xml=$2 defs=$3 folder=$work/stage/q/run-$1
    shift 3
    mkdir -p "$folder"
    printf '%s\n' "$defs" >"$folder/defs.lua"
    while [ $# -ge 2 ]; do
        printf '%s\n' "$2" >"$folder/$1"
        shift 2
    done
    printf '%s\n' "$xml" >"$folder/q.xml"
    sed -i "s:</questions>:<question ch=\"4\" type=\"dynamic\" uid=\"run-$name\" code=\"$name\" qfile=\"q/run-$name/q.xml\"/></questions>:" \
        "$work/stage/database.xml"
}

# A loop of library calls: each step costs time, few instructions.
add_question parts \
    "<question minparts='10' maxparts='10' defaultparts='10'><defs file='q/run-parts/defs.lua'/>
<qdata type='part'><tex file='q/run-parts/p.tex'/></qdata><sdata type='part'><tex file='q/run-parts/p.tex'/></sdata>
</question>" \
    "function before() marks = 1 end
function part() end
function slow() local s = string.rep('x', 200000) while true do s:upper() end end" \
    p.tex 'Part `slow()`'

items=
for ((i = 1; i <= 50; i++)); do items="$items<tex file='q/run-tex-items/i.tex'/>"; done
add_question tex-items \
    "<question><defs file='q/run-tex-items/defs.lua'/><qdata>$items</qdata><sdata>$items</sdata></question>" \
    "function before() marks = 1 end
function loop() while true do end end" \
    i.tex 'Item `loop()`'

inputs=
for ((i = 1; i <= 20; i++)); do inputs="$inputs<input type='dropdown' var='d$i' list='items'/>"; done
add_question dropdowns \
    "<question><defs file='q/run-dropdowns/defs.lua'/><defsgui>$inputs</defsgui>
<qdata><tex file='q/run-dropdowns/t.tex'/></qdata><sdata><tex file='q/run-dropdowns/t.tex'/></sdata></question>" \
    "local stuck = {__eq = function() while true do end end}
items = {setmetatable({}, stuck), setmetatable({}, stuck)}
function before() marks = 1 for i = 1, 20 do _TOP['d' .. i] = setmetatable({}, stuck) end end" \
    t.tex 'Twenty drop-downs.'

mkdir -p "$work/databases"
"$bin/qmtool" pack "$work/stage" "$work/databases/runaway.qmx" >/dev/null || exit 1

seconds() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b - a}'; }
cases="parts tex-items dropdowns"

# ---- print-pdf -------------------------------------------------------------------------------
for name in $cases; do
    printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="%s">Runaway</database>' \
        "$db_id" >"$work/$name.tst"
    printf '<questions><question uid="run-%s" space="20"/></questions></test>\n' "$name" >>"$work/$name.tst"
    start=$EPOCHREALTIME
    "$bin/qmtool" print-pdf "$work/$name.tst" "$work/$name.pdf" --test-paper --databases "$work/databases" \
        --seed 1 >"$work/$name.out" 2>&1
    status=$?
    end=$EPOCHREALTIME
    # exit 3: a question failed, named on stderr with its reason
    warnings=$(grep -c 'limit exceeded' "$work/$name.out")
    named=$(grep -m1 -o 'stopped ([a-z]* limit' "$work/$name.out" || echo '-')
    printf 'print-pdf %-10s %6s s  exit %d  %s  (%d lines name the limit)\n' "$name" "$(seconds "$start" "$end")" \
        "$status" "$named" "$warnings"
done

# ---- the window ------------------------------------------------------------------------------
if [ -z "${DISPLAY:-}" ] || [ ! -x "$bin/qmgui" ]; then
    echo "window: skipped (needs a display and $bin/qmgui)"
    exit 0
fi
for name in $cases; do
    start=$EPOCHREALTIME
    "$bin/qmgui" panel "$work/databases/runaway.qmx" "run-$name" --pause 0 >"$work/$name.gui" 2>&1
    status=$?
    end=$EPOCHREALTIME
    warnings=$(grep -c 'limit exceeded' "$work/$name.gui")
    printf 'window    %-10s %6s s  exit %d  (%d lines name the limit)\n' "$name" "$(seconds "$start" "$end")" \
        "$status" "$warnings"
done
