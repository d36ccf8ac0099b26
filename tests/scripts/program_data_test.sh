#!/bin/sh
# The program's own target brings every file of the program folder: a build of the program
# alone (as ./run makes it) writes each file that a full build writes under data/.
# Usage: program_data_test.sh BUILD_DIR PROGRAM_TARGET...
build="$1"
shift
[ -f "$build/build.ninja" ] || { echo "not a Ninja build: skipped"; exit 77; }
outputs=$(ninja -C "$build" -t targets all | sed -n 's|^\(data/[^:]*\): CUSTOM_COMMAND$|\1|p' | grep -v '/CMakeFiles/' | sort -u)
[ -n "$outputs" ] || { echo "no file of the program folder among the build's outputs"; exit 1; }
status=0
for program in "$@"; do
    commands=$(ninja -C "$build" -t commands "$program")
    missing=""
    for file in $outputs; do
        own=$(ninja -C "$build" -t commands "$file" | tail -n 1)
        printf '%s\n' "$commands" | grep -qxF -- "$own" || missing="$missing $file"
    done
    if [ -n "$missing" ]; then
        echo "$program is built without:"
        printf '  %s\n' $missing
        status=1
    fi
done
exit $status
