#!/bin/bash
# tavrel-cli hp-season: a catalogue heat pump's season of heating and hot water at a shipped place;
# the seasonal COP recomputed from the exported bins, the energy balance of every bin, the
# compensated outlet line, and bad input. Arguments: the tavrel-cli executable and the program
# folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

near() { near_relative "$@"; }

model=$(first_air_heat_pump)
[ -n "$model" ] && [ "$model" != null ] || fail "no air-source heat pump in the catalogue sources"

for control in "" --compensated; do
    "$cli" --json hp-season --model "$model" --place London $control --dhw-load 1.5 --day-price 0.3 --night-price 0.2 \
        --direct-price 0.3 >"$work/s.json" || fail "hp-season $control"
    # SCOP from the per-bin rows: heat (heat pump + direct, both sides) / electricity (input + direct, both sides).
    near "SCOP from the bins $control" "$(jq '.scop' "$work/s.json")" \
        "$(jq '([.bins[] | .heating.delivered + .heating.direct + .dhw.delivered + .dhw.direct] | add) /
               ([.bins[] | .heating.input + .heating.direct + .dhw.input + .dhw.direct] | add)' "$work/s.json")" 1e-9
    near "hours total $control" "$(jq '.totals.hours' "$work/s.json")" "$(jq '[.bins[].hours] | add' "$work/s.json")" 0
    near "heating hours $control" "$(jq '.totals.heatingHours' "$work/s.json")" \
        "$(jq '[.bins[] | select(.heating.load > 0) | .hours] | add' "$work/s.json")" 0
    near "cost $control" "$(jq '.totals.cost' "$work/s.json")" "$(jq '[.bins[].cost] | add' "$work/s.json")" 1e-9
    # Every bin: what is asked for is delivered by the heat pump or directly; run time within the bin.
    bad=$(jq '[.bins[] | select(((.heating.delivered + .heating.direct) - .heating.load * .hours | fabs) > 1e-6 or
                                ((.dhw.delivered + .dhw.direct) - .dhw.load * .hours | fabs) > 1e-6 or
                                .totalRunPercent > 100.000001)] | length' "$work/s.json")
    [ "$bad" = 0 ] || fail "$bad bins out of balance $control"
    [ "$(jq '.bins | length <= 11' "$work/s.json")" = true ] || fail "at most eleven bins"
done
# The compensated outlet: 55 °C at the design ambient 0 °C, 1 K less per K warmer, 35 °C from 20 °C.
bad=$(jq '[.bins[] | select((.outlet - ([55 - .ambient, 35] | max)) | fabs > 1e-9)] | length' "$work/s.json")
[ "$bad" = 0 ] || fail "$bad bins off the compensated outlet line"

# The spreadsheet export: the seasonal COP recomputed from its per-bin rows (values of 2 decimals)
# agrees with the SCOP it states and with the JSON's; its hour total is the JSON's (every bin in use).
"$cli" hp-season --model "$model" --place London --compensated --dhw-load 1.5 --export "$work/season.xls" >/dev/null ||
    fail "hp-season --export"
"$cli" --json hp-season --model "$model" --place London --compensated --dhw-load 1.5 >"$work/e.json" || fail "hp-season json"
[ -s "$work/season.xls" ] || fail "no spreadsheet written"
ls "$work" | grep -v -e '^season.xls$' -e '^s.json$' -e '^e.json$' && fail "a temporary file is left beside the export"
recomputed=$(awk -F'\t' '
    $1 == "Hours" { n = NF - 2 }
    function bins(   s, i) { s = 0; for (i = 2; i <= n + 1; i++) s += $i; return s }
    $1 == "Capacity x Run Time, kWh" || $1 == "Direct Heating, kWh" || $1 == "Direct heating, kWh" { heat += bins() }
    $1 == "Total Heating Input, kWh" || $1 == "Total DHW Input, kWh" { elec += bins() }
    END { printf "%.9f", heat / elec }' "$work/season.xls")
stated=$(awk -F'\t' '$1 == "SCOP" { print $NF }' "$work/season.xls")
near "SCOP from the spreadsheet rows" "$recomputed" "$stated" 1e-3
near "spreadsheet SCOP against the JSON" "$stated" "$(jq '.scop' "$work/e.json")" 1e-3
near "spreadsheet hours total" "$(awk -F'\t' '$1 == "Hours" { print $NF }' "$work/season.xls")" "$(jq '.totals.hours' "$work/e.json")" 0
expect_error "export to a folder that does not exist" "--export" hp-season --model "$model" --export "$work/no/such/x.xls"

# Every variable-speed heat pump, sized to its own heating capacity at its top speed at the design
# ambient (-5 °C, 35 °C outlet): at London and Oslo a seasonal COP between 2.5 and 6, no direct space
# heating from the design ambient up, and each bin at a speed within the heat pump's range.
variable=0
while IFS= read -r hp; do
    "$cli" --json hp-season --model "$hp" --place Oslo --outlet 35 --design-load 1000 >"$work/top.json" 2>/dev/null ||
        fail "hp-season $hp at its top speed"
    [ "$(jq '.variableSpeed' "$work/top.json")" = true ] || continue
    variable=$((variable + 1))
    top=$(jq '[.bins[] | select(.ambient == -5)][0].heating.capacity' "$work/top.json")
    topSpeed=$(jq '[.bins[] | select(.ambient == -5)][0].heating.speed' "$work/top.json")
    [ "$(jq -n "$top > 0 and $topSpeed > 0")" = true ] || fail "$hp: no capacity at its top speed at -5 °C"
    for place in London Oslo; do
        "$cli" --json hp-season --model "$hp" --place $place --outlet 35 --design-load "$top" >"$work/v.json" 2>/dev/null ||
            fail "hp-season $hp at $place"
        scop=$(jq '.scop' "$work/v.json")
        [ "$(jq -n "$scop > 2.5 and $scop < 6")" = true ] || fail "$hp at $place: SCOP $scop"
        direct=$(jq '[.bins[] | select(.ambient >= -5) | .heating.direct] | add' "$work/v.json")
        [ "$(jq -n "$direct == 0")" = true ] || fail "$hp at $place: $direct kWh of direct heating from -5 °C up"
        bad=$(jq --argjson top "$topSpeed" '[.bins[] | select(.heating.load > 0 and (.heating.speed <= 0 or .heating.speed > $top))] | length' \
            "$work/v.json")
        [ "$bad" = 0 ] || fail "$hp at $place: $bad bins at a speed outside its range"
    done
done < <(jq -r '.[] | select(.source == "air") | .name' "$(dirname "$0")/../../data/catalogue/heat_pumps.json")
[ "$variable" -gt 0 ] || fail "no variable-speed heat pump in the catalogue sources"

expect_ok "text output" "SCOP" "Electricity" "London" -- hp-season --model "$model" --place London
expect_ok "no hot water" '"dhwTotalInput": 0' -- --json hp-season --model "$model" --dhw-load 0

expect_error "unknown heat pump" "no heat pump 'NO-SUCH-HP'" hp-season --model NO-SUCH-HP
expect_error "unknown place" "unknown place 'Atlantis'" hp-season --model "$model" --place Atlantis
expect_error "negative load" "--design-load" hp-season --model "$model" --design-load -3
expect_error "not a number" "--outlet" hp-season --model "$model" --outlet warm
expect_error "indoor below design" "--indoor" hp-season --model "$model" --indoor -10
expect_error "compensation without --compensated" "--compensated" hp-season --model "$model" --min-outlet 30
expect_error "brine return on an air heat pump" "--brine-return" hp-season --model "$model" --brine-return 5

finish hp_season
