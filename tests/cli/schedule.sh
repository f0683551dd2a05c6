#!/bin/bash
# tavrel-cli schedule against the shipped sample catalogue: the supermarket schedule's picks and
# ratings equal `select` with each duty's inputs, the tab-separated file and the export give the
# same, a damaged file keeps its readable rows and names the others, and bad input.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
here="$(dirname "$0")"
source "$here/lib/checks.bash"
export TAVREL_DATA="$folder"
fixture="$here/../data/supermarket_schedule.csv"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect_ok "listed in --help" "schedule" -- --help
expect_ok "the schedule" "Cold room 1 – dairy" "B1-" "Installed capacity" -- schedule --input "$fixture"

# Each duty: the model select marks and its rating, speed and loading; the first duty's components.
out=$(python3 "$here/lib/schedule_against_select.py" "$cli" "$fixture" 2>&1) || fail "schedule against select: $out"

# The export reads back as the same duties; the tab-separated file gives the same picks.
"$cli" schedule --input "$fixture" --export "$scratch/export.csv" --json >"$scratch/a.json" || fail "export: exit code $?"
"$cli" schedule --input "$scratch/export.csv" --json >"$scratch/b.json" || fail "re-read export: exit code $?"
python3 - "$fixture" "$scratch/fixture.tsv" <<'PY'
import csv, sys
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
with open(sys.argv[2], "w", encoding="utf-8", newline="") as f:
    for row in rows:
        f.write("\t".join(row) + "\n")
PY
"$cli" schedule --input "$scratch/fixture.tsv" --json >"$scratch/c.json" || fail "tab-separated: exit code $?"
picks() { jq -c '[.duties[] | [.name, .model, .capacity]]' "$1"; }
[ "$(picks "$scratch/a.json")" = "$(picks "$scratch/b.json")" ] || fail "the export gives other picks"
[ "$(picks "$scratch/a.json")" = "$(picks "$scratch/c.json")" ] || fail "the tab-separated file gives other picks"
[ "$(jq '.duties | length' "$scratch/a.json")" -eq 12 ] || fail "12 duties expected"

# A damaged file: the readable rows are selected, each other row named with why, on standard error.
{
    head -n 3 "$fixture"
    echo 'Chiller,chiller,R404A,5,-10,40,,,,10,,0,1,,'
    echo 'Room X,compressor,R404A,abc,-10,40,,,,10,,0,1,,'
    echo 'Room Y,compressor,R404A,,-10,40,,,,10,,0,1,,'
    echo -n 'Room Z,compressor,R4'
} >"$scratch/damaged.csv"
err=$("$cli" schedule --input "$scratch/damaged.csv" --json 2>&1 >"$scratch/d.json") || fail "damaged: exit code $?"
for t in "Row 4 (Chiller): unknown mode 'chiller'" "Row 5 (Room X): capacity_kw 'abc'" "Row 6 (Room Y): no capacity" "Row 7 (Room Z):"; do
    grep -qF -- "$t" <<<"$err" || fail "damaged: '$t' not in: $err"
done
[ "$(jq '.duties | length' "$scratch/d.json")" -eq 2 ] || fail "damaged: the two readable duties expected"
[ "$(jq '.problems | length' "$scratch/d.json")" -eq 4 ] || fail "damaged: four problems expected"

# A duty that cannot be met says why, and an override by another candidate.
printf '%s\n' 'name,mode,refrigerant,capacity_kw,evap_c,cond_c,superheat_k,model' \
    'Huge,compressor,R404A,5000,-10,40,10,' \
    'Chosen,compressor,R404A,8,-10,40,10,QR033A-405' >"$scratch/edge.csv"
out=$("$cli" schedule --input "$scratch/edge.csv" --json)
[ "$(jq -r '.duties[0].status' <<<"$out")" = "undersized" ] || fail "a duty above every model is undersized"
jq -r '.duties[0].reason' <<<"$out" | grep -q "No model large enough" || fail "undersized: no reason"
[ "$(jq -r '.duties[1].model' <<<"$out")" = "QR033A-405" ] || fail "the override is not taken"
[ "$(jq -r '.duties[1].overridden' <<<"$out")" = "true" ] || fail "the override is not marked"

expect_error "no input" "--input" schedule
expect_error "missing file" "Cannot read the file" schedule --input "$scratch/none.csv"
printf 'A,compressor,R404A,5\n' >"$scratch/noheader.csv"
expect_error "no header" "No header row" schedule --input "$scratch/noheader.csv"
expect_error "export to a folder that is not one" "cannot write" schedule --input "$fixture" --export "$fixture/x.csv"

finish schedule
