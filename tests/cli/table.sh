#!/bin/bash
# tavrel-cli table against the shipped sample catalogue: automatic and given grids, the axes of
# units, heat pumps and valves, JSON cells that equal single ratings, and bad input.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"

compressor=QR021A-405
unit=UC-QR021A-405
heatpump="Brine/water 9 kW"
valve=VEB-03A

# The automatic grid of a compressor: condensing rows over evaporating columns.
expect_ok "compressor table" "Model        $compressor (compressor)" "cond\\evap" "Capacity" -- \
    table --model "$compressor" --superheat 10
# A given grid: 3 × 3 cells, each with its temperatures, status and results by value kind.
out=$("$cli" table --model "$compressor" --superheat 10 --grid evap:-10:0:5,cond:40:50:5 --json)
[ "$(grep -c '"statusText"' <<<"$out")" -eq 9 ] || fail "3 x 3 grid: $(grep -c '"statusText"' <<<"$out") cells"
for t in '"cells"' '"grid"' '"evap": -10.0' '"cond": 50.0' '"results"' '"caption"' '"display"' '"automatic": false'; do
    grep -qF -- "$t" <<<"$out" || fail "grid JSON: '$t' missing"
done

# A cell is the rating at its point.
cell=$("$cli" table --model "$compressor" --superheat 10 --subcool 3 --grid evap:-5:-5:1,cond:45:45:1 --json | json_value 1)
rated=$("$cli" rate --model "$compressor" --superheat 10 --subcool 3 --evap -5 --cond 45 --json | json_value 1)
[ -n "$cell" ] && [ "$cell" = "$rated" ] || fail "table cell $cell kW, rating $rated kW"

# Imperial display: −10 °C is shown as 14.0 °F.
expect_ok "imperial" "14.0" "°F" -- table --model "$compressor" --superheat 10 --grid evap:-10:0:5,cond:40:50:5 --units imperial

# Units, heat pumps and valves have their own axes.
expect_ok "unit table" "ambient\\evap" "27.0" "49.0" -- table --model "$unit" --return-gas 20
expect_ok "unit JSON" '"axis": "ambient"' '"ambient": 32.0' '"kind": "condensingUnit"' -- \
    table --model "$unit" --return-gas 20 --grid evap:-10:-5:5,ambient:32:43:11 --json
expect_ok "heat-pump table" "water\\source" "Heating" -- table --model "$heatpump"
expect_ok "heat-pump JSON" '"water": 35.0' '"source": 0.0' '"kind": "heatPump"' -- \
    table --model "$heatpump" --grid source:0:5:5,water:35:45:10 --json
expect_ok "valve table" "cond\\evap" -- table --model "$valve" --subcool 2

# A cell of a unit, heat pump or valve table is the rating of that product at its point (once
# rate rates them).
if "$cli" rate --help 2>/dev/null | grep -q -- --ambient; then
    near() { near_relative "$@"; }
    # The unit's cell is balanced from the fitted start, the rating from ambient + 5 K: both to 0.005 K.
    cell=$("$cli" table --model "$unit" --return-gas 20 --grid evap:-10:-10:1,ambient:32:32:1 --json | json_value 1)
    rated=$("$cli" rate --model "$unit" --return-gas 20 --evap -10 --ambient 32 --json | json_value 1)
    near "unit cell and rating" "$cell" "$rated" 1e-3
    cell=$("$cli" table --model "$heatpump" --grid source:0:0:1,water:35:35:1 --json | json_value 11)
    rated=$("$cli" rate --model "$heatpump" --water-out 35 --source 0 --json | json_value 11)
    [ -n "$cell" ] && [ "$cell" = "$rated" ] || fail "heat-pump cell $cell kW, rating $rated kW"
    cell=$("$cli" table --model "$valve" --subcool 2 --grid evap:-10:-10:1,cond:40:40:1 --json | json_value 1)
    rated=$("$cli" rate --model "$valve" --subcool 2 --evap -10 --cond 40 --json | json_value 1)
    [ -n "$cell" ] && [ "$cell" = "$rated" ] || fail "valve cell $cell kW, rating $rated kW"
    expect_error "ambient for a compressor" "apply to units" rate --model "$compressor" --evap -10 --cond 40 --ambient 30
    expect_error "condensing for a unit" "give --ambient" rate --model "$unit" --evap -10 --cond 40
    expect_error "heat pump without water" "--water-out and --source" rate --model "$heatpump" --source 0
else
    echo "note: rate does not rate units, heat pumps and valves yet; their cells were not compared"
fi

# Bad input.
expect_error "unknown model" "unknown model" table --model NO-SUCH-MODEL
expect_error "no model" "--model is required" table --superheat 10
expect_error "grid the wrong way round" "lies below its start" table --model "$compressor" --grid evap:0:-10:5,cond:40:50:5
expect_error "grid of more than 22 values" "at most 22" table --model "$compressor" --grid evap:-60:60:5,cond:40:50:5
expect_error "grid step" "must be above 0" table --model "$compressor" --grid evap:-10:0:0,cond:40:50:5
expect_error "grid axis of another model" "not an axis" table --model "$unit" --grid evap:-10:0:5,cond:40:50:5
expect_error "grid text" "not a number" table --model "$compressor" --grid evap:-10:x:5,cond:40:50:5
expect_error "one axis" "give two axes" table --model "$compressor" --grid evap:-10:0:5
expect_error "value kind" "not a value kind" table --model "$compressor" --kind 40

finish table
