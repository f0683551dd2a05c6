#!/bin/bash
# tavrel-cli polynomials: ten coefficients per quantity in the JSON, the file written whole and
# the same as the printed text, the Imperial file's units, the JSON's coefficients in the file,
# and bad input. Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fixed-speed refrigeration compressor of the catalogue sources (its first R404A model).
model=$("$cli" catalogue dump "$folder" 2>/dev/null | grep -m1 -oE '\bQR[0-9]+A-[0-9]+' )
[ -n "$model" ] || fail "no R404A scroll compressor in the catalogue"

for units in si imperial; do
    "$cli" --json polynomials --model "$model" --units $units --out "$work/p-$units.XLS" >"$work/p.json" || fail "polynomials $units"
    for q in capacity power current massFlow; do
        [ "$(jq ".$q | length" "$work/p.json")" = 10 ] || fail "$units: $q has not ten coefficients"
    done
    [ "$(jq '.fitErrors.capacity.rmsPercent < 1' "$work/p.json")" = true ] || fail "$units: capacity fit error"
    # The file's capacity line carries the JSON's coefficients (ten significant digits).
    c0=$(awk -F'\t' '$1 == "Capacity" { print $2; exit }' "$work/p-$units.XLS")
    near_relative "$units C0 in the file" "$c0" "$(jq '.capacity[0]' "$work/p.json")" 1e-9
    "$cli" polynomials --model "$model" --units $units >"$work/p.txt" || fail "printed $units"
    cmp -s "$work/p.txt" "$work/p-$units.XLS" || fail "$units: the file differs from the printed text"
done
grep -qF ' Btu/h;' "$work/p-imperial.XLS" || fail "imperial units line"
grep -qF 'Condensing Temp °F' "$work/p-imperial.XLS" || fail "imperial D in °F"
expect_ok "AHRI" "Standard	AHRI 540" -- polynomials --model "$model" --standard ahri
expect_ok "written" "Coefficients output to $work/q.XLS" -- polynomials --model "$model" --out "$work/q.XLS"

expect_error "unknown standard" "--standard" polynomials --model "$model" --standard iso
expect_error "unknown units" "--units" polynomials --model "$model" --units kcal
expect_error "not a compressor" "no compressor" polynomials --model "$(first_air_heat_pump)"
# A file that cannot be written: an error, and no file.
expect_error "unwritable" "Error in writing file" polynomials --model "$model" --out "$work/none/p.XLS"
[ ! -e "$work/none/p.XLS" ] || fail "a file was left"

# The transcritical CO2 compressor: its capacity fit misses the program's own ratings by more than
# 1 %, said on standard error, in the file and in the JSON; --strict refuses it (non-zero exit, no
# file), and passes a compressor whose fits stay within 1 %.
co2=XH030X-405
"$cli" polynomials --model $co2 --preset r744 --out "$work/co2.XLS" 2>"$work/co2.err" >/dev/null || fail "CO2 export"
grep -q "^warning: $co2: The Capacity fit misses the program's own rating by up to " "$work/co2.err" || fail "CO2: no warning: $(cat "$work/co2.err")"
grep -qF "WARNING	The Capacity fit misses" "$work/co2.XLS" || fail "CO2: no warning in the file"
"$cli" --json polynomials --model $co2 --preset r744 2>/dev/null | jq -e '.warnings | length > 0' >/dev/null || fail "CO2: no warning in the JSON"
expect_error "strict CO2" "(--strict)" polynomials --model $co2 --preset r744 --strict --out "$work/strict.XLS"
[ ! -e "$work/strict.XLS" ] || fail "--strict left a file"
within=PR011L-405
expect_ok "strict within 1 %" "Coefficients output to" -- polynomials --model $within --strict --out "$work/s.XLS"
"$cli" --json polynomials --model $within | jq -e '.warnings == []' >/dev/null || fail "$within: warnings"

finish polynomials
