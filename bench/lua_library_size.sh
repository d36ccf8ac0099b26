#!/usr/bin/env bash
# A large database library beside the sample's, side by side in one run. Two databases
# made from the sample one, each with 1000 dynamic questions (the sample's, over and over
# under their own uids): one with the sample's Lua library alone, one whose library also
# defines 10,000 functions. For each, a test of all 1000 questions:
#   print-pdf   `qmtool print-pdf` of the test: wall time and peak memory (medians of
#               alternating runs), and the questions that printed "Error in generation!"
#                                               goal: every question printed; large within
#                                               1.2x of small in time and in memory
#   window      the program opened with the test (needs a display): seconds until it is
#               idle (no CPU used for 2 s) and its resident memory then
# Generating one question beside a large library and many loaded questions is measured by
# bench_question_generate (BM_GenerateOneLineBesideLibrary).
# Usage: bench/lua_library_size.sh [BUILD_DIR]   (default build-rel: a Release build
# without sanitizers). RUNS=N sets the number of pairs (default 3). For the window figures:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/lua_library_size.sh build-rel
set -u

build=$(cd "${1:-build-rel}" && pwd) || exit 2
bin=$build/bin
runs=${RUNS:-3}
questions=1000
extra_functions=10000
work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

for tool in "$bin/qmtool" /usr/bin/time pdftotext; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

# ---- the two databases and their tests ---------------------------------------------------------
"$bin/qmtool" unpack "$build/data/sample.qmx" "$work/stage" >/dev/null || exit 1
qfiles=$(grep -o 'type="dynamic"[^>]*qfile="[^"]*"' "$work/stage/database.xml" | sed 's/.*qfile="//; s/"$//')
[ -n "$qfiles" ] || { echo "no dynamic question in the sample database" >&2; exit 1; }
db_id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$work/stage/database.xml")
{
    sed -n '1,/<questions>/p' "$work/stage/database.xml"
    i=0
    while [ $i -lt $questions ]; do
        for qfile in $qfiles; do
            [ $i -lt $questions ] || break
            i=$((i + 1))
            printf '    <question ch="4" type="dynamic" uid="many-%d" code="M%d" qfile="%s"/>\n' $i $i "$qfile"
        done
    done
    sed -n '/<\/questions>/,$p' "$work/stage/database.xml"
} >"$work/database.xml"
mv "$work/database.xml" "$work/stage/database.xml"
cp -r "$work/stage" "$work/stage-large"
for ((i = 1; i <= extra_functions; i++)); do
    printf 'function extra%d(x) return x + %d end\n' $i $i
done >>"$work/stage-large/quizmint.lua"
for size in small large; do
    stage=$work/stage
    [ $size = large ] && stage=$work/stage-large
    mkdir -p "$work/$size"
    "$bin/qmtool" pack "$stage" "$work/$size/many.qmx" >/dev/null || exit 1
    {
        printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12">'
        printf '<database id="%s">Many</database><questions>' "$db_id"
        for ((i = 1; i <= questions; i++)); do printf '<question uid="many-%d" space="20"/>' $i; done
        printf '</questions></test>\n'
    } >"$work/$size/many.tst"
done

# ---- print-pdf -------------------------------------------------------------------------------
for size in small large; do : >"$work/$size.times"; done
for ((k = 0; k < runs; k++)); do
    for size in small large; do
        /usr/bin/time -f '%e %M' -o "$work/$size.time" "$bin/qmtool" print-pdf "$work/$size/many.tst" \
            "$work/$size/out.pdf" --test-paper --databases "$work/$size" --seed 1 >/dev/null 2>"$work/$size.err" ||
            { echo "print-pdf failed ($size):" >&2; tail -5 "$work/$size.err" >&2; exit 1; }
        tail -1 "$work/$size.time" >>"$work/$size.times"
    done
done
declare -A seconds peak
for size in small large; do
    seconds[$size]=$(awk '{print $1}' "$work/$size.times" | median)
    peak[$size]=$(awk '{printf "%.1f\n", $2 / 1024}' "$work/$size.times" | median)
    failed=$(pdftotext "$work/$size/out.pdf" - | grep -c 'Error in generation!')
    printf 'print-pdf %-5s %5.2f s  %6.1f MB peak  %d of %d questions failed (median of %d)\n' $size \
        "${seconds[$size]}" "${peak[$size]}" "$failed" $questions "$runs"
done
echo "print-pdf large/small: time $(ratio "${seconds[large]}" "${seconds[small]}")x, peak memory $(ratio "${peak[large]}" "${peak[small]}")x (goal <= 1.2)"

# ---- the window ------------------------------------------------------------------------------
program=$bin/quizmint
if [ -z "${DISPLAY:-}" ] || [ ! -x "$program" ]; then
    echo "window: skipped (needs a display and $program)"
    exit 0
fi
# Started with the test (its database in a folder named by the preferences of a fresh
# home), then left alone until it uses no CPU for 2 s: the time of its last tick of CPU
# and its resident memory then.
window_once() {
    local size=$1 start last now changed i
    export HOME=$work/home-$size
    mkdir -p "$HOME/.local/share/quizmint"
    printf '<?xml version="1.0" encoding="utf-8"?>\n<config>\n<databasedir>%s</databasedir>\n</config>\n' \
        "$work/$size" >"$HOME/.local/share/quizmint/prefs.dat"
    start=$EPOCHREALTIME
    "$program" "$work/$size/many.tst" >/dev/null 2>&1 &
    program_pid=$!
    ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat" 2>/dev/null; }
    last=$(ticks)
    changed=$EPOCHREALTIME
    for ((i = 0; i < 600; i++)); do
        sleep 0.25
        now=$(ticks)
        [ -n "$now" ] || return 1
        if [ "$now" != "$last" ]; then
            last=$now
            changed=$EPOCHREALTIME
        fi
        awk -v a="$changed" -v b="$EPOCHREALTIME" 'BEGIN {exit !(b - a >= 2)}' && break
    done
    awk -v a="$start" -v b="$changed" -v rss="$(awk '/^VmRSS/ {print $2}' "/proc/$program_pid/status")" \
        'BEGIN {printf "%.2f %.1f\n", b - a, rss / 1024}'
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}
for size in small large; do : >"$work/$size.window"; done
for ((k = 0; k < runs; k++)); do
    for size in small large; do window_once $size >>"$work/$size.window"; done
done
for size in small large; do
    printf 'window    %-5s idle after %s s, %s MB resident (median of %d)\n' $size \
        "$(awk '{print $1}' "$work/$size.window" | median)" "$(awk '{print $2}' "$work/$size.window" | median)" "$runs"
done
