#!/usr/bin/env bash
# The rich-text sources as clang reads them, syntax only: the fuzz build compiles with
# clang (Debian 12's clang 14), which has crashed on code that gcc compiles (comparisons
# defaulted through the model's nested table types). Skipped when clang is not installed.
# Arguments: the source folder, then the compile flags of the sources' libraries.
set -uo pipefail
source_dir="$1"; shift
clang=""
for candidate in clang++ clang++-14; do
    command -v "$candidate" >/dev/null && { clang="$candidate"; break; }
done
[ -n "$clang" ] || { echo "clang is not installed"; exit 77; }
"$clang" --version | head -n 1
# One run over all of them, each source as its own translation unit.
"$clang" -std=c++20 -fsyntax-only -w -I"$source_dir/src" "$@" "$source_dir"/src/platform/richtext/*.cpp
status=$?
[ $status -eq 0 ] || echo "$clang failed on the rich-text sources (status $status)"
exit $status
