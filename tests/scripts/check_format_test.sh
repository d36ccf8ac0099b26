#!/usr/bin/env bash
# check-format and format on a small tree: the check names each source that differs
# from .clang-format and points at scripts/format, leaves the engine translation alone,
# and passes once scripts/format has run; a configuration clang-format cannot read
# fails the check instead of passing it.
set -uo pipefail
source_dir="$1"
if ! command -v clang-format-14 >/dev/null; then
    echo "clang-format-14 is not installed"; exit 77
fi
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src/tex/engine" "$work/tests" "$work/data"
cp "$source_dir/.clang-format" "$work/"
cp "$source_dir/scripts/format" "$source_dir/scripts/format-sources" "$source_dir/scripts/check-format" "$work/scripts/"
failures=0; total=0
check() { total=$((total + 1)); if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi; }

printf 'int f()\n{\n    return 1;\n}\n' > "$work/src/tidy.cpp"
printf 'int  g( ){return 2;}\n' > "$work/src/untidy.cpp"
printf 'struct S{int* p;};\n' > "$work/tests/untidy.h"
printf 'int  h( ){return 3;}\n' > "$work/src/tex/engine/tex_part99_example.cpp"
printf 'int  k( ){return 4;}\n' > "$work/data/sample.cpp"
cp "$work/src/tex/engine/tex_part99_example.cpp" "$work/engine_before"

out="$("$work/scripts/check-format" 2>&1)"; status=$?
check "untidy tree: exit status 1 (got $status): $out" '[ $status -eq 1 ]'
check "names the untidy sources: $out" '[[ "$out" == *"    src/untidy.cpp"* && "$out" == *"    tests/untidy.h"* ]]'
check "counts them: $out" '[[ "$out" == "2 file(s) are not laid out"* ]]'
check "points at scripts/format: $out" '[[ "$out" == *"Run scripts/format"* ]]'
check "tidy source not named: $out" '[[ "$out" != *"    src/tidy.cpp"* ]]'
check "engine and data not named: $out" '[[ "$out" != *"tex_part99"* && "$out" != *"data/"* ]]'

"$work/scripts/format"
check "format lays out the untidy source" 'grep -q "^int g()$" "$work/src/untidy.cpp"'
check "format leaves the engine translation alone" 'cmp -s "$work/engine_before" "$work/src/tex/engine/tex_part99_example.cpp"'
out="$("$work/scripts/check-format" 2>&1)"; status=$?
check "after format: exit 0 and silent (got $status: $out)" '[ $status -eq 0 ] && [ -z "$out" ]'

echo "ColumnLimit: [broken" >> "$work/.clang-format"
out="$("$work/scripts/check-format" 2>&1)"; status=$?
check "unreadable configuration fails the check (got $status: $out)" '[ $status -eq 1 ] && [[ "$out" == *"cannot read .clang-format"* ]]'

echo "$((total - failures)) passed, $failures failed"
[ $failures -eq 0 ]
