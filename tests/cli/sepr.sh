#!/bin/bash
# tavrel-cli sepr: from declared points against hand calculations, the sample's condensing units
# at their ErP levels, and bad input. Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"

# The top-level "sepr" of JSON output.
sepr_of() { awk '/^  "sepr": / { gsub(/,/, ""); print $2; exit }'; }

near() { near_relative "$@"; }

# Worked by hand over the 58 bins: medium temperature, A 10 kW/1.8, B 11/2.3, C 12.5/3.0,
# D 13.5/3.6, Cd 0.25: SEPR 2.725806 (demand 61474.95 kWh, electricity 22552.95 kWh).
got=$("$cli" sepr --level mt --points A=10:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6 --json | sepr_of)
near "declared points, medium temperature" "$got" 2.725806 1e-3
# Low temperature, A 4/1.2, B 4.4/1.5, C 5/1.9, D 5.4/2.2: SEPR 1.781065.
got=$("$cli" sepr --level lt --points D=5.4:2.2,C=5:1.9,B=4.4:1.5,A=4:1.2 --json | sepr_of)
near "declared points, low temperature, any order" "$got" 1.781065 1e-3
# The same COP at every point without degradation gives that COP.
got=$("$cli" sepr --level mt --points A=10:2.5,B=11:2.5,C=12:2.5,D=13:2.5 --variable --json | sepr_of)
near "constant COP, variable capacity" "$got" 2.5 1e-9
# Below 5 kW at A a medium-temperature unit is rated by its COP at A.
expect_ok "small unit" '"smallUnit": true' '"sepr": 1.9' -- sepr --level mt --points A=4.5:1.9,B=5:2.2,C=5.5:2.6,D=6:3 --json
expect_ok "text output" "SEPR         2.726" "Tj" "point" -- sepr --level mt --points A=10:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6
out=$("$cli" sepr --level mt --points A=10:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6 --json)
[ "$(grep -c '"electricity"' <<<"$out")" -eq 58 ] || fail "58 bins"

# A unit of the sample rated at both levels (ErP kind 3), and at one level asked for.
expect_ok "unit at both levels" '"levels"' '"level": "lt"' '"level": "mt"' '"points"' '"ratedAmbient"' -- \
    sepr --model UC-QM045A-405 --json
expect_ok "unit at one level" '"level": "mt"' '"model": "UC-QR021A-405"' '"status"' -- \
    sepr --model UC-QR021A-405 --level mt --json

# Bad input.
expect_error "a point missing" "point D is missing" sepr --level mt --points A=10:1.8,B=11:2.3,C=12.5:3.0
expect_error "a point twice" "given twice" sepr --level mt --points A=10:1.8,A=11:2.3,C=12.5:3.0,D=1:1
expect_error "no level" "--level" sepr --points A=10:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6
expect_error "bad level" "not lt or mt" sepr --level ht --points A=10:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6
expect_error "bad COP" "COP must be above 0" sepr --level mt --points A=10:0,B=11:2.3,C=12.5:3.0,D=13.5:3.6
expect_error "bad point" "not POINT=CAPACITY:COP" sepr --level mt --points A10
expect_error "not a number" "not a number" sepr --level mt --points A=ten:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6
expect_error "model and points" "not both" sepr --model UC-QR021A-405 --level mt --points A=10:1.8,B=11:2.3,C=12.5:3.0,D=13.5:3.6
expect_error "unknown unit" "unknown condensing unit" sepr --model NO-SUCH-UNIT
expect_error "a compressor" "not a condensing unit" sepr --model QR021A-405
expect_error "nothing" "give --model" sepr

finish sepr
