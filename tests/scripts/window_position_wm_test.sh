#!/usr/bin/env bash
# Under a window manager the main window opens where it was last closed, at its stored
# size, and closing it stores the same rectangle again.
set -uo pipefail
program="$1"
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
pids=()
# The whole script has this many seconds (ctest allows a little more): every wait below
# takes what is left of them, so however slowly a loaded machine starts the servers and
# the program, the script ends in time and says what it was waiting for.
budget=150
# The seconds left (at least 1).
left() { local rest=$((budget - SECONDS)); echo $((rest > 0 ? rest : 1)); }
# Runs the command every 0.1 s until it succeeds; fails after that many seconds, or when
# the script's time is up.
wait_until() {
    local end=$((SECONDS + $1)); shift
    [ "$end" -le "$budget" ] || end=$budget
    while ! "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
# The window manager has announced itself on the root window.
manager_announced() {
    local check
    check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*')" &&
        xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '#'
}
# The window manager has framed the window, and the window has stopped moving.
window_settled() {
    xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' || return 1
    local before
    before="$(xdotool getwindowgeometry "$window" 2>/dev/null)" || return 1
    sleep 0.1
    geometry="$(xdotool getwindowgeometry "$window" 2>/dev/null)" && [ "$geometry" = "$before" ]
}
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -noreset -screen 0 1024x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t "$(left)" number <&"$fd" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$number"
openbox >/dev/null 2>&1 &
pids+=($!)
wait_until "$(left)" manager_announced || { echo "openbox did not start"; exit 1; }

prefs="$work/.local/share/quizmint/prefs.dat"
mkdir -p "$(dirname "$prefs")"
printf '<?xml version="1.0"?>\n<prefs><maximized>0</maximized><windowSize>200,100,640,420</windowSize><wizard>0</wizard></prefs>\n' > "$prefs"
HOME="$work" XDG_DATA_HOME= ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$program" >"$work/out.log" 2>&1 &
app=$!
pids+=($app)
window=""
window_shown() {
    window="$(xdotool search --onlyvisible --name 'CORVANTA: Lessavant' 2>/dev/null | head -1)"
    [ -n "$window" ]
}
wait_until "$(left)" window_shown || { echo "the main window did not appear"; cat "$work/out.log"; exit 1; }
geometry=""
wait_until "$(left)" window_settled || { echo "the window manager did not settle the window ($geometry)"; exit 1; }
failures=0; total=0
check() { total=$((total + 1)); if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi; }
# The client area sits inside the frame's decorations, so it starts a little right of and
# below the stored frame corner.
x="$(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p' <<<"$geometry")"
y="$(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p' <<<"$geometry")"
check "window at the stored position ($geometry)" '[ "$x" -ge 200 ] && [ "$x" -le 210 ] && [ "$y" -ge 100 ] && [ "$y" -le 160 ]'
check "not at the corner the window manager would pick ($geometry)" '[ "$x" -gt 20 ]'
# The main window takes keys once the splash screen has gone: until then it is disabled.
splash_gone() { ! xdotool search --onlyvisible --name '^Loading$' >/dev/null 2>&1; }
app_ended() { ! kill -0 "$app" 2>/dev/null; }
wait_until "$(left)" splash_gone || echo "the splash screen stayed"
# A key that comes while the window is still being enabled is lost: pressed again then.
while ! app_ended && [ "$SECONDS" -lt "$budget" ]; do
    timeout -k 5 "$(left)" xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    wait_until 3 app_ended && break
done
check "closing wrote the preferences" 'grep -q "<zoom>" "$prefs"'
check "closing stores the same rectangle" 'grep -q "<windowSize>200,100,640,420</windowSize>" "$prefs"'
echo "$((total - failures)) passed, $failures failed"
[ $failures -eq 0 ]
