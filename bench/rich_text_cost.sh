#!/usr/bin/env bash
# The cost of rich text made of many small parts, through `qmtool rtf render` (reading and
# laying out at 170 mm) and `qmtool rtf write` (reading and writing our RTF again): wall
# time and peak memory (/usr/bin/time -v) of each, for
#   cell-paragraphs   one table cell of N one-letter paragraphs      (N = 16,000: 96 KB)
#   row-of-cells      a row of N cells of two letters each            (N = 20,000: 160 KB)
#   short-cells       a row of N cells of one letter each             (N = 10,000: 70 KB)
# each at half its size too, so that the cost's growth with the input shows: twice the
# input should cost about twice the time and no more than twice the memory.
#                                               goal: every full-size run < 2 s, < 200 MB
# and the cost of cell borders by their style, through `qmtool print-pdf` of a test whose
# header is one row of 64 cells 56 cm tall (\trrh31680), every side 1/2 pt wide:
#   header-solid, header-dotted, header-dashed
#                                               goal: dotted and dashed cost as solid does
# Measured on the shared 8-core machine (RUNS=3, medians), before and after dotted and
# dashed sides became one stroke with a dash pattern:
#   header-solid    0.43 s  36 MB  ->  0.47 s  40 MB
#   header-dotted   7.43 s 320 MB  ->  0.48 s  40 MB
#   header-dashed   1.16 s  77 MB  ->  0.41 s  40 MB
# and the cost of a header many metres tall, cut at its page, through `qmtool print-pdf`
# of a test whose header is a table of one-letter cells, each side of each cell bordered:
#   header-grid       1,000 rows of 10 cells, sides 1/2 pt      (10,000 cells, about 5 m)
#   header-column     10,000 rows of one cell, sides 1/2 pt     (10,000 cells, about 50 m)
#   header-hairline   10,000 rows of 10 cells, hairline sides   (100,000 cells, about 50 m)
#                                               goal: each about 2 s or less
# Measured on the shared 8-core machine (RUNS=3, medians): before; after the layout stopped
# at the first paragraph that starts below the picture's 1000 mm cap; after the picture
# also left undrawn what lies below the page (the ranges: two runs of the same build):
#   header-grid       0.68-0.77 s  65 MB  ->  0.45 s  59 MB  ->  0.42 s  52 MB
#   header-column     0.53-0.72 s  66 MB  ->  0.40 s  59 MB  ->  0.46 s  58 MB
#   header-hairline   2.82-3.69 s 260 MB  ->  2.10 s 198 MB  ->  2.33 s 198 MB
# (the hairline header's rest is reading its 11 MB test). The sanitized build (./test's),
# one run each on the same machine at once: header-grid 9.8 s 683 MB -> 1.9 s 311 MB,
# header-column 2.0 s 245 MB -> 1.5 s 184 MB (35.7 s before on the machine under a load
# of 20): the PDF's page analysis went through every recorded stroke down to the cap, not
# only the page's.
# and the cost of a side's style in a header of about 10,000 cells, 157 rows of 64, each side
# of each cell 3/4 pt wide:
#   sides-none        every side \brdrnone (said, but no line)
#   sides-solid, sides-dotted, sides-double
#                                               goal: each within 2x of sides-none
# Measured on the shared 8-core machine under a load of 12 (RUNS=5, medians of CPU seconds),
# before and after lines of one kind that touch went as one stroke, strokes one after
# another in one width, colour and pattern as one path, and double lines met at their
# junctions as LibreOffice meets them (no longer each drawn through the other):
#   sides-none      0.81 s  51 MB  ->  0.69 s  54 MB
#   sides-solid     1.27 s  73 MB  ->  0.78 s  66 MB   (1.57x -> 1.13x of sides-none)
#   sides-dotted    1.24 s  74 MB  ->  0.77 s  66 MB   (1.53x -> 1.12x)
#   sides-double    1.68 s  99 MB  ->  0.64 s  70 MB   (2.07x -> 0.93x)
# (seven runs of each, one after another, under the same load: medians 1.40x, 1.76x and
# 2.19x before, 1.08x, 1.18x and 1.17x after). What is left of the difference is mostly
# reading the larger test (the XML and the RTF's border words).
# and the cost of one word of many one-letter runs through `qmtool rtf render`, each pair of
# runs in two formats, N pairs (N = 10,000 and 20,000):
#   raised-word  {\super d}{\sub d}    moved-word  {\up6 d}{\dn6 d}
#   sized-word   {\fs16 d}{\fs32 d}    styled-word {\b d}{\i d}
#                                               goal: cost in proportion to the word
# Measured on the shared 8-core machine (RUNS=3, medians of CPU seconds), before and after
# such a word went on from line to line where it no longer fits (it ran on along one line
# past the picture's edge, and drawing a line of letters on alternating baselines or sizes
# cost the square of its length):
#   raised-word   0.59 s  1.23 s  ->  1.27 s  1.28 s
#   moved-word    1.51 s  4.14 s  ->  0.87 s  1.02 s
#   sized-word    0.91 s  1.79 s  ->  1.00 s  0.94 s
#   styled-word   0.72 s  0.83 s  ->  0.82 s  0.96 s
# (after, the words' lines fill the picture's 1000 mm: the rest is the picture's size, as
# much as the same letters in one run cost; 40,000 pairs of raised-word: 3.41 s -> 1.66 s).
# and the cost of a word followed by a run of N marks through `qmtool rtf render`, beside the
# same run of letters (N = 10,000 and 100,000):
#   word-commas  Answer,,,,...   word-dots  Answer....   word-letters  Answeraaaa...
#                                               goal: a run of marks costs what letters do
# Measured on the shared 8-core machine (RUNS=3, medians of CPU seconds; RelWithDebInfo
# builds), before and after a run of marks wider than its line was broken where the line is
# full (it made a line of each mark):
#   word-commas   1.68 s  15.49 s  ->  0.14 s  0.52 s
#   word-dots     1.64 s  17.19 s  ->  0.09 s  0.34 s
#   word-letters  0.14 s   0.34 s  ->  0.19 s  0.36 s
# Usage: bench/rich_text_cost.sh [BUILD_DIR]   (default build-rel: a Release build
# without sanitizers). RUNS=N runs each command N times and reports the median (default 3);
# ONLY=PATTERN runs only the inputs whose names match the shell pattern (e.g. ONLY='sides-*').
set -u

