#!/bin/bash
# tavrel-cli outputs under the faults of a user's machine: a full file system (a small tmpfs
# filled to several levels), a read-only file, a read-only file system, a damaged heat-pump
# record. Every output either is written whole or fails with the system's reason, a non-zero
# exit and no file left behind; the old file stays as it was.
# Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
scratch=$(mktemp -d)
disk="$scratch/disk"
mkdir -p "$disk"
mounted=0
cleanup() {
    [ $mounted -eq 1 ] && umount -l "$disk" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

model=QR021A-405
have_reports=0
"$cli" --help | grep -q "^  report " && have_reports=1

# Files of a folder besides the filler.
others() { find "$1" -mindepth 1 -maxdepth 1 ! -name filler -printf '%f\n' | sort | tr '\n' ' '; }

# ---- a read-only file is refused for every output kind, and stays as it was ----------------
if [ $have_reports -eq 1 ]; then
    for kind in pdf tsv xlsx; do
        target="$scratch/locked.$kind"
        printf 'old' >"$target"
        chmod 444 "$target"
        if [ $kind = pdf ]; then
            expect_error "read-only $kind" "Permission denied" report datasheet --model $model --pdf "$target"
        elif [ $kind = tsv ]; then
            expect_error "read-only $kind" "Permission denied" report tables --model $model --evap -10 --cond 40 --tsv "$target"
        else
            expect_error "read-only $kind" "Permission denied" report tables --model $model --spreadsheet "$target"
        fi
        [ "$(cat "$target")" = old ] || fail "read-only $kind: the file changed"
        chmod 644 "$target"
    done
fi
printf 'old' >"$scratch/locked.png"
chmod 444 "$scratch/locked.png"
out=$("$cli" envelope $model --evap -10 --cond 40 --png "$scratch/locked.png" 2>&1)
if ! grep -q "without Qt" <<<"$out"; then
    expect_error "read-only png" "Permission denied" envelope $model --evap -10 --cond 40 --png "$scratch/locked.png"
    [ "$(cat "$scratch/locked.png")" = old ] || fail "read-only png: the file changed"
fi

# ---- a heat-pump file with a damaged record ---------------------------------------------
hp="$scratch/mine.ZPT"
cp "$folder/hpump7.ZPT" "$hp"
records=$(( $(stat -c %s "$hp") / 177 - 1 ))
[ "$records" -ge 3 ] || fail "the shipped heat-pump file holds $records heat pumps"
# A NaN auxiliary power in the second heat pump (offset 53 of record 2).
printf '\x00\x00\xc0\x7f' | dd of="$hp" bs=1 seek=$((2 * 177 + 53)) conv=notrunc status=none
cp "$hp" "$scratch/damaged-before.ZPT"
listed=$("$cli" --json heat-pumps list --file "$hp" 2>"$scratch/warn.txt" | jq length)
[ "$listed" = $((records - 1)) ] || fail "damaged heat-pump file: $listed listed, not $((records - 1))"
grep -q "heat pump 2 .*auxPower.*left out" "$scratch/warn.txt" || fail "damaged heat-pump file: no warning naming it: $(cat "$scratch/warn.txt")"
compressor=$("$cli" --json heat-pumps list --file "$folder/hpump7.ZPT" | jq -r '.[0].compressor')
expect_error "add to a damaged file" "could not be read" heat-pumps add --file "$hp" --name New --compressor "$compressor"
cmp -s "$hp" "$scratch/damaged-before.ZPT" || fail "a refused add changed the damaged file"
expect_ok "add with --drop-unread" "Added heat pump" -- heat-pumps add --file "$hp" --name New --compressor "$compressor" --drop-unread
cmp -s "$hp.damaged" "$scratch/damaged-before.ZPT" || fail "the damaged file was not kept as .damaged"
[ "$("$cli" --json heat-pumps list --file "$hp" | jq length)" = "$records" ] || fail "every good heat pump and the new one"
# A cut-short last record: the others are listed by every command alike.
head -c $(( (records + 1) * 177 - 40 )) "$folder/hpump7.ZPT" >"$scratch/cut.ZPT"
[ "$("$cli" --json heat-pumps list --file "$scratch/cut.ZPT" 2>/dev/null | jq length)" = $((records - 1)) ] ||
    fail "cut-short heat-pump file: the whole records are not all listed"

# ---- a full file system ---------------------------------------------------------------
if ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
    echo "no right to mount a small file system here: the full-disk cases are skipped"
    finish write_faults
    exit 0
fi
mounted=1
free_kb() { df -k --output=avail "$disk" | tail -1 | tr -d ' '; }
fill_leaving() {
    rm -f "$disk/filler"
    local avail
    avail=$(free_kb)
    [ "$avail" -gt "$1" ] && dd if=/dev/zero of="$disk/filler" bs=1k count=$((avail - $1)) status=none 2>/dev/null
    true
}

if [ $have_reports -eq 1 ]; then
    # At every level of free space the data sheet is either whole or refused with the reason.
    refused=0
    for left in 0 8 20 24 28 32 48; do
        rm -f "$disk"/*.pdf
        fill_leaving $left
        out=$("$cli" report datasheet --model $model --pdf "$disk/sheet.pdf" 2>&1)
        rc=$?
        if [ $rc -eq 0 ]; then
            pdfinfo "$disk/sheet.pdf" >/dev/null 2>&1 || fail "$left KB free: 'Wrote' but the PDF does not open"
        else
            refused=$((refused + 1))
            grep -qF "No space left on device" <<<"$out" || fail "$left KB free: the reason is not named: $out"
            [ -z "$(others "$disk")" ] || fail "$left KB free: a failed report left $(others "$disk")"
        fi
    done
    [ $refused -gt 0 ] || fail "no level of free space was too small for the data sheet"
    # The same for a workbook (about 12 KB): whole, or refused with the reason and no file.
    refused=0
    for left in 0 4 8 12 16; do
        rm -f "$disk"/*.xlsx
        fill_leaving $left
        out=$("$cli" report tables --model $model --spreadsheet "$disk/t.xlsx" 2>&1)
        if [ $? -eq 0 ]; then
            [ "$(tail -c 22 "$disk/t.xlsx" | head -c 4 | od -An -tx1 | tr -d ' ')" = 504b0506 ] ||
                fail "$left KB free: 'Wrote' but the workbook is not a whole zip"
        else
            refused=$((refused + 1))
            [ "$out" = "tavrel-cli: Error writing $disk/t.xlsx (cannot write $disk/t.xlsx: No space left on device)" ] ||
                fail "$left KB free: the workbook's failure is not one line with the reason: $out"
            [ -z "$(others "$disk")" ] || fail "$left KB free: a failed workbook left $(others "$disk")"
        fi
    done
    [ $refused -gt 0 ] || fail "no level of free space was too small for the workbook"
    rm -f "$disk"/*.xlsx
    fill_leaving 0
    expect_error "full disk datasheet" "No space left on device" report datasheet --model $model --pdf "$disk/sheet.pdf"
    expect_error "full disk tsv" "No space left on device" report tables --model $model --evap -10 --cond 40 --tsv "$disk/t.xls"
    [ -z "$(others "$disk")" ] || fail "full disk: failed reports left $(others "$disk")"

    # An old report on the full disk stays as it was when its replacement does not fit.
    rm -f "$disk/filler"
    "$cli" report datasheet --model $model --pdf "$disk/keep.pdf" >/dev/null || fail "the first report"
    cp "$disk/keep.pdf" "$scratch/keep.pdf"
    fill_leaving 0
    expect_error "replace on a full disk" "No space left on device" report custom --model $model --sections 2,2,2 --pdf "$disk/keep.pdf"
    cmp -s "$disk/keep.pdf" "$scratch/keep.pdf" || fail "the old report changed"
    rm -f "$disk/keep.pdf"
fi
fill_leaving 0
expect_error "full disk heat pumps" "No space left on device" heat-pumps add --file "$disk/hp.ZPT" --name X --compressor "$compressor"
[ -z "$(others "$disk")" ] || fail "full disk heat pumps: left $(others "$disk")"

# ---- a read-only file system ----------------------------------------------------------
rm -f "$disk/filler"
cp "$folder/hpump7.ZPT" "$disk/hpump7.ZPT"
if mount -o remount,ro "$disk" 2>/dev/null; then
    expect_error "read-only file system" "Read-only file system" heat-pumps add --file "$disk/hpump7.ZPT" --name X --compressor "$compressor"
    if [ $have_reports -eq 1 ]; then
        expect_error "read-only pdf" "Read-only file system" report datasheet --model $model --pdf "$disk/new.pdf"
        expect_error "read-only tsv" "Read-only file system" report tables --model $model --evap -10 --cond 40 --tsv "$disk/new.xls"
        expect_error "read-only xlsx" "Read-only file system" report tables --model $model --spreadsheet "$disk/new.xlsx"
    fi
    cmp -s "$disk/hpump7.ZPT" "$folder/hpump7.ZPT" || fail "read-only file system: the file changed"
    mount -o remount,rw "$disk"
else
    echo "no right to remount read-only here: skipped"
fi

finish write_faults
