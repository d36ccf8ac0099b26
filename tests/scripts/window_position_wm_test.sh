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
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -noreset -screen 0 1024x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 number <&"$fd" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$number"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

prefs="$work/.local/share/quizmint/prefs.dat"
mkdir -p "$(dirname "$prefs")"
printf '<?xml version="1.0"?>\n<prefs><maximized>0</maximized><windowSize>200,100,640,420</windowSize><wizard>0</wizard></prefs>\n' > "$prefs"
HOME="$work" XDG_DATA_HOME= ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$program" >"$work/out.log" 2>&1 &
app=$!
pids+=($app)
window=""
for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --name 'CORVANTA: Lessavant' 2>/dev/null | head -1)"
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "the main window did not appear"; cat "$work/out.log"; exit 1; }
sleep 2
geometry="$(xdotool getwindowgeometry "$window")"
failures=0; total=0
check() { total=$((total + 1)); if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi; }
# The client area sits inside the frame's decorations, so it starts a little right of and
# below the stored frame corner.
x="$(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p' <<<"$geometry")"
y="$(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p' <<<"$geometry")"
check "window at the stored position ($geometry)" '[ "$x" -ge 200 ] && [ "$x" -le 210 ] && [ "$y" -ge 100 ] && [ "$y" -le 160 ]'
check "not at the corner the window manager would pick ($geometry)" '[ "$x" -gt 20 ]'
timeout -k 5 120 xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
check "closing wrote the preferences" 'grep -q "<zoom>" "$prefs"'
check "closing stores the same rectangle" 'grep -q "<windowSize>200,100,640,420</windowSize>" "$prefs"'
echo "$((total - failures)) passed, $failures failed"
[ $failures -eq 0 ]
