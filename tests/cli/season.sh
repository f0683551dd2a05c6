#!/bin/bash
# tavrel-cli places, season and running-cost: the shipped places, the figures of a seasonal
# study and of a running cost against each other, and bad input. Arguments: the tavrel-cli
# executable and the program folder.
set -u
cli="$1"
folder="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"

# A top-level number of JSON output at an indentation (2: season, 4: an option of running-cost).
number_at() {  # number_at KEY INDENT
    awk -v key="\"$1\": " -v indent="$2" '{ lead = match($0, /[^ ]/) - 1 }
        lead == indent && index($0, key) == indent + 1 { v = substr($0, indent + length(key) + 1); gsub(/,/, "", v); print v; exit }'
}
near() {  # near WHAT GOT EXPECTED RELATIVE-TOLERANCE
    awk -v a="$2" -v b="$3" -v t="$4" 'BEGIN { d = (b == 0 ? a : a / b - 1); if (d < 0) d = -d; exit !(d <= t) }' ||
        fail "$1: got '$2', expected '$3'"
}

comp=(--model QR021A-405 --refrigerant R404A --evap -10 --superheat 10)

# The places: the shipped set is what the generator makes of the normals.
expect_ok "places" '"name": "EU reference"' '"dayHours"' '"nightHours"' '"temperature"' -- places --json
[ "$("$cli" places --json | grep -c '"name"')" -ge 21 ] || fail "at least 21 places"
expect_ok "places as text" "Winnipeg" "8760 h" -- places
"$cli" places synthesize "$root/data/climate/normals.json" | diff -q - "$root/data/catalogue/places.json" >/dev/null ||
    fail "places.json is not what 'places synthesize' makes of data/climate/normals.json"

# A seasonal study with every total.
out=$("$cli" season "${comp[@]}" --capacity 3 --place London --json)
for key in '"bins"' '"dayEnergy"' '"nightEnergy"' '"energy"' '"heatRejection"' '"seasonalEfficiency"' '"cost"' '"runHours"'; do
    grep -qF "$key" <<<"$out" || fail "season: $key missing"
done
[ "$(number_at status 2 <<<"$out")" = 0 ] || fail "season: status $(number_at status 2 <<<"$out")"
day=$(number_at dayEnergy 2 <<<"$out")
night=$(number_at nightEnergy 2 <<<"$out")
total=$(number_at energy 2 <<<"$out")
near "season: energy is day + night" "$total" "$(awk -v a="$day" -v b="$night" 'BEGIN { printf "%.9g", a + b }')" 1e-9
expect_ok "season as text" "Seasonal eff" "London" -- season "${comp[@]}" --capacity 3 --place London

# Running cost: the day energy at the day price plus the night energy at the night price; the
# same kWh as the seasonal study.
out=$("$cli" running-cost "${comp[@]}" --capacity 3 --place London --day-price 0.2 --night-price 0.1 --json)
day=$(number_at dayEnergy 4 <<<"$out")
night=$(number_at nightEnergy 4 <<<"$out")
cost=$(number_at cost 4 <<<"$out")
near "running cost" "$cost" "$(awk -v a="$day" -v b="$night" 'BEGIN { printf "%.12g", 0.2 * a + 0.1 * b }')" 1e-9
near "running cost and season give the same kWh" "$(number_at energy 4 <<<"$out")" "$total" 1e-9

# Floating head pressure down to 10 °C uses less energy than a 20 °C minimum (a condensing unit
# whose own lowest condensing temperature, 15 °C, then rules).
unit=(--model UM-QU012A-405 --evap -10 --superheat 10 --capacity 2 --place London)
out=$("$cli" running-cost "${unit[@]}" --min-cond 20 --b-min-cond 10 --json)
grep -qF '"optionB"' <<<"$out" || fail "running cost: no option B"
a=$(awk '/"optionA"/ { s = 1 } s' <<<"$out" | number_at energy 4)
b=$(awk '/"optionB"/ { s = 1 } s' <<<"$out" | number_at energy 4)
[ "$(awk '/"optionB"/ { s = 1 } s' <<<"$out" | number_at status 4)" = 0 ] || fail "floating head: option B failed: $out"
[ "$(awk '/"optionB"/ { s = 1 } s' <<<"$out" | number_at minCondensing 4)" = 15.0 ] || fail "floating head: not raised to 15 °C"
awk -v a="$a" -v b="$b" 'BEGIN { exit !(b > 0 && b < a) }' || fail "floating head: option B $b kWh is not below option A $a kWh"

# Too small for the load: status 4, why, and no figures (no cost of 0 beside an energy).
expect_ok "capacity too low" '"status": 4' '"error": "Capacity too low"' '"energy": null' '"cost": null' -- season "${comp[@]}" --capacity 500 --place London --json
expect_ok "running cost, capacity too low" '"status": 4' '"error": "Capacity too low"' '"energy": null' '"cost": null' -- \
    running-cost "${comp[@]}" --capacity 500 --place London --json
# Option B's floating head below the unit's own lowest says so beside its figures.
expect_ok "floating head raised" "Minimum condensing raised to the model's own lowest: 15.0 °C" -- \
    running-cost "${unit[@]}" --min-cond 20 --b-min-cond 10
# A condensing unit, and a pack of three compressors.
expect_ok "condensing unit" '"kind": "single"' '"seasonalEfficiency"' -- season --model UC-QR021A-405 --evap -10 --superheat 10 --capacity 2 --json
expect_ok "pack" '"kind": "pack"' '"count": 3' -- season "${comp[@]}" --capacity 9 --pack 3 --json

# Bad input.
expect_error "unknown place" "unknown place" season "${comp[@]}" --capacity 3 --place Atlantis
# Values out of range: the window's messages, from the one check both use.
expect_error "night load above 100" "The night load must be from 0 to 100 % of the day load" season "${comp[@]}" --capacity 3 --night-load 100.1
expect_error "day load 0" "The day load must be above 0" running-cost "${comp[@]}" --capacity 0
expect_error "minimum condensing 80" "The minimum condensing temperature must be from -30 to 60 °C" running-cost "${comp[@]}" --capacity 3 --min-cond 80
expect_error "option B minimum condensing 80" "The minimum condensing temperature must be from -30 to 60 °C" running-cost "${comp[@]}" --capacity 3 --b-min-cond 80
expect_error "empty place" "Choose a climate place" running-cost "${comp[@]}" --capacity 3 --place ""
expect_error "pack of 0" "The number of compressors or units must be from 1 to 100" season "${comp[@]}" --capacity 3 --pack 0
expect_error "hexadecimal load" "--capacity: '0x10' is not a number" running-cost "${comp[@]}" --capacity 0x10
expect_error "hexadecimal minimum" "--b-min-cond: '0x10' is not a number" running-cost "${comp[@]}" --capacity 3 --b-min-cond 0x10
expect_error "infinite price" "--day-price: 'inf' is not a number" running-cost "${comp[@]}" --capacity 3 --day-price inf
expect_error "unknown model" "unknown model" season --model NO-SUCH --evap -10 --capacity 3
expect_error "pack of units" "--pack" season --model UC-QR021A-405 --evap -10 --capacity 3 --pack 2
expect_error "slaves without a slave" "--slaves needs --slave" season "${comp[@]}" --capacity 3 --slaves 2
expect_error "price not a number" "--day-price" running-cost "${comp[@]}" --capacity 3 --day-price cheap
expect_error "no capacity" "--capacity" season "${comp[@]}"

finish season
