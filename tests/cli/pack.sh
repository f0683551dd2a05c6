#!/bin/bash
# tavrel-cli pack: the suggested pack's members and totals, one model for every compressor, no
# pack under too high a minimum capacity, and bad input. Arguments: the tavrel-cli executable and
# the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"

point=(--refrigerant R404A --evap -10 --cond 40 --superheat 10)

# Members and totals: the total capacity and power are the sums of count × each member's rating.
out=$("$cli" pack "${point[@]}" --capacity 120 --compressors 5 --models 3 --min-capacity 15 --json)
for key in '"members"' '"model"' '"count"' '"totalCapacity"' '"totalPower"'; do
    grep -qF "$key" <<<"$out" || fail "pack: $key missing"
done
count=$(jq '[.members[].count] | add' <<<"$out")
[ "$count" = 5 ] || fail "pack: $count compressors, expected 5"
near_relative "pack: total capacity" "$(jq '.totalCapacity' <<<"$out")" "$(jq '[.members[] | .count * .capacity] | add' <<<"$out")" 1e-9
near_relative "pack: total power" "$(jq '.totalPower' <<<"$out")" "$(jq '[.members[] | .count * .power] | add' <<<"$out")" 1e-9
[ "$(jq '.members | length' <<<"$out")" = 3 ] || fail "pack: three models expected: $out"
# Every member as the candidates were rated (full load, nominal speed), and the candidates by capacity.
bad=$(jq '[.members[] as $m | .rated[] | select(.model == $m.model and .capacity != $m.capacity)] | length' <<<"$out")
[ "$bad" = 0 ] || fail "pack: $bad members differ from their rated candidates"
[ "$(jq '.rated | length' <<<"$out")" = "$(jq '.candidates' <<<"$out")" ] || fail "pack: not every candidate listed as rated"
[ "$(jq '[.rated[].capacity] == ([.rated[].capacity] | sort)' <<<"$out")" = true ] || fail "pack: candidates not by capacity"

# One model: one member with every compressor.
out=$("$cli" pack "${point[@]}" --capacity 40 --compressors 4 --models 1 --json)
[ "$(jq '.members | length' <<<"$out")" = 1 ] || fail "one model: $out"
[ "$(jq '.members[0].count' <<<"$out")" = 4 ] || fail "one model: not 4 of it: $out"

# A minimum capacity above every candidate: no pack, status 1, totals 0.
out=$("$cli" pack "${point[@]}" --capacity 100000 --compressors 4 --models 3 --min-capacity 90000 --json)
grep -qF '"members": []' <<<"$out" || fail "no pack: $out"
grep -qF '"status": 1' <<<"$out" || fail "no pack: status: $out"
grep -qF '"totalCapacity": 0' <<<"$out" || fail "no pack: total: $out"

expect_ok "pack as text" "Total" "Count" -- pack "${point[@]}" --capacity 30 --compressors 2 --models 2

expect_error "more models than compressors" "--compressors" pack "${point[@]}" --capacity 30 --compressors 2 --models 3
expect_error "no capacity" "--capacity" pack "${point[@]}" --capacity 0 --compressors 2 --models 1
expect_error "capacity not a number" "--capacity" pack "${point[@]}" --capacity abc --compressors 2 --models 1
expect_error "fraction of a compressor" "--compressors" pack "${point[@]}" --capacity 30 --compressors 2.5 --models 1
expect_error "minimum above the requirement" "--min-capacity" pack "${point[@]}" --capacity 30 --compressors 4 --models 2 --min-capacity 31
expect_error "unknown refrigerant" "R999" pack --refrigerant R999 --evap -10 --cond 40 --capacity 30 --compressors 2 --models 1
expect_error "units are no pack" "--mode" pack "${point[@]}" --mode 1 --capacity 30 --compressors 2 --models 1

finish "cli pack"
