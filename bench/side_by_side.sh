#!/usr/bin/env bash
# Side by side on this machine, in one run: the program's costs against the tools a user
# would compare them with. Medians of alternating runs (ours, theirs, ours, ...).
#   svg-render   `qmtool svg-render` of a small SVG against rsvg-convert, both drawing
#                the same 200x120 pixels                                      goal: ratio <= 2
#   start        start to the enabled main window, minus the splash's 1.5 s  goal: < 0.3 s
#                beside it, start to the shown window of a bare wxWidgets frame (bench/
#                bare_wx_frame): what loading GTK and opening the display cost here;
#                both timed by the windows' map events as X reports them (xev)
#   idle RSS     the program idle with a test of every question of the sample database
#                                                                              goal: < 100 MB
#   tex 40/400   `qmtool tex` on plain TeX documents of about 40 and 400 pages against
#                Knuth's tex as Debian builds it, run bare: a texmf.cnf of our own names
#                only the folders of plain.tex and its fonts (no file index, no ls-R is
#                opened) and sets no sizes, so tex runs with its built-in ones and a
#                plain format made with them                                 goal: ratio <= 1
#                beside it, Debian's tex as installed (its ls-R indexes and its large
#                memory set-up), and from the two documents each side's cost per page
#                and fixed cost per process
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
watcher_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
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
# Runs of commands given as strings, in turn (first, second, ..., first, ...); prints the
# median seconds of each, in the order given.
alternate() {
    local i k command medians=()
    for ((k = 1; k <= $#; k++)); do : >"$work/times$k.txt"; done
    for ((i = 0; i < runs; i++)); do
        k=0
        for command in "$@"; do
            k=$((k + 1))
            seconds bash -c "$command" >>"$work/times$k.txt" || { echo "failed: $command" >&2; return 1; }
        done
    done
    for ((k = 1; k <= $#; k++)); do medians+=("$(median <"$work/times$k.txt")"); done
    echo "${medians[*]}"
}
# Two commands, ours first; prints "ours theirs ratio".
compare() {
    local a b
    read -r a b < <(alternate "$1" "$2") || return 1
    echo "$a $b $(ratio "$a" "$b")"
}
# "ours ahead" or "ours behind by N %", for our time against theirs.
standing() { awk -v a="$1" -v b="$2" 'BEGIN {if (a <= b) print "ours ahead"; else printf "ours behind by %.0f %%", 100 * (a / b - 1)}'; }
report() { printf '%-12s %s\n' "$1" "$2"; }

# ---- svg-render against rsvg-convert ------------------------------------------------------
cat >"$work/small.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120" viewBox="0 0 200 120">
  <rect x="10" y="10" width="80" height="50" fill="#88ccff" stroke="#003366" stroke-width="2"/>
  <circle cx="140" cy="40" r="30" fill="none" stroke="#cc0000" stroke-width="3"/>
  <path d="M10 100 C 60 70, 120 130, 190 90" fill="none" stroke="#009900" stroke-width="2"/>
  <text x="20" y="112" font-family="Arial" font-size="14">y = 2x + 1</text>
</svg>
EOF
# The pixel size of a PNG image, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8}'; }
if command -v rsvg-convert >/dev/null && [ -x "$bin/qmtool" ]; then
    # Our reader takes a unitless width as millimetres and rsvg-convert as pixels: both
    # are told the pixel size, so that they draw the same.
    read -r a b r < <(compare "'$bin/qmtool' svg-render '$work/small.svg' '$work/ours.png' --size 200x120" \
        "rsvg-convert -w 200 -h 120 -o '$work/theirs.png' '$work/small.svg'")
    # The front draws it itself: what it loads is most of a short run's cost.
    libraries=$(ldd "$bin/qmtool" 2>/dev/null | grep -c '=>')
    report svg-render "qmtool ${a}s  rsvg-convert ${b}s  ratio $r (goal <= 2; $(png_size "$work/ours.png") and \
$(png_size "$work/theirs.png") px; $libraries shared libraries)"
else
    report svg-render "skipped (needs rsvg-convert and $bin/qmtool)"
fi

# ---- start-up and idle memory of the program -------------------------------------------------
program=$bin/quizmint
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null && command -v xev >/dev/null && [ -x "$program" ] &&
    [ -x "$bin/qmtool" ]; then
    # A fresh home: default preferences, the database folder is the program folder.
    export HOME=$work/home
    mkdir -p "$HOME"
    "$bin/qmtool" catalogue "$data/sample.qmx" >"$work/catalogue.txt" 2>/dev/null
    # Every question of the sample database (a test holds each question once).
    uids=$(grep -o ' uid=[^ ]*' "$work/catalogue.txt" | sed 's/ uid=//')
    db_id=$(sed -n 's/^id: //p' "$work/catalogue.txt")
    db_title=$(sed -n 's/^title: //p' "$work/catalogue.txt")
    {
        printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12">'
        printf '<database id="%s">%s</database><questions>' "$db_id" "$db_title"
        for uid in $uids; do printf '<question uid="%s" space="20"/>' "$uid"; done
        printf '</questions></test>\n'
    } >"$work/every.tst"
    count=$(echo "$uids" | grep -c .)

    # Top-level windows as X maps and unmaps them, from one xev that watches the display
    # for the whole run: the program's start is timed by the events X reports, with
    # nothing polling beside it (a new xdotool every few milliseconds roughly doubled
    # both figures).
    exec {events}< <(stdbuf -oL xev -root -event substructure 2>/dev/null)
    watcher_pid=$!
    # The next map or unmap of a top-level window: sets event_kind (map or unmap),
    # event_window and event_time (when it was read, as X sent it); fails when none
    # comes within 30 s.
    next_window_event() {
        local line kind=
        while IFS= read -r -t 30 -u "$events" line; do
            case $line in
            MapNotify*) kind=map ;;
            UnmapNotify* | DestroyNotify*) kind=unmap ;;
            *)
                if [ -n "$kind" ] && [[ $line =~ event\ 0x[0-9a-f]+,\ window\ (0x[0-9a-f]+) ]]; then
                    event_kind=$kind event_window=${BASH_REMATCH[1]} event_time=$EPOCHREALTIME
                    return 0
                fi
                kind=
                ;;
            esac
        done
        return 1
    }
    # Reads away what X reported before a run (the last run's windows closing).
    drain_window_events() {
        local line
        while IFS= read -r -t 0.3 -u "$events" line; do :; done
    }
    # The main window is enabled right after the splash ("Loading") is closed: the time
    # is taken when the splash is gone and another window of the program is shown.
    start_once() {
        local start splash= gone= shown=
        drain_window_events
        start=$EPOCHREALTIME
        "$program" "$@" >/dev/null 2>&1 &
        program_pid=$!
        while next_window_event; do
            if [ "$event_kind" = map ]; then
                if [ "$(xdotool getwindowname "$event_window" 2>/dev/null)" = Loading ]; then
                    splash=$event_window
                else
                    shown=$event_time
                fi
            elif [ "$event_window" = "$splash" ] && [ -z "$gone" ]; then
                gone=$event_time
            fi
            if [ -n "$gone" ] && [ -n "$shown" ]; then
                awk -v a="$start" -v b="$shown" -v c="$gone" 'BEGIN {printf "%.3f\n", (b > c ? b : c) - a - 1.5}'
                return 0
            fi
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
        local start
        drain_window_events
        start=$EPOCHREALTIME
        "$bare" >/dev/null 2>&1 &
        program_pid=$!
        while next_window_event; do
            if [ "$event_kind" = map ] &&
                [ "$(xdotool getwindowname "$event_window" 2>/dev/null)" = 'Bare wxWidgets frame' ]; then
                awk -v a="$start" -v b="$event_time" 'BEGIN {printf "%.3f\n", b - a}'
                return 0
            fi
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
    if start_once "$work/every.tst" >/dev/null; then
        ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
        last=$(ticks)
        for ((i = 0; i < 120; i++)); do
            sleep 2
            now=$(ticks)
            [ "$now" = "$last" ] && break
            last=$now
        done
        rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$program_pid/status")
        report "idle RSS" "${rss} MB with the sample database and a test of its $count questions (goal < 100 MB)"
        stop_program
    else
        report "idle RSS" "skipped (the program did not show its window)"
    fi
else
    report start "skipped (needs a display, xdotool, xev, $program and $bin/qmtool)"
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
# Knuth's tex run bare: kpathsea reads only this texmf.cnf, which names the folders of
# plain.tex, hyphen.tex and the fonts plain.tex loads and sets no size, so no ls-R index
# is read and tex keeps its built-in sizes; the format is made with them. dvi_buf_size
# is tex.web's own 800, as ours.
make_bare_tex() {
    local dir=$1
    folder() { dirname "$(kpsewhich "$1")"; }
    mkdir -p "$dir"
    cat >"$dir/texmf.cnf" <<EOF
TEXINPUTS = .;$(folder plain.tex);$(folder hyphen.tex)
TFMFONTS = .;$(folder cmr10.tfm);$(folder manfnt.tfm)
TEXFORMATS = $dir
dvi_buf_size = 800
MKTEXTFM = 0
MKTEXFMT = 0
MKTEXTEX = 0
EOF
    (cd "$dir" && TEXMFCNF=$dir tex -ini -interaction=batchmode -jobname=plain '\input plain \dump' >/dev/null 2>&1)
    [ -f "$dir/plain.fmt" ]
}
# How many ls-R files a command opens ("?" without strace).
index_files() {
    command -v strace >/dev/null || { echo "?"; return; }
    strace -f -e trace=openat -o "$work/strace.txt" bash -c "$1" >/dev/null 2>&1
    grep -v ENOENT "$work/strace.txt" | grep -c 'ls-R"'
}
# From the pages and seconds of the two documents: the cost of a page and of a run.
cost_line() {
    awk -v p="$1" -v q="$2" -v a="$3" -v b="$4" 'BEGIN {
        page = (b - a) / (q - p); printf "%.2f ms a page + %.3f s a run", 1000 * page, a - page * p }'
}
knuth=$work/knuth-tex
if command -v tex >/dev/null && command -v kpsewhich >/dev/null && [ -x "$bin/qmtool" ] && [ -f "$data/plain.fmt" ] &&
    make_bare_tex "$knuth"; then
    declare -A pages_of ours_of bare_of installed_of
    for pages in 40 400; do
        dir=$work/tex$pages
        mkdir -p "$dir"
        make_document $((pages * 64 / 40)) "$dir/doc.tex"
        ours="cd '$dir' && '$bin/qmtool' tex --fmt '$data/plain.fmt' doc.tex ours.dvi"
        bare_tex="cd '$dir' && TEXMFCNF='$knuth' tex -fmt=plain '\\batchmode\\input doc'"
        installed_tex="cd '$dir' && tex '\\batchmode\\input doc'"
        read -r a b c < <(alternate "$ours" "$bare_tex" "$installed_tex")
        shipped=$(grep -o 'doc.dvi ([0-9]*' "$dir/doc.log" 2>/dev/null | tail -n 1 | grep -o '[0-9]*$')
        report "tex $pages" "qmtool ${a}s  tex ${b}s  ratio $(ratio "$a" "$b") (goal <= 1; ${shipped:-?} pages): \
$(standing "$a" "$b")"
        report "" "beside it Debian's tex as installed ${c}s: ratio $(ratio "$a" "$c"), $(standing "$a" "$c")"
        pages_of[$pages]=${shipped:-0}
        ours_of[$pages]=$a
        bare_of[$pages]=$b
        installed_of[$pages]=$c
    done
    both() { cost_line "${pages_of[40]}" "${pages_of[400]}" "$1" "$2"; }
    report "tex cost" "qmtool $(both "${ours_of[40]}" "${ours_of[400]}")"
    report "" "tex $(both "${bare_of[40]}" "${bare_of[400]}")"
    report "" "Debian's tex as installed $(both "${installed_of[40]}" "${installed_of[400]}")"
    report "" "ls-R files opened: tex run bare $(index_files "$bare_tex"), as installed $(index_files "$installed_tex")"
else
    report tex "skipped (needs Debian's tex and kpsewhich, $bin/qmtool and $data/plain.fmt)"
fi
