# Sourced by the benchmarks that print a test of one question added to the sample database
# with `qmtool print-pdf` (runaway_figures.sh, graph_series_points.sh).
#   print_bench_setup BUILD_DIR   sets bin, work (a folder removed on exit) and db_id, with
#                                 the sample database unpacked in $work/stage
#   print_bench_question UID CODE QFILE
#                                 lists a question of chapter 4 in the stage's catalogue
#   print_bench_pack              packs the stage into $work/databases with the fonts
#   print_bench_run NAME UID SECONDS
#                                 prints a test of that one question (stopped after SECONDS);
#                                 sets status, elapsed (s), peak (MB) and named (the first
#                                 "failed: ..." on its output, or -); leaves $work/NAME.pdf

print_bench_setup() {
    build=$(cd "$1" && pwd) || exit 2
    bin=$build/bin
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    command -v "$bin/qmtool" >/dev/null || { echo "needs $bin/qmtool" >&2; exit 2; }
    "$bin/qmtool" unpack "$build/data/sample.qmx" "$work/stage" >/dev/null || exit 1
    db_id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$work/stage/database.xml")
}

print_bench_question() {
    sed -i "s:</questions>:<question ch=\"4\" type=\"dynamic\" uid=\"$1\" code=\"$2\" qfile=\"$3\"/></questions>:" \
        "$work/stage/database.xml"
}

print_bench_pack() {
    mkdir -p "$work/databases"
    "$bin/qmtool" pack "$work/stage" "$work/databases/bench.qmx" >/dev/null || exit 1
    cp "$build/data/fonts.dat" "$work/databases/" 2>/dev/null
}

print_bench_run() {
    local name=$1 uid=$2 limit=$3 start end
    printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="%s">Bench</database>' \
        "$db_id" >"$work/$name.tst"
    printf '<questions><question uid="%s" space="20"/></questions></test>\n' "$uid" >>"$work/$name.tst"
    start=$EPOCHREALTIME
    /usr/bin/time -f 'peak %M' -o "$work/$name.peak" timeout "$limit" "$bin/qmtool" print-pdf "$work/$name.tst" \
        "$work/$name.pdf" --test-paper --databases "$work/databases" --seed 1 >"$work/$name.out" 2>&1
    status=$?
    end=$EPOCHREALTIME
    elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", b - a}')
    peak=$(awk '/^peak/ {printf "%d", $2 / 1024}' "$work/$name.peak")
    named=$(grep -m1 -o 'failed: .*' "$work/$name.out" || echo '-')
}
