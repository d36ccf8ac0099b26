#!/usr/bin/env bash
# Side by side on this machine, in one run: the program's costs against the tools a user
# would compare them with. Medians of alternating runs (ours, theirs, ours, ...).
#   svg-render   `qmtool svg-render` of a small SVG against rsvg-convert      goal: ratio <= 2
#   start        start to the enabled main window, minus the splash's 1.5 s  goal: < 0.3 s
#                beside it, start to the shown window of a bare wxWidgets frame (bench/
#                bare_wx_frame): what loading GTK and opening the display cost here
#   idle RSS     the program idle with the sample database and a 20-question test open
#                                                                              goal: < 100 MB
#   tex 40/400   `qmtool tex` on plain TeX documents of about 40 and 400 pages against
#                Knuth's tex (Debian's, its file index left out: TEXMFDBS=)  goal: ratio <= 1
# Usage: bench/side_by_side.sh [BUILD_DIR]   (default build-rel: a Release build without
# sanitizers). The window figures need a display: run it under
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/side_by_side.sh build-rel
# RUNS=N sets the number of pairs (default 9). A figure whose tool is missing is skipped.
set -u

build=$(cd "${1:-build-rel}" && pwd) || exit 2
bin=$build/bin
data=$build/data
runs=${RUNS:-9}
work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
# Wall seconds of one command (its output dropped); empty when it fails.
seconds() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || return 1
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.4f\n", b - a}'
}
# Alternating runs of two commands given as strings; prints "ours theirs ratio".
compare() {
    local ours=$1 theirs=$2 i
    : >"$work/ours.txt"
    : >"$work/theirs.txt"
    for ((i = 0; i < runs; i++)); do
        seconds bash -c "$ours" >>"$work/ours.txt" || { echo "failed: $ours" >&2; return 1; }
        seconds bash -c "$theirs" >>"$work/theirs.txt" || { echo "failed: $theirs" >&2; return 1; }
    done
    local a b
    a=$(median <"$work/ours.txt")
    b=$(median <"$work/theirs.txt")
    echo "$a $b $(ratio "$a" "$b")"
}
report() { printf '%-12s %s\n' "$1" "$2"; }

# ---- svg-render against rsvg-convert ------------------------------------------------------
cat >"$work/small.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120" viewBox="0 0 200 120">
  <rect x="10" y="10" width="80" height="50" fill="#8cf" stroke="#036" stroke-width="2"/>
  <circle cx="140" cy="40" r="30" fill="none" stroke="#c00" stroke-width="3"/>
  <path d="M10 100 C 60 70, 120 130, 190 90" fill="none" stroke="#090" stroke-width="2"/>
  <text x="20" y="112" font-family="Arial" font-size="14">y = 2x + 1</text>
</svg>
EOF
if command -v rsvg-convert >/dev/null && [ -x "$bin/qmtool" ]; then
    read -r a b r < <(compare "'$bin/qmtool' svg-render '$work/small.svg' '$work/ours.png'" \
        "rsvg-convert -o '$work/theirs.png' '$work/small.svg'")
    # The front draws it itself: what it loads is most of a short run's cost.
    libraries=$(ldd "$bin/qmtool" 2>/dev/null | grep -c '=>')
    report svg-render "qmtool ${a}s  rsvg-convert ${b}s  ratio $r (goal <= 2; $libraries shared libraries)"
else
    report svg-render "skipped (needs rsvg-convert and $bin/qmtool)"
fi

