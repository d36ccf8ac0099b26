#!/usr/bin/env bash
# Questions whose code runs away, each in a database made from the sample one, timed as a
# teacher meets them. A slow loop is a loop of few instructions around costly library
# calls (`s:upper()` of a long string).
#   parts        10 parts whose text (question and solution) calls a slow loop
#   tex-items    50 <tex> items whose expression loops
#   dropdowns    20 drop-downs whose list items' __eq loops
#   defs         5 <defs> files, each a slow loop at top level
#   lists        20 drop-downs whose list calls a slow loop
#   restrictions 3 number inputs whose restriction's argument is a slow loop
#   expr-items   an expression drop-down of 50 items whose display text is a TeX loop
#   twenty-KIND  a test of twenty questions whose before() loops: slow (the slow loop),
#                plain (`while true do end`, which the instruction limit stops), and loops
#                around calls that cost far more than their instructions: find (a plain
#                find in 200 KB), byte (s:byte(1, 7900)), char (string.char(unpack(t))),
#                select (select('#', unpack(t))), loadstring (a 120 KB chunk), next (over
#                a million empty slots), compare (< on 1 MB strings with a common prefix),
#                index (a miss through 99 __index tables), sort (table.sort of 200 strings
#                of 100 KB), collect (collectgarbage() over a million tables), dump
#                (string.dump), format (string.format('%q', s) of 200 KB)
#   one-KIND     a test of the first of those twenty alone
#   correct      a question that works for a while within every limit: it prints whole
# For each question (for the tests of twenty and of one, print-pdf only):
#   print-pdf  `qmtool print-pdf` of a test holding it: wall time and the failure named
#   window     `qmgui panel` on it (needs a display): wall time until the panel has shown
#              the question and closed again
#                                               goal: each within about 15 s, the
#                                               expression items within about 2 s, a
#                                               test of twenty within about 30 s
# A test of twenty, Release build on a shared machine (load 20-40 on 8 cores): each
# question that only the clock stops cost the full 10 s, so 201.9 s for twenty-find (one
# question 10.6-12.0 s for find, compare, index, sort, collect, next). Since a question of
# a step that ran away gives the rest of the step a short clock: plain 11.3, slow 11.2,
# find 21.0, byte 20.1, char 20.2, select 20.2, loadstring 20.6, next 19.8, compare 21.1,
# index 20.1, sort 20.4, collect 20.9, dump 20.3, format 14.4 s, each with its twenty
# questions named (bench/window_runaway_test.sh has the window's figures). The correct
# question, in a step with no runaway, keeps the full clock: it printed whole in 2.9 s (and
# hit the 10 s clock, before and since, while the machine was at its busiest).
# Usage: bench/lua_runaway_questions.sh [BUILD_DIR]   (default build-rel: a Release build
# without sanitizers); CASES="NAME..." runs only those. For the window figures:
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

# The slow loop, as a function of the question's code and as an expression.
slow_loop="local s = string.rep('x', 200000) while true do s:upper() end"
slow_call="(function() $slow_loop end)()"

defs_elements=
defs_files=()
for ((i = 1; i <= 5; i++)); do
    defs_elements="$defs_elements<defs file='q/run-defs/d$i.lua'/>"
    defs_files+=("d$i.lua" "$slow_loop")
done
add_question defs \
    "<question><defs file='q/run-defs/defs.lua'/>$defs_elements
<qdata><tex file='q/run-defs/t.tex'/></qdata><sdata><tex file='q/run-defs/t.tex'/></sdata></question>" \
    "function before() marks = 1 end" \
    t.tex 'Five files.' "${defs_files[@]}"

inputs=
for ((i = 1; i <= 20; i++)); do inputs="$inputs<input type='dropdown' var='l$i' list='slow()'/>"; done
add_question lists \
    "<question><defs file='q/run-lists/defs.lua'/><defsgui>$inputs</defsgui>
<qdata><tex file='q/run-lists/t.tex'/></qdata><sdata><tex file='q/run-lists/t.tex'/></sdata></question>" \
    "function before() marks = 1 end
function slow() $slow_loop end" \
    t.tex 'Twenty lists.'

inputs=
for ((i = 1; i <= 3; i++)); do
    inputs="$inputs<input type='number' var='n$i'><restrict ref='intrange' min=\"$slow_call\" max='3'/></input>"
done
add_question restrictions \
    "<question><defs file='q/run-restrictions/defs.lua'/><defsgui>$inputs</defsgui>
<qdata><tex file='q/run-restrictions/t.tex'/></qdata><sdata><tex file='q/run-restrictions/t.tex'/></sdata></question>" \
    "function before() marks = 1 end" \
    t.tex 'Three restrictions.'

add_question expr-items \
    "<question><defs file='q/run-expr-items/defs.lua'/>
<defsgui><input type='exprdropdown' var='e' list='values' displaylist='shown'/></defsgui>
<qdata><tex file='q/run-expr-items/t.tex'/></qdata><sdata><tex file='q/run-expr-items/t.tex'/></sdata></question>" \
    "values, shown = {}, {}
for i = 1, 50 do values[i] = i shown[i] = '\\\\def\\\\a{\\\\a}\\\\a' end
function before() marks = 1 end" \
    t.tex 'Fifty items.'

# A correct question that works for a while within every limit: plain instructions,
# string and table calls on long strings, and TeX runs.
add_question correct \
    "<question><defs file='q/run-correct/defs.lua'/>
