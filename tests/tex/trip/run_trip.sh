#!/usr/bin/env bash
# The TRIP test, as its manual describes it: make trip.tfm, run the format maker on
# trip.tex (first pass, writes trip.fmt), run the engine on trip.tex with trip.fmt
# (second pass), list trip.dvi with dvitype, and compare the transcripts and the
# listing with Knuth's. Before comparing, both sides lose only what this engine prints
# differently by design: the banner lines, the date of the format and of the DVI file,
# and the string and control-sequence counts that its own pool strings and its extra
# primitive change. Everything else, memory usage and glue settings included, must
# agree to the character.
set -euo pipefail
driver=$1
data=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
cd "$work"

pltotf "$data/trip.pl" trip.tfm >/dev/null
tftopl trip.tfm tmp.pl >/dev/null
cp "$data/trip.tex" trip.tex

# First pass: no format; "\input trip" after an empty line; trip.tex ends with \dump.
"$driver" --ini . < "$data/trip1.in" > tripin.fot
if [ ! -s trip.fmt ]; then
  echo "trip: the first pass wrote no trip.fmt" >&2
  cat tripin.fot >&2
  exit 1
fi
mv trip.log tripin.log

# Second pass: " &trip  trip ".
"$driver" . < "$data/trip2.in" > trip.fot
dvitype -output-level=2 -dpi=72.27 '-page-start=*.*.*.*.*.*.*.*.*.*' trip.dvi > trip.typ

filter() {
  sed -E \
    -e '1s/^This is .*$/(banner)/' \
    -e 's/format=trip [0-9.]+\)/format=trip (date))/' \
    -e 's/^ [0-9]+ strings? out of [0-9]+$/ (strings)/' \
    -e 's/^ [0-9]+ string characters out of [0-9]+$/ (string characters)/' \
    -e 's/^[0-9]+ strings of total length [0-9]+$/(strings of total length)/' \
    -e 's/^ ?[0-9]+ multiletter control sequences( out of [0-9]+)?$/(multiletter control sequences)/' \
    -e "s/^'.*'$/(preamble comment)/" \
    "$1"
}

status=0
compare() {
  local expected=$1 actual=$2
  if ! diff -u <(filter "$expected") <(filter "$actual") > "$actual.diff"; then
    echo "trip: $(basename "$actual") differs from Knuth's ($(grep -c '^[-+][^-+]' "$actual.diff") lines):" >&2
    head -n 200 "$actual.diff" >&2
    status=1
  fi
}
compare "$data/trip.pl" tmp.pl
compare "$data/tripin.log" tripin.log
compare "$data/trip.log" trip.log
compare "$data/trip.fot" trip.fot
compare "$data/trip.typ" trip.typ
if [ $status -eq 0 ]; then echo "trip: tripin.log, trip.log, trip.fot and trip.typ agree with Knuth's"; fi
exit $status