build=$(cd "${1:-build-rel}" && pwd) || exit 2
qmtool=$build/bin/qmtool
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -x "$qmtool" ] || { echo "no $qmtool" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 2; }

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }

head='{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Times New Roman;}}\viewkind4\uc1'

# One cell of $1 one-letter paragraphs.
cell_paragraphs() {
    printf '%s\\trowd\\cellx5000\\pard\\intbl\\f0\\fs24 ' "$head"
    awk -v n="$1" 'BEGIN { for (i = 1; i < n; ++i) printf "a\\par "; }'
    printf 'a\\cell\\row\n}\n'
}

# A row of $1 cells holding $2 each.
row_of_cells() {
    printf '%s\\trowd\\cellx1000\\pard\\intbl\\f0\\fs24 ' "$head"
    awk -v n="$1" -v text="$2" 'BEGIN { for (i = 0; i < n; ++i) printf "%s\\cell ", text; }'
    printf '\\row\n}\n'
}

# Median seconds, peak MB and CPU seconds (user and system) of `qmtool rtf MODE FILE OUT`, as
# "seconds MB cpu".
measure() {
    local mode=$1 file=$2 i
    for ((i = 0; i < runs; ++i)); do
        /usr/bin/time -v -o "$work/time" "$qmtool" rtf "$mode" "$file" "$work/out" >/dev/null 2>"$work/err" ||
            { echo "failed: qmtool rtf $mode $file: $(cat "$work/err")" >&2; }
        awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (k = 1; k <= n; ++k) s = s * 60 + p[k]; print s}' \
            "$work/time" >>"$work/seconds-$mode"
        awk -F': ' '/Maximum resident set size/ {printf "%.0f\n", $2 / 1024}' "$work/time" >>"$work/mb-$mode"
        awk -F': ' '/(User|System) time/ {s += $2} END {printf "%.2f\n", s}' "$work/time" >>"$work/cpu-$mode"
    done
    echo "$(median <"$work/seconds-$mode") $(median <"$work/mb-$mode") $(median <"$work/cpu-$mode")"
    rm -f "$work/seconds-$mode" "$work/mb-$mode" "$work/cpu-$mode"
}

