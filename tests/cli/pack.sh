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
read -r count capacity power <<<"$(awk -F': ' '
    /"totalCapacity"/ { exit } /"count"/ { n = $2 + 0 } /"capacity"/ { c += n * $2 } /"power"/ { p += n * $2; total += n }
    END { printf "%d %.9f %.9f", total, c, p }' <<<"$out")"
[ "$count" = 5 ] || fail "pack: $count compressors, expected 5"
near_relative "pack: total capacity" "$(awk -F': ' '/"totalCapacity"/ { gsub(/,/, "", $2); print $2 }' <<<"$out")" "$capacity" 1e-9
near_relative "pack: total power" "$(awk -F': ' '/"totalPower"/ { gsub(/,/, "", $2); print $2 }' <<<"$out")" "$power" 1e-9
[ "$(grep -c '"model"' <<<"$out")" = 3 ] || fail "pack: three models expected: $out"

# One model: one member with every compressor.
out=$("$cli" pack "${point[@]}" --capacity 40 --compressors 4 --models 1 --json)
[ "$(grep -c '"model"' <<<"$out")" = 1 ] || fail "one model: $out"
grep -qF '"count": 4' <<<"$out" || fail "one model: not 4 of it: $out"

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
