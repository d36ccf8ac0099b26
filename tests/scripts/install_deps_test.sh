#!/usr/bin/env bash
# install-deps as a user who is neither root nor allowed sudo: it names the missing
# packages and the command to run as root, and fails; with nothing missing it succeeds
# without asking for anything.
set -uo pipefail
source_dir="$1"
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "needs root to switch to an unprivileged user"; exit 77
fi
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/scripts" "$work/bin"
cp "$source_dir/scripts/install-deps" "$work/scripts/"
# The tools the script uses, and no sudo, whatever this machine has.
for tool in bash env cat sed tr grep id dirname dpkg-query; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
run_as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH="$work/bin" HOME=/nonexistent "$work/scripts/install-deps" "$@"
}
failures=0; total=0
check() { total=$((total + 1)); if ! eval "$2"; then echo "FAILED: $1"; failures=$((failures + 1)); fi; }

echo "bash qm-absent-package-one" > "$work/scripts/packages.txt"
echo "qm-absent-package-two" > "$work/scripts/packages-test.txt"
out="$(run_as_nobody 2>&1)"; status=$?
check "missing package: exit status 1 (got $status)" '[ $status -eq 1 ]'
check "message names the package: $out" '[[ "$out" == *"qm-absent-package-one"* ]]'
check "message gives the root command: $out" '[[ "$out" == *"Install them as root with: apt-get install qm-absent-package-one"* ]]'
check "test list not asked without --tests: $out" '[[ "$out" != *"qm-absent-package-two"* ]]'
out="$(run_as_nobody --tests 2>&1)"; status=$?
check "--tests adds the test list: $out" '[ $status -eq 1 ] && [[ "$out" == *"qm-absent-package-two"* ]]'

echo "bash" > "$work/scripts/packages.txt"
: > "$work/scripts/packages-test.txt"
out="$(run_as_nobody --tests 2>&1)"; status=$?
check "nothing missing: exit 0 and silent (got $status: $out)" '[ $status -eq 0 ] && [ -z "$out" ]'

echo "$((total - failures)) passed, $failures failed"
[ $failures -eq 0 ]