# ---- start-up and idle memory of the program -------------------------------------------------
program=$bin/quizmint
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null && [ -x "$program" ] && [ -x "$bin/qmtool" ]; then
    # A fresh home: default preferences, the database folder is the program folder.
    export HOME=$work/home
    mkdir -p "$HOME"
    "$bin/qmtool" catalogue "$data/sample.qmx" >"$work/catalogue.txt" 2>/dev/null
    # Up to 20 questions of the sample database (it has 15; a test holds each question once).
    uids=$(grep -o ' uid=[^ ]*' "$work/catalogue.txt" | sed 's/ uid=//' | head -n 20)
    db_id=$(sed -n 's/^id: //p' "$work/catalogue.txt")
    db_title=$(sed -n 's/^title: //p' "$work/catalogue.txt")
    {
        printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12">'
        printf '<database id="%s">%s</database><questions>' "$db_id" "$db_title"
        for uid in $uids; do printf '<question uid="%s" space="20"/>' "$uid"; done
        printf '</questions></test>\n'
    } >"$work/twenty.tst"
    count=$(echo "$uids" | grep -c .)

    # The names of a process's visible windows, one a line, from one run of xdotool: each
    # run is a process of its own that competes with the start it watches, so a poll makes
    # one. Fails when the search itself failed: a window that goes away while xdotool walks
    # the tree ends it with an X error, which says nothing about the windows looked for
    # (taken as "none", it ended runs early).
    window_names() {
        local names
        names=$(xdotool search --onlyvisible --pid "$1" --name '' getwindowname %@ 2>"$work/xdotool.err")
        [ -s "$work/xdotool.err" ] && return 1
        printf '%s' "$names"
    }
    has_line() { [[ $'\n'$1$'\n' == *$'\n'$2$'\n'* ]]; }
    # The main window is enabled right after the splash ("Loading") is closed: the time
    # is taken when the splash is gone and a window of the program is shown.
    start_once() {
        local start=$EPOCHREALTIME shown= names
        "$program" "$@" >/dev/null 2>&1 &
        program_pid=$!
        for ((i = 0; i < 6000; i++)); do
            if names=$(window_names "$program_pid"); then
                if has_line "$names" Loading; then
                    shown=1
                elif [ -n "$shown" ] && [ -n "$names" ]; then
                    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.3f\n", b - a - 1.5}'
                    return 0
                fi
            fi
            sleep 0.005
        done
        return 1
    }
    stop_program() {
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        program_pid=
    }
    # The yardstick: start to the shown window of a bare wxWidgets frame, which pays the
    # same for the GUI libraries and the display, and nothing of the program's own.
    bare=$build/bench/bare_wx_frame
    bare_once() {
        local start=$EPOCHREALTIME names
        "$bare" >/dev/null 2>&1 &
        program_pid=$!
        for ((i = 0; i < 6000; i++)); do
            if names=$(window_names "$program_pid") && has_line "$names" 'Bare wxWidgets frame'; then
                awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.3f\n", b - a}'
                return 0
            fi
            sleep 0.01
        done
        return 1
    }
    : >"$work/start.txt"
    : >"$work/bare.txt"
    for ((k = 0; k < runs; k++)); do
        start_once >>"$work/start.txt"
        stop_program
        if [ -x "$bare" ]; then
            bare_once >>"$work/bare.txt"
            stop_program
        fi
    done
    yardstick=
    [ -s "$work/bare.txt" ] && yardstick="; a bare wxWidgets frame shows $(median <"$work/bare.txt")s after its start"
    report start "$(median <"$work/start.txt")s after the splash minimum (goal < 0.3 s; median of $runs)$yardstick"

    # Idle: started with the test, then left alone until it uses no more CPU for 2 s.
    if start_once "$work/twenty.tst" >/dev/null; then
        ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
        last=$(ticks)
        for ((i = 0; i < 120; i++)); do
            sleep 2
            now=$(ticks)
            [ "$now" = "$last" ] && break
            last=$now
        done
        rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$program_pid/status")
        report "idle RSS" "${rss} MB with the sample database and a $count-question test (goal < 100 MB)"
        stop_program
    else
        report "idle RSS" "skipped (the program did not show its window)"
    fi
else
    report start "skipped (needs a display, xdotool, $program and $bin/qmtool)"
fi

# ---- TeX against Knuth's tex -----------------------------------------------------------------
# Plain TeX documents of sections of paragraphs with varied words, inline mathematics and
# displays; 64 sections make about 40 pages.
make_document() {
    python3 - "$1" "$2" <<'EOF'
import sys
sections, out = int(sys.argv[1]), sys.argv[2]
words = ["triangle", "the", "of", "angle", "and", "side", "length", "is", "equal", "to", "a",
         "circle", "radius", "which", "we", "find", "that", "area", "perimeter", "square",
         "therefore", "given", "point", "line", "between", "parallel", "height", "opposite",
         "hypotenuse", "in", "function", "value", "graph", "increasing", "derivative", "so"]
seed = 12345
def nxt():
    global seed
    seed = (seed * 1103515245 + 12345) % 2**32
    return (seed >> 16) & 0x7fff
doc = ["\\hsize=6.5in \\vsize=8.9in \\parindent=20pt \\parskip=2pt plus 1pt\n"]
for section in range(1, sections + 1):
    doc.append("\\bigskip\\noindent{\\bf %d. Exercises on %ss}\\par\\medskip\n" % (section, words[nxt() % 36]))
    for paragraph in range(5):
        for sentence in range(6):
            n = 8 + nxt() % 10
            for w in range(n):
                word = words[nxt() % 36]
                if w == 0:
                    word = word.capitalize()
                doc.append(word + " ")
            if nxt() % 3 == 0:
                doc.append("$x_{%d}^2+{a\\over b}=\\sqrt{%d}$ " % (nxt() % 9, nxt() % 99))
            doc.append(".\n")
        if paragraph == 2:
            doc.append("$$\\int_0^1 f(x)\\,dx=\\sum_{k=1}^{n}{k^2\\over n^3}$$\n")
        doc.append("\n")
doc.append("\\bye\n")
open(out, "w").write("".join(doc))
EOF
}
if command -v tex >/dev/null && [ -x "$bin/qmtool" ] && [ -f "$data/plain.fmt" ]; then
    for pages in 40 400; do
        dir=$work/tex$pages
        mkdir -p "$dir"
        make_document $((pages * 64 / 40)) "$dir/doc.tex"
        read -r a b r < <(compare \
            "cd '$dir' && '$bin/qmtool' tex --fmt '$data/plain.fmt' doc.tex ours.dvi" \
            "cd '$dir' && TEXMFDBS= dvi_buf_size=800 tex '\\batchmode\\input doc'")
        shipped=$(grep -o '[0-9]* pages\?' "$dir/doc.log" 2>/dev/null | tail -n 1)
        report "tex $pages" "qmtool ${a}s  tex ${b}s  ratio $r (goal <= 1; ${shipped:-? pages})"
    done
else
    report tex "skipped (needs Debian's tex, $bin/qmtool and $data/plain.fmt)"
fi
