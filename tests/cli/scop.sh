#!/bin/bash
# tavrel-cli scop: a catalogue air-source heat pump in the average climate at 55 °C (design load
# from its own rating at +2 °C, the season's hours, the log), the declared-points form fed with
# that heat pump's points, and bad input. Arguments: the tavrel-cli executable and the program
# folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

near() { near_relative "$@"; }

# The first air-source heat pump of the catalogue sources.
model=$(first_air_heat_pump)
[ -n "$model" ] && [ "$model" != null ] || fail "no air-source heat pump in the catalogue sources"

# Average climate, fixed outlet 55 °C, the climate's default Tbiv = 2 °C: the design load is the
# capacity that `rate` gives at 55 °C water and +2 °C air, × 26 / 14.
"$cli" --json scop --model "$model" --climate average --application high --log "$work/log.xls" >"$work/scop.json" ||
    fail "scop of $model"
"$cli" --json rate --model "$model" --water-out 55 --source 2 >"$work/rate.json" || fail "rate of $model"
near "design load" "$(jq '.designLoad' "$work/scop.json")" "$(jq '.results."11".value * 26 / 14' "$work/rate.json")" 1e-9
[ "$(jq '.tbiv' "$work/scop.json")" = 2 ] || fail "Tbiv is the average climate's 2 °C"
for key in scopOn directHeatingShare designLoad tbiv tol points bins; do
    jq -e "has(\"$key\")" "$work/scop.json" >/dev/null || fail "JSON has no '$key'"
done
[ "$(jq '.points | length' "$work/scop.json")" = 6 ] || fail "six points A to F"
[ "$(jq '.bins | length' "$work/scop.json")" = 46 ] || fail "46 bins"
[ "$(jq '[.bins[].hours] | add' "$work/scop.json")" = 4910 ] || fail "the average season has 4910 h"
for key in temperature hours demand capacity backup cop heat power; do
    jq -e ".bins[0] | has(\"$key\")" "$work/scop.json" >/dev/null || fail "a bin has no '$key'"
done
# SCOPon from the bins: Σ heat / Σ power.
near "SCOPon from the bins" "$(jq '.scopOn' "$work/scop.json")" \
    "$(jq '([.bins[].heat] | add) / ([.bins[].power] | add)' "$work/scop.json")" 1e-9

# The log: hours (third column) sum to 4910; the last line is SCOPon.
[ -s "$work/log.xls" ] || fail "no log written"
head -1 "$work/log.xls" | grep -qF "SCOPon  $model" || fail "the log starts with SCOPon and the model"
hours=$(awk -F'\t' 'started && NF == 10 { h += $3 } /^Bin\t/ { started = 1 } END { print h }' "$work/log.xls")
[ "$hours" = 4910 ] || fail "log hours: $hours"
near "SCOPon in the log" "$(tail -1 "$work/log.xls" | awk -F'\t' '{ print $2 }')" "$(jq '.scopOn' "$work/scop.json")" 1e-12

# The declared-points form with the heat pump's own points, operating limit, Tbiv and design load.
points=$(jq -r '[.points[] | "\(.point)=\(.capacity):\(.cop)"] | join(",")' "$work/scop.json")
"$cli" --json scop --climate average --design-load "$(jq '.designLoad' "$work/scop.json")" --tbiv "$(jq '.tbiv' "$work/scop.json")" \
    --tol "$(jq '.tol' "$work/scop.json")" --points "$points" >"$work/declared.json" || fail "declared points: $points"
near "declared points give the same SCOPon" "$(jq '.scopOn' "$work/declared.json")" "$(jq '.scopOn' "$work/scop.json")" 1e-9

expect_ok "text output" "SCOPon" "% Direct heating" "Design load" -- scop --model "$model" --climate cooler --application low
expect_ok "variable outlet, warmer climate" "line through B and C" -- scop --model "$model" --climate warmer --application low \
    --variable-outlet
expect_ok "design load given" '"designLoad": 9.5' -- --json scop --model "$model" --climate average --application medium \
    --design-load 9.5 --cc 1

# Bad input: one line, non-zero exit.
expect_error "unknown heat pump" "no heat pump 'NO-SUCH-HP'" scop --model NO-SUCH-HP --climate average --application high
expect_error "unknown climate" "--climate: 'arctic'" scop --model "$model" --climate arctic --application high
expect_error "no climate" "--climate is required" scop --model "$model" --application high
expect_error "unknown application" "--application: 'hot'" scop --model "$model" --climate average --application hot
expect_error "Cc out of range" "--cc" scop --model "$model" --climate average --application high --cc 0.5
expect_error "both load and Tbiv" "not both" scop --model "$model" --climate average --application high --design-load 9 --tbiv 2
expect_error "Tbiv at 16" "bivalent temperature" scop --model "$model" --climate average --application high --tbiv 16
expect_error "nothing to rate" "--points" scop --climate average
expect_error "declared without TOL" "--tol" scop --climate average --design-load 9 --tbiv 2 --points "$points"
expect_error "point missing" "point E is missing" scop --climate average --design-load 9 --tbiv 2 --tol -10 \
    --points A=5:2,B=6:3,C=7:4,D=8:5
expect_error "F with variable speed" "no point F" scop --climate average --design-load 9 --tbiv 2 --tol -10 --variable \
    --points A=5:2,B=6:3,C=7:4,D=8:5,E=4:2,F=6:3
expect_error "bad point" "not POINT=CAPACITY:COP" scop --climate average --design-load 9 --tbiv 2 --tol -10 --points A5
# An operating limit above the bivalent temperature would leave point F out of the season.
expect_error "TOL above Tbiv" "The operating limit TOL (5.0 °C) must not be above the bivalent temperature Tbiv (-3.0 °C)" \
    scop --climate average --design-load 9 --tbiv -3 --tol 5 --points A=5:2,B=6:3,C=7:4,D=8:5,E=4:2,F=6:3
expect_ok "TOL at Tbiv" "Tbiv -3.0" -- scop --climate average --design-load 9 --tbiv -3 --tol -3 \
    --points A=5:2,B=6:3,C=7:4,D=8:5,E=4:2,F=6:3

finish scop
