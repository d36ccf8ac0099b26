#!/usr/bin/env bash
# Whether two builds print the sample database alike: a test holding every question of
# the sample (each dynamic one three times), printed by `qmtool print-pdf` as test paper
# and as answer sheet for seeds 1 to 6 by each build; the pdftotext of each pair must be
# the same, and every run must end well.
# Usage: bench/sample_print_text.sh BEFORE_BUILD AFTER_BUILD   (Release builds)
set -u

[ $# -eq 2 ] || { echo "usage: $0 BEFORE_BUILD AFTER_BUILD" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# print BUILD NAME: the texts of BUILD's printouts into $work/NAME.
print() {
    local build out=$work/$2 seed kind
    build=$(cd "$1" && pwd) || exit 2
    mkdir -p "$out/db"
    cp "$build/data/sample.qmx" "$out/db/sample.qmx"
    "$build/bin/qmtool" unpack "$build/data/sample.qmx" "$out/stage" >/dev/null || exit 1
    {
        printf '<?xml version="1.0" encoding="utf-8"?>\n<test version="2.0.12"><database id="%s">Sample</database>' \
            "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$out/stage/database.xml")"
        printf '<questions>'
        grep -o '<question [^>]*uid="[^"]*"[^>]*>' "$out/stage/database.xml" | while read -r question; do
            uid=$(echo "$question" | sed 's/.*uid="\([^"]*\)".*/\1/')
            copies=1
            echo "$question" | grep -q 'type="dynamic"' && copies=3
            for ((k = 0; k < copies; k++)); do printf '<question uid="%s" space="10"/>' "$uid"; done
        done
        printf '</questions></test>\n'
    } >"$out/all.tst"
    for seed in 1 2 3 4 5 6; do
        for kind in test-paper answer-sheet; do
            "$build/bin/qmtool" print-pdf "$out/all.tst" "$out/$kind-$seed.pdf" --$kind --databases "$out/db" \
                --seed $seed >"$out/$kind-$seed.log" 2>&1 || echo "$2: $kind, seed $seed: exit $?"
            pdftotext "$out/$kind-$seed.pdf" "$out/$kind-$seed.txt"
        done
    done
}

print "$1" before
print "$2" after
questions=$(grep -o '<question uid' "$work/before/all.tst" | wc -l)
differing=0
for text in "$work"/before/*.txt; do
    name=$(basename "$text")
    cmp -s "$text" "$work/after/$name" || { echo "differs: $name"; differing=$((differing + 1)); }
done
echo "$questions questions, 6 seeds, test paper and answer sheet: $differing of 12 printouts differ"
[ $differing -eq 0 ]