<qdata><tex file='q/run-correct/t.tex'/></qdata><sdata><tex file='q/run-correct/t.tex'/></sdata></question>" \
    "function before() marks = 1
  local n = 0 for i = 1, 3e7 do n = n + i % 7 end
  local s = string.rep('ab', 50000) for i = 1, 150 do s = s:upper():lower() end
  local t = {} for i = 1, 1e4 do t[i] = string.format('%d', i) end
  for i = 1, 100 do s = table.concat(t, ',') end
  for i = 1, 8000 do invoketex('\\\\setbox0\\\\vbox{\\\\hsize=100mm ' .. string.rep('word word word word\n', 150) .. '}') end
  total = n .. ' ' .. #s
end" \
    t.tex 'Done: `total`.'

# The loops of the tests of twenty: one that the instruction limit stops, and loops around
# calls that cost far more than their instructions, which only the clock stops.
declare -A twenty_loops=(
    [plain]="while true do end"
    [slow]="$slow_loop"
    [find]="local s = string.rep('x', 200000) while true do s:find('y', 1, true) end"
    [byte]="local s = string.rep('x', 8000) while true do local a = s:byte(1, 7900) end"
    [char]="local t = {} for i = 1, 7900 do t[i] = 65 end while true do local s = string.char(unpack(t)) end"
    [select]="local t = {} for i = 1, 7900 do t[i] = i end while true do local n = select('#', unpack(t)) end"
    [loadstring]="local c = string.rep('a = 1\n', 20000) while true do loadstring(c) end"
    [next]="local t = {} for i = 1, 1e6 do t[i] = i end for i = 1, 1e6 do t[i] = nil end t.x = 1 while true do next(t) end"
    [compare]="local a, b = string.rep('x', 1e6) .. 'a', string.rep('x', 1e6) .. 'b' while true do local c = a < b end"
    [index]="local t = {} for i = 1, 99 do t = setmetatable({}, {__index = t}) end while true do local v = t.missing end"
    [sort]="local t = {} for i = 1, 200 do t[i] = string.rep('x', 100000) .. i end while true do table.sort(t) end"
    [collect]="local t = {} for i = 1, 1e6 do t[i] = {} end while true do collectgarbage() end"
    [dump]="local f = loadstring(string.rep('a = 1\n', 20000)) while true do string.dump(f) end"
    [format]="local s = string.rep('x', 200000) while true do local q = string.format('%q', s) end"
)
twenty_kinds="plain slow find byte char select loadstring next compare index sort collect dump format"

# Twenty questions of each loop (a test's copies of one question would share its variation).
for ((i = 1; i <= 20; i++)); do
    for kind in $twenty_kinds; do
        loop=${twenty_loops[$kind]}
        add_question $kind-$i \
            "<question><defs file='q/run-$kind-$i/defs.lua'/><qdata><tex file='q/run-$kind-$i/t.tex'/></qdata>
<sdata><tex file='q/run-$kind-$i/t.tex'/></sdata></question>" \
            "function before() marks = 1 $loop end" \
            t.tex "Question $i."
    done
done

mkdir -p "$work/databases"
"$bin/qmtool" pack "$work/stage" "$work/databases/runaway.qmx" >/dev/null || exit 1

seconds() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b - a}'; }
cases=${CASES:-parts tex-items dropdowns defs lists restrictions expr-items $(for k in $twenty_kinds; do echo twenty-$k; done) correct}

# write_test NAME UID...: a test of the questions run-UID.
write_test() {
    local name=$1
    shift
    printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="%s">Runaway</database>' \
        "$db_id" >"$work/$name.tst"
    printf '<questions>' >>"$work/$name.tst"
    for uid in "$@"; do printf '<question uid="run-%s" space="20"/>' "$uid" >>"$work/$name.tst"; done
    printf '</questions></test>\n' >>"$work/$name.tst"
}

# ---- print-pdf -------------------------------------------------------------------------------
for name in $cases; do
    case $name in
    twenty-*) write_test "$name" $(for ((i = 1; i <= 20; i++)); do echo "${name#twenty-}-$i"; done) ;;
    one-*) write_test "$name" "${name#one-}-1" ;;
    *) write_test "$name" "$name" ;;
    esac
    start=$EPOCHREALTIME
    "$bin/qmtool" print-pdf "$work/$name.tst" "$work/$name.pdf" --test-paper --databases "$work/databases" \
        --seed 1 >"$work/$name.out" 2>&1
    status=$?
    end=$EPOCHREALTIME
    # exit 3: a question failed, named on stderr with its reason
    warnings=$(grep -c 'limit exceeded' "$work/$name.out")
    named=$(grep -m1 -o 'stopped ([a-z]* limit' "$work/$name.out" || echo '-')
    failed=$(grep -c '^print-pdf: question .* failed' "$work/$name.out")
    printf 'print-pdf %-12s %6s s  exit %d  %d failed  %s  (%d lines name the limit)' "$name" \
        "$(seconds "$start" "$end")" "$status" "$failed" "$named" "$warnings"
    # the correct question's text, made when all its work is done
    [ "$name" = correct ] && printf '  "%s"' "$(pdftotext "$work/$name.pdf" - | grep -o 'Done: [0-9]* [0-9]*')"
    echo
done

# ---- the window ------------------------------------------------------------------------------
if [ -z "${DISPLAY:-}" ] || [ ! -x "$bin/qmgui" ]; then
    echo "window: skipped (needs a display and $bin/qmgui)"
    exit 0
fi
for name in $cases; do
    case $name in twenty-* | one-*) continue ;; esac
    start=$EPOCHREALTIME
    "$bin/qmgui" panel "$work/databases/runaway.qmx" "run-$name" --pause 0 >"$work/$name.gui" 2>&1
    status=$?
    end=$EPOCHREALTIME
    warnings=$(grep -c 'limit exceeded' "$work/$name.gui")
    printf 'window    %-12s %6s s  exit %d  (%d lines name the limit)\n' "$name" "$(seconds "$start" "$end")" \
        "$status" "$warnings"
done