printf '%-18s %8s %8s   %-7s %8s %8s\n' input count KB command seconds MB
for spec in "cell-paragraphs 16000" "row-of-cells 20000" "short-cells 10000"; do
    set -- $spec
    name=$1 full=$2
    [[ $name == ${ONLY:-*} ]] || continue
    for count in $((full / 2)) "$full"; do
        file=$work/$name-$count.rtf
        case $name in
        cell-paragraphs) cell_paragraphs "$count" >"$file" ;;
        row-of-cells) row_of_cells "$count" ab >"$file" ;;
        short-cells) row_of_cells "$count" x >"$file" ;;
        esac
        kb=$(($(stat -c %s "$file") / 1024))
        for mode in render write; do
            read -r seconds mb _ < <(measure "$mode" "$file")
            printf '%-18s %8d %8d   %-7s %8s %8s\n' "$name" "$count" "$kb" "$mode" "$seconds" "$mb"
        done
    done
done

# One word of $1 pairs of one-letter runs, the first of each pair in the format $2, the second
# in $3.
word_of_runs() {
    printf '%s\\pard\\f0\\fs24 A ' "$head"
    FIRST=$2 SECOND=$3 awk -v n="$1" \
        'BEGIN { for (i = 0; i < n; ++i) printf "{%s d}{%s d}", ENVIRON["FIRST"], ENVIRON["SECOND"]; }'
    printf ' end\\par\n}\n'
}

for spec in "raised-word \\super \\sub" "moved-word \\up6 \\dn6" "sized-word \\fs16 \\fs32" \
    "styled-word \\b \\i"; do
    set -- $spec
    name=$1
    [[ $name == ${ONLY:-*} ]] || continue
    for count in 10000 20000; do
        file=$work/$name-$count.rtf
        word_of_runs "$count" "$2" "$3" >"$file"
        kb=$(($(stat -c %s "$file") / 1024))
        read -r seconds mb cpu < <(measure render "$file")
        printf '%-18s %8d %8d   %-7s %8s %8s %8s cpu\n' "$name" "$count" "$kb" render "$seconds" "$mb" "$cpu"
    done
done

# A word followed by $1 of the mark $2 (a dotted answer line, commas, or letters for the same
# run's cost), laid out at 170 mm.
word_and_marks() {
    printf '%s\\pard\\f0\\fs24 Name: Answer' "$head"
    MARK=$2 awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) printf "%s", ENVIRON["MARK"]; }'
    printf ' end\\par\n}\n'
}

for spec in "word-commas ," "word-dots ." "word-letters a"; do
    set -- $spec
    name=$1
    [[ $name == ${ONLY:-*} ]] || continue
    for count in 10000 100000; do
        file=$work/$name-$count.rtf
        word_and_marks "$count" "$2" >"$file"
        kb=$(($(stat -c %s "$file") / 1024))
        read -r seconds mb cpu < <(measure render "$file")
        printf '%-18s %8d %8d   %-7s %8s %8s %8s cpu\n' "$name" "$count" "$kb" render "$seconds" "$mb" "$cpu"
    done
done

# A test of one question of the sample database whose test header is a row of 64 cells
# 56 cm tall, each side of each cell of the border style $1.
header_row_test() {
    local side="\\brdr$1\\brdrw10" cells="" rtf i
    for ((i = 1; i <= 64; ++i)); do
        cells+="\\clbrdrt$side\\clbrdrl$side\\clbrdrb$side\\clbrdrr$side\\cellx$((i * 150))"
    done
    rtf="$head\\trowd\\trgaph10\\trrh31680$cells\\pard\\intbl\\f0\\fs24 "
    for ((i = 1; i <= 64; ++i)); do rtf+="x\\cell "; done
    rtf+="\\row\\pard after the row\\par}"
    printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="quizmint-sample">Sample</database>'
    printf '<headers coversheet="false" firstdifferent="false"><front/><test>%s</test><answer/></headers>' \
        "$(printf '%s' "$rtf" | base64 -w0)"
    printf '<questions><question uid="lin-1" space="10"/></questions></test>\n'
}

