#!/bin/bash
# tavrel-cli heat-pumps: a heat-pump file built, listed, shown and cut down headless; ids stay
# with their heat pumps after a delete and new heat pumps take new ones; the editor's TD points
# become the file's doubles; clear errors for bad input, and a failed command leaves the file as
# it was. Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/mine.ZPT"

# A heat-pump compressor of the catalogue (the compressor of the first shipped heat pump).
compressor=$("$cli" --json heat-pumps list --file "$folder/hpump7.ZPT" | jq -r '.[0].compressor')
[ -n "$compressor" ] && [ "$compressor" != null ] || fail "no compressor in the shipped heat pumps"

expect_ok "add a ground heat pump" "Added heat pump 0" -- heat-pumps add --file "$file" --name "Brine one" \
    --compressor "$compressor" --source ground --td-a 8 --td-b 7 --cond-60 5 --cond-35 3
expect_ok "add an air heat pump" "Added heat pump 1" -- heat-pumps add --file "$file" --name "Air two" \
    --compressor "$compressor" --source air --td-a 10 --td-b 6 --aux-power 0.3
expect_ok "copy the first" "Added heat pump 2" -- heat-pumps add --file "$file" --copy-of 0
[ "$(stat -c %s "$file")" = $((4 * 177)) ] || fail "header and three records"

"$cli" --json heat-pumps show --file "$file" --id 1 >"$work/air.json" || fail "show the air heat pump"
near_relative "air e1" "$(jq '.evaporator["e1"]' "$work/air.json")" 0.2857142857142857 1e-15
near_relative "air e2" "$(jq '.evaporator["e2"]' "$work/air.json")" 8 1e-15
[ "$(jq -r '.source' "$work/air.json")" = air ] || fail "the second is an air heat pump"
"$cli" --json heat-pumps show --file "$file" --name "Brine one" >"$work/ground.json" || fail "show by name"
near_relative "ground e1" "$(jq '.evaporator["e1"]' "$work/ground.json")" 0.2 1e-15
near_relative "condenser c1" "$(jq '.condenser["c1"]' "$work/ground.json")" 0.08 1e-15
near_relative "condenser c2" "$(jq '.condenser["c2"]' "$work/ground.json")" 0.2 1e-12
[ "$("$cli" --json heat-pumps show --file "$file" --id 2 | jq -r '.name')" = "Brine one (Copy)" ] || fail "the copy's name"

# The e1 and e2 doubles of the air heat pump at offsets 65 and 73 of its record (the third).
e1=$(od -A n -t f8 -j $((2 * 177 + 65)) -N 8 "$file" | tr -d ' ')
e2=$(od -A n -t f8 -j $((2 * 177 + 73)) -N 8 "$file" | tr -d ' ')
near_relative "e1 at offset 65" "$e1" 0.2857142857142857 1e-15
near_relative "e2 at offset 73" "$e2" 8 1e-15

# Deleting the first: the others keep ids 1 and 2; the next heat pump takes 3.
expect_ok "delete the first" "Deleted heat pump 0" -- heat-pumps delete --file "$file" --id 0
[ "$("$cli" --json heat-pumps list --file "$file" | jq -c '[.[].id]')" = "[1,2]" ] || fail "ids 1 and 2 remain"
expect_ok "add after a delete" "Added heat pump 3" -- heat-pumps add --file "$file" --name "Air three" \
    --compressor "$compressor" --source air
expect_ok "list" "Air two" "Brine one (Copy)" "Air three" -- heat-pumps list --file "$file"

# A 30-character name is kept with 25.
expect_ok "a long name" "Added heat pump 4" -- heat-pumps add --file "$file" --name "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234" \
    --compressor "$compressor"
[ "$("$cli" --json heat-pumps show --file "$file" --id 4 | jq -r '.name')" = "ABCDEFGHIJKLMNOPQRSTUVWXY" ] || fail "25 characters"

# Bad input: one clear line, and the file stays as it was.
cp "$file" "$work/before.ZPT"
expect_error "not a number" "Error - enter numbers for fanpower and TDs" heat-pumps add --file "$file" --name X \
    --compressor "$compressor" --td-a ten
expect_error "unknown compressor" "no compressor named" heat-pumps add --file "$file" --name X --compressor NOSUCH-000
expect_error "bad source" "--source must be ground or air" heat-pumps add --file "$file" --name X --compressor "$compressor" --source sea
expect_error "not a heat-pump family" "is not a heat-pump family" heat-pumps add --file "$file" --name X --compressor "$compressor" --family 1
expect_error "unknown id" "no heat pump with id 9" heat-pumps delete --file "$file" --id 9
expect_error "missing file" "no such file" heat-pumps list --file "$work/none.ZPT"
printf 'short' >"$work/bad.ZPT"
expect_error "not a heat-pump file" "not a heat-pump file" heat-pumps list --file "$work/bad.ZPT"
cmp -s "$file" "$work/before.ZPT" || fail "a failed command changed the file"

finish heat_pumps
