#!/bin/bash
# tavrel-cli envelope --png: the envelope chart of a model of the shipped catalogue as a PNG of
# the requested size. Arguments: the tavrel-cli executable and the program folder.
set -u
cli="$1"
folder="$2"
source "$(dirname "$0")/lib/checks.bash"
export TAVREL_DATA="$folder"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The PNG's width and height from its header (bytes 16..23, big-endian).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

out=$("$cli" envelope QR021A-405 --evap -10 --cond 40 --png "$scratch/chart.png" --width 640 --height 400 2>&1)
rc=$?
if [ $rc -ne 0 ]; then
    # A tavrel-cli without Qt refuses --png with one line.
    if grep -q "without Qt" <<<"$out"; then
        echo "tavrel-cli without Qt: $out"
        exit 0
    fi
    fail "--png: exit code $rc: $out"
else
    [ -s "$scratch/chart.png" ] || fail "--png wrote no file"
    [ "$(png_size "$scratch/chart.png")" = "640x400" ] || fail "--png size $(png_size "$scratch/chart.png"), not 640x400"
    grep -qF "chart written to" <<<"$out" || fail "--png: no confirmation in '$out'"
fi

# A picture too small to hold a chart, and a folder that does not exist, are one-line errors.
for args in "--width 10" "--height 0"; do
    # shellcheck disable=SC2086
    "$cli" envelope QR021A-405 --evap -10 --cond 40 --png "$scratch/x.png" $args >/dev/null 2>&1 &&
        fail "--png with $args was accepted"
done
"$cli" envelope QR021A-405 --evap -10 --cond 40 --png "$scratch/no/such/folder/x.png" >/dev/null 2>&1 &&
    fail "--png into a missing folder was accepted"

finish envelope_png
