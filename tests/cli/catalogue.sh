#!/usr/bin/env bash
# tavrel-cli catalogue build and dump, end to end on the shipped sources.
# Arguments: the tavrel-cli executable and the program folder the build laid out.
set -euo pipefail
cli="$1"
program="$2"
sources="$(cd "$(dirname "$0")/../../data/catalogue" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The build's program folder holds a usable catalogue.
"$cli" catalogue dump "$program" > "$work/dump.txt" || fail "dump of the build's program folder"
grep -q '^State *usable' "$work/dump.txt" || fail "the build's catalogue is not usable"

# Building the shipped sources twice gives the same bytes, and every file reads and writes
# back byte for byte.
"$cli" catalogue build "$sources" -o "$work/a" > /dev/null || fail "build a"
"$cli" catalogue build "$sources" -o "$work/b" > /dev/null || fail "build b"
for f in "$work"/a/*; do
    cmp -s "$f" "$work/b/$(basename "$f")" || fail "$(basename "$f") differs between two builds"
done
"$cli" --json catalogue dump "$work/a" > "$work/dump.json" || fail "json dump"
grep -q '"exact": true' "$work/dump.json" || fail "no file checked"
if grep -q '"exact": false' "$work/dump.json"; then fail "a file does not write back byte for byte"; fi
grep -q '"usable": true' "$work/dump.json" || fail "json dump: not usable"
for list in families refrigerants supplies compressors condensingUnits networkUnits valves heatPumps; do
    grep -q "^  \"$list\": \[" "$work/dump.json" || fail "json dump has no list $list"
done
grep -q '"dataKind": 6' "$work/dump.json" || fail "no transcritical data kind in the sample"
grep -q '"erpKind": 3' "$work/dump.json" || fail "no condensing unit with ErP kind 3"

# One model whole.
"$cli" catalogue dump "$work/a" --model QM045A-405 > "$work/model.txt" || fail "--model"
grep -q '^capacityControlKind *102' "$work/model.txt" || fail "the modulated scroll has no modulation data"
grep -q 'Performance record 6' "$work/model.txt" || fail "the second data set is not shown"
"$cli" --json catalogue dump "$work/a" --model VEB-05A > "$work/valve.json" || fail "valve --model"
grep -q '"rangeKind": "T"' "$work/valve.json" || fail "valve model json"
if "$cli" catalogue dump "$work/a" --model NO-SUCH-MODEL > /dev/null 2> "$work/err.txt"; then fail "unknown model accepted"; fi
grep -q 'no model named NO-SUCH-MODEL' "$work/err.txt" || fail "unknown model message"

# A damaged file: a one-line error naming it, and a non-zero exit code.
cp -r "$work/a" "$work/damaged"
head -c 1000 "$work/a/comp5.ZPT" > "$work/damaged/comp5.ZPT"
if "$cli" catalogue dump "$work/damaged" > /dev/null 2> "$work/err.txt"; then fail "damaged catalogue accepted"; fi
grep -q 'comp5.ZPT: record 7 is cut short' "$work/err.txt" || fail "damaged file message: $(cat "$work/err.txt")"

# A mistake in a source: the file, the record and the field.
cp -r "$sources" "$work/src"
sed -i 's/"refrigerant": "R404A"/"refrigerant": "R999"/' "$work/src/valves.json"
if "$cli" catalogue build "$work/src" -o "$work/c" 2> "$work/err.txt"; then fail "bad source accepted"; fi
grep -q "valves.json: record 1 (VEB-03A): field 'refrigerant': no refrigerant named R999" "$work/err.txt" ||
    fail "source error message: $(cat "$work/err.txt")"
[ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "the error is not one line"

# Missing folders.
if "$cli" catalogue dump "$work/none" 2> /dev/null; then fail "missing folder accepted"; fi
echo "catalogue: ok"
