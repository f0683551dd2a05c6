#!/bin/bash
# tavrel-cli report: the report composer headless. The data sheet's printed capacities equal
# `tavrel-cli rate` at their cells, the EuP sheet prints the SEPR of `tavrel-cli sepr`, a unit
# without ErP rating is refused, and the custom report holds the sections asked for.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cli" --help | grep -q "^  report "; then
    echo "tavrel-cli without Qt: no report command"
    exit 0
fi
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

# The data sheet of a refrigeration scroll compressor (return gas 20 °C, no subcooling) over a
# grid of 13 evaporating temperatures: the rows kept and three cells checked against rate.
model=QR021A-405
expect_ok "datasheet" "Wrote" -- report datasheet --model $model --grid evap:-40:20:5,cond:30:50:10 --pdf "$scratch/sheet.pdf"
[ "$(pages "$scratch/sheet.pdf")" = 2 ] || fail "datasheet: $(pages "$scratch/sheet.pdf") pages, not 2"
pdftotext -layout -f 1 -l 1 "$scratch/sheet.pdf" "$scratch/sheet.txt"
grep -qF "$model" "$scratch/sheet.txt" || fail "datasheet: no model name"
# The capacity table: the lines after its caption up to the power table.
capacity=$(awk '/Capacity kW/ { on = 1; getline; next } /Power Input/ { on = 0 } on && NF' "$scratch/sheet.txt")
rows=$(awk '{ printf "%s ", $1 }' <<<"$capacity")
[ "$rows" = "-40 -30 -20 -10 0 5 10 15 20 " ] || fail "datasheet: rows '$rows'"
for cell in "-20 40" "-10 30" "0 50"; do
    set -- $cell
    line=$(awk -v e="$1" '$1 == e' <<<"$capacity")
    # rate's display value: the capacity rounded as the views write it
    rated=$("$cli" rate --model $model --evap "$1" --cond "$2" --return-gas 20 --subcool 0 --json | jq -r '.results."1".display')
    [ -n "$rated" ] && grep -qE -- " ${rated// /}( |$)" <<<"$line" || fail "datasheet: $1/$2 rated '$rated', printed line '$line'"
done

# The tables spreadsheet is UTF-8 with the degree sign, never a lone byte 176.
expect_ok "tables tsv" "Wrote" -- report tables --model $model --evap -10 --cond 40 --tsv "$scratch/t.xls"
LC_ALL=C grep -qaP '\xC2\xB0' "$scratch/t.xls" && ! LC_ALL=C grep -qaP '(?<!\xC2)\xB0' "$scratch/t.xls" || fail "tables tsv: degree sign not UTF-8"

# The printed comparison list of modulated scrolls: each row's % Load, and its capacity that of
# `rate` at that loading; stated for every row, or matched to a capacity row by row.
digital=QM070A-405
point="--evap -10 --cond 40 --superheat 10 --subcool 0"
for control in "--loading 75" "--match 9"; do
    expect_ok "list $control" "Wrote" -- report list --model $digital $point $control --kinds 1,2 --tsv "$scratch/list.xls"
    grep -qF "% Load" "$scratch/list.xls" || fail "list $control: no % Load column"
    rows=0
    while IFS=$'\t' read -r name loading capacity power; do
        case "$name" in QM*A-405) ;; *) continue ;; esac
        [ "$control" = "--loading 75" ] && [ "$loading" != "75.0" ] && fail "list $control: $name at $loading %"
        rated=$("$cli" rate --model "$name" $point --loading "${loading%.0}" --json | jq -r '.results."1".display')
        [ "${capacity// /}" = "${rated// /}" ] || fail "list $control: $name printed $capacity kW at $loading %, rate gives $rated"
        rows=$((rows + 1))
    done < "$scratch/list.xls"
    [ $rows -ge 3 ] || fail "list $control: $rows rows compared"
done
expect_ok "list pdf" "Wrote" -- report list --model $digital $point --loading 60 --kinds 1,2 --pdf "$scratch/list.pdf"
pdftotext -layout "$scratch/list.pdf" - | grep -q "QM070A-405 *60.0 " || fail "list pdf: no row at 60.0 %"
expect_error "match with a loading" "not both" report list --model $digital $point --loading 60 --match 9 --tsv "$scratch/x.xls"

# The EuP sheet prints the SEPR of the sepr command; a unit without ErP rating is refused.
erp=UC-QR021A-405
sepr=$("$cli" sepr --model $erp --json | jq -r '.sepr // .evaluations[-1].sepr')
expect_ok "eup" "Wrote" -- report eup --model $erp --pdf "$scratch/eup.pdf"
grep -qF "$(printf '%.2f' "$sepr")" <(pdftotext -layout "$scratch/eup.pdf" -) || fail "eup: SEPR $sepr not printed"
plain=$("$cli" catalogue dump "$folder" | awk '/^Condensing units/ { on = 1; next } on && NF == 0 { exit } on && $NF == 0 { print $1; exit }')
expect_error "eup without ErP" "$plain is non-compliant" report eup --model "$plain" --pdf "$scratch/no.pdf"
[ -e "$scratch/no.pdf" ] && fail "eup without ErP wrote a file"

