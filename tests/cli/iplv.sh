#!/bin/bash
# tavrel-cli iplv: the example input, a one-compressor chiller against the compressor's own
# rating (`rate`) and a hand-computed pump, two circuits of 2 + 2, and bad input. Arguments: the
# tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

near() { near_absolute "$@"; }

# The example: a complete input of two circuits of two compressors each.
"$cli" iplv --example >"$work/example.json" || fail "--example"
model=$(jq -r '.circuitA[0].model' "$work/example.json")
refrigerant=$(jq -r '.refrigerant' "$work/example.json")
[ -n "$model" ] && [ "$model" != null ] || fail "the example names no compressor"
"$cli" --json iplv --input "$work/example.json" >"$work/two.json" || fail "the example does not run"
[ "$(jq '.columns | length' "$work/two.json")" = 7 ] || fail "two circuits: 7 columns"
[ "$(jq '.rows | length' "$work/two.json")" = 19 ] || fail "19 rows"
[ "$(jq '.points | length' "$work/two.json")" = 4 ] || fail "4 points"
[ "$(jq '.weights' -c "$work/two.json")" = "[0.03,0.33,0.41,0.23]" ] || fail "ESEER weights"
jq -e '.log | index("1   5   2   6   ")' "$work/two.json" >/dev/null || fail "2 + 2: turn-off order A, B, A, B"
jq -e '.log[-1] | startswith("ESEER = ")' "$work/two.json" >/dev/null || fail "the log ends with the ESEER"
expect_ok "text output" "ESEER = " "Declared COP with water pump" "75 Above" -- iplv --input "$work/example.json"

# One compressor, Cd = 1: the result is the weighted EER row, and the full-load EER is
# Q / (P × 1.08 + pump) with Q and P of `rate` at 4 °C evaporating (7 °C water − 3 K approach of
# R410A), 45 °C condensing, 5 K superheat. Pump for 7/12 °C and 50 kPa by hand:
# Ph = 50 × Q / (5 × 4.1868) W, η = 0.0721 Ph^0.3183 (Ph < 500 W), pump = Ph / (1000 η) kW.
jq '.arrangement = "single" | .circuitA = [.circuitA[0].model] | del(.circuitB) | .degradation = 1 | .weights = "eseer"' \
    "$work/example.json" >"$work/single.json"
"$cli" --json iplv --input "$work/single.json" >"$work/single-out.json" || fail "single compressor"
result=$(jq '.result' "$work/single-out.json")
weighted=$(jq '[.weights, (.rows[9].cells | map(tonumber))] | transpose | map(.[0] * .[1]) | add' "$work/single-out.json")
near "Cd = 1: the result is the weighted EER row" "$result" "$weighted" 0.01
"$cli" --json rate --model "$model" --refrigerant "$refrigerant" --supply 1 --evap 4 --cond 45 --superheat 5 --subcool 0 \
    >"$work/rate.json" || fail "rate"
expected=$(jq '.results."1".value as $q | .results."2".value as $p | (50 * $q / (5 * 4.1868)) as $ph |
    (0.0721 * pow($ph; 0.3183)) as $eta | $q / ($p * 1.08 + $ph / (1000 * $eta))' "$work/rate.json")
near "full-load EER from rate" "$(jq '.points[0].eer' "$work/single-out.json")" "$expected" 1e-6
near "full-load capacity from rate" "$(jq '.points[0].capacity' "$work/single-out.json")" "$(jq '.results."1".value' "$work/rate.json")" 1e-9

# Custom weights are named "Custom"; the IPLV weights bring their ambients.
jq '.weights = [0.25, 0.25, 0.25, 0.25]' "$work/single.json" >"$work/custom.json"
expect_ok "custom weights" '"resultName": "Custom"' -- --json iplv --input "$work/custom.json"
jq '.weights = "iplv" | del(.ambients)' "$work/single.json" >"$work/iplv.json"
expect_ok "IPLV weights" '"resultName": "IPLV"' '"ambient": 26.7' -- --json iplv --input "$work/iplv.json"
# Each named set gives its published weights (AHRI 550/590 IPLV; GB/T 18430.1-2007 Chinese IPLV).
"$cli" --json iplv --input "$work/iplv.json" >"$work/iplv-out.json" || fail "IPLV weights run"
[ "$(jq '.weights' -c "$work/iplv-out.json")" = "[0.01,0.42,0.45,0.12]" ] || fail "IPLV weights: $(jq '.weights' -c "$work/iplv-out.json")"
jq '.weights = "china" | del(.ambients)' "$work/single.json" >"$work/china.json"
"$cli" --json iplv --input "$work/china.json" >"$work/china-out.json" || fail "Chinese IPLV weights run"
[ "$(jq '.weights' -c "$work/china-out.json")" = "[0.023,0.415,0.461,0.101]" ] || fail "Chinese IPLV weights: $(jq '.weights' -c "$work/china-out.json")"

# Bad input: one line, non-zero exit.
jq '.circuitA = []' "$work/single.json" >"$work/none.json"
expect_error "no Model 1" "Choose a compressor as Model 1" iplv --input "$work/none.json"
jq '.circuitA = ["NO-SUCH-MODEL"]' "$work/single.json" >"$work/unknown.json"
expect_error "unknown compressor" "no compressor 'NO-SUCH-MODEL'" iplv --input "$work/unknown.json"
jq '.weights = "seer"' "$work/single.json" >"$work/weights.json"
expect_error "unknown weights" "weights: 'seer'" iplv --input "$work/weights.json"
jq '.waterReturn = 6' "$work/single.json" >"$work/water.json"
expect_error "return below leaving" "Water Return Temp must be greater than Water Leaving Temp" iplv --input "$work/water.json"
# Values out of range: the window's messages, from the one check both use.
jq '.degradation = 2' "$work/single.json" >"$work/cycling.json"
expect_error "cycling coefficient 2" "The cycling coefficient must be from 0 to 1" iplv --input "$work/cycling.json"
jq '.fanPercent = -8' "$work/single.json" >"$work/fan.json"
expect_error "fan power -8 %" "The fan power must not be negative" iplv --input "$work/fan.json"
jq '.weights = [0.03, 0.33, -0.41, 0.23]' "$work/single.json" >"$work/negative-weight.json"
expect_error "a negative weight" "The weightings must not be negative" iplv --input "$work/negative-weight.json"
jq '.colour = 1' "$work/single.json" >"$work/field.json"
expect_error "unknown field" "unknown field 'colour'" iplv --input "$work/field.json"
echo '{ not json' >"$work/broken.json"
expect_error "not JSON" "not valid JSON" iplv --input "$work/broken.json"
expect_error "no input" "--input" iplv
expect_error "missing file" "cannot read" iplv --input "$work/missing.json"

finish iplv
