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
# All of them read as one translation unit, as the unity build compiles them (names of
# internal linkage are unique among them): the toolkit's headers, most of the work, are
# read once instead of once a source.
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
for source in "$source_dir"/src/platform/richtext/*.cpp; do
    printf '#include "%s"\n' "$source"
done > "$work/rich_text_sources.cpp"
"$clang" -std=c++20 -fsyntax-only -w -I"$source_dir/src" "$@" "$work/rich_text_sources.cpp"
status=$?
[ $status -eq 0 ] || echo "$clang failed on the rich-text sources (status $status)"
exit $status