# Custom report 1,1,0,2: two covers and the two data-sheet pages; all zeros: an empty document.
expect_ok "custom" "Wrote" -- report custom --model $model --sections 1,1,0,2 --pdf "$scratch/custom.pdf"
[ "$(pages "$scratch/custom.pdf")" = 4 ] || fail "custom: $(pages "$scratch/custom.pdf") pages, not 4"
[ -z "$(pdftotext -f 1 -l 2 "$scratch/custom.pdf" - | tr -d '[:space:]\f')" ] || fail "custom: the covers hold text"
expect_ok "custom empty" "Wrote" -- report custom --model $model --sections 0,0,0 --pdf "$scratch/empty.pdf"
[ -z "$(pdftotext "$scratch/empty.pdf" - | tr -d '[:space:]\f')" ] || fail "custom empty: text on the page"

# The preset is used as given: the EN low-temperature point is -35 °C evaporating.
expect_ok "model en-lt" "Wrote" -- report model --model $model --preset en-lt --pdf "$scratch/lt.pdf"
pdftotext -layout "$scratch/lt.pdf" - | grep -E "Evaporating Temp +-35.0 °C" >/dev/null || fail "model en-lt: no -35.0 °C"

# A heat pump's data sheet speaks of heating over source and water outlet temperatures; its
# cells are the heat pump's rating at them.
hp=B1-6-R407C
expect_ok "heat-pump datasheet" "Wrote" -- report datasheet --model $hp --pdf "$scratch/hp.pdf"
pdftotext -layout -f 1 -l 1 "$scratch/hp.pdf" "$scratch/hp.txt"
grep -qE "Brine Inlet Temp °C +Water Outlet Temp °C" "$scratch/hp.txt" || fail "heat-pump datasheet: axes not named"
grep -q "Heating Capacity kW" "$scratch/hp.txt" && grep -q "COP" "$scratch/hp.txt" || fail "heat-pump datasheet: no heating capacity or COP"
grep -q "Condensing Temp" "$scratch/hp.txt" && fail "heat-pump datasheet: a condensing axis"
# The cells of the capacity table as "source water value": a value stands right-aligned under its
# column heading, so it belongs to the heading whose right end is nearest its own.
cells=$(awk '
    function ends(line, pos, text,    n, rest, at, offset) {
        n = 0; offset = 0; rest = line
        while (match(rest, /[^ ]+/)) {
            n++; at = offset + RSTART + RLENGTH - 1; pos[n] = at; text[n] = substr(rest, RSTART, RLENGTH)
            offset += RSTART + RLENGTH - 1; rest = substr(rest, RSTART + RLENGTH)
        }
        return n
    }
    /Heating Capacity kW/ { on = 1; getline; nw = ends($0, wpos, wtext); next }
    /Power Input/ { on = 0 }
    on && NF > 1 {
        nc = ends($0, cpos, ctext)
        for (i = 2; i <= nc; i++) {
            best = 1
            for (w = 2; w <= nw; w++) if ((wpos[w] - cpos[i])^2 < (wpos[best] - cpos[i])^2) best = w
            print ctext[1], wtext[best], ctext[i]
        }
    }' "$scratch/hp.txt")
checked=0
while read -r source water value; do
    checked=$((checked + 1))
    [ $((checked % 5)) = 1 ] || continue
    rated=$("$cli" rate --model $hp --source "$source" --water-out "$water" --json | jq -r '.results."11".display')
    [ "${rated// /}" = "$value" ] || fail "heat-pump datasheet: $source/$water rated '$rated', printed '$value'"
done <<<"$cells"
[ $checked -ge 20 ] || fail "heat-pump datasheet: only $checked cells"

# A valve's sheets: tables and lists do not apply (refused, no file); the data sheet names its
# connections under their captions.
valve=VEB-03A
expect_error "valve tables" "does not apply to valves" report tables --model $valve --pdf "$scratch/vt.pdf"
expect_error "valve list" "does not apply to valves" report list --model $valve --pdf "$scratch/vl.pdf"
expect_error "valve custom tables" "does not apply to valves" report custom --model $valve --sections 1,3 --pdf "$scratch/vc.pdf"
[ -e "$scratch/vt.pdf" ] || [ -e "$scratch/vl.pdf" ] || [ -e "$scratch/vc.pdf" ] && fail "a refused valve report wrote a file"
expect_ok "valve datasheet" "Wrote" -- report datasheet --model $valve --pdf "$scratch/valve.pdf"
pdftotext -layout "$scratch/valve.pdf" - | grep -qE "Inlet connection +ODF 3/8 in" || fail "valve datasheet: connection without its caption"

# The document says what it is: title and creator, author and subject in the XMP metadata.
pdfinfo "$scratch/sheet.pdf" | grep -qE "^Title: +Datasheet $model" || fail "datasheet: no title"
pdfinfo -meta "$scratch/sheet.pdf" | grep -q "<rdf:li>$model</rdf:li>" || fail "datasheet: no subject in the XMP metadata"

# Bad input: one-line errors, no file.
expect_error "unknown report" "unknown report" report flyer --model $model --pdf "$scratch/x.pdf"
expect_error "missing folder" "Unable to write to" report datasheet --model $model --pdf "$scratch/no/such/x.pdf"
expect_error "tsv of a sheet" "spreadsheet" report datasheet --model $model --tsv "$scratch/x.xls"
[ -e "$scratch/x.pdf" ] || [ -e "$scratch/x.xls" ] && fail "a refused report wrote a file"

finish report
