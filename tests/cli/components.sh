#!/bin/bash
# tavrel-cli components against the shipped sample catalogue.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"

model=QR021A-405  # R404A
args=(--model "$model" --evap -10 --cond 45 --return-gas 20)

# Eight positions in circuit order, each with its letter and caption, and the expansion valve
# proposed with a capacity above the compressor's.
expect_ok "json" '"positions"' '"letter": "Y"' '"letter": "P"' '"letter": "S"' '"letter": "T"' '"letter": "W"' \
    '"letter": "U"' '"letter": "Z"' '"letter": "X"' '"caption": "Expansion valve"' -- components "${args[@]}" --json
out=$("$cli" --json components "${args[@]}")
count=$(grep -c '"letter"' <<<"$out")
[ "$count" -eq 8 ] || fail "$count positions instead of 8"
capacity=$(awk -F': ' '/^  "capacity"/ { gsub(/,/, "", $2); print $2; exit }' <<<"$out")
expansion=$(awk '/"letter": "T"/ { t = 1 } t && /"capacity"/ { gsub(/[",]/, ""); print $2; exit }' <<<"$out")
awk -v q="$capacity" -v v="$expansion" 'BEGIN { exit !(q > 0 && v > q) }' ||
    fail "expansion valve of $expansion kW for a compressor of $capacity kW"
# The ball-valve position never gets a proposal (such valves have no capacity).
awk '/"letter": "X"/ { x = 1 } x && /"model"/ { exit !/null/ }' <<<"$out" || fail "a ball valve was proposed"

expect_ok "text" "Model        $model" "Capacity" "Expansion valve" "Solenoid valve" -- components "${args[@]}"

expect_error "no model" "--model is required" components --evap -10 --cond 45
expect_error "unknown model" "unknown model 'NOPE'" components --model NOPE --evap -10 --cond 45
expect_error "a valve" "is a valve" components --model VEB-03A --evap -10 --cond 45
expect_error "capacity" "--capacity does not apply" components "${args[@]}" --capacity 5
expect_error "bad number" "--evap" components --model "$model" --evap cold --cond 45

finish components
