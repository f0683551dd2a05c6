#!/bin/bash
# tavrel-cli select against the shipped sample catalogue: the rows of every product kind, the
# pick for the capacity marked, each row's results equal to its single rating, columns, sorting,
# a second refrigerant, and bad input.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"

point=(--evap -10 --cond 40 --superheat 10 --subcool 0)

# Compressors: the default columns, one row marked.
expect_ok "compressors" "Compressor" "Capacity" "COP" "Displacement" "QR021A-405" -- \
    select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}"
out=$("$cli" select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --json)
[ "$(grep -c '"marked": true' <<<"$out")" -eq 1 ] || fail "compressors: $(grep -c '"marked": true' <<<"$out") rows marked"
for t in '"rows"' '"model"' '"refrigerant": "R404A"' '"status"' '"results"' '"cells"'; do
    grep -qF -- "$t" <<<"$out" || fail "compressor JSON: '$t' missing"
done

# A fixed-speed row's capacity is the capacity of its single rating at the same point.
row=$("$cli" select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --family "Scroll compressors, refrigeration" --json |
    awk '/"model": "QR021A-405"/ { found = 1 } found' | json_value 1)
rated=$("$cli" rate --model QR021A-405 "${point[@]}" --json | json_value 1)
[ -n "$row" ] && [ "$row" = "$rated" ] || fail "listed QR021A-405 $row kW, rated $rated kW"

# Columns and sort: COP ascending, the first row's COP not above the last's.
out=$("$cli" select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --columns 4,1 --sort 4)
first=$(sed -n 3p <<<"$out" | awk '{ print $(NF-1) }')
last=$(tail -n 1 <<<"$out" | awk '{ print $(NF-1) }')
awk -v a="$first" -v b="$last" 'BEGIN { exit !(a + 0 <= b + 0) }' || fail "sorted by COP: first $first, last $last"

# Other product kinds list their own columns.
expect_ok "condensing units" "Condensing Unit" "Compressor" -- select --mode 1 --refrigerant R404A --capacity 5 --evap -20 --ambient 32
expect_ok "expansion valves" "Valve" "Orifice" "Load Ratio" -- select --mode 3 --refrigerant R404A --capacity 5 --evap -10 --cond 40
expect_ok "heat pumps" "Heat Pump" "Heating Capacity" -- select --mode 7 --refrigerant R407C --capacity 8 --water-out 35 --source 0
# A second refrigerant adds its rows and the refrigerant column.
expect_ok "two refrigerants" "REFRIGERANT" "R134a" "R404A" -- \
    select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --refrigerants R134a

expect_error "no capacity" "--capacity" select --mode 0 --refrigerant R404A "${point[@]}"
expect_error "bad mode" "--mode" select --mode 9 --refrigerant R404A --capacity 8 "${point[@]}"
expect_error "bad column" "--columns" select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --columns 1,X2
expect_error "unknown kind" "--columns" select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --columns 1,99
expect_error "bad sort" "--sort" select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --sort abc
expect_error "R744 alone" "R744" select --mode 0 --refrigerant R404A --capacity 8 "${point[@]}" --refrigerants R744
expect_error "negative capacity" "--capacity" select --mode 0 --refrigerant R404A --capacity -3 "${point[@]}"

finish select
