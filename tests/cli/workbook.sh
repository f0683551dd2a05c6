#!/bin/bash
# tavrel-cli report tables|list --spreadsheet: a workbook read back by openpyxl (not by the program)
# whose figures are numbers equal to `tavrel-cli table` at the shown rounding, with their
# decimals as number formats, captions and units in a frozen header and the model named; the
# tab-separated text of --tsv is byte for byte what it was; a failed workbook leaves no file.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
here="$(dirname "$0")"
source "$here/lib/checks.bash"
export TAVREL_DATA="$folder"
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT

if ! "$cli" --help | grep -q "^  report "; then
    echo "tavrel-cli without Qt: no report command"
    exit 0
fi
# The system's Python carries openpyxl (make deps); a Python of the user's own may not.
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c "import openpyxl" 2>/dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || { fail "no python3 with openpyxl (make deps installs python3-openpyxl)"; finish workbook; exit 1; }

# A fixed compressor with notes in its table, and a modulated one (its loading in the header).
for case in "QR021A-405 1,2,3,7" "QM070A-405 1,2"; do
    set -- $case
    model=$1 kinds=$2
    expect_ok "$model workbook" "Wrote" -- report tables --model $model --kinds $kinds --spreadsheet "$scratch/$model.xlsx"
    "$cli" --json table --model $model >"$scratch/$model.json" || fail "$model: table"
    out=$("$python" "$here/lib/read_workbook.py" "$scratch/$model.xlsx" "$scratch/$model.json" $model $kinds 2>&1) ||
        fail "$model workbook read back: $out"
    echo "$model: $out"
done

# The comparison list of modulated scrolls at a stated loading: the same rows as its text.
point="--evap -10 --cond 40 --superheat 10 --subcool 0 --loading 75 --kinds 1,2"
expect_ok "list workbook" "Wrote" -- report list --model QM070A-405 $point --spreadsheet "$scratch/list.xlsx"
expect_ok "list text" "Wrote" -- report list --model QM070A-405 $point --tsv "$scratch/list.xls"
out=$("$python" "$here/lib/read_list_workbook.py" "$scratch/list.xlsx" "$scratch/list.xls" 2>&1) || fail "list workbook read back: $out"
echo "list: $out"

# The exports of the studies: each workbook holds its text's figures as numbers with the text's
# decimals, and the rows named match the study's --json at the shown rounding.
hp=$(first_air_heat_pump)
"$cli" --json hp-season --model "$hp" --place London --export "$scratch/season.xls" --spreadsheet "$scratch/season.xlsx" \
    >"$scratch/season.json" || fail "hp-season --spreadsheet"
"$cli" --json scop --model "$hp" --climate average --application high --log "$scratch/scop.xls" --spreadsheet "$scratch/scop.xlsx" \
    >"$scratch/scop.json" || fail "scop --spreadsheet"
"$cli" --json polynomials --model QR021A-405 --out "$scratch/poly.XLS" --spreadsheet "$scratch/poly.xlsx" \
    >"$scratch/poly.json" 2>/dev/null || fail "polynomials --spreadsheet"
for case in "season Hours=@:bins[].hours Capacity,_kW=@:bins[].heating.capacity Input,_kWh=@:bins[].heating.input" \
            "scop SCOPon=@:scopOn" "poly Capacity=@:capacity[] Power=@:power[] Mass_Flow=@:massFlow[]"; do
    set -- $case
    name=$1
    shift
    checks=()
    for check in "$@"; do checks+=("$(echo "${check//@/$scratch/$name.json}" | tr _ ' ')"); done
    text=$(ls "$scratch/$name".xls "$scratch/$name".XLS 2>/dev/null | head -1)
    out=$("$python" "$here/lib/read_text_workbook.py" "$scratch/$name.xlsx" "$text" "${checks[@]}" 2>&1) ||
        fail "$name workbook read back: $out"
    echo "$name: $out"
done
expect_error "season workbook unwritable" "--spreadsheet: cannot write" hp-season --model "$hp" --spreadsheet "$scratch/none/s.xlsx"
[ ! -e "$scratch/none" ] || fail "season workbook: made a folder"

# The option, not the name, chooses the kind of file: a workbook named .XLS is still a zip.
expect_ok "workbook named .XLS" "Wrote" -- report tables --model QR021A-405 --spreadsheet "$scratch/named.XLS"
[ "$(head -c 2 "$scratch/named.XLS")" = PK ] || fail "--spreadsheet named.XLS is not a workbook"
expect_error "model sheet workbook" "only the tables and list reports" report model --model QR021A-405 --spreadsheet "$scratch/m.xlsx"
expect_error "two outputs" "give one of" report tables --model QR021A-405 --spreadsheet "$scratch/a.xlsx" --tsv "$scratch/a.xls"

# The text choice as it always was (the line with the version and the date aside).
expect_ok "tables tsv" "Wrote" -- report tables --model QR021A-405 --tsv "$scratch/t.xls"
sed '2d' "$scratch/t.xls" | cmp -s - "$here/../data/reports/tables-QR021A-405.tsv" || fail "tables tsv: the text changed"
sed -n 2p "$scratch/t.xls" | grep -qP '^Tavrel\tVersion [0-9.]+ / [0-9]+\t\t\t[0-9]{1,2} [A-Z][a-z]+ [0-9]{4}$' ||
    fail "tables tsv: title line '$(sed -n 2p "$scratch/t.xls")'"

# A workbook that cannot be written: the reason, no file and no temporary file; an old file kept.
mkdir "$scratch/locked"
printf 'old' >"$scratch/locked/t.xlsx"
chmod 444 "$scratch/locked/t.xlsx"
expect_error "read-only workbook" "Permission denied" report tables --model QR021A-405 --spreadsheet "$scratch/locked/t.xlsx"
[ "$(cat "$scratch/locked/t.xlsx")" = old ] || fail "read-only workbook: the old file changed"
[ "$(ls -A "$scratch/locked")" = t.xlsx ] || fail "read-only workbook: left $(ls -A "$scratch/locked")"
expect_error "no such folder" "No such file or directory" report tables --model QR021A-405 --spreadsheet "$scratch/none/t.xlsx"
[ ! -e "$scratch/none" ] || fail "no such folder: made one"

finish workbook