# Median seconds, CPU seconds (user and system) and peak MB of `qmtool print-pdf TEST OUT
# --test-paper`, as "seconds MB cpu".
measure_print() {
    local file=$1 i
    for ((i = 0; i < runs; ++i)); do
        /usr/bin/time -v -o "$work/time" "$qmtool" print-pdf "$file" "$work/out.pdf" --test-paper \
            --databases "$work/db" >/dev/null 2>"$work/err" ||
            { echo "failed: qmtool print-pdf $file: $(cat "$work/err")" >&2; }
        awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (k = 1; k <= n; ++k) s = s * 60 + p[k]; print s}' \
            "$work/time" >>"$work/seconds-print"
        awk -F': ' '/(User|System) time/ {s += $2} END {printf "%.2f\n", s}' "$work/time" >>"$work/cpu-print"
        awk -F': ' '/Maximum resident set size/ {printf "%.0f\n", $2 / 1024}' "$work/time" >>"$work/mb-print"
    done
    echo "$(median <"$work/seconds-print") $(median <"$work/mb-print") $(median <"$work/cpu-print")"
    rm -f "$work/seconds-print" "$work/mb-print" "$work/cpu-print"
}

# A test of one question whose test header is a table of $1 rows of $2 cells, one letter
# in each, every side of every cell of the border $3; many metres tall, cut at its page.
header_table_test() {
    local rows=$1 columns=$2 side=$3 cells="" row i
    for ((i = 1; i <= columns; ++i)); do
        cells+="\\clbrdrt$side\\clbrdrl$side\\clbrdrb$side\\clbrdrr$side\\cellx$((i * 9000 / columns))"
    done
    row="\\trowd\\trgaph10$cells\\pard\\intbl\\f0\\fs24 "
    for ((i = 1; i <= columns; ++i)); do row+="x\\cell "; done
    row+="\\row"
    printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="quizmint-sample">Sample</database>'
    printf '<headers coversheet="false" firstdifferent="false"><front/><test>'
    {
        printf '%s' "$head"
        for ((i = 0; i < rows; ++i)); do printf '%s\n' "$row"; done
        printf '\\pard after the table\\par}'
    } | base64 -w0
    printf '</test><answer/></headers><questions><question uid="lin-1" space="10"/></questions></test>\n'
}

if [ -f "$build/data/sample.qmx" ]; then
    mkdir -p "$work/db"
    cp "$build/data/sample.qmx" "$work/db/"
    for style in s dot dash; do
        name=header-solid
        [ "$style" = dot ] && name=header-dotted
        [ "$style" = dash ] && name=header-dashed
        [[ $name == ${ONLY:-*} ]] || continue
        file=$work/header-$style.tst
        header_row_test "$style" >"$file"
        kb=$(($(stat -c %s "$file") / 1024))
        read -r seconds mb cpu < <(measure_print "$file")
        printf '%-18s %8d %8d   %-7s %8s %8s %8s cpu\n' "$name" 64 "$kb" print "$seconds" "$mb" "$cpu"
    done
    for spec in "header-grid 1000 10 \\brdrs\\brdrw10" "header-column 10000 1 \\brdrs\\brdrw10" \
        "header-hairline 10000 10 \\brdrhair" "sides-none 157 64 \\brdrnone" "sides-solid 157 64 \\brdrs\\brdrw15" \
        "sides-dotted 157 64 \\brdrdot\\brdrw15" "sides-double 157 64 \\brdrdb\\brdrw15"; do
        set -- $spec
        [[ $1 == ${ONLY:-*} ]] || continue
        file=$work/$1.tst
        header_table_test "$2" "$3" "$4" >"$file"
        kb=$(($(stat -c %s "$file") / 1024))
        read -r seconds mb cpu < <(measure_print "$file")
        printf '%-18s %8d %8d   %-7s %8s %8s %8s cpu\n' "$1" $(($2 * $3)) "$kb" print "$seconds" "$mb" "$cpu"
    done
else
    echo "no $build/data/sample.qmx: the header cases are left out" >&2
fi
