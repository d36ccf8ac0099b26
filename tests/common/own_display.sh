#!/usr/bin/env bash
# Runs a test on an X display of its own (a fresh Xvfb), so tests that move the pointer,
# type or grab the focus cannot disturb one another when they run side by side.
# -noreset: by default an X server resets when its last client leaves, and a program that
# connects during the reset is refused ("Unable to initialize GTK+").
# Nothing drawn there uses OpenGL (the program and the test mains turn GDK's off): without
# its GLX extension the server does not load Mesa's driver and LLVM at each start. Nor is
# there an accessibility bus: GTK's bridge to it would only try to reach one, and the
# memory that attempt leaves behind costs every window test a second of symbolizing its
# stacks for the leak suppressions at exit.
set -uo pipefail
work="$(mktemp -d)"
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp -extension GLX 3>"$work/display" >/dev/null 2>&1 &
server=$!
# However long a loaded machine takes to start it, within the deadline of a test's child.
if ! read -r -t 120 number <"$work/display"; then
    echo "own_display: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    rm -rf "$work"
    exit 1
fi
NO_AT_BRIDGE=1 DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$work"
exit $status
