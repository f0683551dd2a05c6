#!/bin/bash
# tavrel-cli network: the rows of the sample's network sets at 0 °C evaporating and 25 °C
# ambient (acceptance window, order, the marked row, a base load and its fallback) and bad input.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"

point=(--evap 0 --superheat 10 --ambient 25)

# Checks a JSON listing: totals within [0.9q, 2q], ascending, each the master plus its slaves,
# exactly one marked row (the first at or above q, else the last), and the base-load window on
# the master steps unless the rows are the flagged nearest ones.
check_rows() {
    local what="$1" q="$2" base="$3"
    shift 3
    local out
    out=$("$cli" --json network --capacity "$q" "$@" "${point[@]}") || { fail "$what: exit code"; return; }
    local msg
    msg=$(jq -r --argjson q "$q" --argjson b "$base" '
        def abs: if . < 0 then -. else . end;
        .rows as $r | .outsideBaseLoad as $f |
        [ (if ($r | length) == 0 then "no rows" else empty end),
          ($r | to_entries[] | .key as $i | .value as $x |
            (if (["master", "slave", "slaves", "total", "marked"] - ($x | keys) | length) > 0 then "row \($i) lacks a key" else empty end),
            (if $x.total < 0.9 * $q or $x.total > 2 * $q then "total \($x.total) outside" else empty end),
            (if $i > 0 and $r[$i - 1].total > $x.total then "not ascending at \($i)" else empty end),
            (if ($x.total - $x.masterCapacity - $x.slaves * $x.slaveCapacity | abs) > 1e-9 then "sum at \($i)" else empty end),
            (if $b > 0 and ($f | not) and ($x.masterStep < 0.8 * $b or $x.masterStep > 1.1 * $b) then "step \($x.masterStep) outside the base load" else empty end),
            (if $x.outsideBaseLoad != $f then "flag at \($i)" else empty end)),
          ([$r | to_entries[] | select(.value.marked) | .key] as $m |
           [$r | to_entries[] | select(.value.total >= $q) | .key] as $reach |
           (if ($reach | length) > 0 then $reach[0] else ($r | length) - 1 end) as $e |
           if $m != [$e] then "marked \($m), expected \($e)" else empty end)
        ] | join("; ")' <<<"$out")
    [ -z "$msg" ] || fail "$what: $msg"
}

check_rows "units 4" 60 0 --kind units --steps 4
check_rows "units 4 given as --units" 60 0 --kind units --units 4
check_rows "steps 6" 60 0 --kind steps --steps 6
check_rows "modulated" 60 0 --kind modulated
check_rows "steps 6, base load 10" 60 10 --kind steps --steps 6 --base-load 10
check_rows "R449A steps 4" 40 0 --kind steps --steps 4 --refrigerant R449A

# A 1 kW base load lies below every first step: the nearest rows above are flagged.
expect_ok "base load fallback" '"outsideBaseLoad": true' -- --json network --capacity 60 --kind units --steps 4 --base-load 1 "${point[@]}"
expect_ok "text output" "total kW" "NS-QR041A-NO" "> NS-QR041A-NO" -- network --capacity 60 --kind units --steps 4 "${point[@]}"
# The chosen network with three slaves hands over the variants for two or more slaves.
expect_ok "hand-over" '"masterUnit": "NS-QR041A-NO"' '"slaveUnit": "NS-QR041A-N"' -- --json network --capacity 60 --kind units --steps 4 "${point[@]}"
expect_ok "nothing meets it" "No network meets the required capacity" -- network --capacity 500 --kind units --steps 2 "${point[@]}"

expect_error "kind" "--kind: 'pairs' is not steps, units or modulated" network --capacity 60 --kind pairs "${point[@]}"
expect_error "steps range" "--steps: 9 is not a whole number from 2 to 8" network --capacity 60 --steps 9 "${point[@]}"
expect_error "units range" "--units: 5 is not a whole number from 2 to 4" network --capacity 60 --kind units --units 5 "${point[@]}"
expect_error "capacity" "--capacity: a capacity must be above 0 kW" network --capacity 0 "${point[@]}"
expect_error "not a number" "--base-load" network --capacity 60 --base-load ten "${point[@]}"
expect_error "condensing" "give --ambient" network --capacity 60 --evap 0 --cond 40
expect_error "refrigerant" "R999" network --capacity 60 --refrigerant R999 "${point[@]}"

finish network
